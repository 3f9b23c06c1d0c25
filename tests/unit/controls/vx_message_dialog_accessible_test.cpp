// The message dialog's accessibility object: a reader on another thread finds it through oleacc
// while the dialog runs modally, reads the message out, and is told "not connected" once the
// dialog is gone; the dialog's focus and selection events.
#include "accessible_fixture.h"
#include "ui_robot.h"
#include "vx_accessible_iids.h"
#include "vx_message_dialog.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>

using namespace access_test;

namespace {

BOOL CALLBACK find_dialog(HWND window, LPARAM found)
{
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    if (IsWindowVisible(window) && std::wstring(name) == L"Tdlg_message") {
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
    }
    return TRUE;
}

// The message dialog the given thread shows: its top-level window of the dialog's class, waited
// for (bounded).
HWND wait_for_dialog(DWORD thread, unsigned milliseconds = 20000)
{
    const ULONGLONG end = GetTickCount64() + milliseconds;
    while (GetTickCount64() < end) {
        HWND found = nullptr;
        EnumThreadWindows(thread, find_dialog, LPARAM(&found));
        if (found)
            return found;
        Sleep(20);
    }
    return nullptr;
}

struct ReaderSaw {
    HWND dialog = nullptr;
    HRESULT found = E_FAIL;
    HRESULT named = E_FAIL;
    std::wstring name;
    LONG count = -1;
    LONG role = -1;
    LONG state = -1;
    HRESULT after = S_OK;
    bool pressed = false;
};

// Shows MessageBoxVX(text, flags) on this thread while a reader on another thread reads its
// object, presses `button` and, once the dialog is gone, asks again.
int show_and_read(const wchar_t* text, int flags, const wchar_t* button, ReaderSaw& saw)
{
    const DWORD thread = GetCurrentThreadId();
    IAccessible* held = nullptr;
    int result = 0;
    run_on_other_thread(
        [&] {
            saw.dialog = wait_for_dialog(thread);
            if (!saw.dialog)
                return;
            saw.found = AccessibleObjectFromWindow(saw.dialog, OBJID_CLIENT, VX::IID_IAccessible,
                reinterpret_cast<void**>(&held));
            if (held) {
                Bstr name;
                saw.named = held->get_accName(child_id(CHILDID_SELF), &name);
                saw.name = name.text();
                held->get_accChildCount(&saw.count);
                Variant role, state;
                if (held->get_accRole(child_id(CHILDID_SELF), &role) == S_OK)
                    saw.role = role.v.lVal;
                if (held->get_accState(child_id(CHILDID_SELF), &state) == S_OK)
                    saw.state = state.v.lVal;
            }
            // The modal window is always answered, whatever was read.
            saw.pressed = ui_robot::press_button(saw.dialog, std::wstring(button));
            if (!saw.pressed)
                PostMessageW(saw.dialog, WM_CLOSE, 0, 0);
        },
        [&] { result = MessageBoxVX(text, L"Accessible", flags); },
        [] {},
        [&] {
            if (!held)
                return;
            Bstr name;
            saw.after = held->get_accName(child_id(CHILDID_SELF), &name);
            held->Release();
        },
        "the message dialog's reader");
    return result;
}

} // namespace

TEST_CASE("a reader reads the message dialog's whole text through its object")
{
    ComApartment com;
    struct Row {
        const char* what;
        const wchar_t* text;
        int flags;
        const wchar_t* button;
        int result;
    };
    const Row rows[] = {
        {"one line", L"Zapisano plik.", MB_OK | MB_ICONINFORMATION, L"OK", 6},
        {"lines, trailing ones dropped on screen but not here", L"Pierwsza linia\nDruga linia\n\n",
            MB_YESNO | MB_ICONQUESTION, L"Nie", 7},
        {"empty", L"", MB_OKCANCEL, L"Anuluj", 7},
    };
    for (const Row& row : rows) {
        CAPTURE(row.what);
        ReaderSaw saw;
        const int result = show_and_read(row.text, row.flags, row.button, saw);
        REQUIRE(saw.dialog != nullptr);
        CHECK(saw.pressed);
        CHECK(result == row.result);
        CHECK(saw.found == S_OK);
        CHECK(saw.named == S_OK);
        CHECK(saw.name == row.text);
        CHECK(saw.count == 0);
        CHECK(saw.role == ROLE_SYSTEM_WINDOW);
        CHECK((saw.state & STATE_SYSTEM_INVISIBLE) == 0);
        // The reader still holds the object after the dialog went.
        CHECK(saw.after == CO_E_OBJNOTCONNECTED);
    }
}

TEST_CASE("the message dialog raises selection and focus for itself when it activates")
{
    ComApartment com;
    WinEventRecorder recorder;
    REQUIRE(recorder.hooked());
    ReaderSaw saw;
    show_and_read(L"Zdarzenia", MB_OK, L"OK", saw);
    REQUIRE(saw.dialog != nullptr);
    ui_test::pump_for(100);
    const std::vector<WinEventSeen> events = WinEventRecorder::of(saw.dialog);
    const WinEventSeen selection {EVENT_OBJECT_SELECTION, saw.dialog, OBJID_CLIENT, CHILDID_SELF};
    const WinEventSeen focus {EVENT_OBJECT_FOCUS, saw.dialog, OBJID_CLIENT, CHILDID_SELF};
    // Once when it activates and once when its object is first made, each selection then focus.
    const std::vector<WinEventSeen> expected {selection, focus, selection, focus};
    std::vector<WinEventSeen> ours;
    for (const WinEventSeen& event : events)
        if (event.object == OBJID_CLIENT)
            ours.push_back(event);
    CHECK(ours == expected);
}
