// The printer helpers against the Wine prefix: first without any printer, then with a printer
// of the test's own (the PostScript driver printing to a file), ready and then set to work
// offline, deleted at the end. The process's printer object lists the printers once, at its
// first use, so nothing here asks it before the test printer is there.
#include "winlibvx.h"

#include <doctest/doctest.h>

#include <winspool.h>

#include <string>
#include <vector>

using vcl::UnicodeString;

namespace {

const wchar_t* const driverName = L"Wine PostScript Driver";

std::wstring printer_name() { return L"Orvanta Helpers Printer " + std::to_wstring(GetCurrentProcessId()); }

// A printer of the test's own, made the system's default, deleted again (and the old default
// put back) whatever the test did.
class TestPrinter {
public:
    TestPrinter() : name_(printer_name())
    {
        wchar_t old[512];
        DWORD size = 512;
        if (GetDefaultPrinterW(old, &size))
            oldDefault_ = old;
        DRIVER_INFO_3W driver{};
        driver.cVersion = 3;
        driver.pName = const_cast<wchar_t*>(driverName);
        driver.pDriverPath = const_cast<wchar_t*>(L"wineps.drv");
        driver.pDataFile = const_cast<wchar_t*>(L"generic.ppd");
        driver.pConfigFile = const_cast<wchar_t*>(L"wineps.drv");
        if (!AddPrinterDriverW(nullptr, 3, reinterpret_cast<BYTE*>(&driver)) &&
            GetLastError() != ERROR_PRINTER_DRIVER_ALREADY_INSTALLED)
            driverError_ = GetLastError();
        PRINTER_INFO_2W info{};
        info.pPrinterName = const_cast<wchar_t*>(name_.c_str());
        info.pPortName = const_cast<wchar_t*>(L"FILE:");
        info.pDriverName = const_cast<wchar_t*>(driverName);
        info.pPrintProcessor = const_cast<wchar_t*>(L"WinPrint");
        info.pDatatype = const_cast<wchar_t*>(L"RAW");
        handle_ = AddPrinterW(nullptr, 2, reinterpret_cast<BYTE*>(&info));
        if (!handle_)
            printerError_ = GetLastError();
        else
            SetDefaultPrinterW(name_.c_str());
    }
    ~TestPrinter()
    {
        if (handle_) {
            DeletePrinter(handle_);
            ClosePrinter(handle_);
        }
        SetDefaultPrinterW(oldDefault_.empty() ? nullptr : oldDefault_.c_str());
    }
    bool installed() const { return handle_ != nullptr; }
    std::string why() const
    {
        return "driver error " + std::to_string(driverError_) + ", printer error " + std::to_string(printerError_);
    }
    const std::wstring& name() const { return name_; }
    // Sets or clears "work offline" through the level-2 information, as a user's click would.
    bool set_offline(bool offline)
    {
        DWORD bytes = 0;
        GetPrinterW(handle_, 2, nullptr, 0, &bytes);
        std::vector<BYTE> buffer(bytes);
        if (!bytes || !GetPrinterW(handle_, 2, buffer.data(), bytes, &bytes))
            return false;
        auto* info = reinterpret_cast<PRINTER_INFO_2W*>(buffer.data());
        info->Attributes = offline ? info->Attributes | PRINTER_ATTRIBUTE_WORK_OFFLINE
                                   : info->Attributes & ~DWORD(PRINTER_ATTRIBUTE_WORK_OFFLINE);
        return SetPrinterW(handle_, 2, buffer.data(), 0);
    }

private:
    std::wstring name_;
    std::wstring oldDefault_;
    HANDLE handle_ = nullptr;
    DWORD driverError_ = 0, printerError_ = 0;
};

std::string utf8(const UnicodeString& text) { return vcl::UTF8String(text).str(); }

} // namespace

