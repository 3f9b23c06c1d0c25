// The single-line entry controls on a real form: the entry cycle (Esc, Aborted, the refusable
// exit), Enter to the next tab stop, overtype, the character filter, the Insert key through the
// application, colours and frame by pixels, and the edit button.
#include "entry_form.h"
#include "ui_robot.h"
#include "vx_line_edit.h"
#include "winlibvx.h"

#include <doctest/doctest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace vcl;
using entry_test::press;
using entry_test::ShownForm;
using entry_test::type;

// The entry text is the text the control holds when the focus arrives. Esc restores it and sets
// Aborted. Leaving keeps Aborted set, and only the next entry clears it.
TEST_CASE("Esc puts back the text of the entry and sets Aborted; the next entry clears it")
{
    ShownForm shown;
    auto* edit = shown.add<VX_line_edit>(8, 8);
    auto* other = shown.add<TEdit>(8, 40);
    edit->SetText(L"first");
    // Showing the form with edit focused is an entry, so "first" becomes the text Esc returns to.
    shown.show(edit);

    type(edit->Handle(), L"typed");
    CHECK(edit->Text() == L"typed");
    CHECK_FALSE(edit->Aborted());
    press(edit->Handle(), VK_ESCAPE);
    CHECK(edit->Text() == L"first");
    CHECK(edit->Aborted());
    // Esc selects the whole restored text, and "first" is 5 characters long.
    CHECK(edit->SelLength() == 5);

    other->SetFocus();
    // The focus moves through queued messages, so the test pumps until it arrives. REQUIRE stops
    // the case if it never does, so the later checks never look at a control that kept the focus.
    REQUIRE(ui_test::pump_until([&] { return other->Focused(); }));
    // The text left behind equals the entry text "first", so the exit does not mark the control
    // modified.
    CHECK_FALSE(edit->Modified());
    CHECK(edit->Aborted());
    edit->SetFocus();
    REQUIRE(ui_test::pump_until([&] { return edit->Focused(); }));
    CHECK_FALSE(edit->Aborted());

    // Leaving with a changed text marks it modified; the next entry saves the new text.
    type(edit->Handle(), L"second");
    other->SetFocus();
    REQUIRE(ui_test::pump_until([&] { return other->Focused(); }));
    CHECK(edit->Modified());
    // The old text is the previous entry's text until the focus comes back.
    CHECK(edit->get_old_text() == L"first");
    edit->SetFocus();
    REQUIRE(ui_test::pump_until([&] { return edit->Focused(); }));
    // This entry stored the text "second", which was left behind on the last exit.
    CHECK(edit->get_old_text() == L"second");
}

// OnExit can refuse the exit by clearing accept. Each refused Tab is then seen as one exit
// followed by a re-entry.
TEST_CASE("a refused exit keeps the focus, asks OnExit once per attempt and keeps the first entry's text")
{
    ShownForm shown;
    auto* edit = shown.add<VX_line_edit>(8, 8);
    auto* other = shown.add<TEdit>(8, 40);
    edit->SetText(L"kept");
    std::vector<std::string> events;
    bool refuse = true;
    // accept arrives set to true, and the handler clears it while refuse is set.
    edit->OnExit = [&](TObject* sender, bool& accept) {
        CHECK(sender == edit);
        CHECK(accept);
        events.push_back("exit");
        accept = !refuse;
    };
    edit->OnEnter = [&](TObject*) { events.push_back("enter"); };
    shown.show(edit);
    // Showing the form already raised one "enter", which would spoil the first comparison.
    events.clear();

    type(edit->Handle(), L"changed");
    for (int attempt = 0; attempt < 2; ++attempt) {
        CAPTURE(attempt);
        events.clear();
        press(edit->Handle(), VK_TAB);
        // No focus change is expected, so the test pumps for a fixed time instead of waiting for a
        // condition.
        ui_test::pump_for(100);
        CHECK(edit->Focused());
        CHECK(events == std::vector<std::string>{"exit", "enter"});
    }
    // The re-entries after refused exits saved nothing: Esc gives back the first entry's text.
    press(edit->Handle(), VK_ESCAPE);
    // The text is "kept", not "changed", so neither refused attempt replaced the stored entry
    // text.
    CHECK(edit->Text() == L"kept");

    refuse = false;
    events.clear();
    press(edit->Handle(), VK_TAB);
    CHECK(ui_test::pump_until([&] { return other->Focused(); }));
    // An accepted exit records only "exit", because the focus leaves for good.
    CHECK(events == std::vector<std::string>{"exit"});
}

TEST_CASE("Enter moves to the next enabled, visible tab stop, wrapping to the first")
{
    ShownForm shown;
    auto* first = shown.add<VX_line_edit>(8, 8);
    // Each of the next three edits is skipped for a different reason: it is disabled, hidden, or
    // has no tab stop.
    auto* disabled = shown.add<TEdit>(8, 36);
    auto* hidden = shown.add<TEdit>(8, 64);
    auto* noTabStop = shown.add<TEdit>(8, 92);
    auto* target = shown.add<VX_line_edit>(8, 120);
    disabled->SetEnabled(false);
    hidden->SetVisible(false);
    noTabStop->SetTabStop(false);
    shown.show(first);

    press(first->Handle(), VK_RETURN);
    CHECK(ui_test::pump_until([&] { return target->Focused(); }));
    // From the last control the walk wraps to the first.
    press(target->Handle(), VK_RETURN);
    CHECK(ui_test::pump_until([&] { return first->Focused(); }));
    // Enter moved the focus and put nothing into the text.
    CHECK(first->Text().IsEmpty());
}

TEST_CASE("with a Default or Cancel button on the form, Enter and Esc press it")
{
    struct Case {
        WPARAM key;
        int result;
    };
    // With a default and a cancel button, Enter and Esc go to those buttons instead of moving the
    // focus.
    for (const Case c : {Case{VK_RETURN, mrOk}, Case{VK_ESCAPE, mrCancel}}) {
        ShownForm shown;
        auto* edit = shown.add<VX_line_edit>(8, 8);
        auto* other = shown.add<TEdit>(8, 40);
        auto* ok = shown.add<TButton>(8, 80, 75, 25);
        ok->SetDefault(true);
        ok->SetModalResult(mrOk);
        auto* cancel = shown.add<TButton>(90, 80, 75, 25);
        cancel->SetCancel(true);
        cancel->SetModalResult(mrCancel);
        edit->SetText(L"text");
        shown.form->SetActiveControl(edit);
        // The key is posted from OnShow so that it is handled inside ShowModal's message loop.
        shown.form->OnShow = [&](TObject*) { ui_test::post_key(edit->Handle(), c.key); };
        // If no key closes the form, the watchdog ends it after 5000 ms. fired() then tells the
        // test that this happened.
        ui_test::ModalWatchdog watchdog(shown.form, 5000);
        CHECK(shown.form->ShowModal() == c.result);
        CHECK_FALSE(watchdog.fired());
        // The key closed the form without first moving the focus on.
        CHECK_FALSE(other->Focused());
    }
}
