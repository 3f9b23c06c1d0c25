// The default browser and showing a file in the shell, against Wine's shell: an association the
// test writes under HKEY_CLASSES_ROOT (Wine's shell reads no per-user classes there), files of the
// user's that must stay as they are, and the explorer window that showing a file opens.
#include "winlibvx.h"

#include <doctest/doctest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>

namespace {

std::wstring temp_folder()
{
    wchar_t folder[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, folder);
    return folder;
}

std::string read_file(const std::wstring& path)
{
    std::ifstream file(path.c_str(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void write_file(const std::wstring& path, const std::string& content)
{
    std::ofstream(path.c_str(), std::ios::binary) << content;
}

// The names of the files in a folder.
std::set<std::wstring> files_in(const std::wstring& folder)
{
    std::set<std::wstring> names;
    WIN32_FIND_DATAW found;
    const HANDLE find = FindFirstFileW((folder + L"*").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE)
        return names;
    do
        names.insert(found.cFileName);
    while (FindNextFileW(find, &found));
    FindClose(find);
    return names;
}

// A file type of the test's own, opened by a program of its choosing; removed again.
class TestAssociation {
public:
    TestAssociation(const std::wstring& ext, const std::wstring& program)
        : ext_(L"." + ext), type_(L"OrvantaTest." + ext)
    {
        set(ext_, type_);
        set(type_ + L"\\shell\\open\\command", L"\"" + program + L"\" \"%1\"");
    }
    ~TestAssociation()
    {
        RegDeleteTreeW(HKEY_CLASSES_ROOT, ext_.c_str());
        RegDeleteKeyW(HKEY_CLASSES_ROOT, ext_.c_str());
        RegDeleteTreeW(HKEY_CLASSES_ROOT, type_.c_str());
        RegDeleteKeyW(HKEY_CLASSES_ROOT, type_.c_str());
    }

private:
    static void set(const std::wstring& key, const std::wstring& value)
    {
        RegSetKeyValueW(HKEY_CLASSES_ROOT, key.c_str(), nullptr, REG_SZ, value.c_str(),
                        DWORD((value.size() + 1) * sizeof(wchar_t)));
    }
    std::wstring ext_, type_;
};

// Goes into a folder of its own for the test and back.
class CurrentFolder {
public:
    explicit CurrentFolder(const std::wstring& folder)
    {
        wchar_t old[MAX_PATH];
        GetCurrentDirectoryW(MAX_PATH, old);
        old_ = old;
        CreateDirectoryW(folder.c_str(), nullptr);
        SetCurrentDirectoryW(folder.c_str());
    }
    ~CurrentFolder() { SetCurrentDirectoryW(old_.c_str()); }

private:
    std::wstring old_;
};

// The explorer windows showing now.
std::set<HWND> explorer_windows()
{
    std::set<HWND> windows;
    for (HWND w = FindWindowExW(nullptr, nullptr, L"ExplorerWClass", nullptr); w;
         w = FindWindowExW(nullptr, w, L"ExplorerWClass", nullptr))
        windows.insert(w);
    return windows;
}

bool wait_for(const std::function<bool()>& done, unsigned milliseconds)
{
    const ULONGLONG end = GetTickCount64() + milliseconds;
    while (!done()) {
        if (GetTickCount64() >= end)
            return done();
        Sleep(50);
    }
    return true;
}

} // namespace

TEST_CASE("the default program of an extension is found through a new file of the helper's own")
{
    const std::wstring pid = std::to_wstring(GetCurrentProcessId());
    const std::wstring ext = L"orvtest" + pid;
    const std::wstring program = L"C:\\windows\\notepad.exe";
    TestAssociation association(ext, program);

    // Files of the user's with the names the shell was once asked through, in the current folder
    // and in the temporary folder: neither may change or go.
    const std::wstring folder = temp_folder() + L"orvanta_browser_" + pid + L"\\";
    CurrentFolder current(folder);
    const std::wstring mine = folder + L"tmp." + ext;
    const std::wstring mineInTemp = temp_folder() + L"tmp." + ext;
    write_file(mine, "the user's own file");
    write_file(mineInTemp, "another file of the user's");
    const std::set<std::wstring> tempBefore = files_in(temp_folder());

    wchar_t result[MAX_PATH] = L"old";
    REQUIRE(get_default_browser(result, ext.c_str()));
    CHECK(_wcsicmp(result, program.c_str()) == 0);

    CHECK(read_file(mine) == "the user's own file");
    CHECK(read_file(mineInTemp) == "another file of the user's");
    CHECK(files_in(temp_folder()) == tempBefore);
    CHECK(files_in(folder) == std::set<std::wstring>{L".", L"..", L"tmp." + ext});

    // An extension nobody opens: false, an empty answer, nothing left behind.
    const std::wstring unknown = L"orvnone" + pid;
    wcscpy(result, L"old");
    CHECK_FALSE(get_default_browser(result, unknown.c_str()));
    CHECK(result[0] == L'\0');
    CHECK(files_in(temp_folder()) == tempBefore);

    // Extensions that are no extension, or that would put the file elsewhere, are refused.
    for (const wchar_t* bad : {L"", L"..\\..\\x", L"a/b", L"c:x", L"a*"}) {
        CAPTURE(std::string(bad, bad + wcslen(bad)));
        wcscpy(result, L"old");
        CHECK_FALSE(get_default_browser(result, bad));
        CHECK(result[0] == L'\0');
    }
    CHECK_FALSE(get_default_browser(result, nullptr));
    CHECK_FALSE(get_default_browser(nullptr, ext.c_str()));
    CHECK(files_in(temp_folder()) == tempBefore);

    DeleteFileW(mine.c_str());
    DeleteFileW(mineInTemp.c_str());
}

TEST_CASE("a file is shown in its folder; a missing one is not")
{
    const std::wstring pid = std::to_wstring(GetCurrentProcessId());
    const std::wstring missing = temp_folder() + L"orvanta_missing_" + pid + L"\\none.ifc";
    CHECK_FALSE(browse_to_file(missing.c_str()));

    // A folder of its own, so that the window showing it is a new one and can be told by its title.
    const std::wstring folderName = L"orvanta_shown_" + pid;
    const std::wstring folder = temp_folder() + folderName;
    CreateDirectoryW(folder.c_str(), nullptr);
    const std::wstring file = folder + L"\\model.ifc";
    write_file(file, "ISO-10303-21;");
    const std::set<HWND> before = explorer_windows();
    CHECK(browse_to_file(file.c_str()));
    // The shell opens an explorer window (of another process) on the folder: closed again here.
    HWND opened = nullptr;
    const bool appeared = wait_for(
        [&] {
            for (HWND w : explorer_windows())
                if (!before.count(w))
                    opened = w;
            return opened != nullptr;
        },
        20000);
    CHECK_MESSAGE(appeared, "no explorer window showed the file");
    if (opened) {
        wchar_t title[MAX_PATH] = {};
        const bool named = wait_for(
            [&] {
                GetWindowTextW(opened, title, MAX_PATH);
                return std::wstring(title).find(folderName) != std::wstring::npos;
            },
            10000);
        CHECK_MESSAGE(named, "the explorer window's title: " << std::string(title, title + wcslen(title)));
        PostMessageW(opened, WM_CLOSE, 0, 0);
        CHECK(wait_for([&] { return !IsWindow(opened); }, 10000));
    }
    DeleteFileW(file.c_str());
    RemoveDirectoryW(folder.c_str());
}
