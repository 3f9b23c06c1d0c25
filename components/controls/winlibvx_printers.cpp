// The printer helpers over the process's printer object and the spooler.
#include "winlibvx.h"

#include "vx_message_dialog.h"

#include <winspool.h>

#include <vector>

using vcl::TPrinter;
using vcl::UnicodeString;

void get_printer_data(TPrinter* printer, int index, UnicodeString* name, UnicodeString* port)
{
    // With no printer, or when the framework throws, name and port are left as they were.
    if (!printer)
        return;
    try {
        // Selecting the index changes the printer object's current printer, and it stays changed
        // after the call.
        printer->SetPrinterIndex(index);
        UnicodeString device, driver, portName;
        HGLOBAL mode = nullptr;
        printer->GetPrinter(device, driver, portName, mode);
        if (name)
            *name = device;
        if (port)
            *port = portName;
    } catch (const std::exception&) {
    }
}

// size is in characters, in and out; after a call with a null buffer it holds the length needed
// with the terminator, and the call answers false.
bool get_default_printer_name(wchar_t* buffer, unsigned long* size)
{
    if (!size)
        return false;
    DWORD length = *size;
    const bool ok = GetDefaultPrinterW(buffer, &length);
    *size = length;
    return ok;
}

TPrinter* get_system_default_printer_name(UnicodeString* name)
{
    if (name)
        *name = UnicodeString();
    unsigned long size = 0;
    // The first call only measures the name.
    get_default_printer_name(nullptr, &size);
    if (size == 0)
        return nullptr;
    // One character more than asked for is reserved, and the second call is told the whole buffer
    // size.
    std::vector<wchar_t> buffer(size + 1);
    size = static_cast<unsigned long>(buffer.size());
    if (!get_default_printer_name(buffer.data(), &size))
        return nullptr;
    if (name)
        *name = UnicodeString(buffer.data());
    // The name comes from the spooler; the printer object returned is the process's own, its
    // current printer not yet changed.
    return vcl::Printer();
}

TPrinter* set_system_default_printer()
{
    try {
        UnicodeString name;
        TPrinter* printer = get_system_default_printer_name(&name);
        if (!printer)
            return nullptr;
        // A default name missing from the object's list leaves its current printer as it was.
        const int index = printer->Printers()->IndexOf(name);
        if (index >= 0)
            printer->SetPrinterIndex(index);
        return printer;
    } catch (const vcl::Exception& error) {
        // Framework and standard exceptions are both shown to the user in a box titled as an
        // error, and null comes back.
        MessageBoxVX(error.Message.c_str(), L"B\u0142\u0105d", MB_ICONHAND);
        return nullptr;
    } catch (const std::exception& error) {
        MessageBoxVX(UnicodeString(vcl::UTF8String(error.what())).c_str(), L"B\u0142\u0105d", MB_ICONHAND);
        return nullptr;
    }
}

int get_system_printers_count()
{
    TPrinter* printer = vcl::Printer();
    return printer ? printer->Printers()->Count() : 0;
}

PRINTER_STATUS printer_status_from(DWORD status, DWORD attributes)
{
    // The checks go in order, so a paused printer that is also offline or in error counts as
    // paused.
    if (status & PRINTER_STATUS_PAUSED)
        return prn_paused;
    if ((attributes & PRINTER_ATTRIBUTE_WORK_OFFLINE) || (status & PRINTER_STATUS_OFFLINE))
        return prn_offline;
    if (status & (PRINTER_STATUS_ERROR | PRINTER_STATUS_NOT_AVAILABLE | PRINTER_STATUS_OUT_OF_MEMORY))
        return prn_error;
    return prn_ready;
}

bool is_printer_ready(TPrinter* printer, PRINTER_STATUS* status)
{
    // Only a missing printer sets *status to prn_no_printer; failing to open or read the printer
    // returns false and leaves *status as it was.
    if (!printer) {
        if (status)
            *status = prn_no_printer;
        return false;
    }
    UnicodeString device, driver, port;
    try {
        HGLOBAL mode = nullptr;
        printer->GetPrinter(device, driver, port, mode);
    } catch (const std::exception&) {
        // No printer in use: there is no device to open.
        return false;
    }
    HANDLE handle = nullptr;
    if (!OpenPrinterW(const_cast<wchar_t*>(device.c_str()), &handle, nullptr))
        return false;
    DWORD bytes = 0;
    // The first GetPrinterW only asks how many bytes the level-2 information needs.
    GetPrinterW(handle, 2, nullptr, 0, &bytes);
    std::vector<BYTE> info(bytes);
    // A size smaller than the structure is treated as a failed read.
    const bool read = bytes >= sizeof(PRINTER_INFO_2W) && GetPrinterW(handle, 2, info.data(), bytes, &bytes);
    ClosePrinter(handle);
    if (!read)
        return false;
    const auto* level2 = reinterpret_cast<const PRINTER_INFO_2W*>(info.data());
    const PRINTER_STATUS found = printer_status_from(level2->Status, level2->Attributes);
    if (status)
        *status = found;
    // True only for prn_ready; *status tells which other state was found.
    return found == prn_ready;
}
