// Bounded waits for window tests: nothing here can hang a test run.
#pragma once

#include "vcl/Forms.h"

#include <functional>
#include <windows.h>

namespace ui_test {

// Processes this thread's messages until `done` answers true or `milliseconds` have passed;
// answers `done()` at the end.
inline bool pump_until(const std::function<bool()>& done, unsigned milliseconds = 5000)
{
    const ULONGLONG end = GetTickCount64() + milliseconds;
    while (!done()) {
        vcl::Application->ProcessMessages();
        if (GetTickCount64() >= end)
            return done();
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    return true;
}

inline void pump_for(unsigned milliseconds)
{
    pump_until([] { return false; }, milliseconds);
}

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
