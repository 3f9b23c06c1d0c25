// Stand-in for the VCL's Clipbrd unit: the system clipboard's text.
#pragma once

#include "vcl/System.h"

#include <windows.h>

namespace vcl {

class TClipboard {
public:
    // The clipboard's Unicode text; empty when it holds none. Reading or writing raises
    // EOSError when the clipboard cannot be opened (another program holds it).
    UnicodeString AsText();
    void SetAsText(const UnicodeString& text);
    bool HasFormat(UINT format) const { return IsClipboardFormatAvailable(format) != FALSE; }
    void Clear();
};

// The process's clipboard object.
TClipboard* Clipboard();

} // namespace vcl
