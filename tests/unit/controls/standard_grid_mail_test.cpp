// An e-mail cell opens the address with the system's mail program: Wine's browser launcher runs
// the program its Mailers value names, here a script that records the address it was given.
#include "standard_grid_fixture.h"

#include "ui_wait.h"

#include <doctest/doctest.h>

#include <filesystem>
#include <fstream>
#include <string>

using namespace vcl;
using grid_test::GridForm;

namespace {

// The registry key under HKEY_CURRENT_USER where the Wine browser launcher looks up its Mailers
// value.
const wchar_t* const LauncherKey = L"Software\\Wine\\WineBrowser";

// Names the recording script as the mail program for the test's life, then puts the value back.
class MailerInstalled {
public:
    // The key is created if absent; the Mailers value, if present, is saved before the recording
    // script's path replaces it.
    MailerInstalled()
    {
        RegCreateKeyExW(HKEY_CURRENT_USER, LauncherKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key_, nullptr);
        // The size is in bytes, and it bounds what RegQueryValueExW may write into old_.
        DWORD size = sizeof(old_);
        hadOld_ = RegQueryValueExW(key_, L"Mailers", nullptr, nullptr, reinterpret_cast<BYTE*>(old_), &size) ==
                  ERROR_SUCCESS;
        const std::wstring script = UnicodeString(MAIL_RECORDER_SCRIPT).str();
        // The byte count includes the terminating null, as REG_SZ expects.
        RegSetValueExW(key_, L"Mailers", 0, REG_SZ, reinterpret_cast<const BYTE*>(script.c_str()),
                       DWORD((script.size() + 1) * sizeof(wchar_t)));
    }
    ~MailerInstalled()
    {
        // The saved value is written back, or, when there was none, the value this object added is
        // deleted, so the key's other values stay as they were.
        if (hadOld_)
            RegSetValueExW(key_, L"Mailers", 0, REG_SZ, reinterpret_cast<const BYTE*>(old_),
                           DWORD((wcslen(old_) + 1) * sizeof(wchar_t)));
        else
            RegDeleteValueW(key_, L"Mailers");
        RegCloseKey(key_);
    }

private:
    HKEY key_ = nullptr;
    wchar_t old_[1024]{};
    bool hadOld_ = false;
};

// Puts Z: in front and turns each slash into a backslash, so /tmp/rec becomes Z:\tmp\rec; each
// byte is widened on its own, so the path is taken as single-byte characters.
std::wstring windows_path(const std::string& unixPath)
{
    std::wstring path = L"Z:";
    for (char c : unixPath)
        path += c == '/' ? L'\\' : wchar_t(c);
    return path;
}

std::string read_all(const std::wstring& path)
{
    // An absent or unreadable file yields an empty string, which the test reads as "nothing
    // recorded yet".
    std::ifstream in(std::filesystem::path(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

TEST_CASE("a click on an e-mail cell hands mailto: and the address to the mail program, only with OnLinkClick")
{
    const std::string record = MAIL_RECORD_FILE;
    const std::wstring recordPath = windows_path(record);
    // A record left by an earlier run would make the first check fail.
    DeleteFileW(recordPath.c_str());
    MailerInstalled mailer;

    GridForm f(4, 6);
    f.texts[{2, 2}] = L"site.office@example.org";
    // Every cell goes through CheckIsTextLink, so the address cell gets the grid's link handling.
    f.fill = [](GridCellData& cell) { cell.CheckIsTextLink(); };
    auto click = [&] {
        const TPoint at = f.middle(2, 2);
        PostMessageW(f.grid->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.X, at.Y));
        PostMessageW(f.grid->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(at.X, at.Y));
        Application->ProcessMessages();
    };

    click();
    // Waits a while, pumping messages, to give a launch that should not happen time to write the
    // record.
    ui_test::pump_for(1500);
    CHECK(read_all(recordPath).empty());

    int linkEvents = 0;
    f.grid->OnLinkClick = [&](TObject*, const GridCellData&, const UnicodeString&) { ++linkEvents; };
    click();
    // Polls the record file, pumping messages in between, until the script has written something,
    // within the limit given.
    CHECK(ui_test::pump_until([&] { return !read_all(recordPath).empty(); }, 15000));
    CHECK(read_all(recordPath) == "mailto:site.office@example.org\n");
    // The grid hands the address to the mail program itself; OnLinkClick is never called for it,
    // even though the launch happens only once that handler is set.
    CHECK(linkEvents == 0);
}
