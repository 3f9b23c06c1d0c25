// Paths and files: name parts, existence, creation, deletion, file search and file times.
#include "vcl/SysUtils.h"

// Our DeleteFile is defined under its own name; the system's is called as DeleteFileW.
#undef DeleteFile

namespace vcl {

namespace {

const UnicodeString path_and_drive_delimiters = L"\\:";

// A last write time as the run time reports it: in local time (by the current bias, as
// FileTimeToLocalFileTime converts), as a DOS date and time and to the millisecond.
struct LocalWriteTime {
    int dos = -1; // -1 outside the DOS range (1980 to 2107)
    TDateTime stamp = 0;
};

LocalWriteTime local_write_time(const FILETIME& utc)
{
    LocalWriteTime result;
    FILETIME local;
    SYSTEMTIME time;
    if (!FileTimeToLocalFileTime(&utc, &local) || !FileTimeToSystemTime(&local, &time))
        return result;
    WORD dos_date, dos_time;
    if (FileTimeToDosDateTime(&local, &dos_date, &dos_time))
        result.dos = int((DWORD(dos_date) << 16) | dos_time);
    result.stamp = EncodeDate(time.wYear, time.wMonth, time.wDay) +
                   EncodeTime(time.wHour, time.wMinute, time.wSecond, time.wMilliseconds);
    return result;
}

bool file_last_write(const UnicodeString& fileName, FILETIME& lastWrite)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(fileName.c_str(), GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return false;
    lastWrite = data.ftLastWriteTime;
    return true;
}

// Skips the entries whose attributes the search excludes and fills the record from the first
// one that it keeps.
int find_matching_file(TSearchRec& rec)
{
    while (rec.FindData.dwFileAttributes & DWORD(rec.ExcludeAttr)) {
        if (!FindNextFileW(rec.FindHandle, &rec.FindData))
            return int(GetLastError());
    }
    const LocalWriteTime time = local_write_time(rec.FindData.ftLastWriteTime);
    rec.Time = time.dos == -1 ? 0 : time.dos;
    rec.TimeStamp = time.stamp;
    rec.Size = (static_cast<long long>(rec.FindData.nFileSizeHigh) << 32) | rec.FindData.nFileSizeLow;
    rec.Attr = int(rec.FindData.dwFileAttributes);
    rec.Name = rec.FindData.cFileName;
    return 0;
}

bool is_drive(const UnicodeString& path) { return path.Length() == 2 && path[2] == L':'; }

} // namespace

UnicodeString ExtractFileName(const UnicodeString& fileName)
{
    return fileName.SubString(fileName.LastDelimiter(path_and_drive_delimiters) + 1, fileName.Length());
}

UnicodeString ExtractFilePath(const UnicodeString& fileName)
{
    return fileName.SubString(1, fileName.LastDelimiter(path_and_drive_delimiters));
}

UnicodeString ExtractFileExt(const UnicodeString& fileName)
{
    const int at = fileName.LastDelimiter(L"." + path_and_drive_delimiters);
    return at > 0 && fileName[at] == L'.' ? fileName.SubString(at, fileName.Length()) : UnicodeString();
}

UnicodeString ChangeFileExt(const UnicodeString& fileName, const UnicodeString& extension)
{
    int at = fileName.LastDelimiter(L"." + path_and_drive_delimiters);
    if (at == 0 || fileName[at] != L'.')
        at = fileName.Length() + 1;
    return fileName.SubString(1, at - 1) + extension;
}

UnicodeString IncludeTrailingPathDelimiter(const UnicodeString& path)
{
    return path.IsDelimiter(L"\\", path.Length()) ? path : path + L"\\";
}

UnicodeString ExcludeTrailingPathDelimiter(const UnicodeString& path)
{
    return path.IsDelimiter(L"\\", path.Length()) ? path.SubString(1, path.Length() - 1) : path;
}

bool FileExists(const UnicodeString& fileName)
{
    const DWORD attributes = GetFileAttributesW(fileName.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES)
        return !(attributes & FILE_ATTRIBUTE_DIRECTORY);
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND || error == ERROR_INVALID_NAME)
        return false;
    // A file that another program holds without sharing may refuse its attributes; a search
    // still lists it.
    WIN32_FIND_DATAW data;
    const HANDLE search = FindFirstFileW(fileName.c_str(), &data);
    if (search == INVALID_HANDLE_VALUE)
        return false;
    ::FindClose(search);
    return !(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool DirectoryExists(const UnicodeString& directory)
{
    const DWORD attributes = GetFileAttributesW(directory.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool DeleteFile(const UnicodeString& fileName) { return ::DeleteFileW(fileName.c_str()); }

bool RenameFile(const UnicodeString& oldName, const UnicodeString& newName)
{
    return MoveFileW(oldName.c_str(), newName.c_str());
}

bool CreateDir(const UnicodeString& directory) { return CreateDirectoryW(directory.c_str(), nullptr); }

bool ForceDirectories(const UnicodeString& directory)
{
    if (directory.IsEmpty())
        throw EInOutError(L"Unable to create directory");
    const UnicodeString dir = ExcludeTrailingPathDelimiter(directory);
    // The VCL stops at any path shorter than three characters, so a short relative folder such
    // as "ab\cd" was never created; only a drive, a root or an existing folder stops here.
    if (dir.IsEmpty() || is_drive(dir) || DirectoryExists(dir) || ExtractFilePath(dir) == dir)
        return true;
    const UnicodeString parent = ExtractFilePath(dir);
    return (parent.IsEmpty() || ForceDirectories(parent)) && CreateDir(dir);
}

UnicodeString GetCurrentDir()
{
    const DWORD size = GetCurrentDirectoryW(0, nullptr);
    std::wstring buffer(size, L'\0');
    const DWORD length = GetCurrentDirectoryW(size, buffer.data());
    buffer.resize(length < size ? length : 0);
    return UnicodeString(std::move(buffer));
}

int FileAge(const UnicodeString& fileName)
{
    FILETIME lastWrite;
    return file_last_write(fileName, lastWrite) ? local_write_time(lastWrite).dos : -1;
}

bool FileAge(const UnicodeString& fileName, TDateTime& fileDateTime)
{
    FILETIME lastWrite;
    if (!file_last_write(fileName, lastWrite))
        return false;
    fileDateTime = local_write_time(lastWrite).stamp;
    return true;
}

int FindFirst(const UnicodeString& path, int attr, TSearchRec& rec)
{
    rec.ExcludeAttr = ~attr & (faHidden | faSysFile | faDirectory);
    rec.FindHandle = FindFirstFileW(path.c_str(), &rec.FindData);
    if (rec.FindHandle == INVALID_HANDLE_VALUE)
        return int(GetLastError());
    const int result = find_matching_file(rec);
    if (result != 0)
        FindClose(rec);
    return result;
}

int FindNext(TSearchRec& rec)
{
    return FindNextFileW(rec.FindHandle, &rec.FindData) ? find_matching_file(rec) : int(GetLastError());
}

void FindClose(TSearchRec& rec)
{
    if (rec.FindHandle != INVALID_HANDLE_VALUE)
        ::FindClose(rec.FindHandle);
    rec.FindHandle = INVALID_HANDLE_VALUE;
}

} // namespace vcl
