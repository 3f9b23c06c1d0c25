/*
 * Tests the file and path functions against the real file system. Each test works inside its own
 * TempFolder, so tests never see each other's files and everything is removed afterwards. Helpers
 * create files of a chosen size and attributes, set a local write time, and collect search results
 * into a set so that the listing order does not matter. The cases cover splitting and joining
 * names, the temporary path, existence checks, renaming, deleting and creating, recursive folder
 * creation, filtering searches by attribute, 64-bit sizes, DOS and TDateTime stamps, GUID text and
 * OS error messages.
 */
#include "vcl/IOUtils.h"
#include "vcl/SysUtils.h"

#include "vcl_test_print.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <set>

using namespace vcl;

namespace {

// A folder of its own in the temporary folder, removed with everything in it at the end.
class TempFolder {
public:
    // A fresh GUID in the folder name keeps the folders of separate runs apart, and REQUIRE stops
    // the test if the GUID or the folder cannot be made.
    TempFolder()
    {
        TGUID guid;
        REQUIRE(CreateGUID(guid) == S_OK);
        path = TPath::GetTempPath() + L"sysutils_test_" + GUIDToString(guid) + L"\\";
        REQUIRE(CreateDirectoryW(path.c_str(), nullptr));
    }
    // Deletes the folder and everything in it in one shell operation with no UI; the result is not
    // checked.
    ~TempFolder()
    {
        std::wstring from = path.str() + L'\0'; // the shell wants the list ended by two NULs
        SHFILEOPSTRUCTW operation{};
        operation.wFunc = FO_DELETE;
        operation.pFrom = from.c_str();
        operation.fFlags = FOF_NO_UI;
        SHFileOperationW(&operation);
    }

    // Writes `size` bytes (a file of 5 GiB costs nothing: the system keeps it sparse).
    UnicodeString file(const UnicodeString& name, long long size = 0, DWORD attributes = FILE_ATTRIBUTE_NORMAL) const
    {
        const UnicodeString full = path + name;
        // CREATE_ALWAYS truncates any existing file of that name, and attributes such as hidden
        // are applied at creation.
        const HANDLE h = CreateFileW(full.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, attributes, nullptr);
        REQUIRE(h != INVALID_HANDLE_VALUE);
        LARGE_INTEGER end;
        end.QuadPart = size;
        // Moving the file pointer to size and ending the file there sets the length without
        // writing data; size 3 gives a 3-byte file and 0 leaves it empty.
        CHECK((SetFilePointerEx(h, end, nullptr, FILE_BEGIN) && SetEndOfFile(h)));
        CloseHandle(h);
        return full;
    }

