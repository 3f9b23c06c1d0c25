/*
 * Wraps one VCL directory search in Find_File and builds file queries on it, such as existence,
 * size and last write date and time, plus helpers that rename, test write access, create and
 * delete files through Win32 and the shell. A Find_File runs FindFirst when it is built and keeps
 * two flags: open_ says a search handle must be closed in the destructor, and found_ says the
 * record holds a current entry. Once found_ is false, every getter returns its empty value (null,
 * -1, 0 or false). Each free query builds a short-lived Find_File on the path and checks it with
 * matches before reading from it.
 */
#include "vx_find_file.h"

#include "path_parts.h"

#include "vxfl.h"

#include <cstdio>
#include <shellapi.h>
#include <string>
#include <windows.h>

Find_File::Find_File(vcl::UnicodeString const& mask, int attr) : rec_(new vcl::TSearchRec)
{
    // FindFirst returns 0 on success. On failure there is no handle, so open_ stays false and
    // neither FindNext nor FindClose is ever called for this object.
    open_ = vcl::FindFirst(mask, attr, *rec_) == 0;
    found_ = open_;
}

Find_File::~Find_File()
{
    if (open_)
        vcl::FindClose(*rec_);
    delete rec_;
}

bool Find_File::Next()
{
    // After a failed FindNext, found_ is false and the getters return their empty values. open_ is
    // unchanged, so the destructor still closes the handle.
    found_ = open_ && vcl::FindNext(*rec_) == 0;
    return found_;
}

const wchar_t* Find_File::get_name() const { return found_ ? rec_->Name.c_str() : nullptr; }
// Only the low 32 bits of the size are kept, so a file of 4 GiB plus 10 bytes reports 10.
int Find_File::get_size() const { return found_ ? int(rec_->Size & 0xFFFFFFFF) : -1; }
int Find_File::get_attributes() const { return found_ ? rec_->Attr : 0; }
bool Find_File::IsDirectory() const { return found_ && (rec_->Attr & vcl::faDirectory); }

namespace {

// The find data holds the last write time in UTC. It is converted to local time first, then to
// calendar fields. If either conversion fails the answer is false, and GetDate and GetTime then
// leave *out untouched.
bool local_write_time(const vcl::TSearchRec& rec, SYSTEMTIME& out)
{
    FILETIME local;
    return FileTimeToLocalFileTime(&rec.FindData.ftLastWriteTime, &local) && FileTimeToSystemTime(&local, &out);
}

} // namespace

void Find_File::GetDate(find_file_date* out) const
{
    SYSTEMTIME t;
    if (!out || !found_ || !local_write_time(*rec_, t))
        return;
    out->da_year = t.wYear;
    out->da_day = char(t.wDay);
    out->da_mon = char(t.wMonth);
}

void Find_File::GetTime(find_file_time* out) const
{
    SYSTEMTIME t;
    if (!out || !found_ || !local_write_time(*rec_, t))
        return;
    out->ti_min = static_cast<unsigned char>(t.wMinute);
    out->ti_hour = static_cast<unsigned char>(t.wHour);
    // SYSTEMTIME counts milliseconds and the record counts hundredths, so 987 ms becomes 98.
    out->ti_hund = static_cast<unsigned char>(t.wMilliseconds / 10);
    out->ti_sec = static_cast<unsigned char>(t.wSecond);
}

namespace {

// attr 0 accepts any entry that was found. Otherwise at least one requested bit must be set on the
// entry, not all of them.
bool matches(const Find_File& f, int attr) { return f.found() && (attr == 0 || (f.get_attributes() & attr)); }

} // namespace

bool is_file(const wchar_t* path, int attr)
{
    if (!path || !*path)
        return false;
    // SEM_FAILCRITICALERRORS keeps the system's critical-error box away during the search, for
    // example on a drive with no medium. The previous mode is restored afterwards.
    const UINT mode = SetErrorMode(SEM_FAILCRITICALERRORS);
    bool result;
    {
        // The inner block destroys the Find_File, which closes its search handle, before the error
        // mode is restored.
        const Find_File f(path, attr);
        result = matches(f, attr);
    }
    SetErrorMode(mode);
    return result;
}

