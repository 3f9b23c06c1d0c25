// Stand-in for the VCL's Printers unit: the printers the system knows (winspool) and which of them
// the program prints to.
#pragma once

#include "vcl/ClassesStrings.h"
#include "vcl/System.h"

#include <windows.h>

#include <cstddef>
#include <vector>

namespace vcl {

VCL_EXCEPTION(EPrinter, Exception);

enum TPrinterOrientation { poPortrait, poLandscape };

class TPrinter : public TObject {
public:
    TPrinter();
    ~TPrinter() override;

    // The names of the local and connected printers, read from the system at the first call. As
    // in the VCL, these entries know their device name only: their driver and port are empty.
    TStrings* Printers();
    // The printer in use: the system's default printer until one is chosen (or after -1 is set).
    // EPrinter "There is no default printer currently selected" when the system names no default
    // printer or the default is not in Printers; "Printer index out of range" for another index.
    int PrinterIndex();
    void SetPrinterIndex(int index);

    // The printer in use: its device name, driver and port, and its device mode (a DEVMODEW in a
    // global memory block that the printer object keeps and frees; null when the printer's
    // driver gives none). Raises as PrinterIndex does.
    void GetPrinter(UnicodeString& device, UnicodeString& driver, UnicodeString& port, HGLOBAL& deviceMode);
    // The same into the caller's character arrays, each cut to fit with its terminating zero.
    template <std::size_t D, std::size_t R, std::size_t P>
    void GetPrinter(wchar_t (&device)[D], wchar_t (&driver)[R], wchar_t (&port)[P], HGLOBAL& deviceMode)
    {
        UnicodeString name, driverName, portName;
        GetPrinter(name, driverName, portName, deviceMode);
        CopyTo(name, device, D);
        CopyTo(driverName, driver, R);
        CopyTo(portName, port, P);
    }

private:
    struct Device {
        UnicodeString name, driver, port;
    };
    static void CopyTo(const UnicodeString& text, wchar_t* buffer, std::size_t capacity);
    // Makes the system's default printer the one in use.
    void SetToDefaultPrinter();
    void ReleaseDeviceMode();
    // The device mode of the printer in use, asked of its driver when none is held for it.
    HGLOBAL DeviceMode();

    TStringList names_;
    bool listed_ = false;
    std::vector<Device> devices_;
    int index_ = -1;
    HGLOBAL deviceMode_ = nullptr;
    int deviceModeIndex_ = -1;
};

// The process's printer object, made at the first call.
TPrinter* Printer();

} // namespace vcl
