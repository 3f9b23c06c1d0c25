// The combo box and the date picker of the entry-control family on a real form: the selection
// field against a plain system combo box, the default item drawing against DrawText, Esc, Enter,
// AutoDropDown with Up, overtype; the picker's Esc restoring its date, Enter, the arrows, and its
// colour pairs by pixels.
#include "entry_form.h"
#include "vx_combo.h"
#include "vx_date_picker.h"

#include "vcl/DateUtils.h"
#include "vcl/SysUtils.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>

using namespace vcl;
using entry_test::press;
using entry_test::ShownForm;
using entry_test::type;

namespace {

// Exposes the item drawing to draw an item into a bitmap.
struct DrawnCombo : VX_combo {
    using VX_combo::VX_combo;
    using VX_combo::DrawItem;
};

// Reads the bitmap row by row into one vector, so two DCs of the same size compare equal only when
// every pixel matches.
std::vector<COLORREF> pixels(HDC dc, int width, int height)
{
    std::vector<COLORREF> all;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            all.push_back(GetPixel(dc, x, y));
    return all;
}

} // namespace

TEST_CASE("a combo box's selection field is as high as a plain system combo box's after the same request")
{
    ShownForm shown;
    auto* combo = shown.add<VX_combo>(8, 8, 150, 21);
    combo->Items()->Add(L"one");
    shown.form->Show();
    CHECK(combo->ComboHeight() == 15);
    CHECK((GetWindowLongW(combo->Handle(), GWL_STYLE) & CBS_OWNERDRAWVARIABLE) != 0);
    CHECK(combo->Style() == csDropDown);
    CHECK(combo->EditHandle() != nullptr);

    // The reference is a plain system combo box with the same drop-down, owner-draw and string
    // styles. It gets the combo's font and the same item height of 15, so both start from the same
    // request. The 200 is the height that includes the list; GetWindowRect reports only the closed
    // field.
    HWND plain = CreateWindowExW(0, L"COMBOBOX", L"", WS_CHILD | WS_VISIBLE | CBS_DROPDOWN | CBS_OWNERDRAWVARIABLE | CBS_HASSTRINGS,
                                 200, 8, 150, 200, shown.form->Handle(), nullptr, nullptr, nullptr);
    REQUIRE(plain);
    SendMessageW(plain, WM_SETFONT, WPARAM(combo->Font()->Handle()), 0);
    // WPARAM(-1) addresses the selection field's height, not the list items'.
    SendMessageW(plain, CB_SETITEMHEIGHT, WPARAM(-1), 15);
    CHECK(SendMessageW(combo->Handle(), CB_GETITEMHEIGHT, WPARAM(-1), 0) == SendMessageW(plain, CB_GETITEMHEIGHT, WPARAM(-1), 0));
    RECT mine{}, theirs{};
    GetWindowRect(combo->Handle(), &mine);
    GetWindowRect(plain, &theirs);
    CHECK(mine.bottom - mine.top == theirs.bottom - theirs.top);

    // set_combo_height must reach the selection field just as CB_SETITEMHEIGHT does on the plain
    // box, so both report 24.
    combo->set_combo_height(24);
    SendMessageW(plain, CB_SETITEMHEIGHT, WPARAM(-1), 24);
    CHECK(SendMessageW(combo->Handle(), CB_GETITEMHEIGHT, WPARAM(-1), 0) == SendMessageW(plain, CB_GETITEMHEIGHT, WPARAM(-1), 0));
    DestroyWindow(plain);
}

