/*
 * TPrinter keeps three lazily filled pieces of state: the printer list (names_ and devices_, kept
 * at the same indices and filled once by Printers), the index in use, and one device mode block.
 * The index stays -1 until the default printer is looked up, so PrinterIndex, SetPrinterIndex and
 * GetPrinter settle it before using it. DeviceMode keeps its block for the index it was made for
 * and asks the driver again when the index differs.
 */
#include "vcl/Printers.h"

#include "vcl/SysUtils.h"

#include <winspool.h>

#include <algorithm>

namespace vcl {

TPrinter::TPrinter() = default;

TPrinter::~TPrinter()
{
    ReleaseDeviceMode();
}

TStrings* TPrinter::Printers()
{
    if (listed_)
        return &names_;
    // The list is marked read before the query, so a failed enumeration is not retried and the
    // list stays empty.
    listed_ = true;
    // Level 4 lists local and connected printers from the registry alone, without asking each
    // print server; it names the printers only.
    const DWORD flags = PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS;
    DWORD bytes = 0, count = 0;
    // With no buffer, the first call only reports how many bytes are needed.
    EnumPrintersW(flags, nullptr, 4, nullptr, 0, &bytes, &count);
    if (bytes == 0)
        return &names_;
    std::vector<BYTE> buffer(bytes);
    if (!EnumPrintersW(flags, nullptr, 4, buffer.data(), bytes, &bytes, &count))
        return &names_;
    const auto* info = reinterpret_cast<const PRINTER_INFO_4W*>(buffer.data());
    for (DWORD i = 0; i < count; ++i) {
        names_.Add(info[i].pPrinterName);
        // Each entry in devices_ sits at the same index as its name in names_.
        devices_.push_back({info[i].pPrinterName, UnicodeString(), UnicodeString()});
    }
    return &names_;
}

void TPrinter::SetToDefaultPrinter()
{
    DWORD length = 0;
    GetDefaultPrinterW(nullptr, &length);
    // length counts the terminating zero; cutting at the first zero drops it.
    std::wstring name(length, L'\0');
    if (length > 0 && GetDefaultPrinterW(name.data(), &length)) {
        name.resize(name.find(L'\0'));
        // This fills devices_ when it has not been read yet.
        Printers();
        for (size_t i = 0; i < devices_.size(); ++i) {
            if (SameText(devices_[i].name, name)) {
                index_ = int(i);
                return;
            }
        }
    }
    // Reached both when the system names no default and when the default is not in the list.
    throw EPrinter(L"There is no default printer currently selected");
}

int TPrinter::PrinterIndex()
{
    if (index_ == -1)
        SetToDefaultPrinter();
    return index_;
}

void TPrinter::SetPrinterIndex(int index)
{
    // As in the VCL, choosing a printer first settles which one is in use now, so that without
    // a default printer any choice fails the same way.
    if (index == -1 || PrinterIndex() == -1)
        SetToDefaultPrinter();
    else if (index < 0 || index >= Printers()->Count())
        throw EPrinter(L"Printer index out of range");
    // When index is -1, index_ goes back to -1, so the next PrinterIndex looks the default up
    // again.
    index_ = index;
}

void TPrinter::GetPrinter(UnicodeString& device, UnicodeString& driver, UnicodeString& port, HGLOBAL& deviceMode)
{
    const Device& current = devices_.at(size_t(PrinterIndex()));
    device = current.name;
    driver = current.driver;
    port = current.port;
    deviceMode = DeviceMode();
}

void TPrinter::CopyTo(const UnicodeString& text, wchar_t* buffer, std::size_t capacity)
{
    if (capacity == 0)
        return;
    // The text is cut so the zero fits: capacity 4 and "Laser" give "Las" and a zero.
    const std::size_t length = std::min(std::size_t(text.Length()), capacity - 1);
    text.str().copy(buffer, length);
    buffer[length] = L'\0';
}

void TPrinter::ReleaseDeviceMode()
{
    if (deviceMode_)
        GlobalFree(deviceMode_);
    deviceMode_ = nullptr;
    deviceModeIndex_ = -1;
}

HGLOBAL TPrinter::DeviceMode()
{
    // deviceModeIndex_ is set before the driver is asked, so a printer that gives no device mode
    // returns null again without a retry, until the index changes.
    if (deviceModeIndex_ == index_)
        return deviceMode_;
    ReleaseDeviceMode();
    deviceModeIndex_ = index_;
    const UnicodeString name = devices_.at(size_t(index_)).name;
    HANDLE printer = nullptr;
    if (!OpenPrinterW(const_cast<wchar_t*>(name.c_str()), &printer, nullptr))
        return nullptr;
    // The driver first tells the size of its device mode (public and private parts), then fills it.
    const LONG size = DocumentPropertiesW(nullptr, printer, const_cast<wchar_t*>(name.c_str()), nullptr, nullptr, 0);
    if (size > 0) {
        // GHND allocates movable, zero-filled memory, which is locked only while the driver fills
        // it.
        deviceMode_ = GlobalAlloc(GHND, SIZE_T(size));
        auto* mode = deviceMode_ ? static_cast<DEVMODEW*>(GlobalLock(deviceMode_)) : nullptr;
        const bool filled = mode && DocumentPropertiesW(nullptr, printer, const_cast<wchar_t*>(name.c_str()), mode,
                                                        nullptr, DM_OUT_BUFFER) >= 0;
        if (mode)
            GlobalUnlock(deviceMode_);
        if (!filled && deviceMode_) {
            GlobalFree(deviceMode_);
            deviceMode_ = nullptr;
        }
    }
    ClosePrinter(printer);
    return deviceMode_;
}

TPrinter* Printer()
{
    static TPrinter printer;
    return &printer;
}

} // namespace vcl
