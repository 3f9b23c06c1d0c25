#include "vcl/Clipbrd.h"

#include <cstring>

namespace vcl {

namespace {

// The clipboard is opened for a window: opened for none, emptying it leaves it without an owner
// and the system then refuses new data. A hidden message-only window of the calling thread, made
// at its first use; the system destroys it when the thread ends. (Only a plain handle is kept per
// thread: the toolchain frees a thread's storage before it runs thread_local destructors.)
HWND clipboard_window()
{
    thread_local HWND window = nullptr;
    if (!window || !IsWindow(window))
        window = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    return window;
}

// Open for the time of one operation. Another program may hold the clipboard for a moment: a
// few short retries before giving up.
class OpenClipboardScope {
public:
    OpenClipboardScope()
    {
        for (int attempt = 0; attempt < 10 && !open_; ++attempt) {
            open_ = OpenClipboard(clipboard_window()) != FALSE;
            if (!open_)
                Sleep(10);
        }
        if (!open_)
            throw EOSError(L"Cannot open clipboard");
    }
    ~OpenClipboardScope() { CloseClipboard(); }

private:
    bool open_ = false;
};

} // namespace

UnicodeString TClipboard::AsText()
{
    OpenClipboardScope scope;
    HANDLE data = GetClipboardData(CF_UNICODETEXT);
    if (!data)
        return UnicodeString();
    const auto* text = static_cast<const wchar_t*>(GlobalLock(data));
    if (!text)
        return UnicodeString();
    // The block may be larger than the text; the text ends at its first zero.
    const size_t capacity = GlobalSize(data) / sizeof(wchar_t);
    const size_t length = wcsnlen(text, capacity);
    UnicodeString result(std::wstring(text, length));
    GlobalUnlock(data);
    return result;
}

void TClipboard::SetAsText(const UnicodeString& text)
{
    OpenClipboardScope scope;
    EmptyClipboard();
    const size_t bytes = (size_t(text.Length()) + 1) * sizeof(wchar_t);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (!block)
        throw EOutOfMemory(L"Out of memory");
    std::memcpy(GlobalLock(block), text.c_str(), bytes);
    GlobalUnlock(block);
    if (!SetClipboardData(CF_UNICODETEXT, block)) {
        GlobalFree(block);
        throw EOSError(L"Cannot set clipboard data");
    }
}

void TClipboard::Clear()
{
    OpenClipboardScope scope;
    EmptyClipboard();
}

TClipboard* Clipboard()
{
    static TClipboard clipboard;
    return &clipboard;
}

} // namespace vcl
