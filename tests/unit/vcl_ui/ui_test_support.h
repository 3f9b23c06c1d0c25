// Bounded waits for window tests: nothing here can hang a test run.
#pragma once

#include "ui_wait.h"
#include "vcl/Forms.h"

#include <functional>
#include <windows.h>

namespace ui_test {

// Ends a modal form that nothing answered with mrAbort after `milliseconds`, so that a test
// fails instead of hanging.
class ModalWatchdog {
public:
    ModalWatchdog(vcl::TCustomForm* form, unsigned milliseconds) : form_(form)
    {
        current() = this;
        timer_ = SetTimer(nullptr, 0, milliseconds, &ModalWatchdog::expired);
    }
    ~ModalWatchdog()
    {
        KillTimer(nullptr, timer_);
        current() = nullptr;
    }
    bool fired() const { return fired_; }

private:
    static ModalWatchdog*& current()
    {
        static thread_local ModalWatchdog* watchdog = nullptr;
        return watchdog;
    }
    static void CALLBACK expired(HWND, UINT, UINT_PTR, DWORD)
    {
        if (ModalWatchdog* self = current()) {
            self->fired_ = true;
            self->form_->SetModalResult(vcl::mrAbort);
        }
    }

    vcl::TCustomForm* form_;
    UINT_PTR timer_ = 0;
    bool fired_ = false;
};

// A key press as the keyboard would send it to a window (down, then up).
inline void post_key(HWND window, WPARAM key)
{
    PostMessageW(window, WM_KEYDOWN, key, 1);
    PostMessageW(window, WM_KEYUP, key, LPARAM(0xC0000001));
}

} // namespace ui_test
