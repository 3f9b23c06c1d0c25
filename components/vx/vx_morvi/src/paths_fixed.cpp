// The older generation of the path functions: fixed wide buffers of 260 characters, paths split
// and merged by the run time's rules (path_parts.h) and the current directory.
#include "paths.h"

#include "path_parts.h"
#include "vx_find_file.h"
#include "vx_prog_args.h"

#include <cstdlib>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <direct.h>
#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <string>
#include <sys/stat.h>
#include <windows.h>

namespace {

// The size in characters, terminator included, that every fixed-buffer function here assumes of
// the buffers it is given.
constexpr int path_max = MAX_PATH;

// The buffer extract_from_path fills when the caller gives no `dst`; each such call overwrites the
// previous result.
wchar_t shared_parts[path_max];

using Parts = PathParts<wchar_t>;

bool ends_with_backslash(const std::wstring& s) { return !s.empty() && s.back() == L'\\'; }

} // namespace

int make_dir(const wchar_t* path)
{
    // A null path counts as empty; one trailing backslash is dropped before the check and _wmkdir,
    // so "C:\data\" checks and creates "C:\data".
    std::wstring folder = path ? path : L"";
    if (ends_with_backslash(folder))
        folder.pop_back();
    // An existing folder answers 0 without calling _wmkdir; otherwise _wmkdir's own 0 or -1 comes
    // back.
    if (is_file(folder.c_str(), FILE_ATTRIBUTE_DIRECTORY))
        return 0;
    return _wmkdir(folder.c_str());
}

bool make_directories(const wchar_t* path, bool with_file)
{
    std::wstring target;
    // With `with_file` only drive and folder are kept ("C:\a\f.txt" gives "C:\a\"); otherwise the
    // whole path is a folder and gets a trailing backslash so the loop below also reaches its last
    // component.
    if (with_file) {
        const Parts parts(path);
        target = parts.drive + parts.dir;
    } else {
        target = path ? path : L"";
        if (!ends_with_backslash(target))
            target += L'\\';
    }
    // Only a bare name under `with_file` leaves nothing to create.
    if (target.empty())
        return true;
    // The scan starts past the root, after "C:\" (index 3) or a leading backslash (index 1), so a
    // root is never created; "C:\a\b\" has backslashes at 4 and 6, giving "C:\a" then "C:\a\b".
    const bool has_drive = target.size() >= 2 && target[1] == L':';
    size_t at = has_drive ? 3 : 1;
    bool creating = false;
    for (; at < target.size(); ++at) {
        if (target[at] != L'\\')
            continue;
        const std::wstring folder = target.substr(0, at);
        // Once one folder had to be made, the deeper ones cannot exist yet.
        if (!creating && is_file(folder.c_str(), FILE_ATTRIBUTE_DIRECTORY))
            continue;
        creating = true;
        // The first failing _wmkdir ends the walk with false; folders already made stay.
        if (_wmkdir(folder.c_str()) != 0)
            return false;
    }
    return true;
}

wchar_t* change_file_and_ext(wchar_t* dst, const wchar_t* path, const wchar_t* name, const wchar_t* ext)
{
    // A null `name` or `ext` keeps that part of `path`; an empty one clears it, so ext "" drops
    // the extension.
    Parts parts(path);
    if (name)
        parts.name = name;
    if (ext)
        parts.ext = ext;
    put_path(dst, parts.merged());
    return dst;
}

wchar_t* to_path(wchar_t* s)
{
    const size_t n = std::wcslen(s);
    // The backslash is added only when it and the terminator still fit (n at most 258); an empty
    // text is left empty.
    if (n > 0 && s[n - 1] != L'\\' && n + 1 < size_t(path_max)) {
        s[n] = L'\\';
        s[n + 1] = L'\0';
    }
    return s;
}

wchar_t* get_current_dir(wchar_t* buf)
{
    // One character is held back so that to_path still has room for the trailing backslash; a
    // failed query gives an empty result.
    if (!_wgetcwd(buf, path_max - 1))
        buf[0] = L'\0';
    return to_path(buf);
}

