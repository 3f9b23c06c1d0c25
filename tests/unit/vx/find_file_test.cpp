// File search and file queries.
#include "vx_find_file.h"
#include "vxfl.h"

#include <doctest/doctest.h>

#include <fstream>
#include <set>
#include <string>
#include <windows.h>

namespace {

// Each process gets its own folder under the temporary folder, named with the process id. The
// stored path ends in a backslash, so operator/ only has to append a name.
struct Scratch {
    std::wstring path;
    Scratch()
    {
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        path = std::wstring(temp) + L"vx_find_" + std::to_wstring(GetCurrentProcessId()) + L"\\";
        CreateDirectoryW(path.c_str(), nullptr);
    }
    // The trailing backslash is cut off before the folder and everything in it are removed.
    ~Scratch() { remove_directory_with_files(path.substr(0, path.size() - 1).c_str()); }
    std::wstring operator/(const wchar_t* name) const { return path + name; }
};

void write_file(const std::wstring& p, size_t n)
{
    // Binary mode writes exactly n bytes, so the sizes checked below are the counts passed in.
    std::ofstream out(p.c_str(), std::ios::binary);
    out << std::string(n, 'x');
}

// This is true for folders as well as files, since any readable attribute set counts.
bool exists(const std::wstring& p) { return GetFileAttributesW(p.c_str()) != INVALID_FILE_ATTRIBUTES; }

} // namespace

