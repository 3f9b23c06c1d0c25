// The window helpers on real windows and forms: centring, a form's tab order, the radio buttons
// and check boxes of a group box, and the entry controls' insert mode through a test control.
#include "winlibvx.h"

#include "vcl/ExtCtrls.h"

#include <doctest/doctest.h>

#include <memory>
#include <vector>

using namespace vcl;

namespace {

// Lets FormPtr release a form through the framework's Free rather than plain delete when the
// pointer leaves scope.
struct FormDeleter {
    void operator()(TForm* form) const { Free(form); }
};
using FormPtr = std::unique_ptr<TForm, FormDeleter>;

// The form is made without an owner, so the FormPtr is the only thing that releases it.
FormPtr new_form() { return FormPtr(TForm::CreateNew(nullptr)); }

// Makes a control with parent as owner and as parent, 80 by 20 pixels at the given place. The
// group-box case relies on that 80 staying as the width of the controls it must not stretch.
template <typename T> T* add(TWinControl* parent, int left = 0, int top = 0)
{
    T* control = new T(parent);
    control->SetParent(parent);
    control->SetBounds(left, top, 80, 20);
    return control;
}

// An entry control of the test: it takes part in the insert mode and records what it was told.
class TestEntry : public TEdit, public VX_insert_mode_control {
public:
    using TEdit::TEdit;
    // Each call appends, so modes keeps every mode the control was told, in order. A control that
    // is never told stays empty.
    void set_insert_mode(bool insert) override { modes.push_back(insert); }
    std::vector<bool> modes;
};

// A descendant of an entry control is switched too.
class TestEntryDescendant : public TestEntry {
public:
    using TestEntry::TestEntry;
};

// Puts the application's message hook back whatever a case did with it.
class HookGuard {
public:
    // Saves the hook on construction and restores it on destruction, so a case that stops at a
    // failed REQUIRE still leaves the next test with the hook it had before.
    HookGuard() : saved_(Application->OnMessage) {}
    ~HookGuard() { Application->OnMessage = saved_; }

private:
    TMessageEvent saved_;
};

} // namespace

TEST_CASE("centring positions")
{
    const struct {
        int size, total, expected;
    } cases[] = {{100, 500, 200}, {101, 500, 199}, {500, 500, 0}, {600, 500, -50}, {0, 0, 0}, {300, 1080, 390}};
    for (const auto& c : cases) {
        CAPTURE(c.size);
        CAPTURE(c.total);
        CHECK(get_center_x_left(c.size, c.total) == c.expected);
        CHECK(get_center_y_top(c.size, c.total) == c.expected);
    }
    // -1 stands for the screen.
    CHECK(get_center_x_left(300) == (GetSystemMetrics(SM_CXSCREEN) - 300) / 2);
    CHECK(get_center_x_left(300, -1) == (GetSystemMetrics(SM_CXSCREEN) - 300) / 2);
    CHECK(get_center_y_top(200, -1) == (GetSystemMetrics(SM_CYSCREEN) - 200) / 2);
}

TEST_CASE("a window is centred across and a third from the top, nothing else about it changes")
{
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN), screenHeight = GetSystemMetrics(SM_CYSCREEN);
    const struct {
        int width, height;
    } sizes[] = {{400, 300}, {401, 301}, {1000, 900}};
    FormPtr other = new_form();
    other->SetBounds(0, 0, 200, 200);
    other->Show();
    for (const auto& size : sizes) {
        CAPTURE(size.width);
        CAPTURE(size.height);
        FormPtr form = new_form();
        form->SetBounds(10, 10, size.width, size.height);
        const HWND window = form->Handle();
        // Putting another form in front gives the window a neighbour above it, so the check after
        // centring can tell whether its z-order moved.
        other->BringToFront();
        const HWND above = GetWindow(window, GW_HWNDPREV);
        const HWND active = GetActiveWindow();
        // On a 1920 by 1080 screen a 400 by 300 window is expected at left (1920 - 400) / 2 = 760
        // and top (1080 - 300) / 3 = 260.
        center_window(window);
        RECT r;
        GetWindowRect(window, &r);
        CHECK(r.left == (screenWidth - size.width) / 2);
        CHECK(r.top == (screenHeight - size.height) / 3);
        CHECK(r.right - r.left == size.width);
        CHECK(r.bottom - r.top == size.height);
        // The form was never shown, and centring must not show it, reorder it or take activation
        // from the active window.
        CHECK_FALSE(IsWindowVisible(window));
        CHECK(GetWindow(window, GW_HWNDPREV) == above);
        CHECK(GetActiveWindow() == active);
    }
    // The case the library was written for: 300 pixels high on a 1080-pixel screen, top at 260.
    CHECK((1080 - 300) / 3 == 260);
}

