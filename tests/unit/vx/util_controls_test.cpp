// vx_util's VCL helpers on real windows: the mouse wheel passed to the control under the cursor,
// an edit emptied without its change event; and the keyboard state the key tests read.
#include "vx_util.h"

#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

#include <doctest/doctest.h>

#include <string>

using namespace vcl;

namespace {

// Processes this thread's messages for a while (bounded).
void pump(unsigned milliseconds)
{
    // Waits up to 10 ms for input on each pass instead of spinning, until the time is up.
    const ULONGLONG end = GetTickCount64() + milliseconds;
    while (GetTickCount64() < end) {
        Application->ProcessMessages();
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
}

// Records the last mouse-wheel message that reached the control.
template <typename Base> struct WheelRecorder : Base {
    explicit WheelRecorder(TComponent* owner) : Base(owner) {}
    int wheels = 0;
    WPARAM wparam = 0;
    LPARAM lparam = 0;
    // Counts the message and keeps its parameters, then passes it to the base so normal handling
    // goes on.
    void WndProc(TMessage& message) override
    {
        if (message.Msg == WM_MOUSEWHEEL) {
            ++wheels;
            wparam = message.WParam;
            lparam = message.LParam;
        }
        Base::WndProc(message);
    }
};
using WheelPanel = WheelRecorder<TPanel>;
using WheelLabel = WheelRecorder<TLabel>;
using WheelForm = WheelRecorder<TForm>;

bool is_parent_of(TControl* parent, TControl* control)
{
    // Walks up the Parent chain. The control itself does not count as its own parent.
    for (TControl* p = control->Parent(); p; p = p->Parent()) {
        if (p == parent)
            return true;
    }
    return false;
}

// Sets the keyboard state of this thread with exactly `keys` down, and restores it afterwards.
struct KeysDown {
    // The keyboard state of this thread before the test, written back by the destructor.
    BYTE saved[256] = {};
    explicit KeysDown(std::initializer_list<int> keys)
    {
        GetKeyboardState(saved);
        BYTE state[256] = {};
        for (int key : keys)
            state[key] = 0x80;
        SetKeyboardState(state);
    }
    ~KeysDown() { SetKeyboardState(saved); }
};

} // namespace

TEST_CASE("the mouse wheel goes to the control under the cursor, disabled and windowless ones included")
{
    WheelForm* form = New<WheelForm>(nullptr);
    form->SetBorderStyle(bsNone);
    form->SetBounds(200, 150, 400, 200);
    WheelPanel* panel = New<WheelPanel>(form);
    panel->SetParent(form);
    panel->SetBounds(10, 10, 150, 150);
    WheelLabel* label = New<WheelLabel>(form);
    label->SetParent(panel);
    label->SetBounds(10, 10, 60, 20);
    label->SetCaption(L"label");
    WheelLabel* off_label = New<WheelLabel>(form);
    off_label->SetParent(panel);
    off_label->SetBounds(10, 80, 60, 20);
    off_label->SetCaption(L"disabled");
    off_label->SetEnabled(false);
    WheelPanel* off_panel = New<WheelPanel>(form);
    off_panel->SetParent(form);
    off_panel->SetBounds(200, 10, 150, 150);
    off_panel->SetEnabled(false);
    form->Show();
    // Lets the form appear before the cursor is placed over it.
    pump(200);

    // The form's screen rectangle, used to put the cursor outside it at the end.
    const RECT frame = [&] {
        RECT r;
        GetWindowRect(form->Handle(), &r);
        return r;
    }();
    struct Case {
        const char* where;
        POINT at; // in the form's client area
        TControl* expected;
    };
    // The panel covers client x and y 10 to 160. label sits at 20..80 × 20..40 and off_label at
    // 20..80 × 90..110. off_panel covers x 200 to 350. (180, 180) lies outside both panels.
    const Case cases[] = {
        {"windowless label", {30, 30}, label},
        {"disabled windowless label", {30, 100}, off_label},
        {"panel beside its labels", {120, 120}, panel},
        {"disabled panel", {250, 50}, off_panel},
        {"the form itself", {180, 180}, form},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.where));
        POINT screen = c.at;
        ClientToScreen(form->Handle(), &screen);
        // The control is found under the cursor, so the cursor must really be at the point.
        REQUIRE(SetCursorPos(screen.x, screen.y));
        POINT now{};
        GetCursorPos(&now);
        REQUIRE(now.x == screen.x);
        REQUIRE(now.y == screen.y);
        const int before[] = {label->wheels, off_label->wheels, panel->wheels, off_panel->wheels, form->wheels};
        MSG msg{};
        msg.hwnd = form->Handle();
        msg.message = WM_MOUSEWHEEL;
        // The high word holds the wheel delta, −120, which is one notch. lParam carries the cursor
        // in screen coordinates.
        msg.wParam = MAKEWPARAM(0, WORD(-120));
        msg.lParam = MAKELPARAM(screen.x, screen.y);
        bool handled = false;
        pass_mouse_wheel_message_to_control(msg, handled);
        CHECK(handled);
        const int after[] = {label->wheels, off_label->wheels, panel->wheels, off_panel->wheels, form->wheels};
        TControl* const controls[] = {label, off_label, panel, off_panel, form};
        for (int i = 0; i < 5; ++i) {
            CAPTURE(i);
            // Only the expected control must have received the message once. Its parents are not
            // checked, since an unhandled message may go on up to them.
            if (controls[i] == c.expected)
                CHECK(after[i] - before[i] == 1);
            else if (!is_parent_of(controls[i], c.expected)) // unhandled, it may go up to them
                CHECK(after[i] == before[i]);
        }
        if (c.expected == label) {
            // The label receives wParam and lParam as they were sent.
            CHECK(label->wparam == msg.wParam);
            CHECK(label->lparam == msg.lParam);
        }
    }
    // Outside every window of ours nothing is sent and `handled` stays as it was.
    REQUIRE(SetCursorPos(frame.right + 50, frame.bottom + 50));
    // This message names no window, and the cursor is beyond the form.
    MSG msg{};
    msg.message = WM_MOUSEWHEEL;
    bool handled = false;
    const int form_wheels = form->wheels;
    pass_mouse_wheel_message_to_control(msg, handled);
    CHECK_FALSE(handled);
    CHECK(form->wheels == form_wheels);
    // Freeing the form also frees the controls it owns.
    form->Free();
}

