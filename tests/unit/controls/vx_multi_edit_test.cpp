// The multi-line entry control on a real form: flattened line breaks, Enter with and without
// WantReturns, Ctrl+Enter, the arrows, Esc, overtype, the refusable exit and the colours.
#include "entry_form.h"
#include "vx_multi_edit.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>

using namespace vcl;
using entry_test::HeldKeys;
using entry_test::press;
using entry_test::ShownForm;
using entry_test::type;

TEST_CASE("FlushReturns turns each run of line breaks into one blank and drops trailing blanks")
{
    // Each case pairs a raw text with its flat form: "a\n\rb" shows that a line feed followed by a
    // carriage return still counts as one run and gives one blank, "trailing  \r\n\r\n" shows that
    // blanks already before the breaks are dropped too, and a leading break stays as a leading
    // blank.
    const struct {
        const wchar_t* text;
        const wchar_t* flat;
    } cases[] = {
        {L"two\r\nlines", L"two lines"},
        {L"two\nlines", L"two lines"},
        {L"two\rlines", L"two lines"},
        {L"a\r\n\r\nb", L"a b"},
        {L"a\r\n\r\n\r\nb", L"a b"},
        {L"a\n\rb", L"a b"},
        {L"a\r\nx\r\nb", L"a x b"},
        {L"trailing\r\n", L"trailing"},
        {L"trailing  \r\n\r\n", L"trailing"},
        {L"\r\nleading", L" leading"},
        {L"", L""},
        {L"no breaks", L"no breaks"},
    };
    for (const auto& c : cases) {
        // CAPTURE takes the input as UTF-8 so a failing case prints which text it was.
        CAPTURE(UTF8String(UnicodeString(c.text)).c_str());
        CHECK(flush_returns(c.text) == c.flat);
    }

    ShownForm shown;
    auto* memo = shown.add<VX_multi_edit>(8, 8, 200, 80);
    memo->SetText(L"first\r\nsecond\r\n");
    // With flushing off the text is stored as given, the trailing break included.
    CHECK(memo->getText() == L"first\r\nsecond\r\n");
    memo->set_flush_ret(true);
    // Turning flushing on rewrites the text already held: both breaks become blanks and the
    // trailing one is then dropped.
    CHECK(memo->Text() == L"first second");
    memo->setText(L"a\r\nb");
    CHECK(memo->Text() == L"a b");
    memo->set_flush_ret(false);
    // Once flushing is off again, setText keeps the break as it is.
    memo->setText(L"a\r\nb");
    CHECK(memo->Text() == L"a\r\nb");
}

TEST_CASE("Enter: a line break with WantReturns, else the next tab stop; Ctrl+Enter never moves")
{
    ShownForm shown;
    auto* memo = shown.add<VX_multi_edit>(8, 8, 200, 80);
    auto* next = shown.add<TEdit>(8, 100);
    memo->SetAutoSelect(false);
    shown.show(memo);

    // WantReturns is on by default here, so Enter inserts a CR LF and the focus stays in the memo.
    type(memo->Handle(), L"ab");
    press(memo->Handle(), VK_RETURN);
    CHECK(memo->Focused());
    CHECK(memo->Text() == L"ab\r\n");

    memo->SetWantReturns(false);
    memo->SetText(L"ab");
    // The caret goes to the end so the Ctrl+Enter break lands after "ab".
    memo->SetSelStart(2);
    {
        // HeldKeys keeps Ctrl down only for this block, so the plain Enter below goes without it.
        HeldKeys ctrl{VK_CONTROL};
        press(memo->Handle(), VK_RETURN);
    }
    // Ctrl+Enter's line feed reaches the memo, which makes a line break of it.
    CHECK(memo->Focused());
    CHECK(memo->Text() == L"ab\r\n");
    press(memo->Handle(), VK_RETURN);
    // Without WantReturns a plain Enter moves the focus to the next tab stop; the move is posted,
    // so messages are pumped until it arrives, and the text gets no second break.
    CHECK(ui_test::pump_until([&] { return next->Focused(); }));
    CHECK(memo->Text() == L"ab\r\n");
}

