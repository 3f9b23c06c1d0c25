/*
 * Keeps the plan's visible window over its rows and its days in step with the plan window's scroll
 * bars. Scroll turns a scroll-bar code into a new first index, and Limit clamps it. The subclass's
 * setFirst then stores it and calls Update. Update recomputes Last from the view size and pulls
 * First back when the range ends early. It then pushes range, page and position to the bar through
 * updateScroll and invalidates what the plan draws. Every setter returns early on an unchanged
 * value (setViewType unless forced), so Update runs only on a real change.
 */
#include "vx_plan_ranges.h"

#include "vx_plan.h"

#include <algorithm>
#include <windows.h>

namespace VX {

// ---- TRange

void TRange::Scroll(int pos, int code)
{
    // Without a window, or when the bar cannot be read, the move starts from First.
    int position = First;
    if (Plan->HandleAllocated()) {
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_POS;
        if (GetScrollInfo(Plan->Handle(), Bar, &info))
            position = info.nPos;
    }
    switch (code) {
    case SB_LINEUP: position -= Step; break;
    case SB_LINEDOWN: position += Step; break;
    // A page is Last - First + 1 units: with First 10 and Last 19 a page up moves back by 10.
    case SB_PAGEUP: position += First - Last - 1; break;
    case SB_PAGEDOWN: position += Last - First + 1; break;
    case SB_TOP: position = getBegin(); break;
    case SB_BOTTOM: position = getEnd(); break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: position = pos; break;
    default: break;
    }
    setFirst(Limit(position));
    Plan->ReleaseHint();
}

// The largest first index is getEnd() less the page's extent: with getEnd() 50, First 10 and Last
// 19 the first can go up to 41. The max is applied last, so a range shorter than a page still
// starts at getBegin().
int TRange::Limit(int first) const { return std::max(getBegin(), std::min(first, getEnd() + First - Last)); }

void TRange::updateScroll()
{
    const int page = Last - First + 1;
    if (Plan->HandleAllocated()) {
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        info.nMin = getBegin();
        info.nMax = getEnd();
        info.nPage = UINT(std::max(page, 0));
        info.nPos = First;
        SetScrollInfo(Plan->Handle(), Bar, &info, TRUE);
    }
    // With 30 rows and a page of 20 the rows are scrollable; with 15 they are not.
    Scrollable = getEnd() >= page;
}

// ---- TRows

TRows::TRows(TPlan* plan) : TRange(plan, SB_VERT) {}

TRows::~TRows() { Clear(); }

TRow* TRows::Add(Smp_Node_Ex* node)
{
    // The new row's index is its position in Rows. Adding the same node again points the map at
    // the newer row.
    auto* row = new TRow(this, node, int(Rows.size()));
    Rows.push_back(row);
    Index[node] = row->Index;
    return row;
}

int TRows::GetRow(Smp_Node_Ex* node) const
{
    const auto found = Index.find(node);
    return found == Index.end() ? -1 : found->second;
}

void TRows::Clear()
{
    for (TRow* row : Rows)
        delete row;
    Rows.clear();
    // Both are emptied together, so GetRow answers -1 for every node afterwards.
    Index.clear();
}

void TRows::Update()
{
    const int count = int(Rows.size());
    // The whole rows that fit below the header; the division rounds down, so 476 pixels at Height
    // 24 give 19.
    Last = First + (Plan->ViewHeight() - Plan->HeaderHeight()) / Height;
    // When fewer rows exist than fit, First moves back by the shortfall (not below 0) and Last
    // becomes the count. With 10 rows, First 5 and Last 24, the result is First 0 and Last 10.
    if (count < Last) {
        First = std::max(0, First + count - Last);
        Last = count;
    }
    updateScroll();
    Plan->InvalidateGrid();
    Plan->InvalidateGantt();
}

void TRows::setFirst(int value)
{
    if (value == First)
        return;
    First = value;
    Update();
}

void TRows::setHeight(int value)
{
    value = std::max(value, 1);
    if (value == Height)
        return;
    Height = value;
    Update();
}

void TRows::setMargin(int value)
{
    if (value == Margin)
        return;
    Margin = value;
    Update();
}

// ---- TDays

TDays::TDays(TPlan* plan) : TRange(plan, SB_HORZ) {}

int TDays::lastFromFirst() const
{
    // Multiplies by Step before dividing: 400 pixels at Width 20 and Step 7 make Last First + 140.
    return First + (Plan->ViewWidth() - Plan->TotalWidth() - Indent) * Step / Width;
}

void TDays::Update()
{
    First = std::max(First, Begin);
    Last = lastFromFirst();
    // When the visible days pass End, First moves back by the overrun (not before Begin) and Last
    // is recomputed from the new First.
    if (End < Last) {
        First = std::max(Begin, First + End - Last);
        Last = lastFromFirst();
    }
    updateScroll();
    Plan->InvalidateGantt();
}

void TDays::setBegin(int value)
{
    if (value == Begin)
        return;
    First += value - Begin;
    Begin = value;
    Update();
}

void TDays::setEnd(int value)
{
    if (value == End)
        return;
    End = value;
    Update();
}

void TDays::setFirst(int value)
{
    if (value == First)
        return;
    First = value;
    Update();
}

void TDays::setWidth(int value)
{
    value = std::max(value, 1);
    if (value == Width)
        return;
    Width = value;
    Indent = std::clamp(value, 20, 75);
    Update();
}

void TDays::setViewType(int type, bool force)
{
    if (type == ViewType && !force)
        return;
    ViewType = type;
    // Step sets both the days per pixel in lastFromFirst and the line step that Scroll uses.
    Step = StepOf(type);
    Update();
}

} // namespace VX
