/*
 * Tests the hint window and the application's hint handling against real Win32 windows. It first
 * sizes and places a THintWindow directly, then lets the application show a control's hint after
 * the mouse pauses over it, then has worker threads show a hint and end. Visible hints are found
 * by enumerating the current thread's windows for the THintWindow class, and the ui_test pump runs
 * timers between steps. The hint pause is application-wide state, so the cases that shorten it set
 * it back to 500 at their end.
 */
#include "ui_test_support.h"

#include "vcl/Forms.h"
#include "vcl/ExtCtrls.h"
#include "vcl/HintWindow.h"

#include <doctest/doctest.h>

using namespace vcl;

TEST_CASE("a hint window shows above the others without taking the activation")
{
    TForm* form = New<TForm>(nullptr);
    form->SetBounds(100, 100, 300, 200);
    form->Show();
    // The form is made active here so that the later check can show the hint left that activation
    // alone.
    SetForegroundWindow(form->Handle());
    ui_test::pump_for(100);
    // Read after pumping, so the activation has settled before it is recorded.
    const HWND active = GetActiveWindow();

    auto* hint = New<THintWindow>(form);
    const TRect small = hint->CalcHintRect(400, L"Short", nullptr);
    const TRect wrapped = hint->CalcHintRect(60, L"A much longer hint that has to wrap", nullptr);
    CHECK(small.Width() > 10);
    // Wrapping at 60 may come out a few pixels wider, up to 8, and the wrapped text takes more
    // lines, so it must be taller than the one-line rect.
    CHECK(wrapped.Width() <= 60 + 8);
    CHECK(wrapped.Height() > small.Height());

    // The position checks below expect the window's top-left at (150, 120), which holds only if
    // the rect from CalcHintRect starts at (0, 0).
    TRect at = small;
    at.Offset(150, 120);
    hint->ActivateHint(at, L"Short");
    ui_test::pump_for(100);
    REQUIRE(hint->HandleAllocated());
    CHECK(hint->Active());
    CHECK(IsWindowVisible(hint->Handle()));
    // The window must be topmost, while the unchanged active window shows it was shown without
    // activation.
    CHECK((GetWindowLongW(hint->Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST) != 0);
    CHECK(GetActiveWindow() == active);
    RECT r{};
    GetWindowRect(hint->Handle(), &r);
    CHECK(r.left == 150);
    CHECK(r.top == 120);

    SUBCASE("a hint past the screen's edge is moved onto it")
    {
        TRect off = small;
        // The left edge goes 5 pixels short of the right edge of the primary screen. On a
        // 1920-pixel screen it lands at 1915, and a hint wider than 10 would end past 1920, so
        // ActivateHint has to shift it left.
        off.Offset(GetSystemMetrics(SM_CXSCREEN) - 5, 10);
        hint->ActivateHint(off, L"Short");
        GetWindowRect(hint->Handle(), &r);
        CHECK(r.right <= GetSystemMetrics(SM_CXSCREEN));
    }
    // Releasing the handle destroys the window, and Active must turn false with it.
    hint->ReleaseHandle();
    CHECK_FALSE(hint->Active());
    CHECK_FALSE(hint->HandleAllocated());
    form->Free();
}

namespace {

// EnumThreadWindows callback: it stores the first visible window of class THintWindow in the HWND
// that param points to and returns FALSE to stop the enumeration. A class name longer than the
// 32-character buffer is cut off and cannot match.
BOOL CALLBACK find_shown_hint(HWND window, LPARAM param)
{
    wchar_t name[32] = {};
    GetClassNameW(window, name, 32);
    if (wcscmp(name, L"THintWindow") == 0 && IsWindowVisible(window)) {
        *reinterpret_cast<HWND*>(param) = window;
        return FALSE;
    }
    return TRUE;
}

// The application's hint window of this thread, when one is on the screen.
HWND shown_hint()
{
    // Stays nullptr when the thread has no visible hint window.
    HWND found = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), find_shown_hint, reinterpret_cast<LPARAM>(&found));
    return found;
}

} // namespace