TEST_CASE("an edit is emptied without its change event, which stays in place")
{
    TForm* form = New<TForm>(nullptr);
    form->SetBounds(100, 100, 300, 100);
    TEdit* edit = New<TEdit>(form);
    edit->SetParent(form);
    edit->SetBounds(8, 8, 200, 21);
    edit->SetText(L"abc");
    form->Show();
    pump(50);
    int changes = 0;
    // The handler is set only after the first text is shown, so that assignment is not counted.
    edit->OnChange = [&](TObject*) { ++changes; };
    clear_edit_without_on_change(edit);
    pump(50);
    CHECK(edit->Text().IsEmpty());
    // The window text is checked as well as the VCL property.
    CHECK(GetWindowTextLengthW(edit->Handle()) == 0);
    CHECK(changes == 0);
    edit->SetText(L"x"); // the event is back
    pump(50);
    CHECK(changes >= 1);
    // A null edit is accepted.
    clear_edit_without_on_change(nullptr);
    form->Free();
}

TEST_CASE("each key test reads its own key from the keyboard state")
{
    struct Case {
        int key;
        bool ctrl, shift, alt;
    };
    // VK_LCONTROL alone does not make is_ctrl_pressed true, since only the state of VK_CONTROL is
    // read.
    const Case cases[] = {
        {VK_CONTROL, true, false, false},
        {VK_SHIFT, false, true, false},
        {VK_MENU, false, false, true},
        {VK_LCONTROL, false, false, false}, // only the combined key's state bit counts
        {'A', false, false, false},
    };
    for (const Case& c : cases) {
        CAPTURE(c.key);
        // Only this one key is down while the checks run.
        KeysDown down({c.key});
        CHECK(is_ctrl_pressed() == c.ctrl);
        CHECK(is_shift_pressed() == c.shift);
        CHECK(is_alt_pressed() == c.alt);
    }
    // With the saved state restored after the loop, Ctrl is up.
    CHECK_FALSE(is_ctrl_pressed());
}
