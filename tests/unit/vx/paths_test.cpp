// Paths, folders and temporary files: splitting and joining against Python's ntpath
// (path_references.h), folder creation, temporary names under concurrent creation.
#include "path_references.h"
#include "paths.h"
#include "vx_prog_args.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <fcntl.h>
#include <functional>
#include <iterator>
#include <set>
#include <share.h>
#include <string>
#include <thread>
#include <vector>
#include <windows.h>

using vcl::UnicodeString;

namespace {

std::wstring temp_folder()
{
    // GetTempPathW gives the folder with a trailing backslash, which the names built on it rely
    // on.
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    return temp;
}

// A fresh folder under the temporary folder, removed with everything in it at the end.
struct Scratch {
    std::wstring path;
    explicit Scratch(const wchar_t* name)
        : path(temp_folder() + name + std::to_wstring(GetCurrentProcessId()) + L"\\")
    {
        CreateDirectoryW(path.c_str(), nullptr);
    }
    ~Scratch()
    {
        // SHFileOperationW wants a list ended by a double zero and a folder without a trailing
        // backslash. So the backslash is dropped and two zeros are appended.
        std::wstring from = path;
        from.pop_back();
        from.append(2, L'\0');
        SHFILEOPSTRUCTW op{};
        op.wFunc = FO_DELETE;
        op.pFrom = from.c_str();
        // These flags keep the delete from showing progress, confirmation or error dialogs.
        op.fFlags = FOF_SILENT | FOF_NOCONFIRMATION | FOF_NOERRORUI;
        SHFileOperationW(&op);
    }
};

bool folder_exists(const std::wstring& p)
{
    const DWORD a = GetFileAttributesW(p.c_str());
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

bool file_exists(const std::wstring& p)
{
    const DWORD a = GetFileAttributesW(p.c_str());
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

} // namespace

TEST_CASE("Paths split, joined and resolved as Python's ntpath does")
{
    // The mask picks parts: 1 is the drive, 2 the folder, 4 the name and 8 the extension. 15 joins
    // all four back into the whole path. A null output makes the result go to a process-wide
    // buffer.
    for (const PathSplit& s : path_splits) {
        CAPTURE(std::string(vcl::AnsiString(s.path).str()));
        wchar_t out[MAX_PATH];
        CHECK(std::wstring(extract_from_path(out, s.path, 1)) == s.drive);
        CHECK(std::wstring(extract_from_path(out, s.path, 2)) == s.folder);
        CHECK(std::wstring(extract_from_path(out, s.path, 4)) == s.name);
        CHECK(std::wstring(extract_from_path(out, s.path, 8)) == s.ext);
        CHECK(std::wstring(extract_from_path(nullptr, s.path, 15)) == s.path);
        const std::wstring tail = std::wstring(s.name) + s.ext;
        // get_file_name_ptr is compared only when the path has both a folder and a name.
        if (!tail.empty() && s.folder[0])
            CHECK(std::wstring(get_file_name_ptr(s.path)) == tail);
    }
    for (const PathPair& p : path_normalised) {
        CAPTURE(std::string(vcl::AnsiString(p.in).str()));
        wchar_t path[MAX_PATH];
        wcscpy(path, p.in);
        // repaire_path works in place on a writable copy and returns the normalised text.
        CHECK(std::wstring(repaire_path(path)) == p.out);
    }
    for (const PathJoin& j : path_joins) {
        CHECK(combine_filename(j.dir, j.name, L"") == j.joined);
        // combine_paths gives the same join with a trailing backslash, and an empty extension
        // leaves the name unchanged.
        CHECK(combine_paths(j.dir, j.name) == UnicodeString(j.joined) + L"\\");
    }
}

TEST_CASE("Fixed-buffer path helpers")
{
    wchar_t path[MAX_PATH] = L"\\..\\x";
    CHECK(std::wstring(repaire_path(path)) == L"\\..\\x"); // nothing before the ".."

    wchar_t name[] = L"a/b:c*d\r\n\"<>?\\|e\t";
    CHECK(std::wstring(strip_invalid_chars(name)) == L"a_b_c*d________e\t");
    CHECK(strip_invalid_chars(nullptr) == nullptr);

    CHECK(std::wstring(get_file_name_ptr(L"C:\\dir\\file.txt")) == L"file.txt");
    CHECK(std::wstring(get_file_name_ptr(L"file.txt")) == L"file.txt");
    // An empty text and a null pointer both give null.
    CHECK(get_file_name_ptr(L"") == nullptr);
    CHECK(get_file_name_ptr(nullptr) == nullptr);

    wchar_t out[MAX_PATH];
    // A null name or extension keeps that part of the original path.
    CHECK(std::wstring(change_file_and_ext(out, L"C:\\d\\a.txt", L"b", nullptr)) == L"C:\\d\\b.txt");
    CHECK(std::wstring(change_file_and_ext(out, L"C:\\d\\a.txt", nullptr, L".bak")) == L"C:\\d\\a.bak");
    CHECK(std::wstring(add_dir(out, L"C:\\d\\a.txt", L"sub")) == L"C:\\d\\sub\\a.txt");
    char removed[MAX_PATH];
    char out8[MAX_PATH];
    // del_dir removes the last folder before the file name and copies that folder's name into
    // removed.
    CHECK(std::string(del_dir(out8, "C:\\a\\b\\f.x", removed)) == "C:\\a\\f.x");
    CHECK(std::string(removed) == "b");
    wcscpy(out, L"C:\\x");
    CHECK(std::wstring(to_path(out)) == L"C:\\x\\");
    // A second call adds no second backslash.
    CHECK(std::wstring(to_path(out)) == L"C:\\x\\");
    CHECK(std::wstring(normalize_path(out, L"D:\\y")) == L"D:\\y\\");
    CHECK(combine_filename(L"C:\\d", L"a.txt", L"") == L"C:\\d\\a.txt");
    CHECK(combine_filename(L"C:\\d", L"a.txt", L".xml") == L"C:\\d\\a.xml");
    CHECK(is_full_file_name(L"C:\\a\\b.c"));
    CHECK_FALSE(is_full_file_name(L"b.c"));
    CHECK(check_full_name_ready(L"\\\\server\\share\\x"));
    CHECK_FALSE(check_full_name_ready(L"x.txt"));
    CHECK(check_full_name_ready(L"C:\\windows\\x.txt"));
    // Drive C is assumed to exist on the test machine.
    CHECK(drive_ready('c'));

    wchar_t wide[8];
    path_ansi_to_wide(wide, "\xB9\xE6\xEA", 8); // ąćę in Windows-1250
    CHECK(std::wstring(wide) == L"\u0105\u0107\u0119");

    vcl::EFileStreamError e(L"Cannot open file \"C:\\x\\y.dat\". Access is denied");
    // GetFilePath takes the text between the double quotes of the message, and gives an empty text
    // when there are none.
    CHECK(GetFilePath(e) == L"C:\\x\\y.dat");
    CHECK(GetFilePath(vcl::EFileStreamError(L"no quotes")) == L"");
}

namespace {

// A fixed path buffer followed by a guard that nothing may write into.
template <typename Char>
struct Guarded {
    // The guard comes right after the buffer in the same struct, so any write past MAX_PATH
    // characters lands in the guard and changes a '#'.
    Char buffer[MAX_PATH];
    Char guard[1024];
    Guarded()
    {
        std::fill(std::begin(buffer), std::end(buffer), Char('#'));
        std::fill(std::begin(guard), std::end(guard), Char('#'));
    }
    bool guard_intact() const
    {
        return std::all_of(std::begin(guard), std::end(guard), [](Char c) { return c == Char('#'); });
    }
};

std::wstring repeat(wchar_t c, size_t n) { return std::wstring(n, c); }

} // namespace

TEST_CASE("Fixed-buffer paths: a result over 260 characters is refused, never written past the buffer or cut")
{
    // 254 + 255 + 255 characters: the merge that once wrote 767 characters into 260.
    const std::wstring long_dir = L"C:\\" + repeat(L'd', 250) + L"\\";
    const std::wstring long_name = repeat(L'n', 255);
    const std::wstring long_ext = L"." + repeat(L'e', 254);
    const std::wstring fits_dir = L"C:\\" + repeat(L'd', 200) + L"\\"; // 204 characters
    // exe_dir is the folder of argv[0], including its trailing separator. make_full_file_name
    // keeps only the file name and places it there, so "C:\elsewhere\x.cfg" becomes exe_dir +
    // "x.cfg".
    const std::wstring exe_dir = [] {
        const std::wstring program = win_argv[0];
        return program.substr(0, program.find_last_of(L"\\/") + 1);
    }();

    struct Case {
        const char* what;
        std::function<const wchar_t*(wchar_t*)> call;
        std::wstring expected; // "" for a refused result
    };
    // 259 - 204 - 4 gives 51 characters. The 204-character folder plus 51 plus ".txt" makes 259,
    // the most that fits in 260 with the terminator, and one more character is refused.
    const std::wstring name_for_259 = repeat(L'n', 259 - 204 - 4);
    const Case cases[] = {
        {"name and extension replaced, 767 characters",
         [&](wchar_t* out) { return change_file_and_ext(out, (long_dir + L"a.b").c_str(), long_name.c_str(), long_ext.c_str()); },
         L""},
        {"name replaced, exactly 259 characters",
         [&](wchar_t* out) { return change_file_and_ext(out, (fits_dir + L"a.txt").c_str(), name_for_259.c_str(), nullptr); },
         fits_dir + name_for_259 + L".txt"},
        {"name replaced, 260 characters",
         [&](wchar_t* out) {
             return change_file_and_ext(out, (fits_dir + L"a.txt").c_str(), (name_for_259 + L"n").c_str(), nullptr);
         },
         L""},
        {"a folder over 256 characters in the path", [&](wchar_t* out) {
             return change_file_and_ext(out, (L"C:\\" + repeat(L'd', 300) + L"\\a.txt").c_str(), L"b", nullptr);
         },
         L""},
        {"sub-folder added past the limit",
         [&](wchar_t* out) { return add_dir(out, (fits_dir + L"file.txt").c_str(), repeat(L's', 60).c_str()); }, L""},
        {"sub-folder added within the limit",
         [&](wchar_t* out) { return add_dir(out, (fits_dir + L"file.txt").c_str(), L"sub"); },
         fits_dir + L"sub\\file.txt"},
        {"parts extracted from an overlong path",
         [&](wchar_t* out) { return extract_from_path(out, (long_dir + long_name + long_ext).c_str(), 15); }, L""},
        {"a name part longer than 256 characters",
         [&](wchar_t* out) { return extract_from_path(out, (L"C:\\d\\" + repeat(L'n', 300)).c_str(), 4); }, L""},
        {"the folder of an overlong path, which fits",
         [&](wchar_t* out) { return extract_from_path(out, (long_dir + long_name + long_ext).c_str(), 3); }, long_dir},
        {"program-relative name past the limit",
         [&](wchar_t* out) { return make_full_file_name(out, (long_name + long_ext).c_str()); }, L""},
        {"program-relative name within the limit",
         [&](wchar_t* out) { return make_full_file_name(out, L"C:\\elsewhere\\x.cfg"); }, exe_dir + L"x.cfg"},
        {"backup name past the limit",
         [&](wchar_t* out) {
             return make_backup_dir_file_name(out, L"Q:\\no such\\", (L"C:\\x\\" + long_name + L".dat").c_str(), L".bak");
         },
         L""},
        {"normalised copy of an overlong path",
         [&](wchar_t* out) { return normalize_path(out, (long_dir + long_name).c_str()); }, L""},
    };
    // Each case gets a fresh guarded buffer.
    for (const Case& c : cases) {
        INFO(std::string(c.what));
        Guarded<wchar_t> out;
        const wchar_t* result = c.call(out.buffer);
        CHECK(out.guard_intact());
        // A refused result has to be an empty text and not null, since it is read as a string
        // here.
        CHECK(std::wstring(result) == c.expected);
    }

    // The process-wide buffer of extract_from_path is bounded the same way.
    CHECK(std::wstring(extract_from_path(nullptr, (long_dir + long_name + long_ext).c_str(), 15)).empty());

    // Paths made in place: a result that would not fit leaves an empty text.
    Guarded<wchar_t> in_place;
    // The ".." cancels the 200-character folder, leaving "C:\" and the 50 y's, 53 characters from
    // an input of 257.
    wcscpy(in_place.buffer, (L"C:\\" + repeat(L'x', 200) + L"\\..\\" + repeat(L'y', 50)).c_str());
    CHECK(std::wstring(repaire_path(in_place.buffer)) == L"C:\\" + repeat(L'y', 50));
    CHECK(in_place.guard_intact());

    // The current directory is saved here and restored at the end, because the checks below
    // resolve names against it.
    wchar_t saved[MAX_PATH];
    get_current_dir(saved);
    REQUIRE(SetCurrentDirectoryW(temp_folder().c_str()));
    Guarded<wchar_t> relative;
    // The temporary folder in front of the 255-character name, with a trailing backslash, goes
    // past the limit, so the result is emptied.
    wcscpy(relative.buffer, repeat(L'r', 255).c_str());
    CHECK(std::wstring(extend_path_to_current(relative.buffer)).empty());
    CHECK(relative.guard_intact());
    Guarded<wchar_t> file;
    // The same happens for a file name: the folder, "sub\" and 250 characters do not fit together.
    wcscpy(file.buffer, (L"sub\\" + repeat(L'f', 250)).c_str());
    CHECK(std::wstring(extend_filename_to_current_path(file.buffer)).empty());
    CHECK(file.guard_intact());
    SetCurrentDirectoryW(saved);

    // The program-relative open refuses a name whose full path does not fit.
    CHECK(path_open((long_name + long_ext).c_str(), _O_RDONLY) == -1);
    CHECK(path_sopen((long_name + long_ext).c_str(), _O_RDONLY, _SH_DENYNO) == -1);

    // Code page text that does not fit its buffer is not cut.
    Guarded<wchar_t> wide;
    const std::string ansi(300, 'a');
    // Three hundred characters do not fit MAX_PATH, so the result is empty rather than cut at the
    // buffer's end.
    CHECK(std::wstring(path_ansi_to_wide(wide.buffer, ansi.c_str(), MAX_PATH)).empty());
    CHECK(wide.guard_intact());
}

TEST_CASE("Fixed-buffer paths, 8-bit: a folder removed, bounded by the buffer")
{
    // long_dir has 259 characters. Dropping "last\" and adding a 102-character name gives 356, far
    // over the limit.
    const std::string long_dir = "C:\\" + std::string(250, 'd') + "\\last\\";
    struct Case {
        const char* what;
        std::string path;
        std::string expected;
        std::string removed;
    };
    const Case cases[] = {
        {"ordinary", "C:\\a\\b\\f.x", "C:\\a\\f.x", "b"},
        {"result over 260 characters", long_dir + std::string(100, 'n') + ".x", "", ""},
        {"a folder over 256 characters", "C:\\" + std::string(300, 'd') + "\\f.x", "", ""},
        {"the only folder", "C:\\a\\f.x", "C:\\f.x", "a"},
    };
    for (const Case& c : cases) {
        INFO(std::string(c.what));
        Guarded<char> out;
        Guarded<char> removed;
        const char* result = del_dir(out.buffer, c.path.c_str(), removed.buffer);
        // del_dir writes two outputs, so both buffers are guarded.
        CHECK(out.guard_intact());
        CHECK(removed.guard_intact());
        CHECK(std::string(result) == c.expected);
        CHECK(std::string(removed.buffer) == c.removed);
    }
}

TEST_CASE("Folders: created as needed, the current directory, backup names")
{
    Scratch scratch(L"vx_paths_");
    const std::wstring base = scratch.path;
    // With false, every part of the path is a folder. With true, the last part is a file name and
    // is not created.
    CHECK(make_directories((base + L"x\\y\\z\\").c_str(), false));
    CHECK(folder_exists(base + L"x\\y\\z"));
    CHECK(make_directories((base + L"x\\y\\w\\file.txt").c_str(), true));
    CHECK(folder_exists(base + L"x\\y\\w"));
    CHECK_FALSE(folder_exists(base + L"x\\y\\w\\file.txt"));
    // make_dir returns 0 for a folder that already exists. It creates only one level, so it fails
    // with -1 when the parent is missing.
    CHECK(make_dir((base + L"x\\").c_str()) == 0);
    CHECK(make_dir((base + L"new").c_str()) == 0);
    CHECK(folder_exists(base + L"new"));
    CHECK(make_dir((base + L"missing\\deeper").c_str()) == -1);

    wchar_t backup[MAX_PATH];
    // The file name goes into a "backup" folder under the given base, with its extension replaced,
    // and that folder is created.
    make_backup_dir_file_name(backup, base.c_str(), L"C:\\x\\plik.dat", L".bak");
    CHECK(std::wstring(backup) == base + L"backup\\plik.bak");
    CHECK(folder_exists(base + L"backup"));

    wchar_t saved[MAX_PATH];
    get_current_dir(saved);
    // get_current_dir returns the folder with a trailing backslash. SameText compares without
    // regard to case, since the letter case of the temporary path can differ.
    CHECK(set_current_dir((base + L"x\\").c_str()) == 0);
    wchar_t now[MAX_PATH];
    CHECK(vcl::SameText(get_current_dir(now), (base + L"x\\").c_str()));
    wchar_t relative[MAX_PATH] = L"y\\.\\z";
    // Relative parts are resolved against the current directory: "." is dropped and a trailing
    // backslash added. For the file version, ".." climbs one level.
    extend_path_to_current(relative);
    CHECK(vcl::SameText(relative, (base + L"x\\y\\z\\").c_str()));
    wchar_t file[MAX_PATH] = L"y\\..\\f.txt";
    extend_filename_to_current_path(file);
    CHECK(vcl::SameText(file, (base + L"x\\f.txt").c_str()));
    CHECK(change_dir(L"y\\") == 0);
    CHECK(vcl::SameText(get_current_dir(now), (base + L"x\\y\\").c_str()));
    CHECK(change_dir((base + L"nowhere\\").c_str()) == -1);
    // An empty text still returns 0 and leaves the current directory as it was, as the relative
    // lookup in the next check shows.
    CHECK(set_current_dir(L"") == 0);
    CHECK(vcl::SameText(extract_file_dir(L"z\\f.txt"), (base + L"x\\y\\z\\").c_str()));
    CHECK(set_current_dir(saved) == 0);

    CHECK(!get_known_folder_path(0x1C).IsEmpty()); // local application data
    CHECK(!get_program_files_path().IsEmpty());
    // The nested folders are created under local application data, and the path has a trailing
    // backslash. They are removed inner first, because RemoveDirectoryW removes only empty
    // folders.
    const UnicodeString made = create_app_data_path(APP_DATA_LOCAL, L"vx_paths_test", L"inner", nullptr);
    CHECK(made == get_app_data_path(APP_DATA_LOCAL) + L"\\vx_paths_test\\inner\\");
    CHECK(folder_exists(made.str()));
    RemoveDirectoryW(made.c_str());
    RemoveDirectoryW((get_app_data_path(APP_DATA_LOCAL) + L"\\vx_paths_test").c_str());
    // The joined path gets a trailing backslash and the folder is created.
    CHECK(combine_and_create_paths(base.c_str(), L"made") == UnicodeString(base.c_str()) + L"made\\");
    CHECK(folder_exists(base + L"made"));
}

TEST_CASE("Temporary names: the pattern, and unique under concurrent creation")
{
    Scratch scratch(L"vx_temp_");
    const UnicodeString dir = scratch.path.c_str();
    // The file is created along with its name, which is "temp", eight hex digits and the
    // extension.
    const UnicodeString one = get_temp_filename(dir, L".xml", L"");
    const std::wstring name = vcl::ExtractFileName(one).str();
    REQUIRE(name.size() == 4 + 8 + 4);
    CHECK(name.substr(0, 4) == L"temp");
    // The search from position 4 stops first at 12, so positions 4 to 11 are all hex digits.
    CHECK(name.find_first_not_of(L"0123456789ABCDEF", 4) == 12);
    CHECK(name.substr(12) == L".xml");
    CHECK(file_exists(one.str()));

    // Eight threads make 40 names each, and all 320 must differ, so no two concurrent calls get
    // the same name.
    constexpr int threads = 8, each = 40;
    std::vector<std::vector<std::wstring>> made(threads);
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([&, t] {
            for (int i = 0; i < each; ++i)
                made[size_t(t)].push_back(get_temp_filename(dir, L".tmp", L"p").str());
        });
    for (auto& w : workers)
        w.join();
    std::set<std::wstring> names;
    for (const auto& list : made)
        for (const auto& n : list) {
            CHECK(!n.empty());
            names.insert(n);
        }
    CHECK(names.size() == size_t(threads * each));

    const UnicodeString guid = get_guid_filename(dir, L".dat");
    CHECK(vcl::ExtractFileExt(guid) == L".dat");
    // A GUID in braces has 38 characters, followed here by the 4 of ".dat".
    CHECK(vcl::ExtractFileName(guid).Length() == 38 + 4);

    // The system temporary name is created as a file, so it is deleted here.
    const UnicodeString system = get_temporary_filename();
    CHECK(file_exists(system.str()));
    DeleteFileW(system.c_str());
    // get_temp_path matches GetTempPathW exactly, including the trailing backslash.
    CHECK(get_temp_path() == UnicodeString(temp_folder().c_str()));
}