TEST_CASE("the application shows the hint of the control under the mouse after a pause")
{
    TForm* form = New<TForm>(nullptr);
    form->SetBounds(100, 100, 300, 200);
    auto* panel = New<TPanel>(form);
    panel->SetParent(form);
    panel->SetBounds(10, 10, 100, 40);
    // The text before the bar is what the hint shows, checked below as "Save".
    panel->SetHint(L"Save|Saves the file");
    panel->SetShowHint(true);
    auto* quiet = New<TPanel>(form);
    quiet->SetParent(form);
    quiet->SetBounds(10, 80, 100, 40);
    quiet->SetHint(L"Never shown"); // ShowHint is off
    form->Show();
    // A 50 ms pause makes the hint appear quickly; it is put back to 500 at the end.
    Application->SetHintPause(50);
    // Moves the real cursor to client point (20, 10) and sends the matching WM_MOUSEMOVE, so the
    // application sees the mouse over the control without waiting for real input.
    auto move_onto = [](TControl* control) {
        const TPoint at = control->ClientToScreen(TPoint(20, 10));
        SetCursorPos(at.X, at.Y);
        control->Perform(WM_MOUSEMOVE, 0, MAKELPARAM(20, 10));
    };

    move_onto(panel);
    REQUIRE(ui_test::pump_until([] { return shown_hint() != nullptr; }, 3000));
    wchar_t text[64] = {};
    GetWindowTextW(shown_hint(), text, 64);
    CHECK(std::wstring(text) == L"Save");

    SUBCASE("a click hides it, and it does not come back on the same control")
    {
        panel->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 10));
        panel->Perform(WM_LBUTTONUP, 0, MAKELPARAM(20, 10));
        CHECK(shown_hint() == nullptr);
        // A one-pixel move on the same control, followed by 200 ms (four times the pause), must
        // not bring the hint back.
        panel->Perform(WM_MOUSEMOVE, 0, MAKELPARAM(21, 10));
        ui_test::pump_for(200);
        CHECK(shown_hint() == nullptr);
    }
    SUBCASE("a control without ShowHint shows none")
    {
        move_onto(quiet);
        ui_test::pump_for(300);
        CHECK(shown_hint() == nullptr);
    }
    SUBCASE("with the application's ShowHint off, no hint shows")
    {
        // The panel's hint is hidden first, so the check below tests that nothing new appears.
        Application->CancelHint();
        Application->SetShowHint(false);
        move_onto(quiet);
        move_onto(panel);
        ui_test::pump_for(300);
        CHECK(shown_hint() == nullptr);
        Application->SetShowHint(true);
    }
    Application->SetHintPause(500);
    form->Free();
    // Freeing the form must also take down any hint still on the screen.
    CHECK(shown_hint() == nullptr);
}

namespace {

// Validates at most 64 heaps. GetProcessHeaps returns the total count, which can exceed the
// buffer, hence the second bound.
bool heaps_valid()
{
    HANDLE heaps[64];
    const DWORD count = GetProcessHeaps(64, heaps);
    for (DWORD i = 0; i < count && i < 64; ++i)
        if (!HeapValidate(heaps[i], 0, nullptr))
            return false;
    return true;
}

// A worker thread with a window of its own, like a progress window: the mouse rests on a control
// with a hint until the hint shows, then the form goes and the thread ends.
DWORD WINAPI show_hint_and_end(LPVOID shown)
{
    // The form is created on the worker thread, so its windows and hint belong to that thread, and
    // shown_hint enumerates that thread's windows.
    TForm* form = New<TForm>(nullptr);
    form->SetBounds(120, 120, 200, 120);
    auto* panel = New<TPanel>(form);
    panel->SetParent(form);
    panel->SetBounds(10, 10, 100, 40);
    panel->SetHint(L"Cancel");
    panel->SetShowHint(true);
    form->Show();
    const TPoint at = panel->ClientToScreen(TPoint(20, 10));
    SetCursorPos(at.X, at.Y);
    panel->Perform(WM_MOUSEMOVE, 0, MAKELPARAM(20, 10));
    *static_cast<bool*>(shown) = ui_test::pump_until([] { return shown_hint() != nullptr; }, 3000);
    form->Free();
    return 0;
}

} // namespace

TEST_CASE("threads that showed a hint end without harm to the heap")
{
    // The hint goes with its control; nothing of the thread's hint state needs the thread's end.
    Application->SetHintPause(20);
    // Five rounds, so damage left by one thread's end is likely to show in a later round's heap
    // check.
    for (int round = 0; round < 5; ++round) {
        CAPTURE(round);
        bool shown = false;
        HANDLE thread = CreateThread(nullptr, 0, show_hint_and_end, &shown, 0, nullptr);
        REQUIRE(thread);
        // Waits up to 10 s for the thread, which itself waits up to 3 s for the hint.
        CHECK(WaitForSingleObject(thread, 10000) == WAIT_OBJECT_0);
        CloseHandle(thread);
        CHECK(shown);
        CHECK(heaps_valid());
    }
    Application->SetHintPause(500);
}
