/*
 * Builds the parts the gallery pages share. StateTable keeps the top and height of its current
 * row. Its constructor writes the headings, and each Row moves down past the last row. Cell and
 * place take a control's bounds from that row, so a row's Row call must come before its controls
 * are added.
 */
#include "gallery_layout.h"

#include "vcl/Forms.h"

namespace gallery {

using namespace vcl;

TLabel* AddHeading(TWinControl* page, int left, int top, const wchar_t* text)
{
    TLabel* label = AddCaption(page, left, top, text);
    label->Font()->SetStyle(TFontStyles{fsBold});
    return label;
}

TLabel* AddCaption(TWinControl* parent, int left, int top, const wchar_t* text)
{
    TLabel* label = New<TLabel>(parent);
    label->SetParent(parent);
    label->SetLeft(left);
    label->SetTop(top);
    label->SetCaption(text);
    return label;
}

// Each column gets an equal share of the width left after the margins and caption column. For
// example, 3 states with the default 130 give (900 - 32 - 130) / 3 = 246.
StateTable::StateTable(TWinControl* page, std::vector<const wchar_t*> states, int top, int captionWidth)
    : page_(page), columns_(int(states.size())), captionWidth_(captionWidth),
      columnWidth_((PageWidth - 2 * Margin - captionWidth) / int(states.size())), rowTop_(top)
{
    for (int column = 0; column < columns_; ++column)
        AddHeading(page_, Margin + captionWidth_ + column * columnWidth_, top, states[size_t(column)]);
    // The header counts as 16 high, so with the default top the first Row starts at 16 + 16 + 10 =
    // 42.
    rowHeight_ = 16;
}

void StateTable::Row(const wchar_t* caption, int height)
{
    rowTop_ += rowHeight_ + RowGap;
    rowHeight_ = height;
    // The caption sits level with the first line of a one-line control.
    AddCaption(page_, Margin, rowTop_ + 4, caption);
}

TRect StateTable::Cell(int column) const
{
    const int left = Margin + captionWidth_ + column * columnWidth_;
    // The cell stops 14 pixels short of the next column. For example, column 1 at width 246 spans
    // 392 to 624.
    return TRect(left, rowTop_, left + columnWidth_ - 14, rowTop_ + rowHeight_);
}

void StateTable::place(TControl* control, int column, int height)
{
    const TRect cell = Cell(column);
    control->SetParent(page_);
    // A height of 0 or less takes the row's full height.
    control->SetBounds(cell.Left, cell.Top, cell.Width(), height > 0 ? height : cell.Height());
}

void PaintSurface::Paint()
{
    if (OnPaint)
        OnPaint(Canvas(), ClientRect());
}

void ForceFocusLook(TWinControl* control, const wchar_t* systemClass)
{
    WNDCLASSW system{};
    // With a null instance, GetClassInfoW looks up a system class. When the class is not found,
    // nothing is drawn.
    if (GetClassInfoW(nullptr, systemClass, &system))
        CallWindowProcW(system.lpfnWndProc, control->Handle(), WM_SETFOCUS, 0, 0);
}

void GiveFocus(TWinControl* control)
{
    if (TCustomForm* form = GetParentForm(control))
        form->FocusControl(control);
}

void MakeGlyph(TBitmap& glyph, TColor colour)
{
    glyph.SetSize(16, 16);
    TCanvas* canvas = glyph.Canvas();
    canvas->Brush()->SetColor(clFuchsia);
    canvas->FillRect(TRect(0, 0, 16, 16));
    canvas->Brush()->SetColor(colour);
    canvas->Pen()->SetColor(clBlack);
    canvas->Ellipse(2, 2, 14, 14);
}

} // namespace gallery
