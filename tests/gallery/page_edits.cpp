// Edits, memos, combo boxes and date pickers in their states.
#include "gallery_layout.h"

#include "vcl/ComCtrlsDateTimePicker.h"
#include "vcl/SysUtils.h"

namespace gallery {

using namespace vcl;

namespace {

// Lines are numbered from 1; a count of zero or less adds nothing.
void fillMemo(TMemo* memo, int lines)
{
    for (int line = 1; line <= lines; ++line)
        memo->Lines()->Add(L"Memo line " + IntToStr(line));
}

// The style is set before the items go in; index 1 picks the second item, Steel, so each filled
// combo shows a choice.
void fillCombo(TComboBox* combo, TComboBoxStyle style)
{
    combo->SetStyle(style);
    for (const wchar_t* item : {L"Concrete", L"Steel", L"Timber", L"Glass"})
        combo->Items()->Add(item);
    combo->SetItemIndex(1);
}

} // namespace

void FillEditsPage(TWinControl* page)
{
    // The column numbers passed to Add below index these five headings, 0 for Normal through 4 for
    // Other.
    StateTable table(page, {L"Normal", L"Focused", L"Disabled", L"Read-only", L"Other"});

    table.Row(L"TEdit", 21);
    table.Add<TEdit>(0, L"Edit text");
    TEdit* focused = table.Add<TEdit>(1, L"Focused, selected");
    table.Add<TEdit>(2, L"Disabled")->SetEnabled(false);
    table.Add<TEdit>(3, L"Read-only")->SetReadOnly(true);
    TEdit* password = table.Add<TEdit>(4, L"secret");
    password->SetPasswordChar(L'*');

    table.Row(L"TEdit, flat", 21);
    // Only columns 0 and 2 get a flat edit; the one in column 2 is disabled to match its heading.
    for (int column : {0, 2}) {
        TEdit* flat = table.Add<TEdit>(column, L"No 3-D border");
        flat->SetCtl3D(false);
        flat->SetEnabled(column == 0);
    }
    TEdit* borderless = table.Add<TEdit>(4, L"No border");
    borderless->SetBorderStyle(bsNone);

    table.Row(L"TMemo", 74);
    fillMemo(table.Add<TMemo>(0), 3);
    TMemo* focusedMemo = table.Add<TMemo>(1);
    fillMemo(focusedMemo, 3);
    TMemo* disabledMemo = table.Add<TMemo>(2);
    fillMemo(disabledMemo, 3);
    disabledMemo->SetEnabled(false);
    TMemo* readOnlyMemo = table.Add<TMemo>(3);
    fillMemo(readOnlyMemo, 3);
    readOnlyMemo->SetReadOnly(true);
    TMemo* scrolled = table.Add<TMemo>(4);
    // Twelve lines, four times what the other memos hold, give the vertical scroll bar something
    // to scroll.
    scrolled->SetScrollBars(ssVertical);
    fillMemo(scrolled, 12);

    table.Row(L"TComboBox", 21);
    fillCombo(table.Add<TComboBox>(0), csDropDown);
    TComboBox* focusedCombo = table.Add<TComboBox>(1);
    fillCombo(focusedCombo, csDropDownList);
    TComboBox* disabledCombo = table.Add<TComboBox>(2);
    fillCombo(disabledCombo, csDropDown);
    disabledCombo->SetEnabled(false);
    fillCombo(table.Add<TComboBox>(3), csDropDownList);
    // Style only and no items, so this cell shows an empty drop-down list.
    TComboBox* empty = table.Add<TComboBox>(4);
    empty->SetStyle(csDropDownList);

    table.Row(L"TDateTimePicker", 21);
    // Date and time are added into one TDateTime, so the time picker in column 3 shows the time
    // part of the same value.
    const TDateTime day = EncodeDate(2026, 3, 1) + EncodeTime(9, 30, 0, 0);
    table.Add<TDateTimePicker>(0)->SetDateTime(day);
    TDateTimePicker* focusedPicker = table.Add<TDateTimePicker>(1);
    focusedPicker->SetDateTime(day);
    TDateTimePicker* disabledPicker = table.Add<TDateTimePicker>(2);
    disabledPicker->SetDateTime(day);
    disabledPicker->SetEnabled(false);
    TDateTimePicker* time = table.Add<TDateTimePicker>(3);
    time->SetKind(dtkTime);
    time->SetDateTime(day);
    TDateTimePicker* checked = table.Add<TDateTimePicker>(4);
    checked->SetShowCheckbox(true);
    checked->SetDateTime(day);

    table.Row(L"Long date, no date", 21);
    // The long format takes two columns.
    TDateTimePicker* longDate = table.Add<TDateTimePicker>(0);
    longDate->SetDateFormat(dfLong);
    longDate->SetDateTime(day);
    // The width spans from column 0's left edge to column 1's right edge; nothing is added in
    // column 1 of this row, so nothing is covered.
    longDate->SetWidth(table.Cell(1).Right - table.Cell(0).Left);
    TDateTimePicker* unchecked = table.Add<TDateTimePicker>(4);
    unchecked->SetShowCheckbox(true);
    unchecked->SetChecked(false);
    unchecked->SetDateTime(day);

    // Only one control can hold the focus, so the memo, combo and picker of the Focused column get
    // the look through ForceFocusLook with their window class names; the real focus is given last,
    // to the edit.
    ForceFocusLook(focusedMemo, L"EDIT");
    // A focused memo shows its selection.
    focusedMemo->SetSelStart(5);
    focusedMemo->SetSelLength(4);
    ForceFocusLook(focusedCombo, L"COMBOBOX");
    ForceFocusLook(focusedPicker, L"SysDateTimePick32");
    GiveFocus(focused);
    // SelectAll runs after the edit has the focus, so its whole text shows highlighted.
    focused->SelectAll();
}

} // namespace gallery
