// TPrinter against the printers of the Wine prefix. The prefix may have none, so the first case
// holds for any number; the others install two printers of their own the way the system keeps
// them (a key each under the spooler's printers, the default named in the user's "Device"
// value), and put everything back at the end.
#include "vcl/Printers.h"

#include <doctest/doctest.h>
#include <winspool.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

using namespace vcl;

namespace {

const wchar_t* const printersKey = L"System\\CurrentControlSet\\Control\\Print\\Printers";
const wchar_t* const windowsKey = L"Software\\Microsoft\\Windows NT\\CurrentVersion\\Windows";

// The system's default printer, asked without the printer object; empty when it names none.
std::wstring system_default()
{
    wchar_t name[512];
    DWORD size = 512;
    return GetDefaultPrinterW(name, &size) ? std::wstring(name) : std::wstring();
}

// The printers as the level-2 listing names them, another path through winspool.
std::vector<std::wstring> system_printers()
{
    const DWORD flags = PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS;
    DWORD bytes = 0, count = 0;
    EnumPrintersW(flags, nullptr, 2, nullptr, 0, &bytes, &count);
    std::vector<BYTE> buffer(bytes ? bytes : 1);
    std::vector<std::wstring> names;
    if (bytes && EnumPrintersW(flags, nullptr, 2, buffer.data(), bytes, &bytes, &count))
        for (DWORD i = 0; i < count; ++i)
            names.emplace_back(reinterpret_cast<PRINTER_INFO_2W*>(buffer.data())[i].pPrinterName);
    return names;
}

std::wstring printer_error(const std::function<void()>& operation)
{
    try {
        operation();
    } catch (const EPrinter& e) {
        return e.Message.str();
    }
    return L"<no EPrinter>";
}

void set_text(HKEY root, const wchar_t* key, const wchar_t* name, const std::wstring& value)
{
    RegSetKeyValueW(root, key, name, REG_SZ, value.c_str(), DWORD((value.size() + 1) * sizeof(wchar_t)));
}

// Two printers of this process, and the user's default printer as the test sets it.
class TestPrinters {
public:
    TestPrinters()
    {
        const std::wstring suffix = L" " + std::to_wstring(GetCurrentProcessId());
        names_ = {L"Orvanta Test A" + suffix, L"Orvanta Test B" + suffix};
        for (const std::wstring& name : names_) {
            const std::wstring key = std::wstring(printersKey) + L"\\" + name;
            set_text(HKEY_LOCAL_MACHINE, key.c_str(), L"Name", name);
            set_text(HKEY_LOCAL_MACHINE, key.c_str(), L"Port", L"FILE:");
            set_text(HKEY_LOCAL_MACHINE, key.c_str(), L"Printer Driver", L"Orvanta Test Driver");
        }
        wchar_t device[512];
        DWORD size = sizeof device;
        if (RegGetValueW(HKEY_CURRENT_USER, windowsKey, L"Device", RRF_RT_REG_SZ, nullptr, device, &size) ==
            ERROR_SUCCESS)
            oldDevice_ = device;
    }
    ~TestPrinters()
    {
        for (const std::wstring& name : names_)
            RegDeleteTreeW(HKEY_LOCAL_MACHINE, (std::wstring(printersKey) + L"\\" + name).c_str());
        if (oldDevice_)
            set_text(HKEY_CURRENT_USER, windowsKey, L"Device", *oldDevice_);
        else
            RegDeleteKeyValueW(HKEY_CURRENT_USER, windowsKey, L"Device");
    }
    const std::wstring& name(int i) const { return names_[size_t(i)]; }
    // The user's default printer, or none.
    void set_default(const std::wstring& name)
    {
        if (name.empty())
            RegDeleteKeyValueW(HKEY_CURRENT_USER, windowsKey, L"Device");
        else
            set_text(HKEY_CURRENT_USER, windowsKey, L"Device", name + L",winspool,FILE:");
    }

private:
    std::vector<std::wstring> names_;
    std::optional<std::wstring> oldDevice_;
};

} // namespace

