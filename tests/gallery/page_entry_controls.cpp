// The library's entry controls in their states: single-line and multi-line edits, the list box
// (a virtual one of 100000 rows), the combo box, the date picker and the number edit. Only one control can hold the
// focus; the others of the "Focused" column are given their active colours as their normal ones,
// which is exactly how they look while focused.
#include "gallery_layout.h"

#include "vx_combo.h"
#include "vx_date_picker.h"
#include "vx_line_edit.h"
#include "vx_list_box.h"
#include "vx_multi_edit.h"
#include "vx_number_edit.h"

#include "vcl/SysUtils.h"

namespace gallery {

using namespace vcl;

namespace {

// Colours shared by every focused look on this page; colour() writes them into the controls'
// colour slots.
const TColor activeText = TColor(0x800000);
const TColor activeBack = TColor(0xD0F8FF);
const TColor activeBorder = TColor(0x0060C0);

// Slots 2 and 3 always get the active text and background and slot 5 the active border; with
// lookFocused, slots 0, 1 and 4 get the same colours too, so the control looks focused at rest.
// Slots 4 and 5 are written only when slots is above 4: colour(list, 4, true) writes slots 2, 3, 0
// and 1 and nothing else.
template <typename T> void colour(T* control, int slots, bool lookFocused)
{
    control->set_color(2, activeText);
    control->set_color(3, activeBack);
    if (slots > 4)
        control->set_color(5, activeBorder);
    if (lookFocused) {
        control->set_color(0, activeText);
        control->set_color(1, activeBack);
        if (slots > 4)
            control->set_color(4, activeBorder);
    }
}

// Index 1 selects the second item, Steel.
void fillCombo(VX_combo* combo)
{
    for (const wchar_t* item : {L"Concrete", L"Steel", L"Timber", L"Glass"})
        combo->Items()->Add(item);
    combo->SetItemIndex(1);
}

} // namespace

void FillEntryControlsPage(TWinControl* page)
{
    StateTable table(page, {L"Normal", L"Focused", L"Disabled", L"Read-only", L"Other"});

    table.Row(L"VX_line_edit", 21);
    // Here only the active slots are set, so this edit keeps its normal colours until it is
    // focused.
    colour(table.Add<VX_line_edit>(0, L"Line edit"), 6, false);
    VX_line_edit* focused = table.Add<VX_line_edit>(1, L"Focused");
    // This edit gets the real focus at the end, so it keeps normal colours in its resting slots
    // and shows the active ones by being focused.
    colour(focused, 6, false);
    VX_line_edit* disabled = table.Add<VX_line_edit>(2, L"Disabled");
    disabled->SetEnabled(false);
    VX_line_edit* readOnly = table.Add<VX_line_edit>(3, L"Read-only");
    readOnly->SetReadOnly(true);
    VX_line_edit* withButton = table.Add<VX_line_edit>(4, L"With button");
    withButton->set_show_button(true);

    table.Row(L"VX_line_edit, flat", 21);
    // Column 3 is skipped, so the flat row has no read-only cell; column 1 takes the active
    // colours as its normal ones, column 2 is disabled and only column 4 shows the button.
    for (int column : {0, 1, 2, 4}) {
        VX_line_edit* flat = table.Add<VX_line_edit>(column, column == 4 ? L"Flat, button" : L"Flat frame");
        flat->SetCtl3D(false);
        colour(flat, 6, column == 1);
        flat->SetEnabled(column != 2);
        flat->set_show_button(column == 4);
    }

    table.Row(L"VX_multi_edit", 60);
    for (int column : {0, 1, 2, 3}) {
        VX_multi_edit* memo = table.Add<VX_multi_edit>(column);
        memo->SetText(L"First line\r\nSecond line\r\nThird line");
        colour(memo, 6, column == 1);
        memo->SetEnabled(column != 2);
        memo->SetReadOnly(column == 3);
    }
    VX_multi_edit* flushed = table.Add<VX_multi_edit>(4);
    // flush_ret is switched on before setText, so the text goes in with that mode already set.
    flushed->set_flush_ret(true);
    flushed->setText(L"Line breaks\r\nflushed\r\n\r\ninto blanks");

    table.Row(L"VX_list_box", 74);
    for (int column : {0, 1, 2}) {
        VX_list_box* list = table.Add<VX_list_box>(column);
        for (const wchar_t* item : {L"Berlin", L"Bern", L"Bratislava", L"Brussels", L"Budapest"})
            list->Items()->Add(item);
        list->SetItemIndex(1);
        // The list box is given four slots, so its border slots 4 and 5 are never written.
        colour(list, 4, column == 1);
        list->SetEnabled(column != 2);
    }
    // No items are stored: set_count gives 100000 rows and OnGetData builds a row's text from its
    // zero-based index when asked, so index 0 reads "Virtual row 1".
    VX_list_box* virtualList = table.Add<VX_list_box>(4);
    virtualList->set_virtual(true);
    virtualList->set_count(100000);
    virtualList->OnGetData = [](TObject*, int index, int, AnsiString& data, TColor*) {
        // The text is built as UnicodeString and then converted, because the handler hands back an
        // AnsiString.
        data = AnsiString(UnicodeString(L"Virtual row ") + IntToStr(index + 1));
    };

    table.Row(L"VX_combo", 21);
    for (int column : {0, 1, 2}) {
        VX_combo* combo = table.Add<VX_combo>(column);
        fillCombo(combo);
        colour(combo, 4, column == 1);
        combo->SetEnabled(column != 2);
        // The combo box takes its colours when it is entered or left: show the focused ones now.
        if (column == 1) {
            combo->SetColor(activeBack);
            combo->Font()->SetColor(activeText);
        }
    }
    VX_combo* tall = table.Add<VX_combo>(4);
    fillCombo(tall);
    tall->set_combo_height(22);

    table.Row(L"VX_date_picker", 21);
    // Only the date part is set here, unlike the plain date picker page.
    const TDateTime day = EncodeDate(2026, 3, 1);
    for (int column : {0, 1, 2}) {
        VX_date_picker* picker = table.Add<VX_date_picker>(column);
        picker->SetDateTime(day);
        colour(picker, 4, column == 1);
        picker->SetEnabled(column != 2);
        if (column == 1) {
            picker->SetColor(activeBack);
            picker->Font()->SetColor(activeText);
        }
    }

    table.Row(L"VX_number_edit", 21);
    for (int column : {0, 1, 2, 3}) {
        VX_number_edit* number = table.Add<VX_number_edit>(column);
        // Typing is limited to digits, the minus sign and the comma; the format asks for two
        // decimals, so 1234.5 is shown with two places.
        number->set_char_range(L"0123456789-,");
        number->set_format(L"0.00");
        number->set_value(1234.5);
        colour(number, 6, column == 1);
        number->SetEnabled(column != 2);
        number->SetReadOnly(column == 3);
    }
    VX_number_edit* centred = table.Add<VX_number_edit>(4, L"Centred, own text");
    centred->SetAlignment(taCenter);
    // The handler appends the unit to the text it receives, which is already formatted, so -17
    // appears followed by " m²".
    centred->OnFormat = [](TObject*, double, UnicodeString& text) { text = text + L" m\u00B2"; };
    centred->set_value(-17);

    // The real focus goes last, once every control exists, to the line edit of the Focused column.
    GiveFocus(focused);
}

} // namespace gallery