wchar_t* normalize_path(wchar_t* dst, const wchar_t* src)
{
    // With `dst` equal to `src` no copy is made; a copy that does not fit returns without a
    // backslash added.
    if (dst != src && !put_path(dst, std::wstring(src ? src : L"")))
        return dst;
    return to_path(dst);
}

namespace {

// Only the folder part is used, its trailing backslash removed unless it is the root "\";
// _wchdir's result becomes 0 or -1.
int change_to_folder(const Parts& parts)
{
    std::wstring folder = parts.dir;
    if (folder.size() > 1 && ends_with_backslash(folder))
        folder.pop_back();
    return _wchdir(folder.c_str()) == 0 ? 0 : -1;
}

} // namespace

int set_current_dir(const wchar_t* path)
{
    if (!path || !*path)
        return 0;
    const Parts parts(path);
    // A path without a folder part, such as "C:f.txt" or "f.txt", changes nothing and reports
    // success.
    if (parts.dir.empty())
        return 0;
    // The letter becomes _chdrive's drive number (A is 1); a failure stops before the folder is
    // changed.
    if (!parts.drive.empty() && _chdrive(std::towupper(parts.drive[0]) - L'A' + 1) != 0)
        return -1;
    return change_to_folder(parts);
}

int change_dir(const wchar_t* path)
{
    if (!path || !*path)
        return 0;
    const Parts parts(path);
    if (parts.dir.empty())
        return 0;
    // The drive part is not used: "D:\x\f" changes to "\x" on whichever drive is current.
    return change_to_folder(parts);
}

wchar_t* add_dir(wchar_t* dst, const wchar_t* path, const wchar_t* sub)
{
    Parts parts(path);
    // Separators go between the existing folder and `sub` and after `sub`: "C:\a\f.txt" with "b"
    // gives "C:\a\b\f.txt", "f.txt" with "b" gives "b\f.txt".
    if (!parts.dir.empty() && !ends_with_backslash(parts.dir))
        parts.dir += L'\\';
    parts.dir += sub ? sub : L"";
    if (!ends_with_backslash(parts.dir))
        parts.dir += L'\\';
    put_path(dst, parts.merged());
    return dst;
}

char* del_dir(char* dst, const char* path, char* removed)
{
    // "C:\a\b\f.txt" has folder "\a\b" after the trim, cut at index 2: `removed` gets "b" and the
    // result is "C:\a\f.txt"; a folder without a backslash is removed whole.
    PathParts<char> parts(path);
    std::string folder = parts.dir;
    if (!folder.empty() && folder.back() == '\\')
        folder.pop_back();
    const size_t cut = folder.rfind('\\');
    const std::string last = cut == std::string::npos ? folder : folder.substr(cut + 1);
    parts.dir = cut == std::string::npos ? std::string() : folder.substr(0, cut + 1);
    // `removed` is a path buffer as well: a name that does not fit fails the whole removal.
    const bool removed_fits = last.size() < size_t(path_max);
    if (!removed_fits || !put_path(dst, parts.merged())) {
        dst[0] = '\0';
        if (removed)
            removed[0] = '\0';
        return dst;
    }
    if (removed)
        put_path(removed, last);
    return dst;
}

wchar_t* extract_from_path(wchar_t* dst, const wchar_t* path, int parts_wanted)
{
    Parts parts(path);
    // Each bit keeps one part: 6 (folder and name) of "C:\a\f.txt" gives "\a\f".
    if (!(parts_wanted & 1))
        parts.drive.clear();
    if (!(parts_wanted & 2))
        parts.dir.clear();
    if (!(parts_wanted & 4))
        parts.name.clear();
    if (!(parts_wanted & 8))
        parts.ext.clear();
    wchar_t* out = dst ? dst : shared_parts;
    put_path(out, parts.merged());
    return out;
}