TEST_CASE("resize_rect widens both sides by the amounts given")
{
    const struct {
        TRect src;
        int dx, dy;
        TRect expected;
    } cases[] = {
        {TRect(10, 20, 30, 40), 2, 3, TRect(8, 17, 32, 43)},
        {TRect(10, 20, 30, 40), -2, -3, TRect(12, 23, 28, 37)},
        {TRect(0, 0, 0, 0), 0, 0, TRect(0, 0, 0, 0)},
    };
    for (const auto& c : cases) {
        TRect src = c.src;
        // The destination starts filled with -1 so that any field left unwritten would show.
        TRect dst(-1, -1, -1, -1);
        resize_rect(dst, src, c.dx, c.dy);
        CHECK(dst == c.expected);
        CHECK(src == c.src);
    }
    // The source may be the destination.
    TRect same(10, 20, 30, 40);
    // 10, 20, 30, 40 widened by one on each side gives 9, 19, 31, 41, even though the source and
    // the destination are the same object.
    resize_rect(same, same, 1, 1);
    CHECK(same == TRect(9, 19, 31, 41));
}

TEST_CASE("the next dialog control follows the form's tab order, skips controls without a tab stop and wraps")
{
    FormPtr form = new_form();
    // Made in another order than the tab order, to tell the two apart.
    TButton* ok = add<TButton>(form.get(), 10, 100);
    TEdit* name = add<TEdit>(form.get(), 10, 10);
    TEdit* readOnly = add<TEdit>(form.get(), 10, 40);
    // The panel has no tab stop but its edit does. Stepping forward from name passes the read-only
    // edit and lands inside the panel, so a container without a tab stop is still entered.
    TPanel* panel = add<TPanel>(form.get(), 10, 70);
    TEdit* inPanel = add<TEdit>(panel, 2, 2);
    readOnly->SetTabStop(false);
    panel->SetTabStop(false);
    name->SetTabOrder(0);
    readOnly->SetTabOrder(1);
    panel->SetTabOrder(2);
    ok->SetTabOrder(3);

    const struct {
        const char* what;
        TWinControl* current;
        bool forward;
        TWinControl* expected;
    } cases[] = {
        {"forward over a control without a tab stop and into a panel", name, true, inPanel},
        {"forward out of the panel", inPanel, true, ok},
        {"forward from the last wraps to the first", ok, true, name},
        {"back from the first wraps to the last", name, false, ok},
        {"back out of the panel", inPanel, false, name},
        {"from a control without a tab stop", readOnly, true, inPanel},
        {"from the panel itself, back", panel, false, name},
    };
    for (const auto& c : cases) {
        CAPTURE(c.what);
        CHECK(get_next_dialog_control(form.get(), c.current, c.forward) == c.expected);
    }

    FormPtr otherForm = new_form();
    TEdit* elsewhere = add<TEdit>(otherForm.get());
    // A control of another form, a null current control and a null form each give nullptr.
    CHECK(get_next_dialog_control(form.get(), elsewhere, true) == nullptr);
    CHECK(get_next_dialog_control(form.get(), nullptr, true) == nullptr);
    CHECK(get_next_dialog_control(nullptr, name, true) == nullptr);
    // The only control with a tab stop comes back to itself.
    CHECK(get_next_dialog_control(otherForm.get(), elsewhere, true) == elsewhere);
    // Nothing with a tab stop: nothing to go to.
    elsewhere->SetTabStop(false);
    // Once its only control loses the tab stop, the form has no candidate in either direction.
    CHECK(get_next_dialog_control(otherForm.get(), elsewhere, false) == nullptr);
}

TEST_CASE("the active radio button of a group box is told and set by its Tag")
{
    FormPtr form = new_form();
    TGroupBox* group = add<TGroupBox>(form.get());
    group->SetBounds(10, 10, 300, 200);
    TCheckBox* check = add<TCheckBox>(group, 10, 20);
    check->SetTag(40);
    check->SetChecked(true);
    std::vector<TRadioButton*> radios;
    for (int tag : {10, 20, 30}) {
        // Tags 10, 20 and 30 give tops 40, 60 and 80, below the check box at 20.
        radios.push_back(add<TRadioButton>(group, 10, 20 + tag * 2));
        radios.back()->SetTag(tag);
    }
    // A radio button deeper down is not one of the group's own.
    TPanel* panel = add<TPanel>(group, 150, 20);
    TRadioButton* nested = add<TRadioButton>(panel);
    nested->SetTag(50);
    nested->SetChecked(true);

    // Nothing counts at first. The check box with Tag 40 is not a radio button, and the checked
    // nested radio is not a direct child, so the answer is -1.
    CHECK(get_active_radio(group) == -1);
    const struct {
        int set, expected;
    } steps[] = {{20, 20}, {30, 30}, {99, 30}, {50, 30}, {40, 30}, {10, 10}};
    for (const auto& step : steps) {
        CAPTURE(step.set);
        set_active_radio(group, step.set);
        CHECK(get_active_radio(group) == step.expected);
        // Only the button whose Tag matches is checked, so setting one clears the others.
        for (TRadioButton* radio : radios)
            CHECK(radio->Checked() == (radio->Tag() == step.expected));
    }
    // Setting the group never reaches the radio button inside the panel.
    CHECK(nested->Checked());
    CHECK(get_active_radio(nullptr) == -1);
    // A null group reads as -1, and setting a value on it only has to return.
    set_active_radio(nullptr, 10);
}