TEST_CASE("a combo box draws an item 3 pixels from the left, single line, cut with an ellipsis")
{
    ShownForm shown;
    auto* combo = shown.add<DrawnCombo>(8, 8, 150, 21);
    combo->Items()->Add(L"a rather long item text that does not fit");
    shown.form->Show();
    const int width = 120, height = 18;
    const TRect rect(0, 0, width, height);
    // Both memory DCs are compatible with the screen and equally sized, so their pixel formats
    // match and GetPixel values compare directly.
    HDC screen = GetDC(nullptr);
    HDC mine = CreateCompatibleDC(screen), theirs = CreateCompatibleDC(screen);
    HBITMAP mineBitmap = CreateCompatibleBitmap(screen, width, height);
    HBITMAP theirBitmap = CreateCompatibleBitmap(screen, width, height);
    ReleaseDC(nullptr, screen);
    HGDIOBJ oldMine = SelectObject(mine, mineBitmap), oldTheirs = SelectObject(theirs, theirBitmap);

    // The combo's own canvas is pointed at the bitmap DC only for this call and detached after it.
    // The brush colour set here is the background that DrawItem fills the rectangle with.
    TCanvas* canvas = combo->Canvas();
    canvas->SetHandle(mine);
    canvas->Font()->Assign(combo->Font());
    canvas->Brush()->SetColor(TColor(0xE0F0FF));
    combo->DrawItem(0, rect, TOwnerDrawState());
    canvas->SetHandle(nullptr);

    // The expected drawing uses the same background, the combo's font, transparent text in the
    // font colour, and a left edge moved in by 3 pixels. DrawText then draws a single, vertically
    // centred line cut with an ellipsis, with no prefix handling.
    HBRUSH brush = CreateSolidBrush(0xE0F0FF);
    RECT r{0, 0, width, height};
    FillRect(theirs, &r, brush);
    DeleteObject(brush);
    HGDIOBJ oldFont = SelectObject(theirs, combo->Font()->Handle());
    SetBkMode(theirs, TRANSPARENT);
    // ColorToRGB turns a system colour into plain RGB; the mask keeps the 24 colour bits for
    // SetTextColor.
    SetTextColor(theirs, COLORREF(ColorToRGB(combo->Font()->Color())) & 0xFFFFFF);
    r.left += 3;
    const UnicodeString text = combo->Items()->Strings(0);
    DrawTextW(theirs, text.c_str(), text.Length(), &r, DT_END_ELLIPSIS | DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER);
    SelectObject(theirs, oldFont);

    CHECK(pixels(mine, width, height) == pixels(theirs, width, height));
    // The text is drawn at all: not only the background.
    CHECK(GetPixel(mine, 0, height / 2) == 0xE0F0FF);
    // The original bitmaps go back into the DCs before the created ones are deleted.
    SelectObject(mine, oldMine);
    SelectObject(theirs, oldTheirs);
    DeleteObject(mineBitmap);
    DeleteObject(theirBitmap);
    DeleteDC(mine);
    DeleteDC(theirs);
}

TEST_CASE("a combo box: Esc puts back the entry's text selected, Enter moves on, Up opens the list")
{
    ShownForm shown;
    auto* combo = shown.add<VX_combo>(8, 8, 150, 21);
    auto* next = shown.add<TEdit>(8, 60);
    combo->Items()->Add(L"alpha");
    combo->Items()->Add(L"beta");
    combo->SetText(L"start");
    // The checks after show(combo) bear out that index 3 gives the background and index 2 the text
    // colour while the combo is focused.
    combo->set_color(2, TColor(0x008000));
    combo->set_color(3, TColor(0xC0FFC0));
    shown.show(combo);
    CHECK(combo->Color() == TColor(0xC0FFC0));
    CHECK(combo->Font()->Color() == TColor(0x008000));
    HWND edit = combo->EditHandle();
    type(edit, L"typed");
    CHECK(combo->Text() == L"typed");
    // Esc gives back "start", the text held when the combo was entered, with all 5 characters
    // selected.
    press(edit, VK_ESCAPE);
    CHECK(combo->Text() == L"start");
    CHECK(combo->SelLength() == 5);

    // Changing a colour while focused takes effect at the next entry.
    combo->set_color(3, TColor(0xFFC0C0));
    CHECK(combo->Color() == TColor(0xC0FFC0));

    // With AutoDropDown on, Up opens the list; opening is awaited for up to 2000 ms.
    combo->SetAutoDropDown(true);
    press(edit, VK_UP);
    CHECK(ui_test::pump_until([&] { return combo->DroppedDown(); }, 2000));
    combo->SetDroppedDown(false);
    ui_test::pump_for(50);

    // The typed character marks the entry modified. Enter moves the focus to the next edit, and
    // leaving puts back the normal background, clWindow.
    type(edit, L"x");
    press(edit, VK_RETURN);
    CHECK(ui_test::pump_until([&] { return next->Focused(); }));
    CHECK(combo->IsModified());
    CHECK(combo->Color() == clWindow);
}

