// Helpers of the accessibility tests: COM on the test's thread, VARIANTs and BSTRs that free
// themselves, and a call made on another thread while this one handles its messages (as a screen
// reader's calls arrive at a window's thread).
#pragma once

#include "ui_wait.h"

#include <cstdio>
#include <functional>
#include <memory>
#include <oleacc.h>
#include <string>
#include <thread>
#include <vector>
#include <windows.h>

namespace access_test {

// COM for the thread, single-threaded apartment, as the window's thread of a program has it.
struct ComApartment {
    HRESULT result;
    ComApartment() : result(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
    ~ComApartment()
    {
        if (SUCCEEDED(result))
            CoUninitialize();
    }
};

inline VARIANT child_id(LONG id)
{
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = id;
    return v;
}

// The ids of VT_I4 items (-1 for any other), as an enumerator wrote them.
inline std::vector<LONG> ids_of(const VARIANT* items, ULONG n)
{
    std::vector<LONG> ids;
    for (ULONG i = 0; i < n; ++i)
        ids.push_back(items[i].vt == VT_I4 ? items[i].lVal : -1);
    return ids;
}

struct Variant {
    VARIANT v;
    Variant() { VariantInit(&v); }
    ~Variant() { VariantClear(&v); }
    Variant(const Variant&) = delete;
    Variant& operator=(const Variant&) = delete;
    VARIANT* operator&() { return &v; }
};

struct Bstr {
    BSTR b = nullptr;
    ~Bstr() { SysFreeString(b); }
    BSTR* operator&() { return &b; }
    // What the string holds ("<null>" for none), for comparisons.
    std::wstring text() const { return b ? std::wstring(b, SysStringLen(b)) : L"<null>"; }
};

// Runs `work` on a new thread with COM of its own and handles this thread's messages until it is
// done. A call that never comes back (a cross-thread COM call waits without limit) ends the test
// program with a message after `milliseconds`: `work` may use this thread's locals, so neither
// leaving it running nor unwinding past it would be safe.
inline void run_on_other_thread(std::function<void()> work, const char* what, unsigned milliseconds = 20000)
{
    auto done = std::make_shared<volatile LONG>(0);
    std::thread thread([work = std::move(work), done] {
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        work();
        CoUninitialize();
        InterlockedExchange(done.get(), 1);
    });
    if (!ui_test::pump_until([&] { return *done != 0; }, milliseconds)) {
        std::fprintf(stderr, "%s: no answer within %u ms from the other thread\n", what, milliseconds);
        std::fflush(stderr);
        TerminateProcess(GetCurrentProcess(), 3);
    }
    thread.join();
}

// Runs `first` on a new thread while this one runs `meanwhile` (which may be a modal window's
// loop) and then handles its messages until `first` is done; then `between` here, then `second`
// on the same new thread (a proxy a thread obtained is used on that thread only). Bounded as
// above.
inline void run_on_other_thread(std::function<void()> first, const std::function<void()>& meanwhile,
    const std::function<void()>& between, std::function<void()> second, const char* what,
    unsigned milliseconds = 20000)
{
    auto phase = std::make_shared<volatile LONG>(0);
    std::thread thread([first = std::move(first), second = std::move(second), phase, milliseconds] {
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        first();
        InterlockedExchange(phase.get(), 1);
        const ULONGLONG end = GetTickCount64() + milliseconds;
        while (*phase != 2 && GetTickCount64() < end)
            Sleep(5);
        second();
        CoUninitialize();
        InterlockedExchange(phase.get(), 3);
    });
    auto wait_for = [&](LONG value) {
        if (!ui_test::pump_until([&] { return *phase == value; }, milliseconds)) {
            std::fprintf(stderr, "%s: no answer within %u ms from the other thread\n", what, milliseconds);
            std::fflush(stderr);
            TerminateProcess(GetCurrentProcess(), 3);
        }
    };
    meanwhile();
    wait_for(1);
    between();
    InterlockedExchange(phase.get(), 2);
    wait_for(3);
    thread.join();
}

// Records the focus and selection events of this process's windows (an out-of-context hook, as
// a screen reader sets it: the events arrive while this thread handles its messages).
struct WinEventSeen {
    DWORD event;
    HWND window;
    LONG object;
    LONG child;
    bool operator==(const WinEventSeen&) const = default;
};

class WinEventRecorder {
public:
    WinEventRecorder()
    {
        seen().clear();
        hook_ = SetWinEventHook(EVENT_OBJECT_FOCUS, EVENT_OBJECT_SELECTION, nullptr, &WinEventRecorder::record,
            GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
    }
    ~WinEventRecorder()
    {
        if (hook_)
            UnhookWinEvent(hook_);
    }
    WinEventRecorder(const WinEventRecorder&) = delete;
    WinEventRecorder& operator=(const WinEventRecorder&) = delete;

    bool hooked() const { return hook_ != nullptr; }
    // The events of `window` so far, in order.
    static std::vector<WinEventSeen> of(HWND window)
    {
        std::vector<WinEventSeen> found;
        for (const WinEventSeen& event : seen())
            if (event.window == window)
                found.push_back(event);
        return found;
    }
    static void clear() { seen().clear(); }

private:
    static std::vector<WinEventSeen>& seen()
    {
        static std::vector<WinEventSeen> events;
        return events;
    }
    static void CALLBACK record(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child, DWORD, DWORD)
    {
        seen().push_back({event, window, object, child});
    }

    HWINEVENTHOOK hook_ = nullptr;
};

} // namespace access_test