wchar_t* repaire_path(wchar_t* path)
{
    // Each pass makes one change and restarts: "a\.\b" becomes "a\b"; "C:\a\b\..\c" finds "\..\"
    // at 6 and its component start at 4 and becomes "C:\a\c".
    std::wstring s = path;
    for (bool changed = true; changed;) {
        changed = false;
        const size_t dot = s.find(L"\\.\\");
        if (dot != std::wstring::npos) {
            s.erase(dot, 2);
            changed = true;
            continue;
        }
        for (size_t up = s.find(L"\\..\\"); up != std::wstring::npos; up = s.find(L"\\..\\", up + 1)) {
            // A leading "\..\" has no component before it, and one like "a\..\" has no backslash
            // before its component; both stay.
            if (up == 0)
                continue;
            const size_t start = s.rfind(L'\\', up - 1);
            if (start == std::wstring::npos)
                continue;
            // The component before ".." must be a real one, not another "..".
            if (s.compare(start, up - start, L"\\..") == 0)
                continue;
            s.erase(start, up + 3 - start);
            changed = true;
            break;
        }
    }
    // Every removal only shortens the text, so the result fits where the path stood.
    put_path(path, s);
    return path;
}

wchar_t* extend_path_to_current(wchar_t* path)
{
    if (!path || !*path)
        return path;
    // The path is taken as a folder; a drive with a rooted folder is already absolute and only
    // gains the trailing backslash.
    std::wstring folder_path = path;
    if (!ends_with_backslash(folder_path))
        folder_path += L'\\';
    const Parts parts(folder_path.c_str());
    const bool rooted = !parts.dir.empty() && parts.dir[0] == L'\\';
    if (!parts.drive.empty() && rooted) {
        put_path(path, folder_path);
        return path;
    }
    // Otherwise the current directory fills the gaps: "sub" under "C:\work\" gives "C:\work\sub\",
    // "\x" gives "C:\x\", and repaire_path then resolves "..".
    wchar_t current[path_max];
    get_current_dir(current);
    const Parts here(current);
    // A folder rooted on the current drive keeps its own folder part.
    const std::wstring folder = rooted ? parts.dir : here.dir + parts.dir;
    if (put_path(path, (parts.drive.empty() ? here.drive : parts.drive) + folder))
        repaire_path(path);
    return path;
}

wchar_t* extend_filename_to_current_path(wchar_t* path)
{
    const Parts parts(path);
    wchar_t folder[path_max];
    // The folder part of a path that fitted its buffer fits the same size.
    put_path(folder, parts.drive + parts.dir);
    // A bare name gets the current directory; a folder that cannot be extended within the buffer
    // empties the path. "f.txt" under "C:\work\" gives "C:\work\f.txt".
    if (!folder[0])
        get_current_dir(folder);
    else if (!*extend_path_to_current(folder)) {
        path[0] = L'\0';
        return path;
    }
    put_path(path, folder + parts.name + parts.ext);
    return path;
}

bool drive_nb_ready(int drive)
{
    // With critical errors failed, an absent drive or medium makes the query fail instead of
    // raising the system's error box; the previous mode is restored afterwards.
    const UINT mode = SetErrorMode(SEM_FAILCRITICALERRORS);
    wchar_t buf[path_max];
    const bool ready = _wgetdcwd(drive, buf, path_max) != nullptr;
    SetErrorMode(mode);
    return ready;
}

bool drive_ready(char letter)
{
    const int upper = std::toupper(static_cast<unsigned char>(letter));
    if (upper < 'A' || upper > 'Z')
        return false;
    return drive_nb_ready(upper - 'A' + 1);
}

bool check_full_name_ready(const wchar_t* path)
{
    if (!path)
        return false;
    // A path beginning with two backslashes is accepted without a check; otherwise it needs a
    // drive and a folder, and the drive must answer.
    if (path[0] == L'\\' && path[1] == L'\\')
        return true;
    const Parts parts(path);
    if (parts.drive.empty() || parts.dir.empty())
        return false;
    return drive_ready(char(parts.drive[0]));
}