TEST_CASE("the process's printer object lists what the system lists")
{
    TPrinter* printer = Printer();
    REQUIRE(printer == Printer());
    TStrings* names = printer->Printers();
    const std::vector<std::wstring> listed = system_printers();
    REQUIRE(names->Count() == int(listed.size()));
    for (const std::wstring& name : listed)
        CHECK(names->IndexOf(name) >= 0);
    const std::wstring defaultName = system_default();
    if (!defaultName.empty() && names->IndexOf(defaultName) >= 0)
        CHECK(printer->PrinterIndex() == names->IndexOf(defaultName));
    else
        CHECK(printer_error([&] { printer->PrinterIndex(); }) == L"There is no default printer currently selected");
}

TEST_CASE("the default printer is in use until another is chosen; -1 goes back to it")
{
    TestPrinters installed;
    installed.set_default(installed.name(1));
    TPrinter printer;
    TStrings* names = printer.Printers();
    const int a = names->IndexOf(installed.name(0)), b = names->IndexOf(installed.name(1));
    REQUIRE(a >= 0);
    REQUIRE(b >= 0);

    CHECK(printer.PrinterIndex() == b);
    for (int i = 0; i < names->Count(); ++i) {
        CAPTURE(i);
        printer.SetPrinterIndex(i);
        CHECK(printer.PrinterIndex() == i);
        UnicodeString device, driver, port;
        HGLOBAL mode = nullptr;
        printer.GetPrinter(device, driver, port, mode);
        CHECK(device == names->Strings(i));
        // The framework's list knows device names only.
        CHECK(driver == L"");
        CHECK(port == L"");
        if (mode) {
            // A driver's device mode names its printer (in at most 31 characters).
            const auto* devmode = static_cast<const DEVMODEW*>(GlobalLock(mode));
            CHECK(device.str().substr(0, 31) == std::wstring(devmode->dmDeviceName).substr(0, 31));
            GlobalUnlock(mode);
        }
    }
    CHECK(printer_error([&] { printer.SetPrinterIndex(names->Count()); }) == L"Printer index out of range");
    CHECK(printer_error([&] { printer.SetPrinterIndex(-2); }) == L"Printer index out of range");
    printer.SetPrinterIndex(a);
    printer.SetPrinterIndex(-1);
    CHECK(printer.PrinterIndex() == b);

    // Into the caller's arrays, cut to fit.
    wchar_t device[8], driver[1], port[4];
    HGLOBAL mode = nullptr;
    printer.GetPrinter(device, driver, port, mode);
    CHECK(std::wstring(device) == installed.name(1).substr(0, 7));
    CHECK(driver[0] == L'\0');
    CHECK(port[0] == L'\0');
}

TEST_CASE("without a default printer every choice fails as the framework's does")
{
    TestPrinters installed;
    struct Case {
        const char* what;
        std::wstring device;
    };
    const Case cases[] = {{"no default printer named", L""},
                          {"the default printer is not installed", L"Orvanta Gone Printer"}};
    for (const Case& c : cases) {
        CAPTURE(c.what);
        installed.set_default(c.device);
        TPrinter printer;
        REQUIRE(printer.Printers()->IndexOf(installed.name(0)) >= 0);
        const std::wstring noDefault = L"There is no default printer currently selected";
        CHECK(printer_error([&] { printer.PrinterIndex(); }) == noDefault);
        CHECK(printer_error([&] { printer.SetPrinterIndex(0); }) == noDefault);
        CHECK(printer_error([&] { printer.SetPrinterIndex(-1); }) == noDefault);
        UnicodeString device, driver, port;
        HGLOBAL mode = nullptr;
        CHECK(printer_error([&] { printer.GetPrinter(device, driver, port, mode); }) == noDefault);
    }
}
