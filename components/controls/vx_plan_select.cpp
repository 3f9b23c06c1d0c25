// The plan's current cell, selected work and rows, and popups.
#include "vx_plan.h"

#include <algorithm>

namespace VX {

bool TPlan::SelectCell(TRow* row, TColumn* column)
{
    // When the handler refuses, nothing changes, not even the old row's paint.
    if (OnSelectCell && !OnSelectCell(this, row, column))
        return false;
    if (CurrentRow)
        InvalidateRow(CurrentRow->Index);
    CurrentRow = row;
    CurrentColumn = column;
    if (row) {
        // Row Last counts as outside here, so a row on the bottom edge scrolls. Rows above come to
        // the top and rows below to the bottom: with First 10, Last 30 and row 35, first becomes
        // 16.
        if (row->Index >= Rows.First && row->Index < Rows.Last) {
            InvalidateRow(row->Index);
        } else {
            const int first = row->Index < Rows.First ? row->Index : row->Index + Rows.First - Rows.Last + 1;
            Rows.setFirst(Rows.Limit(first));
            ReleaseHint();
        }
    }
    return true;
}

bool TPlan::SelectWork(TWork* work)
{
    if (OnSelectWork && !OnSelectWork(this, work))
        return false;
    // The old selection is repainted only while it still has a row and can be seen.
    if (SelectedWork && SelectedWork->Row && SelectedWork->getVisible())
        InvalidateGantt();
    SelectedWork = work;
    if (work) {
        // A work left of the view scrolls until its last day is first. A work right of it scrolls
        // by the overrun plus one.
        if (work->End < Days.First)
            Days.setFirst(Days.Limit(work->End - 1));
        else if (work->Begin > Days.Last)
            Days.setFirst(Days.Limit(Days.First + work->Begin - Days.Last + 1));
        else
            InvalidateGantt();
    }
    Links.SelectLinks(work);
    SelectedLink = nullptr;
    return true;
}

void TPlan::SelectRow(int index)
{
    if (index >= 0 && index < Rows.Count())
        SelectCell(Rows.Rows[size_t(index)], CurrentColumn);
}

bool TPlan::SelectPrevRow(int n)
{
    // Answers false at the first row; SelectNextRow simply returns at the last.
    if (!CurrentRow || CurrentRow->Index == 0)
        return false;
    SelectWork(nullptr);
    SelectRow(std::max(0, CurrentRow->Index - n));
    return true;
}

void TPlan::SelectNextRow(int n)
{
    if (!CurrentRow || CurrentRow->Index >= Rows.Count() - 1)
        return;
    SelectWork(nullptr);
    SelectRow(std::min(Rows.Count() - 1, CurrentRow->Index + n));
}

void TPlan::Popup(int which, int x, int y, bool invalidate)
{
    if (ReadOnly)
        return;
    if (invalidate)
        InvalidateRect(vcl::TPoint(x, y), 2 * Days.Width);
    // An index out of range takes the nearest popup slot.
    vcl::TPopupMenu* menu = popups_[std::clamp(which, 0, PopupCount - 1)];
    if (!menu)
        return;
    const vcl::TPoint screen = HandleAllocated() ? ClientToScreen(vcl::TPoint(x, y)) : vcl::TPoint(x, y);
    menu->Popup(screen.X, screen.Y);
}

} // namespace VX
