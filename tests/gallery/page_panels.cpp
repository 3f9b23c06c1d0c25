// Panels, group boxes, labels and progress bars.
#include "gallery_layout.h"

#include "vcl/ComCtrls.h"
#include "vcl/ExtCtrls.h"

namespace gallery {

using namespace vcl;

namespace {

// This helper adds a captioned panel to the given table column and sets both bevels. It returns
// the panel so callers can change its colour, border, alignment or enabled state.
TPanel* bevelled(StateTable& table, int column, const wchar_t* caption, TBevelCut outer, TBevelCut inner)
{
    TPanel* panel = table.Add<TPanel>(column, caption);
    panel->SetBevelOuter(outer);
    panel->SetBevelInner(inner);
    return panel;
}

// Position 0 leaves the bar empty, 100 fills it and 45 or 60 fill it partly.
TProgressBar* progress(StateTable& table, int column, int position)
{
    TProgressBar* bar = table.Add<TProgressBar>(column, nullptr, 18);
    bar->SetPosition(position);
    return bar;
}

// A 32 x 32 picture on a fuchsia ground (the colour a transparent image leaves out).
void drawPicture(TBitmap& picture)
{
    picture.SetSize(32, 32);
    TCanvas* canvas = picture.Canvas();
    canvas->Brush()->SetColor(clFuchsia);
    canvas->FillRect(TRect(0, 0, 32, 32));
    canvas->Brush()->SetColor(clYellow);
    canvas->Rectangle(4, 4, 28, 28);
    canvas->Brush()->SetColor(clBlue);
    canvas->Ellipse(10, 10, 22, 22);
}

// AutoSize is turned off before the cell's bounds are set, so the control takes the whole cell
// rather than the 32 x 32 picture size.
TImage* image(StateTable& table, int column, TBitmap& picture)
{
    TImage* control = table.Add<TImage>(column);
    control->SetAutoSize(false);
    control->SetBoundsRect(table.Cell(column));
    control->Picture()->SetGraphic(&picture);
    return control;
}

} // namespace

void FillPanelsPage(TWinControl* page)
{
    // The third column has an empty heading. It still takes cells, such as the two-bevel panel and
    // the stretched image.
    StateTable table(page, {L"Normal", L"Variants", L"", L"On colour", L"Disabled"});

    table.Row(L"TPanel", 56);
    bevelled(table, 0, L"Raised", bvRaised, bvNone);
    bevelled(table, 1, L"Lowered", bvLowered, bvNone);
    // With both bevels and a border width of 2, a 2-pixel gap separates the raised outer edge from
    // the lowered inner one.
    TPanel* both = bevelled(table, 2, L"Two bevels", bvRaised, bvLowered);
    both->SetBorderWidth(2);
    TPanel* coloured = bevelled(table, 3, L"No bevel", bvNone, bvNone);
    coloured->SetColor(TColor(0xF0D8B0));
    TPanel* disabled = bevelled(table, 4, L"Disabled", bvRaised, bvNone);
    disabled->SetEnabled(false);

    table.Row(L"TPanel, aligned", 56);
    TPanel* left = bevelled(table, 0, L"Top left", bvRaised, bvNone);
    left->SetAlignment(taLeftJustify);
    left->SetVerticalAlignment(taAlignTop);
    TPanel* right = bevelled(table, 1, L"Bottom right", bvLowered, bvNone);
    right->SetAlignment(taRightJustify);
    right->SetVerticalAlignment(taAlignBottom);

    table.Row(L"TGroupBox", 84);
    // Only columns 0 and 4 get a group box. The loop builds the same contents for each and
    // disables only the box in column 4.
    for (int column : {0, 4}) {
        TGroupBox* group = table.Add<TGroupBox>(column, column == 0 ? L"Group box" : L"Disabled");
        // The children are owned by the page but parented to the group. Their bounds are therefore
        // relative to the group, and width minus 20 leaves 10 pixels on each side.
        TCheckBox* check = New<TCheckBox>(page);
        check->SetParent(group);
        check->SetBounds(10, 22, group->Width() - 20, 20);
        check->SetCaption(L"Inside");
        check->SetChecked(true);
        TButton* button = New<TButton>(page);
        button->SetParent(group);
        button->SetBounds(10, 48, group->Width() - 20, 25);
        button->SetCaption(L"Button");
        // Enabling is set after the children are in place, so the disabled group is shown with its
        // contents inside.
        group->SetEnabled(column == 0);
    }
    TGroupBox* coloredGroup = table.Add<TGroupBox>(3, L"On colour");
    coloredGroup->SetColor(TColor(0xF0D8B0));

    table.Row(L"TLabel", 36);
    // The ampersand marks the following letter as the accelerator; it is not drawn as a character.
    table.Add<TLabel>(0, L"&Accelerator");
    TLabel* disabledLabel = table.Add<TLabel>(4, L"Disabled");
    disabledLabel->SetEnabled(false);
    // Labels of a fixed size take the cell's bounds once AutoSize is off (their caption sized them).
    TLabel* wrapped = table.Add<TLabel>(1, L"A longer text wrapped at the word");
    wrapped->SetAutoSize(false);
    wrapped->SetWordWrap(true);
    wrapped->SetBoundsRect(table.Cell(1));
    TLabel* centred = table.Add<TLabel>(2, L"Centred, opaque");
    centred->SetAutoSize(false);
    centred->SetBoundsRect(table.Cell(2));
    centred->SetAlignment(taCenter);
    centred->SetLayout(tlCenter);
    centred->SetColor(clWindow);
    centred->SetTransparent(false);
    // A bevel-less coloured panel serves as the ground. The label is placed inside it with 6-pixel
    // side margins, so its transparency shows against the colour.
    TPanel* behind = bevelled(table, 3, L"", bvNone, bvNone);
    behind->SetColor(TColor(0xF0D8B0));
    TLabel* transparent = New<TLabel>(page);
    transparent->SetParent(behind);
    transparent->SetBounds(6, 10, behind->Width() - 12, 17);
    transparent->SetCaption(L"Transparent");
    transparent->Font()->SetStyle(TFontStyles{fsBold});
    transparent->Font()->SetColor(clNavy);

    table.Row(L"TImage", 56);
    // The picture is drawn once on the stack and then handed to every image in the row, including
    // the keyed one.
    TBitmap picture;
    drawPicture(picture);
    image(table, 0, picture);
    // From left to right the images show the same picture centred, stretched to the cell, and in
    // column 4 scaled proportionally while disabled.
    image(table, 1, picture)->SetCenter(true);
    image(table, 2, picture)->SetStretch(true);
    TImage* proportional = image(table, 4, picture);
    proportional->SetProportional(true);
    proportional->SetEnabled(false);
    // As with the transparent label, a coloured panel sits behind the keyed image so the left-out
    // ground colour can be seen.
    TPanel* ground = bevelled(table, 3, L"", bvNone, bvNone);
    ground->SetColor(TColor(0xF0D8B0));
    TImage* keyed = New<TImage>(page);
    keyed->SetParent(ground);
    keyed->SetBounds(0, 0, ground->Width(), ground->Height());
    keyed->Picture()->SetGraphic(&picture);
    keyed->SetCenter(true);
    keyed->SetTransparent(true);

    // The row is 18 high, the same height the progress helper passes for each bar.
    table.Row(L"TProgressBar", 18);
    progress(table, 0, 45);
    progress(table, 1, 0);
    progress(table, 2, 100);
    progress(table, 4, 60)->SetEnabled(false);
}

} // namespace gallery