wchar_t* make_backup_dir_file_name(wchar_t* dst, const wchar_t* path, const wchar_t* name_of, const wchar_t* ext)
{
    // `path` is used as given before "backup", so it needs its trailing backslash; "C:\data\" with
    // "C:\x\report.doc" and ".bak" gives "C:\data\backup\report.bak", composed whether or not the
    // folder could be made.
    std::wstring folder = std::wstring(path ? path : L"") + L"backup";
    make_dir(folder.c_str());
    const Parts parts(name_of);
    put_path(dst, folder + L"\\" + parts.name + (ext ? ext : L""));
    return dst;
}

const wchar_t* get_file_name_ptr(const wchar_t* path)
{
    if (!path || !*path)
        return nullptr;
    // The name after the last backslash; a path without one, even "C:f", is returned whole.
    const wchar_t* last = std::wcsrchr(path, L'\\');
    return last ? last + 1 : path;
}

bool get_temporary_filename(wchar_t* dst, const wchar_t* prefix)
{
    wchar_t folder[path_max];
    const DWORD n = GetTempPathW(path_max, folder);
    // GetTempPathW answers the needed size when the folder does not fit, so any answer of path_max
    // or more is a failure; GetTempFileNameW with 0 creates the file and writes up to MAX_PATH
    // characters into `dst`.
    if (n == 0 || n >= DWORD(path_max))
        return false;
    return GetTempFileNameW(folder, prefix ? prefix : L"", 0, dst) != 0;
}

wchar_t* strip_invalid_chars(wchar_t* name)
{
    if (!name)
        return nullptr;
    for (wchar_t* p = name; *p; ++p)
        if (std::wcschr(L"\r\n\"/:<>?\\|", *p))
            *p = L'_';
    return name;
}

wchar_t* path_ansi_to_wide(wchar_t* dst, const char* src, int max)
{
    // Windows-1250 straight through the system's table, without changing the process's locale.
    // A text that does not fit is refused whole: cut, it would name another file.
    if (max <= 0)
        return dst;
    // With -1 the terminator is converted too; a zero answer (including a too-small `max`) leaves
    // `dst` empty.
    if (MultiByteToWideChar(1250, 0, src ? src : "", -1, dst, max) == 0)
        dst[0] = L'\0';
    return dst;
}

wchar_t* make_full_file_name(wchar_t* dst, const wchar_t* name)
{
    // Only the name and extension of `name` are used: "data\cfg.ini" beside "C:\prog\app.exe"
    // gives "C:\prog\cfg.ini"; with no arguments the folder part stays empty.
    Parts full(win_argc > 0 ? win_argv[0] : L"");
    const Parts file(name);
    full.name = file.name;
    full.ext = file.ext;
    put_path(dst, full.merged());
    return dst;
}

int path_open(const wchar_t* name, int flags)
{
    wchar_t full[path_max];
    // An empty result is taken as a path that did not fit.
    if (!*make_full_file_name(full, name)) {
        errno = ENAMETOOLONG;
        return -1;
    }
    return _wopen(full, flags, _S_IREAD | _S_IWRITE);
}

int path_sopen(const wchar_t* name, int flags, int share)
{
    wchar_t full[path_max];
    if (!*make_full_file_name(full, name)) {
        errno = ENAMETOOLONG;
        return -1;
    }
    return _wsopen(full, flags, share, _S_IREAD | _S_IWRITE);
}

bool is_full_file_name(const wchar_t* path)
{
    const Parts parts(path);
    return !parts.drive.empty() && !parts.dir.empty();
}

long std_lread(int fd, long offset, void* buf, size_t n)
{
    // Positions from the start of the file; a failed seek gives -1, otherwise _read's or _write's
    // count or -1, with `n` narrowed to unsigned.
    if (_lseek(fd, offset, SEEK_SET) < 0)
        return -1;
    return _read(fd, buf, unsigned(n));
}

long std_lwrite(int fd, long offset, const void* data, size_t n)
{
    if (_lseek(fd, offset, SEEK_SET) < 0)
        return -1;
    return _write(fd, data, unsigned(n));
}