TEST_CASE("Find_File and the queries built on it")
{
    Scratch dir;
    // 1023 bytes is just under 1 kB and 2048 is exactly 2 kB. The kB checks below expect 0 and 2,
    // so the kB size is truncated, not rounded.
    write_file(dir / L"a.txt", 1023);
    write_file(dir / L"b.txt", 2048);
    write_file(dir / L"c.dat", 1);
    CreateDirectoryW((dir / L"sub").c_str(), nullptr);

    std::set<std::wstring> names;
    // Only a.txt and b.txt match. c.dat has another extension and the folder sub does not match
    // *.txt, so both stay out of the set.
    Find_File all(dir.path + L"*.txt", 0);
    // found() reports whether the first match exists and Next() moves to the following one. The
    // loop ends on the first false.
    for (bool more = all.found(); more; more = all.Next())
        names.insert(all.get_name());
    CHECK(names == std::set<std::wstring>{L"a.txt", L"b.txt"});
    // After the search has run out, the queries give empty answers: a null name, size -1,
    // attributes 0 and no directory.
    CHECK(all.get_name() == nullptr);
    CHECK(all.get_size() == -1);
    CHECK(all.get_attributes() == 0);
    CHECK_FALSE(all.IsDirectory());

    // With attributes 0 only normal files match, so a folder needs FILE_ATTRIBUTE_DIRECTORY. In
    // the same way, asking for read-only fails on a plain file.
    CHECK_FALSE(is_file((dir / L"sub").c_str(), 0)); // normal files only
    CHECK(is_file((dir / L"sub").c_str(), FILE_ATTRIBUTE_DIRECTORY));
    CHECK(is_file((dir / L"a.txt").c_str(), 0));
    CHECK_FALSE(is_file((dir / L"a.txt").c_str(), FILE_ATTRIBUTE_READONLY));
    CHECK_FALSE(is_file((dir / L"none").c_str(), 0));
    // A path on a drive that need not exist gives false, the same answer as a missing file in an
    // existing folder.
    CHECK_FALSE(is_file(L"Q:\\nothing\\here", 0));
    Find_File sub((dir / L"sub").c_str(), FILE_ATTRIBUTE_DIRECTORY);
    CHECK(sub.IsDirectory());

    CHECK(file_size((dir / L"b.txt").c_str(), 0) == 2048);
    CHECK(file_size_kb((dir / L"a.txt").c_str(), 0) == 0);
    CHECK(file_size_kb((dir / L"b.txt").c_str(), 0) == 2);
    CHECK(file_size_kb((dir / L"none").c_str(), 0) == -1);

    // Last write at 12:34:56.780 local time on 2024-05-17.
    SYSTEMTIME local{2024, 5, 5, 17, 12, 34, 56, 780};
    // The time is built as local time and turned into UTC before SetFileTime, because file times
    // are kept in UTC. file_size_date_time must turn it back into local time to give 12:34:56.
    FILETIME local_ft, utc_ft;
    SystemTimeToFileTime(&local, &local_ft);
    LocalFileTimeToFileTime(&local_ft, &utc_ft);
    // FILE_WRITE_ATTRIBUTES is enough access to change the file times.
    const HANDLE h = CreateFileW((dir / L"c.dat").c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    SetFileTime(h, nullptr, nullptr, &utc_ft);
    CloseHandle(h);
    find_file_date d{};
    find_file_time t{};
    // The result is the size, 1 byte, as written for c.dat. The 780 milliseconds come back in
    // hundredths, 78.
    CHECK(file_size_date_time((dir / L"c.dat").c_str(), 0, &d, &t) == 1);
    CHECK((d.da_year == 2024 && d.da_mon == 5 && d.da_day == 17));
    CHECK((t.ti_hour == 12 && t.ti_min == 34 && t.ti_sec == 56 && t.ti_hund == 78));
    // A missing file gives -1, and d and t are not checked afterwards.
    CHECK(file_size_date_time((dir / L"none").c_str(), 0, &d, &t) == -1);
}

TEST_CASE("Write access, exclusive access, creating and removing files")
{
    Scratch dir;
    const std::wstring missing = dir / L"missing.txt";
    // A file that does not exist counts as writable, and the query does not create it.
    CHECK(has_write_access(missing.c_str()));
    CHECK_FALSE(exists(missing));

    const std::wstring p = dir / L"held.txt";
    // create_file succeeds on a new file and again on one that already exists.
    CHECK(create_file(p.c_str()));
    CHECK(exists(p));
    CHECK(create_file(p.c_str()));
    CHECK(has_write_access(p.c_str()));
    // While nobody else holds the file, the exclusive open succeeds and the file is still in place
    // afterwards. No held.temp file is left next to it.
    CHECK(file_enable_exclusive_open(p.c_str()));
    CHECK(exists(p));
    CHECK_FALSE(exists(dir / L"held.temp"));
    {
        // Share mode 0 holds the file exclusively, so the exclusive open below has to fail until
        // this handle is closed.
        const HANDLE other = CreateFileW(p.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        CHECK(other != INVALID_HANDLE_VALUE);
        CHECK_FALSE(file_enable_exclusive_open(p.c_str()));
        CloseHandle(other);
    }
    CHECK(exists(p));
    // A file that does not exist cannot be opened exclusively.
    CHECK_FALSE(file_enable_exclusive_open(missing.c_str()));

    // A file open in the vxfl table: its vx open mode decides.
    VX_HEADER header;
    const std::wstring vx = dir / L"f.vx";
    // The file is created and its handle closed at once, so the opens below start with no entry of
    // their own in the table.
    close_vx_file(mmsm_create_vx_file(vx.c_str(), MMSM_DIRECT, &header, 1, 1));
    // Opened with mode 2, the file gets a read-only answer from has_write_access, and opened with
    // mode 0 it gets a writable one. Neither answer comes from the file on disk.
    const int reading = mmsm_open_vx_file(vx.c_str(), MMSM_DIRECT, 2, nullptr, 0, 0, 0);
    // REQUIRE stops the test if the open failed, since the handle is used and closed below.
    REQUIRE(reading >= 0);
    CHECK_FALSE(has_write_access(vx.c_str()));
    close_vx_file(reading);
    const int writing = mmsm_open_vx_file(vx.c_str(), MMSM_DIRECT, 0, nullptr, 0, 0, 0);
    CHECK(has_write_access(vx.c_str()));
    close_vx_file(writing);

    write_file(dir / L"x1.tmp", 1);
    write_file(dir / L"x2.tmp", 1);
    write_file(dir / L"keep.txt", 1);
    // A pattern that matches nothing still counts as success.
    CHECK(remove_dir_files(dir.path.c_str(), L"*.nomatch"));
    // A folder longer than the run time's part buffers is split without writing past anything.
    CHECK(remove_dir_files((L"C:\\" + std::wstring(400, L'd') + L"\\").c_str(), L"*.tmp"));
    // Only the .tmp files go. keep.txt stays because it does not match.
    CHECK(remove_dir_files(dir.path.c_str(), L"*.tmp"));
    CHECK_FALSE(exists(dir / L"x1.tmp"));
    CHECK_FALSE(exists(dir / L"x2.tmp"));
    CHECK(exists(dir / L"keep.txt"));
    {
        write_file(dir / L"x3.tmp", 1);
        // With share mode 0 the file cannot be deleted, so remove_dir_files reports false.
        const HANDLE held = CreateFileW((dir / L"x3.tmp").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        CHECK_FALSE(remove_dir_files(dir.path.c_str(), L"*.tmp"));
        CloseHandle(held);
    }

    const std::wstring tree = dir / L"tree";
    CreateDirectoryW(tree.c_str(), nullptr);
    CreateDirectoryW((tree + L"\\inner").c_str(), nullptr);
    write_file(tree + L"\\inner\\f.txt", 10);
    // The folder is removed with its nested folder and the file inside it.
    CHECK(remove_directory_with_files(tree.c_str()));
    CHECK_FALSE(exists(tree));

    // find_cd_rom writes the drive letter through the reference. The check runs only on a machine
    // that has such a drive.
    char letter = 0;
    if (find_cd_rom(letter)) {
        // The root has the form "X:\" followed by a terminating zero, as GetDriveTypeA expects.
        const char root[4] = {letter, ':', '\\', 0};
        CHECK(GetDriveTypeA(root) == DRIVE_CDROM);
    }
}
