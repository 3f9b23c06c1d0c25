// The controls of the 32-bit build: the flat group box, the check group, the label group, the
// check box on a gradient and the sum panel.
#include "gallery_layout.h"

#include "vx_check_box.h"
#include "vx_check_group.h"
#include "vx_group_box.h"
#include "vx_label_group.h"
#include "vx_sum_panel.h"

namespace gallery {

using namespace vcl;

namespace {

// Five boxes are added in order, so indexes 1 and 3, Slabs and Windows, start checked; callers use
// the same order when they hide or disable an item.
VX_check_group* checkGroup(StateTable& table, int column, const wchar_t* caption, int columns)
{
    auto* group = table.Add<VX_check_group>(column, caption);
    group->setColumnCount(columns);
    const wchar_t* names[] = {L"Walls", L"Slabs", L"Doors", L"Windows", L"Roofs"};
    for (const wchar_t* name : names)
        group->CheckBoxes()->Add()->SetCaption(name);
    group->setChecked(1, true);
    group->setChecked(3, true);
    return group;
}

// Each group gets the same three title and text pairs; the title width is set before they are
// added, and one caller passes 40 against 120 elsewhere.
VX_label_group* labelGroup(StateTable& table, int column, const wchar_t* caption, int maxTitleWidth)
{
    auto* group = table.Add<VX_label_group>(column, caption);
    group->setMaxTitleWidth(maxTitleWidth);
    const wchar_t* pairs[][2] = {{L"Storeys", L"4"}, {L"Gross volume", L"12 480 m3"}, {L"Area", L"3 120 m2"}};
    for (auto& pair : pairs) {
        LabelItem* item = group->Labels()->Add();
        item->SetTitle(pair[0]);
        item->SetText(pair[1]);
    }
    return group;
}

// Every sum panel gets the same glass colours through its own Colors object; the caption is set
// last.
VX_sum_panel* sumPanel(StateTable& table, int column, const wchar_t* caption, int minWidth)
{
    auto* panel = table.Add<VX_sum_panel>(column);
    panel->SetMinWidth(minWidth);
    panel->Colors()->SetGlassEffect(TColor(0xE0A040), TColor(0x40A0E0));
    panel->set_caption(caption);
    return panel;
}

} // namespace

void FillGroupsPage(TWinControl* page)
{
    // The third heading is empty: column 2 holds a further variant beside column 1.
    StateTable table(page, {L"Normal", L"Variants", L"", L"On colour", L"Disabled"});

    table.Row(L"VX_GroupBox", 70);
    table.Add<VX_GroupBox>(0, L"Group box");
    auto* plain = table.Add<VX_GroupBox>(1, L"Red frame");
    plain->setColors(0, TColor(0x0000C0));
    plain->setColors(1, TColor(0x8080FF));
    auto* borderless = table.Add<VX_GroupBox>(2, L"No border");
    borderless->setShowBorder(false);
    auto* coloured = table.Add<VX_GroupBox>(3, L"Coloured");
    coloured->SetColor(TColor(0xF0D8B0));
    auto* disabled = table.Add<VX_GroupBox>(4, L"Disabled");
    disabled->SetEnabled(false);

    table.Row(L"VX_check_group", 130);
    // Only the one-column group is sized to its content; the others keep their cell's size.
    checkGroup(table, 0, L"One column", 1)->SetAutoSize(true);
    checkGroup(table, 1, L"Two columns", 2);
    VX_check_group* hidden = checkGroup(table, 2, L"Hidden item", 2);
    // Item 0, Walls, is hidden, so four of the five boxes remain to fill the two columns.
    hidden->CheckBoxes()->Items(0)->SetVisible(false);
    checkGroup(table, 3, L"On colour", 2)->SetColor(TColor(0xF0D8B0));
    VX_check_group* off = checkGroup(table, 4, L"Disabled", 2);
    // Item 2, Doors, is disabled on its own before the whole group is, so the disabled group also
    // holds an item that was already off.
    off->CheckBoxes()->Items(2)->SetEnabled(false);
    off->SetEnabled(false);

    table.Row(L"VX_label_group", 100);
    labelGroup(table, 0, L"Titles", 120);
    labelGroup(table, 1, L"Max title 40", 40);
    VX_label_group* hiddenLabel = labelGroup(table, 2, L"Hidden row", 120);
    // Item 1 is the "Gross volume" row.
    hiddenLabel->Labels()->Items(1)->SetVisible(false);
    labelGroup(table, 3, L"On colour", 120)->SetColor(TColor(0xF0D8B0));
    labelGroup(table, 4, L"Disabled", 120)->SetEnabled(false);

    table.Row(L"VX_sum_panel", 44);
    sumPanel(table, 0, L"Sum: 12", 120);
    // A minimum width of 40 against the longest caption on the row.
    sumPanel(table, 1, L"Sum: 1 234 567,89", 40);
    VX_sum_panel* lowered = sumPanel(table, 2, L"Lowered", 120);
    lowered->SetBevelOuter(bvLowered);
    VX_sum_panel* left = sumPanel(table, 3, L"Left", 120);
    left->SetAlignment(taLeftJustify);
    sumPanel(table, 4, L"Disabled", 120)->SetEnabled(false);

    table.Row(L"VX_check_box", 44);
    for (int column = 0; column < 5; ++column) {
        // Each check box sits on an empty sum panel stretched over the whole cell, so it is drawn
        // on the panel's glass colours; a minimum width of 0 lets the cell's bounds decide its
        // size.
        VX_sum_panel* ground = sumPanel(table, column, L"", 0);
        ground->SetBoundsRect(table.Cell(column));
        auto* box = New<VX_check_box>(page);
        box->SetParent(ground);
        // The panel's width is read after SetBoundsRect, so the box fills the cell with 8 pixels
        // left free on each side.
        box->SetBounds(8, 10, ground->Width() - 16, 22);
        const wchar_t* captions[] = {L"Unchecked", L"Checked", L"Red text", L"Grayed", L"Disabled"};
        box->SetCaption(captions[column]);
        if (column == 1)
            box->SetChecked(true);
        if (column == 2)
            box->Font()->SetColor(TColor(0x0000C0));
        if (column == 3) {
            // AllowGrayed is turned on first, then the third state is set.
            box->SetAllowGrayed(true);
            box->SetState(cbGrayed);
        }
        if (column == 4)
            box->SetEnabled(false);
    }
}

} // namespace gallery