TEST_CASE("Up moves the caret unless ArrowGoToNextCtrl; Esc puts back the entry's text and sets Aborted")
{
    ShownForm shown;
    auto* memo = shown.add<VX_multi_edit>(8, 8, 200, 80);
    memo->SetText(L"one\r\ntwo");
    memo->SetAutoSelect(false);
    shown.show(memo);
    memo->SetSelStart(7);
    CHECK(memo->CaretPos().Y == 1);
    press(memo->Handle(), VK_UP);
    CHECK(memo->CaretPos().Y == 0);
    CHECK(memo->Focused());

    type(memo->Handle(), L"xyz");
    CHECK(memo->Text() != L"one\r\ntwo");
    // Esc brings back the text the memo held when it took the focus, dropping "xyz".
    press(memo->Handle(), VK_ESCAPE);
    CHECK(memo->Text() == L"one\r\ntwo");
    CHECK(memo->Aborted());
}

TEST_CASE("memo overtype replaces the character at the caret, never in a read-only memo")
{
    ShownForm shown;
    auto* memo = shown.add<VX_multi_edit>(8, 8, 200, 80);
    memo->SetAutoSelect(false);
    shown.show(memo);
    // Overtype is set once and holds for every case, since the same memo is reused.
    memo->set_insert_mode(false);
    const struct {
        const char* what;
        const wchar_t* text;
        int start;
        int length;
        bool readOnly;
        const wchar_t* expected;
    } cases[] = {
        {"inside a line", L"abcd", 1, 0, false, L"aXcd"},
        {"before a line break the key is inserted", L"ab\r\ncd", 2, 0, false, L"abX\r\ncd"},
        {"a selection", L"abcdef", 1, 3, false, L"aXef"},
        {"at the end", L"ab", 2, 0, false, L"abX"},
        {"read-only", L"abcd", 1, 0, true, L"abcd"},
    };
    for (const auto& c : cases) {
        CAPTURE(c.what);
        // ReadOnly is set for each case before the text, so a read-only case cannot carry over
        // into the next one.
        memo->SetReadOnly(c.readOnly);
        memo->SetText(c.text);
        // EM_SETSEL takes start and end: "a selection" selects 1 to 4, "bcd", which the X
        // replaces; at 2 in "ab\r\ncd" the caret is at the CR, so the X is inserted and the break
        // is kept.
        SendMessageW(memo->Handle(), EM_SETSEL, WPARAM(c.start), LPARAM(c.start + c.length));
        type(memo->Handle(), L"X");
        CHECK(memo->Text() == c.expected);
    }
}

TEST_CASE("a memo's refused exit keeps the focus; the accepted one saves on the next entry")
{
    ShownForm shown;
    auto* memo = shown.add<VX_multi_edit>(8, 8, 200, 80);
    auto* other = shown.add<TEdit>(8, 100);
    memo->SetText(L"kept");
    int exits = 0;
    bool refuse = true;
    // exits counts each exit attempt; accept decides whether the focus may leave.
    memo->OnExit = [&](TObject*, bool& accept) {
        ++exits;
        accept = !refuse;
    };
    // Indexes 2 and 3 give the font and background colours while focused, as the two checks after
    // show bear out.
    memo->set_color(2, TColor(0x008000));
    memo->set_color(3, TColor(0xC0FFC0));
    shown.show(memo);
    CHECK(memo->Color() == TColor(0xC0FFC0));
    CHECK(memo->Font()->Color() == TColor(0x008000));
    type(memo->Handle(), L"new");
    other->SetFocus();
    ui_test::pump_for(100);
    // The refused exit keeps the focus in the memo, yet the handler has run once.
    CHECK(memo->Focused());
    CHECK(exits == 1);
    press(memo->Handle(), VK_ESCAPE);
    // Esc after a refused exit still goes back to the text at entry, "kept".
    CHECK(memo->Text() == L"kept");

    refuse = false;
    type(memo->Handle(), L"changed");
    other->SetFocus();
    REQUIRE(ui_test::pump_until([&] { return other->Focused(); }));
    CHECK(exits == 2);
    CHECK(memo->Modified());
    // After the accepted exit the background is back to clWindow and the typed text counts as
    // modified.
    CHECK(memo->Color() == clWindow);
    memo->SetFocus();
    REQUIRE(ui_test::pump_until([&] { return memo->Focused(); }));
    type(memo->Handle(), L"again");
    press(memo->Handle(), VK_ESCAPE);
    // Coming back in saves the current text as the entry's text, so Esc now returns "changed", not
    // "kept".
    CHECK(memo->Text() == L"changed");
}
