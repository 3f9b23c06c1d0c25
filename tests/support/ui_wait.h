// Bounded waits for window tests: the thread's messages are handled while waiting, and nothing
// here can hang a test run.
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

} // namespace ui_test