TEST_CASE("check boxes and radio buttons of a group stretch to its client width")
{
    FormPtr form = new_form();
    TGroupBox* group = add<TGroupBox>(form.get());
    group->SetBounds(10, 10, 320, 200);
    TCheckBox* check = add<TCheckBox>(group, 12, 20);
    TRadioButton* radio = add<TRadioButton>(group, 30, 50);
    TButton* button = add<TButton>(group, 12, 80);
    TEdit* edit = add<TEdit>(group, 12, 110);
    update_groupbox_size(group);
    const int clientWidth = group->ClientWidth();
    REQUIRE(clientWidth > 100);
    // The check box at left 12 stops 4 pixels short of the client edge, so its width is
    // clientWidth - 4 - 12. The radio button at left 30 gets clientWidth - 4 - 30.
    CHECK(check->Width() == clientWidth - 4 - 12);
    CHECK(radio->Width() == clientWidth - 4 - 30);
    // Buttons and edits keep the 80 pixels that add gave them, and the check box is not moved.
    CHECK(button->Width() == 80);
    CHECK(edit->Width() == 80);
    CHECK(check->Left() == 12);
    update_groupbox_size(nullptr);
}

TEST_CASE("the Insert key asks the application's hook to switch the mode")
{
    HookGuard guard;
    enum Hook { none, handles, declines };
    const struct {
        const char* what;
        unsigned short key;
        TShiftState shift;
        bool insert;
        Hook hook;
        bool answer;
        bool asked;
    } cases[] = {
        {"insert to overwrite", VK_INSERT, {}, true, handles, true, true},
        {"overwrite to insert", VK_INSERT, {}, false, handles, true, true},
        {"a mouse button held does not count", VK_INSERT, {ssLeft}, true, handles, true, true},
        {"with Shift", VK_INSERT, {ssShift}, true, handles, false, false},
        {"with Ctrl", VK_INSERT, {ssCtrl}, true, handles, false, false},
        {"with Alt", VK_INSERT, {ssAlt}, true, handles, false, false},
        {"another key", VK_DELETE, {}, true, handles, false, false},
        {"the hook does not switch", VK_INSERT, {}, true, declines, false, true},
        {"no hook", VK_INSERT, {}, true, none, false, false},
    };
    for (const auto& c : cases) {
        CAPTURE(c.what);
        std::vector<MSG> asked;
        // The hook is cleared before each case so that one case's lambda never answers the next.
        Application->OnMessage = nullptr;
        if (c.hook != none)
            Application->OnMessage = [&asked, &c](MSG& message, bool& handled) {
                asked.push_back(message);
                // handled tells check_replace_insert_mode whether the mode was switched. In the
                // "declines" case the message is still sent, but the function returns false and
                // leaves the key.
                handled = c.hook == handles;
            };
        unsigned short key = c.key;
        CHECK(check_replace_insert_mode(c.insert, key, c.shift) == c.answer);
        // A switched key is consumed by setting it to 0; otherwise the key comes back unchanged.
        CHECK(key == (c.answer ? 0 : c.key));
        REQUIRE(asked.size() == (c.asked ? 1u : 0u));
        if (c.asked) {
            CHECK(asked[0].message == VX_MSG_SET_INSERT_MODE);
            CHECK(asked[0].message == 5032);
            CHECK(asked[0].hwnd == nullptr);
            CHECK(asked[0].wParam == 0);
            // lParam is 0 when insert is passed as true and 1 when it is false, while the window
            // handle and wParam stay empty.
            CHECK(asked[0].lParam == (c.insert ? 0 : 1));
        }
    }
}

TEST_CASE("the insert mode reaches every entry control under a parent, at any depth")
{
    FormPtr form = new_form();
    TestEntry* top = add<TestEntry>(form.get());
    TPanel* panel = add<TPanel>(form.get());
    TGroupBox* group = add<TGroupBox>(panel);
    TestEntryDescendant* deep = add<TestEntryDescendant>(group);
    // A plain TEdit does not derive from VX_insert_mode_control, so it is told nothing, and its
    // unchanged text is the visible check.
    TEdit* plain = add<TEdit>(group);
    plain->SetText(L"left alone");
    FormPtr other = new_form();
    TestEntry* elsewhere = add<TestEntry>(other.get());

    // Two calls in a row show that each one reaches the controls once, in order: false, then true.
    set_insert_mode(form.get(), false);
    set_insert_mode(form.get(), true);
    CHECK(top->modes == std::vector<bool>{false, true});
    CHECK(deep->modes == std::vector<bool>{false, true});
    CHECK(elsewhere->modes.empty());
    CHECK(plain->Text() == L"left alone");

    // Only what lies under the parent given.
    set_insert_mode(group, false);
    // Only deep, which lies under group, records the third call. top sits outside the group and
    // keeps its two entries.
    CHECK(top->modes.size() == 2);
    CHECK(deep->modes == std::vector<bool>{false, true, false});
    // A null parent is accepted, and this case only needs the call to return.
    set_insert_mode(nullptr, true);
}
