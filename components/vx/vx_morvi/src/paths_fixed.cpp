// The older generation of the path functions: fixed wide buffers of 260 characters, the run
// time's path splitter and merger and the current directory.
#include "paths.h"

#include "strfunct.h"
#include "vx_find_file.h"
#include "vx_prog_args.h"

#include <cstdlib>
#include <cctype>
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

constexpr int path_max = MAX_PATH;

wchar_t shared_parts[path_max];

struct Parts {
    wchar_t drive[_MAX_DRIVE] = {};
    wchar_t dir[_MAX_DIR] = {};
    wchar_t name[_MAX_FNAME] = {};
    wchar_t ext[_MAX_EXT] = {};
    explicit Parts(const wchar_t* path) { _wsplitpath(path ? path : L"", drive, dir, name, ext); }
    void merge(wchar_t* dst) const { _wmakepath(dst, drive, dir, name, ext); }
};

void copy_path(wchar_t* dst, const std::wstring& src) { wcs_n_cpy(dst, src.c_str(), path_max); }

bool ends_with_backslash(const std::wstring& s) { return !s.empty() && s.back() == L'\\'; }

} // namespace

int make_dir(const wchar_t* path)
{
    std::wstring folder = path ? path : L"";
    if (ends_with_backslash(folder))
        folder.pop_back();
    if (is_file(folder.c_str(), FILE_ATTRIBUTE_DIRECTORY))
        return 0;
    return _wmkdir(folder.c_str());
}

bool make_directories(const wchar_t* path, bool with_file)
{
    std::wstring target;
    if (with_file) {
        const Parts parts(path);
        target = std::wstring(parts.drive) + parts.dir;
    } else {
        target = path ? path : L"";
        if (!ends_with_backslash(target))
            target += L'\\';
    }
    if (target.empty())
        return true;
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
        if (_wmkdir(folder.c_str()) != 0)
            return false;
    }
    return true;
}

wchar_t* change_file_and_ext(wchar_t* dst, const wchar_t* path, const wchar_t* name, const wchar_t* ext)
{
    Parts parts(path);
    if (name)
        wcs_n_cpy(parts.name, name, _MAX_FNAME);
    if (ext)
        wcs_n_cpy(parts.ext, ext, _MAX_EXT);
    parts.merge(dst);
    return dst;
}

wchar_t* to_path(wchar_t* s)
{
    const size_t n = std::wcslen(s);
    if (n > 0 && s[n - 1] != L'\\' && n + 1 < size_t(path_max)) {
        s[n] = L'\\';
        s[n + 1] = L'\0';
    }
    return s;
}

wchar_t* get_current_dir(wchar_t* buf)
{
    if (!_wgetcwd(buf, path_max - 1))
        buf[0] = L'\0';
    return to_path(buf);
}

wchar_t* normalize_path(wchar_t* dst, const wchar_t* src)
{
    if (dst != src)
        wcs_n_cpy(dst, src, path_max);
    return to_path(dst);
}

namespace {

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
    if (!parts.dir[0])
        return 0;
    if (parts.drive[0] && _chdrive(std::towupper(parts.drive[0]) - L'A' + 1) != 0)
        return -1;
    return change_to_folder(parts);
}

int change_dir(const wchar_t* path)
{
    if (!path || !*path)
        return 0;
    const Parts parts(path);
    if (!parts.dir[0])
        return 0;
    return change_to_folder(parts);
}

wchar_t* add_dir(wchar_t* dst, const wchar_t* path, const wchar_t* sub)
{
    Parts parts(path);
    std::wstring folder = parts.dir;
    if (!folder.empty() && !ends_with_backslash(folder))
        folder += L'\\';
    folder += sub ? sub : L"";
    if (!ends_with_backslash(folder))
        folder += L'\\';
    wcs_n_cpy(parts.dir, folder.c_str(), _MAX_DIR);
    parts.merge(dst);
    return dst;
}

char* del_dir(char* dst, const char* path, char* removed)
{
    char drive[_MAX_DRIVE], dir[_MAX_DIR], name[_MAX_FNAME], ext[_MAX_EXT];
    _splitpath(path ? path : "", drive, dir, name, ext);
    std::string folder = dir;
    if (!folder.empty() && folder.back() == '\\')
        folder.pop_back();
    const size_t cut = folder.rfind('\\');
    const std::string last = cut == std::string::npos ? folder : folder.substr(cut + 1);
    folder = cut == std::string::npos ? std::string() : folder.substr(0, cut + 1);
    if (removed)
        std::strcpy(removed, last.c_str());
    _makepath(dst, drive, folder.c_str(), name, ext);
    return dst;
}