int file_size(const wchar_t* path, int attr)
{
    if (!path)
        return -1;
    const Find_File f(path, attr);
    return matches(f, attr) ? f.get_size() : -1;
}

int file_size_kb(const wchar_t* path, int attr)
{
    const int size = file_size(path, attr);
    // Integer division truncates: 2047 bytes give 1 and 1023 give 0. The not-found value -1 passes
    // through unchanged.
    return size < 0 ? -1 : size / 1024;
}

int file_size_date_time(const wchar_t* path, int attr, find_file_date* d, find_file_time* t)
{
    if (!path)
        return -1;
    const Find_File f(path, attr);
    if (!matches(f, attr))
        return -1;
    // GetDate and GetTime ignore null pointers, so a caller may ask for only the size, or for only
    // one of the two stamps.
    f.GetDate(d);
    f.GetTime(t);
    return f.get_size();
}

bool file_enable_exclusive_open(const wchar_t* path)
{
    if (!path)
        return false;
    // ChangeFileExt swaps the extension, so C:\a\b.dat becomes C:\a\b.temp. When both renames
    // succeed, the file ends under its old name.
    const vcl::UnicodeString moved = vcl::ChangeFileExt(path, L".temp");
    if (!MoveFileW(path, moved.c_str()))
        return false;
    if (!MoveFileW(moved.c_str(), path)) {
        // The file now stands under the other name: no exclusive use can be promised.
        const std::wstring trace = L"file_enable_exclusive_open: cannot rename " + moved.str() + L" back to " + path;
        OutputDebugStringW(trace.c_str());
        return false;
    }
    return true;
}

bool has_write_access(const wchar_t* path)
{
    if (!path)
        return false;
    // A file already open in the vxfl table is judged only by that table's flags, without touching
    // the disk.
    const int h = vxfl_get_handle(path);
    if (h >= 0)
        return !(vxfl_get_vx_flags(h) & 2);
    // Existence is recorded before the append-mode open, because that open creates a missing file.
    // Only a file created by this test is deleted afterwards.
    const bool existed = GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES;
    FILE* f = _wfopen(path, L"a");
    if (!f)
        return false;
    std::fclose(f);
    if (!existed)
        DeleteFileW(path);
    return true;
}

bool create_file(const wchar_t* path)
{
    if (!path)
        return false;
    // An existing path counts as success and is left as it is, since mode "w" would empty it.
    if (GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES)
        return true;
    if (FILE* f = _wfopen(path, L"w"))
        std::fclose(f);
    // Success is judged by the path existing afterwards, not by whether the open worked.
    return GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES;
}

bool remove_dir_files(const wchar_t* dir, const wchar_t* mask)
{
    // Only the drive and folder of dir are kept and anything after the last separator is dropped,
    // so C:\x\y gives C:\x\.
    const PathParts<wchar_t> parts(dir);
    const std::wstring base = parts.drive + parts.dir;
    // Attribute 0 asks FindFirst for normal entries only, without directories. A null mask means
    // every name.
    Find_File f(base + (mask ? mask : L"*"), 0);
    for (bool more = f.found(); more; more = f.Next())
        if (!DeleteFileW((base + f.get_name()).c_str()))
            return false;
    return true;
}

bool remove_directory_with_files(vcl::UnicodeString const& path)
{
    std::wstring from = path.str();
    from.append(2, L'\0'); // the shell reads a list ended by two NULs
    SHFILEOPSTRUCTW op{};
    op.wFunc = FO_DELETE;
    op.pFrom = from.c_str();
    op.fFlags = 0x414; // no progress, no confirmation, no error box; not into the recycle bin
    // Success needs both a zero return and no operation aborted by the shell.
    return SHFileOperationW(&op) == 0 && !op.fAnyOperationsAborted;
}

bool find_cd_rom(char& letter)
{
    const DWORD drives = GetLogicalDrives();
    // Drives are scanned from A: to Z:, so the lowest-lettered CD-ROM drive wins. letter is left
    // untouched when no CD-ROM drive is found.
    for (int i = 0; i < 26; ++i) {
        if (!(drives & (1u << i)))
            continue;
        const char root[4] = {char('A' + i), ':', '\\', '\0'};
        if (GetDriveTypeA(root) == DRIVE_CDROM) {
            letter = char('A' + i);
            return true;
        }
    }
    return false;
}