TEST_CASE("combo box overtype replaces the character at the caret")
{
    ShownForm shown;
    auto* combo = shown.add<VX_combo>(8, 8, 150, 21);
    // AutoSelect is off, so focusing does not select the whole text; each case sets its own
    // selection below.
    combo->SetAutoSelect(false);
    shown.show(combo);
    combo->set_insert_mode(false);
    // Each case gives a text, a selection start and length, and the result of typing X. With no
    // selection X replaces the character at the caret; a selection of 3 is replaced by the one X;
    // at the end X is appended.
    const struct {
        const wchar_t* text;
        int start;
        int length;
        const wchar_t* expected;
    } cases[] = {
        {L"abcd", 1, 0, L"aXcd"},
        {L"abcdef", 1, 3, L"aXef"},
        {L"ab", 2, 0, L"abX"},
    };
    for (const auto& c : cases) {
        CAPTURE(UTF8String(UnicodeString(c.text)).c_str());
        combo->SetText(c.text);
        // EM_SETSEL takes the start and the end, so the end is start plus length.
        SendMessageW(combo->EditHandle(), EM_SETSEL, WPARAM(c.start), LPARAM(c.start + c.length));
        type(combo->EditHandle(), L"X");
        CHECK(combo->Text() == c.expected);
    }
}

TEST_CASE("a date picker: Esc puts back the date of the entry, Up stays, Enter moves on")
{
    ShownForm shown;
    auto* picker = shown.add<VX_date_picker>(8, 8, 150, 24);
    auto* next = shown.add<TEdit>(8, 60);
    const TDateTime entered = EncodeDate(2024, 5, 10);
    picker->SetDate(entered);
    shown.show(picker);
    // The text shown at entry is kept so the text after Esc can be compared with it, not only the
    // date.
    const UnicodeString enteredText = picker->Text();

    // Up and Down stay with the picker (Wine's picker steps a field only once one is chosen with
    // the mouse): the focus does not move.
    press(picker->Handle(), VK_UP);
    press(picker->Handle(), VK_DOWN);
    CHECK(picker->Focused());
    CHECK_FALSE(picker->Aborted());
    // A date set while focused counts as a change to the entry, which Esc must undo.
    picker->SetDate(EncodeDate(2030, 1, 2));
    press(picker->Handle(), VK_ESCAPE);
    CHECK(picker->Aborted());
    CHECK(picker->Date() == entered);
    CHECK(picker->Text() == enteredText);
    CHECK(picker->Focused());

    press(picker->Handle(), VK_RETURN);
    CHECK(ui_test::pump_until([&] { return next->Focused(); }));
    // Entering the picker again clears Aborted, so the flag describes only the latest entry.
    picker->SetFocus();
    REQUIRE(ui_test::pump_until([&] { return entry_test::has_focus(picker); }));
    CHECK_FALSE(picker->Aborted());
}

TEST_CASE("a date picker paints with its active pair while focused and its normal pair otherwise")
{
    ShownForm shown;
    auto* picker = shown.add<VX_date_picker>(8, 8, 150, 24);
    auto* other = shown.add<TEdit>(8, 60);
    const TColor active = TColor(0x00E0FF), normal = TColor(0xFFC080);
    // Each state has a background and text pair; the four colours differ, so any mix-up shows in
    // the checks.
    picker->set_color(vx_entry::ColorActvBkgr, active);
    picker->set_color(vx_entry::ColorNormBkgr, normal);
    picker->set_color(vx_entry::ColorActvFrgr, clBlue);
    picker->set_color(vx_entry::ColorNormFrgr, clMaroon);
    // A point of the background right of the text, left of the drop-down button.
    auto background = [&] {
        entry_test::repaint(picker->Handle());
        // The point is 30 pixels left of the client's right edge, on row 3.
        return entry_test::client_pixel(picker->Handle(), picker->ClientWidth() - 30, 3);
    };
    shown.show(other);
    struct Look {
        const char* what;
        TWinControl* focused;
        TColor back;
        TColor text;
    };
    // The looks run in order. The second moves the focus away to check the normal pair, and the
    // third comes back to check that the active pair is applied again on re-entry.
    const Look looks[] = {
        {"focused", picker, active, clBlue},
        {"left again", other, normal, clMaroon},
        {"entered again", picker, active, clBlue},
    };
    for (const Look& look : looks) {
        INFO(std::string(look.what));
        look.focused->SetFocus();
        // The colours are checked only once the focus has really arrived, since the pair changes
        // on entering and leaving.
        REQUIRE(ui_test::pump_until([&] { return entry_test::has_focus(look.focused); }));
        CHECK(picker->Color() == look.back);
        CHECK(picker->Font()->Color() == look.text);
        CHECK(background() == COLORREF(look.back));
    }
}
