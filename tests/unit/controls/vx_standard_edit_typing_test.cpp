// Typing into the single-line entry control: overtype, the character filter, the Insert key
// through the application's hook, and bad input to the colour slots.
#include "entry_form.h"
#include "vx_line_edit.h"
#include "winlibvx.h"

#include <doctest/doctest.h>

#include <string>

using namespace vcl;
using entry_test::press;
using entry_test::ShownForm;
using entry_test::type;

namespace {

// One overtype run: the starting text, the selection set with EM_SETSEL as start and length, the
// characters typed, and the text and caret position expected afterwards.
struct OvertypeCase {
    const char* what;
    const wchar_t* text;
    int start;
    int length;
    const wchar_t* typed;
    bool readOnly;
    const wchar_t* expected;
    int caret;
};

// Traced: "abcdef" with 1..4 selected loses "bcd" to X, giving "aXef" with the caret at 2; "ab"
// with the caret at 1 has b replaced by X, then Y and Z appended, giving "aXYZ" with the caret at
// 4.
const OvertypeCase overtype_cases[] = {
    {"the character under the caret is replaced", L"abcd", 1, 0, L"X", false, L"aXcd", 2},
    {"two characters in a row", L"abcd", 0, 0, L"XY", false, L"XYcd", 2},
    {"a selection of three becomes one character", L"abcdef", 1, 3, L"X", false, L"aXef", 2},
    {"at the end of the text typing appends", L"ab", 2, 0, L"X", false, L"abX", 3},
    {"past the end the rest is appended", L"ab", 1, 0, L"XYZ", false, L"aXYZ", 4},
    {"an empty text", L"", 0, 0, L"X", false, L"X", 1},
    {"a read-only control is not overwritten", L"abcd", 1, 0, L"X", true, L"abcd", 1},
};

} // namespace

TEST_CASE("overtype replaces the character at the caret, never in a read-only edit")
{
    ShownForm shown;
    auto* edit = shown.add<VX_line_edit>(8, 8);
    // AutoSelect is off so that focusing does not select the whole text, which typing would then
    // replace.
    edit->SetAutoSelect(false);
    shown.show(edit);
    // Overtype is set once and holds for every case; only read-only and the text change between
    // cases.
    edit->set_insert_mode(false);
    for (const OvertypeCase& c : overtype_cases) {
        CAPTURE(c.what);
        edit->SetReadOnly(c.readOnly);
        edit->SetText(c.text);
        // EM_SETSEL takes start and end positions, so a length of 0 leaves only a caret at start.
        SendMessageW(edit->Handle(), EM_SETSEL, WPARAM(c.start), LPARAM(c.start + c.length));
        type(edit->Handle(), c.typed);
        CHECK(edit->Text() == c.expected);
        CHECK(edit->SelStart() == c.caret);
    }
    // Insert mode inserts.
    edit->SetReadOnly(false);
    // Insert mode is switched back on to show that the same typing then inserts rather than
    // replaces.
    edit->set_insert_mode(true);
    edit->SetText(L"abcd");
    edit->SetSelStart(1);
    type(edit->Handle(), L"X");
    CHECK(edit->Text() == L"aXbcd");
}

TEST_CASE("CharRange drops other characters, Backspace still works")
{
    ShownForm shown;
    auto* edit = shown.add<VX_line_edit>(8, 8);
    edit->SetCharRange(L"0123456789");
    shown.show(edit);
    // Of "1a2B", a non-ASCII letter, a space and "3", only the three digits remain.
    type(edit->Handle(), L"1a2B\u0105 3");
    CHECK(edit->Text() == L"123");
    // Backspace is not in the range yet still deletes, so control characters bypass the filter.
    type(edit->Handle(), L"\b");
    CHECK(edit->Text() == L"12");
    // An empty range filters nothing.
    edit->SetCharRange(L"");
    type(edit->Handle(), L"x");
    CHECK(edit->Text() == L"12x");
}

TEST_CASE("the Insert key only asks the application, which switches every entry control")
{
    ShownForm shown;
    auto* edit = shown.add<VX_line_edit>(8, 8);
    auto* second = shown.add<VX_line_edit>(8, 40);
    shown.show(edit);
    struct Case {
        const char* what;
        bool hook;
        bool switches;
        bool expected;
    } cases[] = {
        {"a hook that switches", true, true, false},
        {"a hook that declines", true, false, true},
        {"no hook", false, false, true},
    };
    for (const Case& c : cases) {
        CAPTURE(c.what);
        // Both controls start each case in insert mode; the free function sets the mode for the
        // entry controls on the form.
        set_insert_mode(shown.form, true);
        std::vector<LPARAM> asked;
        Application->OnMessage = nullptr;
        if (c.hook)
            Application->OnMessage = [&](MSG& message, bool& handled) {
                if (message.message != VX_MSG_SET_INSERT_MODE)
                    return;
                asked.push_back(message.lParam);
                if (c.switches) {
                    set_insert_mode(shown.form, message.lParam != 0);
                    handled = true;
                }
            };
        press(edit->Handle(), VK_INSERT);
        // The hook is removed right away so it cannot outlive the locals it captures.
        Application->OnMessage = nullptr;
        CHECK(edit->InsertMode() == c.expected);
        CHECK(second->InsertMode() == c.expected);
        // One request with lParam 0 when a hook is installed, none without a hook.
        CHECK(asked == (c.hook ? std::vector<LPARAM>{0} : std::vector<LPARAM>{}));
    }
}

TEST_CASE("a colour slot outside 0..5 changes nothing")
{
    ShownForm shown;
    auto* edit = shown.add<VX_line_edit>(8, 8);
    // The default of each slot 0..5, which no out-of-range index may change.
    const TColor defaults[6] = {clWindowText, clWindow, clWindowText, clWindow, cl3DDkShadow, cl3DDkShadow};
    for (int index : {-1, 6, 1000}) {
        CAPTURE(index);
        edit->set_color(index, clRed);
        for (int slot = 0; slot < 6; ++slot)
            CHECK(edit->get_color(slot) == defaults[slot]);
    }
    // A valid slot still works afterwards; slot 3 is the focused background that ColorActvBkgr
    // returns.
    edit->set_color(3, clLime);
    CHECK(edit->ColorActvBkgr() == clLime);
}

TEST_CASE("each change of the text fires OnChange once")
{
    struct ChangeCase {
        const char* what;
        bool window;
        const wchar_t* set;   // set from code, or null
        const wchar_t* typed; // typed, or null
        int expected;
    };
    const ChangeCase cases[] = {
        {"text set from code", true, L"new", nullptr, 1},
        {"text set before the window exists", false, L"new", nullptr, 1},
        {"the same text set again", true, L"old", nullptr, 0},
        {"a typed character", true, nullptr, L"x", 1},
        {"two typed characters", true, nullptr, L"xy", 2},
    };
    for (const ChangeCase& c : cases) {
        INFO(std::string(c.what));
        // Each case builds its own form, so neither the text nor the handler carries over between
        // cases.
        ShownForm shown;
        auto* edit = shown.add<VX_line_edit>(8, 8);
        // The text is set before the handler is assigned, so this change is not counted.
        edit->SetText(L"old");
        if (c.window)
            shown.show(edit);
        int changes = 0;
        edit->OnChange = [&](TObject* sender) {
            CHECK(sender == edit);
            ++changes;
        };
        if (c.set)
            edit->SetText(c.set);
        if (c.typed)
            type(edit->Handle(), c.typed);
        CHECK(changes == c.expected);
        // Setting the text on an unshown form must not create the window handle.
        CHECK(edit->HandleAllocated() == c.window);
    }
}
