/*
 * Writes a workbook's bytes to a uniquely named file in the target's own folder, flushes and
 * closes it, and then moves it over the target in one step. replace_file checks the name first,
 * then drives Part_File through create, write, close and move_to in that order. Each failing step
 * throws through fail, and Part_File's destructor then closes and deletes the partial file, so
 * only the final move ever touches the target.
 */
#include "xlsx/xlsx_replace_file.h"

#include "xlsx/XLSError.h"

#include "vcl/SysUtils.h"

#include <algorithm>
#include <iterator>
#include <windows.h>

namespace xlsx {

namespace {

// Every failure path ends here; the message names the target as the caller gave it, the step that
// failed, and the system's text for the error code.
[[noreturn]] void fail(const vcl::UnicodeString& target, const wchar_t* step, DWORD error)
{
    throw EXLSError(L"Cannot write the workbook \"" + target + L"\" (" + step + L"): " + vcl::SysErrorMessage(error));
}

// The file beside the target that receives the bytes; removed unless it was moved in place.
class Part_File {
public:
    // Runs after a throw from fail as well as after success; move_to has emptied name_ by then, so
    // a moved file is not deleted.
    ~Part_File()
    {
        if (handle_ != INVALID_HANDLE_VALUE)
            CloseHandle(handle_);
        if (!name_.empty())
            DeleteFileW(name_.c_str());
    }

    // A name of its own: the target's with a suffix no other writer picks at the same time.
    DWORD create(const std::wstring& target)
    {
        // Shared by every Part_File in the process; InterlockedIncrement keeps two threads from
        // building the same name.
        static LONG counter = 0;
        // Only a name clash retries, and with the process id and counter in the name a clash means
        // a file left behind earlier; after 100 clashes it gives up with ERROR_FILE_EXISTS.
        for (int attempt = 0; attempt < 100; ++attempt) {
            const std::wstring name = target + L".~" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                                      std::to_wstring(InterlockedIncrement(&counter)) + L".tmp";
            // CREATE_NEW fails rather than open an existing file, so another writer's file is
            // never overwritten; share mode 0 keeps others out while this one writes.
            handle_ = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
            if (handle_ != INVALID_HANDLE_VALUE) {
                name_ = name;
                return ERROR_SUCCESS;
            }
            const DWORD error = GetLastError();
            if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS)
                return error;
        }
        return ERROR_FILE_EXISTS;
    }

    DWORD write(const std::string& bytes)
    {
        for (size_t at = 0; at < bytes.size();) {
            // WriteFile takes a DWORD count, so the bytes go in pieces of at most 16 MiB (1 <<
            // 24); 40 MiB goes as 16, 16 and 8.
            const DWORD chunk = DWORD(std::min<size_t>(bytes.size() - at, 1 << 24));
            DWORD written = 0;
            if (!WriteFile(handle_, bytes.data() + at, chunk, &written, nullptr))
                return GetLastError();
            // A call that succeeds but writes nothing would otherwise loop forever.
            if (written == 0)
                return ERROR_WRITE_FAULT;
            at += written;
        }
        // The data is on disk before the move, so the target never names a file whose bytes were
        // not yet written.
        return FlushFileBuffers(handle_) ? ERROR_SUCCESS : GetLastError();
    }

    DWORD close()
    {
        // handle_ is reset whatever the outcome, so the destructor never closes it a second time.
        const BOOL closed = CloseHandle(handle_);
        handle_ = INVALID_HANDLE_VALUE;
        return closed ? ERROR_SUCCESS : GetLastError();
    }

    // Puts the file in the target's place; from then on it is the target's and stays.
    DWORD move_to(const std::wstring& target)
    {
        // The part sits in the same folder as the target, so this is a rename;
        // MOVEFILE_WRITE_THROUGH returns only once the move has reached the disk.
        if (!MoveFileExW(name_.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return GetLastError();
        name_.clear();
        return ERROR_SUCCESS;
    }

private:
    HANDLE handle_ = INVALID_HANDLE_VALUE;
    std::wstring name_;
};

} // namespace

void replace_file(const vcl::UnicodeString& target, const std::string& bytes)
{
    if (target.IsEmpty())
        throw EXLSError(L"Cannot write the workbook: no file name");
    wchar_t full[MAX_PATH * 4];
    // The part's name and the move both use this full path, so a relative target resolves once,
    // against the current folder at this moment.
    const DWORD length = GetFullPathNameW(target.c_str(), DWORD(std::size(full)), full, nullptr);
    // A result as long as the buffer or longer means the path did not fit; it is reported as a
    // name too long rather than cut.
    if (length == 0 || length >= std::size(full))
        fail(target, L"file name", length == 0 ? GetLastError() : ERROR_FILENAME_EXCED_RANGE);
    // A target that does not exist yet gives INVALID_FILE_ATTRIBUTES and passes both checks; the
    // move then creates it.
    const DWORD attributes = GetFileAttributesW(full);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        fail(target, L"a folder of that name", ERROR_ACCESS_DENIED);
    // Windows refuses to replace a read-only file; Wine's rename would not, so ask first.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
        fail(target, L"a read-only file", ERROR_ACCESS_DENIED);
    Part_File part;
    DWORD error = part.create(full);
    if (error != ERROR_SUCCESS)
        fail(target, L"creating", error);
    // close runs only after a successful write; after a failed write the destructor closes the
    // handle and deletes the file.
    error = part.write(bytes);
    if (error == ERROR_SUCCESS)
        error = part.close();
    if (error != ERROR_SUCCESS)
        fail(target, L"writing", error);
    error = part.move_to(full);
    if (error != ERROR_SUCCESS)
        fail(target, L"replacing", error);
}

} // namespace xlsx