wchar_t* extract_from_path(wchar_t* dst, const wchar_t* path, int parts_wanted)
{
    Parts parts(path);
    if (!(parts_wanted & 1))
        parts.drive[0] = L'\0';
    if (!(parts_wanted & 2))
        parts.dir[0] = L'\0';
    if (!(parts_wanted & 4))
        parts.name[0] = L'\0';
    if (!(parts_wanted & 8))
        parts.ext[0] = L'\0';
    wchar_t* out = dst ? dst : shared_parts;
    parts.merge(out);
    return out;
}

wchar_t* repaire_path(wchar_t* path)
{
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
    copy_path(path, s);
    return path;
}

wchar_t* extend_path_to_current(wchar_t* path)
{
    if (!path || !*path)
        return path;
    to_path(path);
    const Parts parts(path);
    if (parts.drive[0] && parts.dir[0] == L'\\')
        return path;
    wchar_t current[path_max];
    get_current_dir(current);
    const Parts here(current);
    std::wstring folder = here.dir;
    if (parts.dir[0] == L'\\')
        folder = parts.dir; // rooted on the current drive
    else
        folder += parts.dir;
    std::wstring result = std::wstring(parts.drive[0] ? parts.drive : here.drive) + folder;
    copy_path(path, result);
    return repaire_path(path);
}

wchar_t* extend_filename_to_current_path(wchar_t* path)
{
    Parts parts(path);
    wchar_t folder[path_max];
    _wmakepath(folder, parts.drive, parts.dir, nullptr, nullptr);
    if (!folder[0])
        get_current_dir(folder);
    else
        extend_path_to_current(folder);
    std::wstring result = std::wstring(folder) + parts.name + parts.ext;
    copy_path(path, result);
    return path;
}

bool drive_nb_ready(int drive)
{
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
    if (path[0] == L'\\' && path[1] == L'\\')
        return true;
    const Parts parts(path);
    if (!parts.drive[0] || !parts.dir[0])
        return false;
    return drive_ready(char(parts.drive[0]));
}

wchar_t* make_backup_dir_file_name(wchar_t* dst, const wchar_t* path, const wchar_t* name_of, const wchar_t* ext)
{
    std::wstring folder = std::wstring(path ? path : L"") + L"backup";
    make_dir(folder.c_str());
    const Parts parts(name_of);
    copy_path(dst, folder + L"\\" + parts.name + (ext ? ext : L""));
    return dst;
}

const wchar_t* get_file_name_ptr(const wchar_t* path)
{
    if (!path || !*path)
        return nullptr;
    const wchar_t* last = std::wcsrchr(path, L'\\');
    return last ? last + 1 : path;
}

bool get_temporary_filename(wchar_t* dst, const wchar_t* prefix)
{
    wchar_t folder[path_max];
    const DWORD n = GetTempPathW(path_max, folder);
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
    if (max <= 0)
        return dst;
    const int n = MultiByteToWideChar(1250, 0, src ? src : "", -1, dst, max);
    if (n == 0)
        dst[max - 1] = L'\0';
    return dst;
}

wchar_t* make_full_file_name(wchar_t* dst, const wchar_t* name)
{
    const Parts program(win_argc > 0 ? win_argv[0] : L"");
    const Parts file(name);
    _wmakepath(dst, program.drive, program.dir, file.name, file.ext);
    return dst;
}

int path_open(const wchar_t* name, int flags)
{
    wchar_t full[path_max];
    return _wopen(make_full_file_name(full, name), flags, _S_IREAD | _S_IWRITE);
}

int path_sopen(const wchar_t* name, int flags, int share)
{
    wchar_t full[path_max];
    return _wsopen(make_full_file_name(full, name), flags, share, _S_IREAD | _S_IWRITE);
}

bool is_full_file_name(const wchar_t* path)
{
    const Parts parts(path);
    return parts.drive[0] && parts.dir[0];
}

long std_lread(int fd, long offset, void* buf, size_t n)
{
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