TEST_CASE("printer status bits map to the library's printer states")
{
    const struct {
        DWORD status, attributes;
        PRINTER_STATUS expected;
    } cases[] = {
        {0, 0, prn_ready},
        {PRINTER_STATUS_BUSY | PRINTER_STATUS_PRINTING, PRINTER_ATTRIBUTE_LOCAL, prn_ready},
        {PRINTER_STATUS_PAUSED, 0, prn_paused},
        {PRINTER_STATUS_PAUSED | PRINTER_STATUS_ERROR, PRINTER_ATTRIBUTE_WORK_OFFLINE, prn_paused},
        {0, PRINTER_ATTRIBUTE_WORK_OFFLINE, prn_offline},
        {PRINTER_STATUS_OFFLINE, 0, prn_offline},
        {PRINTER_STATUS_OFFLINE | PRINTER_STATUS_ERROR, 0, prn_offline},
        {PRINTER_STATUS_ERROR, 0, prn_error},
        {PRINTER_STATUS_NOT_AVAILABLE, 0, prn_error},
        {PRINTER_STATUS_OUT_OF_MEMORY, 0, prn_error},
        {PRINTER_STATUS_PAPER_OUT, 0, prn_ready},
    };
    for (const auto& c : cases) {
        CAPTURE(c.status);
        CAPTURE(c.attributes);
        CHECK(printer_status_from(c.status, c.attributes) == c.expected);
    }
}

TEST_CASE("printers: none in the prefix, then a test printer ready and offline")
{
    SUBCASE("no printer")
    {
        // The prefix the tests run in has no printer: nothing names a default one.
        wchar_t buffer[256] = L"untouched";
        unsigned long size = 256;
        CHECK_FALSE(get_default_printer_name(buffer, &size));
        UnicodeString name = L"old";
        CHECK(get_system_default_printer_name(&name) == nullptr);
        CHECK(name == L"");
        CHECK(set_system_default_printer() == nullptr);

        PRINTER_STATUS status = prn_ready;
        CHECK_FALSE(is_printer_ready(nullptr, &status));
        CHECK(status == prn_no_printer);
        CHECK_FALSE(is_printer_ready(nullptr, nullptr));
        // A printer object with no printer in use has no device to open: the status is left.
        vcl::TPrinter empty;
        status = prn_paused;
        CHECK_FALSE(is_printer_ready(&empty, &status));
        CHECK(status == prn_paused);
        UnicodeString device = L"kept", port = L"kept";
        get_printer_data(&empty, 0, &device, &port);
        CHECK(device == L"kept");
        CHECK(port == L"kept");
    }
    SUBCASE("a test printer")
    {
        TestPrinter installed;
        REQUIRE_MESSAGE(installed.installed(), installed.why());

        wchar_t small[4] = {};
        unsigned long size = 4;
        CHECK_FALSE(get_default_printer_name(small, &size));
        CHECK(size == installed.name().size() + 1);
        std::vector<wchar_t> buffer(size);
        CHECK(get_default_printer_name(buffer.data(), &size));
        CHECK(std::wstring(buffer.data()) == installed.name());

        UnicodeString name;
        CHECK(get_system_default_printer_name(&name) == vcl::Printer());
        CHECK(name == installed.name());
        CHECK(name.Length() == int(installed.name().size()));

        // The process's printer object is asked here for the first time: it lists the test printer.
        REQUIRE(get_system_printers_count() == vcl::Printer()->Printers()->Count());
        const int index = vcl::Printer()->Printers()->IndexOf(installed.name());
        REQUIRE(index >= 0);
        CHECK(set_system_default_printer() == vcl::Printer());
        CHECK(vcl::Printer()->PrinterIndex() == index);

        UnicodeString device, port = L"old";
        get_printer_data(vcl::Printer(), index, &device, &port);
        CHECK(utf8(device) == utf8(installed.name()));
        // The framework's list knows device names only.
        CHECK(port == L"");
        get_printer_data(vcl::Printer(), index, nullptr, nullptr);

        PRINTER_STATUS status = prn_error;
        CHECK(is_printer_ready(vcl::Printer(), &status));
        CHECK(status == prn_ready);
        CHECK(is_printer_ready(vcl::Printer(), nullptr));

        REQUIRE(installed.set_offline(true));
        CHECK_FALSE(is_printer_ready(vcl::Printer(), &status));
        CHECK(status == prn_offline);
        REQUIRE(installed.set_offline(false));
        CHECK(is_printer_ready(vcl::Printer(), &status));
        CHECK(status == prn_ready);

        // An index the object does not have changes nothing it was given.
        device = L"kept";
        get_printer_data(vcl::Printer(), 99, &device, nullptr);
        CHECK(device == L"kept");
    }
}
