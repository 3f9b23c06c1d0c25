// A shown form for the entry controls' tests, with helpers that play the keyboard: keys and
// characters are posted to the control's window and go through the application's message loop,
// as the user's would. Every wait is bounded.
#pragma once

#include "../vcl_ui/ui_test_support.h"
#include "ui_wait.h"

#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

#include <doctest/doctest.h>

#include <string>
#include <windows.h>

namespace entry_test {

// The control or a window inside it (a combo box's edit) has the focus.
inline bool has_focus(vcl::TWinControl* control)
{
    HWND focus = GetFocus();
    return control->HandleAllocated() && focus && (focus == control->Handle() || IsChild(control->Handle(), focus));
}

// Closes a dialog of this thread that no robot answered within a few seconds (a message box of an
// exception nobody expected, say) and keeps its text, so that the case fails with what the dialog
// showed instead of hanging. The modal loop of the dialog runs the timer.
class UnansweredDialogs {
public:
    UnansweredDialogs()
    {
        current() = this;
        timer_ = SetTimer(nullptr, 0, 500, &UnansweredDialogs::tick);
    }
    ~UnansweredDialogs()
    {
        KillTimer(nullptr, timer_);
        current() = nullptr;
    }
    UnansweredDialogs(const UnansweredDialogs&) = delete;
    UnansweredDialogs& operator=(const UnansweredDialogs&) = delete;
    const std::wstring& texts() const { return texts_; }

private:
    static UnansweredDialogs*& current()
    {
        static thread_local UnansweredDialogs* watcher = nullptr;
        return watcher;
    }
    static void CALLBACK tick(HWND, UINT, UINT_PTR, DWORD)
    {
        UnansweredDialogs* self = current();
        if (!self)
            return;
        EnumThreadWindows(GetCurrentThreadId(), &UnansweredDialogs::visit, LPARAM(self));
    }
    static BOOL CALLBACK visit(HWND window, LPARAM param)
    {
        auto* self = reinterpret_cast<UnansweredDialogs*>(param);
        wchar_t name[16] = {};
        GetClassNameW(window, name, 16);
        if (std::wstring(name) != L"#32770" || !IsWindowVisible(window))
            return TRUE;
        if (++self->ticks_ < 10)
            return TRUE;
        wchar_t text[512] = {};
        GetDlgItemTextW(window, 0xFFFF, text, 512);
        self->texts_ += std::wstring(text) + L"\n";
        self->ticks_ = 0;
        PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
        PostMessageW(window, WM_COMMAND, IDOK, 0);
        return TRUE;
    }

    UINT_PTR timer_ = 0;
    int ticks_ = 0;
    std::wstring texts_;
};

struct ShownForm {
    vcl::TForm* form;
    UnansweredDialogs dialogs;
    explicit ShownForm(int width = 400, int height = 300)
    {
        form = vcl::TForm::CreateNew(nullptr);
        form->SetBounds(60, 60, width, height);
    }
    ~ShownForm()
    {
        form->Free();
        CHECK_MESSAGE(dialogs.texts().empty(), "a dialog no robot answered: " << std::string(vcl::UTF8String(vcl::UnicodeString(dialogs.texts().c_str())).c_str()));
    }
    ShownForm(const ShownForm&) = delete;
    ShownForm& operator=(const ShownForm&) = delete;

    template <typename T> T* add(int left, int top, int width = 120, int height = 21)
    {
        T* control = vcl::New<T>(form);
        control->SetParent(form);
        control->SetBounds(left, top, width, height);
        return control;
    }
    // Shows the form and gives `control` the focus.
    void show(vcl::TWinControl* control)
    {
        form->Show();
        control->SetFocus();
        REQUIRE(ui_test::pump_until([control] { return has_focus(control); }));
    }
};

// Holds the keyboard state of the modifiers while a posted key is handled, as a held key would.
class HeldKeys {
public:
    explicit HeldKeys(std::initializer_list<int> keys)
    {
        GetKeyboardState(saved_);
        BYTE state[256];
        GetKeyboardState(state);
        for (int key : keys)
            state[key] = 0x80;
        SetKeyboardState(state);
    }
    ~HeldKeys() { SetKeyboardState(saved_); }

private:
    BYTE saved_[256];
};

// A key down and up, handled before the call returns.
inline void press(HWND window, WPARAM key)
{
    PostMessageW(window, WM_KEYDOWN, key, 1);
    PostMessageW(window, WM_KEYUP, key, LPARAM(0xC0000001));
    ui_test::pump_for(60);
}

// Characters as typed, handled before the call returns.
inline void type(HWND window, const wchar_t* text)
{
    for (const wchar_t* c = text; *c; ++c)
        PostMessageW(window, WM_CHAR, WPARAM(*c), 1);
    ui_test::pump_for(60);
}

// The colour of a window's client pixel as the screen shows it.
inline COLORREF client_pixel(HWND window, int x, int y)
{
    HDC dc = GetDC(window);
    const COLORREF colour = GetPixel(dc, x, y);
    ReleaseDC(window, dc);
    return colour;
}

// The colour of a window's client pixel read from the screen itself: what the user sees, which is
// the window's own drawing only once the display has it.
inline COLORREF screen_pixel(HWND window, int x, int y)
{
    POINT point{x, y};
    ClientToScreen(window, &point);
    HDC dc = GetDC(nullptr);
    const COLORREF colour = GetPixel(dc, point.x, point.y);
    ReleaseDC(nullptr, dc);
    return colour;
}

// The colour of a pixel of the window's whole rectangle (its frame included).
inline COLORREF window_pixel(HWND window, int x, int y)
{
    HDC dc = GetWindowDC(window);
    const COLORREF colour = GetPixel(dc, x, y);
    ReleaseDC(window, dc);
    return colour;
}

// Repaints the window now, frame included.
inline void repaint(HWND window)
{
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
    ui_test::pump_for(30);
}

} // namespace entry_test