    UnicodeString path; // with a trailing backslash
};

// Sets a file's last write time to a local date and time.
void set_local_write_time(const UnicodeString& file, const SYSTEMTIME& local)
{
    FILETIME local_time, utc;
    // The local time becomes a FILETIME and then UTC, because SetFileTime stores UTC; the search
    // record and FileAge are expected to convert it back to local time.
    REQUIRE(SystemTimeToFileTime(&local, &local_time));
    REQUIRE(LocalFileTimeToFileTime(&local_time, &utc));
    // FILE_WRITE_ATTRIBUTES is the access SetFileTime needs, and the two null arguments leave the
    // creation and access times unchanged.
    const HANDLE h = CreateFileW(file.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    REQUIRE(h != INVALID_HANDLE_VALUE);
    CHECK(SetFileTime(h, nullptr, nullptr, &utc));
    CloseHandle(h);
}

std::set<std::wstring> find_all(const UnicodeString& mask, int attr)
{
    std::set<std::wstring> names;
    TSearchRec rec;
    // The loop runs while FindFirst or FindNext returns 0. A set makes the result independent of
    // the order the system lists entries in.
    for (int result = FindFirst(mask, attr, rec); result == 0; result = FindNext(rec))
        names.insert(rec.Name.str());
    // Runs even when FindFirst found nothing, which the search test shows is allowed.
    FindClose(rec);
    return names;
}

} // namespace

TEST_CASE("file name parts: the name after the last backslash or colon, the path up to it, the extension")
{
    struct Case {
        const wchar_t *file_name, *name, *path, *ext;
    };
    // The extension runs from the last dot after the last delimiter, so "dir.d\file" has none and
    // ".gitignore" is all extension; a UNC prefix is treated as ordinary path text.
    const Case cases[] = {
        {L"C:\\dir\\file.txt", L"file.txt", L"C:\\dir\\", L".txt"},
        {L"C:file.txt", L"file.txt", L"C:", L".txt"},
        {L"file", L"file", L"", L""},
        {L"dir.d\\file", L"file", L"dir.d\\", L""},
        {L"C:\\dir\\", L"", L"C:\\dir\\", L""},
        {L"archive.tar.gz", L"archive.tar.gz", L"", L".gz"},
        {L".gitignore", L".gitignore", L"", L".gitignore"},
        {L"a/b.txt", L"a/b.txt", L"", L".txt"}, // a slash is no delimiter for these functions
        {L"\\\\server\\share\\x.ifc", L"x.ifc", L"\\\\server\\share\\", L".ifc"},
        {L"", L"", L"", L""},
    };
    for (const auto& c : cases) {
        // Shows the failing file name, since the table has ten rows.
        CAPTURE(UnicodeString(c.file_name).str());
        CHECK(ExtractFileName(c.file_name) == c.name);
        CHECK(ExtractFilePath(c.file_name) == c.path);
        CHECK(ExtractFileExt(c.file_name) == c.ext);
    }
}

TEST_CASE("ChangeFileExt and the trailing path delimiter")
{
    struct ExtCase {
        const wchar_t *file_name, *ext, *result;
    };
    // Only the last extension is replaced, or one is appended when there is none; an empty ext
    // removes it, so "f.txt" becomes "f".
    for (const ExtCase& c : {ExtCase{L"C:\\d\\f.txt", L".bak", L"C:\\d\\f.bak"}, ExtCase{L"f", L".x", L"f.x"},
                             ExtCase{L"d.d\\f", L".x", L"d.d\\f.x"}, ExtCase{L"f.txt", L"", L"f"},
                             ExtCase{L"a.b.c", L".d", L"a.b.d"}})
        CHECK(ChangeFileExt(c.file_name, c.ext) == c.result);
    struct DelimiterCase {
        const wchar_t *path, *included, *excluded;
    };
    // Including adds a backslash only when the path lacks one, even to an empty path. Excluding
    // removes just one, so a path ending in two backslashes keeps one.
    for (const DelimiterCase& c : {DelimiterCase{L"C:\\d", L"C:\\d\\", L"C:\\d"}, DelimiterCase{L"C:\\d\\", L"C:\\d\\", L"C:\\d"},
                                   DelimiterCase{L"", L"\\", L""}, DelimiterCase{L"d\\\\", L"d\\\\", L"d\\"}}) {
        CHECK(IncludeTrailingPathDelimiter(c.path) == c.included);
        CHECK(ExcludeTrailingPathDelimiter(c.path) == c.excluded);
    }
}

TEST_CASE("TPath::Combine joins with one backslash; a rooted second part replaces the first")
{
    struct Case {
        const wchar_t *a, *b, *result;
    };
    // A second part starting with a backslash or a drive replaces the first. Otherwise a backslash
    // is added only when the first part doesn't already end in a backslash, colon or slash, so
    // "C:" and "b" give "C:b"; empty parts give the other part, and ".." is kept rather than
    // resolved.
    const Case cases[] = {
        {L"C:\\a", L"b.txt", L"C:\\a\\b.txt"}, {L"C:\\a\\", L"b", L"C:\\a\\b"}, {L"C:", L"b", L"C:b"},
        {L"a/", L"b", L"a/b"},                 {L"", L"b", L"b"},               {L"a", L"", L"a"},
        {L"C:\\a", L"\\b", L"\\b"},            {L"C:\\a", L"D:\\b", L"D:\\b"},  {L"C:\\a", L"..\\b", L"C:\\a\\..\\b"},
    };
    for (const auto& c : cases)
        CHECK(TPath::Combine(c.a, c.b) == c.result);
    // A '|', '<', tab or double quote in either part raises EArgumentException with this exact
    // message.
    for (const auto& bad : {std::pair{L"C:\\a", L"b|c"}, std::pair{L"a<", L"b"}, std::pair{L"a", L"b\tc"},
                            std::pair{L"a", L"\"b\""}})
        CHECK_THROWS_WITH_AS(TPath::Combine(bad.first, bad.second), "Illegal characters in path", EArgumentException);
}

TEST_CASE("TPath::GetTempPath is an existing folder with a trailing backslash")
{
    const UnicodeString temp = TPath::GetTempPath();
    REQUIRE_FALSE(temp.IsEmpty());
    // Indexing is 1-based, so position Length() is the last character.
    CHECK(temp[temp.Length()] == L'\\');
    CHECK(DirectoryExists(temp));
    CHECK(TPath::GetTempPathW() == temp); // the name that <windows.h>'s macro makes of it

    // A temporary folder that does not exist has no long form: its path as the system gives it.
    wchar_t tmp[MAX_PATH + 1] = L"", temp_variable[MAX_PATH + 1] = L"";
    // TMP and TEMP are saved so they can be restored; a buffer left empty means the variable was
    // not set.
    GetEnvironmentVariableW(L"TMP", tmp, MAX_PATH + 1);
    GetEnvironmentVariableW(L"TEMP", temp_variable, MAX_PATH + 1);
    // Both are set, so whichever one the system reads yields the missing folder, returned
    // unchanged with a trailing backslash.
    SetEnvironmentVariableW(L"TMP", L"C:\\no_such_folder_of_sysutils_test");
    SetEnvironmentVariableW(L"TEMP", L"C:\\no_such_folder_of_sysutils_test");
    CHECK(TPath::GetTempPath() == L"C:\\no_such_folder_of_sysutils_test\\");
    // A variable that was unset is deleted again by passing null, so the last check sees the
    // original temporary path.
    SetEnvironmentVariableW(L"TMP", *tmp ? tmp : nullptr);
    SetEnvironmentVariableW(L"TEMP", *temp_variable ? temp_variable : nullptr);
    CHECK(TPath::GetTempPath() == temp);
}

TEST_CASE("files and folders: existence, renaming, deleting, creating")
{
    const TempFolder folder;
    const UnicodeString a = folder.file(L"a.txt", 3);
    const UnicodeString b = folder.path + L"b.txt";

    CHECK(FileExists(a));
    // FileExists is false for a folder, an empty name and a wildcard, even a wildcard that a.txt
    // matches.
    CHECK_FALSE(FileExists(folder.path));
    CHECK_FALSE(FileExists(b));
    CHECK_FALSE(FileExists(L""));
    CHECK_FALSE(FileExists(folder.path + L"*.txt"));
    CHECK(DirectoryExists(folder.path));
    CHECK_FALSE(DirectoryExists(a));

    // After the rename only b.txt exists, as the next two checks confirm.
    CHECK(RenameFile(a, b));
    CHECK(FileExists(b));
    CHECK_FALSE(FileExists(a));
    // Recreates an empty a.txt so the next rename has a source but meets an existing target.
    folder.file(L"a.txt");
    CHECK_FALSE(RenameFile(a, b)); // the target exists

    CHECK(DeleteFile(b)); // through <windows.h>'s DeleteFile macro
    // The qualified vcl::DeleteFile returns false for a file that is already gone instead of
    // throwing.
    CHECK_FALSE(vcl::DeleteFile(b));
    CHECK_FALSE(FileExists(b));

    CHECK_FALSE(CreateDir(folder.path)); // exists already
    CHECK(CreateDir(folder.path + L"new"));
    CHECK(DirectoryExists(folder.path + L"new"));
}

TEST_CASE("ForceDirectories creates every missing folder of a path")
{
    const TempFolder folder;
    // Creates x, y and z in turn; the trailing backslash is accepted.
    CHECK(ForceDirectories(folder.path + L"x\\y\\z\\"));
    CHECK(DirectoryExists(folder.path + L"x\\y\\z"));
    CHECK(ForceDirectories(folder.path + L"x\\y")); // existing
    folder.file(L"file");
    // A file standing where a folder must go makes it return false; only the empty path below
    // throws EInOutError.
    CHECK_FALSE(ForceDirectories(folder.path + L"file\\sub"));
    CHECK_THROWS_WITH_AS(ForceDirectories(L""), "Unable to create directory", EInOutError);

    // Short relative paths: the VCL's rule stopped at any path under three characters.
    const UnicodeString previous = GetCurrentDir();
    // Working inside the temporary folder makes the relative path "ab\cd" resolve there, and the
    // previous directory is restored at the end without being checked.
    REQUIRE(SetCurrentDirectoryW(folder.path.c_str()));
    // GetCurrentDir gives the folder without its trailing backslash.
    CHECK(GetCurrentDir() == ExcludeTrailingPathDelimiter(folder.path));
    CHECK(ForceDirectories(L"ab\\cd"));
    CHECK(DirectoryExists(folder.path + L"ab\\cd"));
    SetCurrentDirectoryW(previous.c_str());
}

TEST_CASE("FindFirst and FindNext list the entries that the attributes admit")
{
    const TempFolder folder;
    folder.file(L"a.txt", 3);
    folder.file(L"b.txt");
    folder.file(L"c.log");
    folder.file(L"h.txt", 0, FILE_ATTRIBUTE_HIDDEN);
    // A folder whose name matches "*.txt" tests whether folders are admitted.
    REQUIRE(CreateDirectoryW((folder.path + L"sub.txt").c_str(), nullptr));
    const UnicodeString mask = folder.path + L"*.txt";

    using Names = std::set<std::wstring>;
    // Attribute 0 admits only plain files. faHidden adds h.txt, faDirectory adds sub.txt, and
    // faAnyFile adds both, so each flag widens the result by its own entries.
    CHECK(find_all(mask, 0) == Names{L"a.txt", L"b.txt"});
    CHECK(find_all(mask, faHidden) == Names{L"a.txt", L"b.txt", L"h.txt"});
    CHECK(find_all(mask, faDirectory) == Names{L"a.txt", L"b.txt", L"sub.txt"});
    CHECK(find_all(mask, faAnyFile) == Names{L"a.txt", L"b.txt", L"h.txt", L"sub.txt"});

    TSearchRec rec;
    // Searching for the folder's exact name finds it once, with faDirectory set in Attr.
    CHECK(FindFirst(folder.path + L"sub.txt", faDirectory, rec) == 0);
    CHECK((rec.Attr & faDirectory) != 0);
    CHECK(FindNext(rec) == ERROR_NO_MORE_FILES);
    FindClose(rec);
    // A failed FindFirst returns the system error code: not found when nothing matches, and path
    // not found when a folder in the path is missing.
    CHECK(FindFirst(folder.path + L"*.none", faAnyFile, rec) == ERROR_FILE_NOT_FOUND);
    CHECK(FindFirst(folder.path + L"missing\\*", faAnyFile, rec) == ERROR_PATH_NOT_FOUND);
    FindClose(rec); // harmless after a failed search
}

TEST_CASE("search records and FileAge give the size to 64 bits and the local write time")
{
    const TempFolder folder;
    // 5 GiB is above the 32-bit range, so a size truncated to 32 bits would fail the Size check.
    const long long five_gib = 5LL << 30;
    const UnicodeString file = folder.file(L"big.ifc", five_gib);
    SYSTEMTIME written{};
    written.wYear = 2024;
    written.wMonth = 5;
    written.wDay = 17;
    written.wHour = 12;
    written.wMinute = 34;
    written.wSecond = 56;
    written.wMilliseconds = 780;
    set_local_write_time(file, written);
    const TDateTime stamp = EncodeDate(2024, 5, 17) + EncodeTime(12, 34, 56, 780);
    // The DOS stamp keeps the date in the high word (year - 1980 in 7 bits, month in 4, day in 5)
    // and the time in the low word (hour in 5, minute in 6, seconds / 2 in 5). So 56 s is stored
    // as 28, and the 780 ms are lost.
    const int dos = (((2024 - 1980) << 9 | 5 << 5 | 17) << 16) | (12 << 11 | 34 << 5 | 56 / 2);

    TSearchRec rec;
    REQUIRE(FindFirst(file, faAnyFile, rec) == 0);
    CHECK(rec.Name == L"big.ifc");
    CHECK(rec.Size == five_gib);
    CHECK(rec.Time == dos);
    // TimeStamp keeps the milliseconds, so it must match stamp almost exactly, unlike Time.
    CHECK(rec.TimeStamp == doctest::Approx(stamp).epsilon(1e-12));
    FindClose(rec);

    // One overload returns the DOS stamp, or -1 on failure; the other fills a TDateTime and
    // returns whether it succeeded.
    CHECK(FileAge(file) == dos);
    TDateTime age = 0;
    CHECK(FileAge(file, age));
    CHECK(age == doctest::Approx(stamp).epsilon(1e-12));
    // A wildcard names no file, even where a file matches it.
    for (const UnicodeString& none : {folder.path + L"missing", folder.path, folder.path + L"*.ifc"}) {
        // The folder itself is rejected as well, along with the missing name.
        CHECK(FileAge(none) == -1);
        CHECK_FALSE(FileAge(none, age));
    }
}

TEST_CASE("GUIDs: new ones differ, and their text is braced upper-case hexadecimal")
{
    // A fixed GUID checks the layout: the three fields as 8, 4 and 4 digits, then the eight bytes
    // split into 2 and 6.
    const TGUID known = {0x12345678, 0x9ABC, 0xDEF0, {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF}};
    CHECK(GUIDToString(known) == L"{12345678-9ABC-DEF0-0123-456789ABCDEF}");
    TGUID first, second;
    REQUIRE(CreateGUID(first) == S_OK);
    REQUIRE(CreateGUID(second) == S_OK);
    CHECK(GUIDToString(first) != GUIDToString(second));
    const UnicodeString text = GUIDToString(first);
    // 32 hex digits, 4 hyphens and 2 braces make 38 characters.
    CHECK(text.Length() == 38);
    CHECK(text == text.UpperCase());
}

TEST_CASE("system errors: the system's message and EOSError")
{
    const UnicodeString message = SysErrorMessage(ERROR_FILE_NOT_FOUND);
    REQUIRE_FALSE(message.IsEmpty());
    // The message must end in neither whitespace nor a control character, nor a full stop.
    CHECK(message[message.Length()] > L' ');
    CHECK(message[message.Length()] != L'.');
    // Code 0 gives a generic message instead of the system text.
    CHECK_THROWS_WITH_AS(RaiseLastOSError(0), "A call to an OS function failed", EOSError);
    try {
        // With no argument the code comes from GetLastError. The message gives the code, here 5,
        // then the system text after a line break.
        SetLastError(ERROR_ACCESS_DENIED);
        RaiseLastOSError();
        FAIL("no exception");
    } catch (const EOSError& e) {
        CHECK(e.Message == L"System Error.  Code: 5.\r\n" + SysErrorMessage(ERROR_ACCESS_DENIED));
    }
}
