/*
 * Geometry and hit testing for the plan's rows and their works, in pixels of the plan's window. A
 * work reaches its plan only through its row and the row's TRows. Row must therefore be set, as
 * AddWork does, before any of the work's geometry is asked. Positions come from the plan's
 * DayToPixel and RowToPixel and from the rows' Height and Margin. GetHandlesFromCursor builds on
 * GetNearestWork to tell a grab of a begin or end handle from a grab of the whole bar.
 */
#include "vx_plan_rows.h"

#include "vx_plan.h"

#include <cstdlib>

namespace VX {

namespace {

TPlan* plan_of(const TRow* row) { return row->Rows->Plan; }

} // namespace

// ---- TWork

bool TWork::getVisible() const
{
    const TDays& days = plan_of(Row)->Days;
    // Both bounds are inclusive, so a work ending on day First still counts as visible.
    return End >= days.First && Begin <= days.Last;
}

vcl::TRect TWork::Rect(int shift) const
{
    TPlan* plan = plan_of(Row);
    const TRows& rows = *Row->Rows;
    const int top = plan->RowToPixel(Row->Index);
    // The bar is inset by half the margin plus 3 pixels from the row's top and bottom. A milestone
    // gets one extra pixel on the right, making it 2 pixels wide.
    return vcl::TRect(plan->DayToPixel(Begin + shift) - 1, top + rows.Margin / 2 + 3,
                      plan->DayToPixel(End + shift) + (Begin == End ? 1 : 0),
                      top + rows.Height - rows.Margin / 2 - 3);
}

vcl::TPoint TWork::GetHandlePoint(THandleType type) const
{
    TPlan* plan = plan_of(Row);
    return vcl::TPoint(plan->DayToPixel(type == htBegin ? Begin : End) - 1,
                       plan->RowToPixel(Row->Index) + Row->Rows->Height / 2);
}

void TWork::Invalidate() const
{
    // The whole gantt area is repainted only when both the row and the work can be seen.
    if (Row->getVisible() && getVisible())
        plan_of(Row)->InvalidateGantt();
}

// ---- TRow

TWork* TRow::AddWork(int begin, int end, vcl::TColor color) { return AddWork(TWork(begin, end, color)); }

TWork* TRow::AddWork(const TWork& work)
{
    Works.push_back(work);
    // Row is set on the stored copy, not on the argument.
    Works.back().Row = this;
    return &Works.back();
}

TWork* TRow::GetWork(const TLinkPoint& point)
{
    for (TWork& work : Works)
        if (work.Begin == point.Day || work.End == point.Day)
            return &work;
    return nullptr;
}

TWork* TRow::GetWorkFromCursor(int x)
{
    TPlan* plan = plan_of(this);
    for (TWork& work : Works) {
        // The bounds are exclusive. With Begin at 100 and End at 140 pixels, an ordinary work
        // answers for x from 99 to 141 and the selected one for x from 81 to 159.
        int margin = &work == plan->SelectedWork ? 20 : 2;
        if (work.Begin == work.End)
            margin += Rows->Height / 2;
        if (plan->DayToPixel(work.Begin) - margin < x && x < plan->DayToPixel(work.End) + margin)
            return &work;
    }
    return nullptr;
}

int TRow::GetNearestWork(int x, int& distance, TWork*& work, bool onlySelected)
{
    TPlan* plan = plan_of(this);
    // 3 marks that no candidate was taken yet, so the first candidate always wins and the incoming
    // distance is ignored until then.
    int result = 3;
    work = nullptr;
    for (TWork& candidate : Works) {
        if (onlySelected && &candidate != plan->SelectedWork)
            continue;
        const int toBegin = std::abs(plan->DayToPixel(candidate.Begin) - x);
        const int toEnd = std::abs(plan->DayToPixel(candidate.End) - x);
        const int nearest = toEnd < toBegin ? toEnd : toBegin;
        // A later candidate replaces the current one only when strictly nearer, so on a tie the
        // earlier work is kept.
        if (result == 3 || nearest < distance) {
            distance = nearest;
            work = &candidate;
            result = toEnd < toBegin ? 1 : 0;
        }
    }
    return result;
}

int TRow::GetHandlesFromCursor(int x, TWork*& work, TMouseAction action)
{
    TPlan* plan = plan_of(this);
    int distance = 0;
    const int end = GetNearestWork(x, distance, work, action == maSelected);
    if (end == 3 || !work) {
        work = nullptr;
        return 3;
    }
    const int left = plan->DayToPixel(work->Begin);
    const int right = plan->DayToPixel(work->End);
    int zone;
    // The handle zone is 60 pixels for a link target, and 20 for a milestone or a bar wider than
    // 60 pixels. Otherwise it is a third of the bar, so a 45 pixel bar gives 15.
    if (action == maLinkTarget)
        zone = 60;
    else if (work->Begin == work->End || right - left > 60)
        zone = 20;
    else
        zone = (right - left) / 3;
    // A summary bracket (Kind 1) never answers a handle; it can only be hit inside the bar.
    if (work->Kind != 1 && distance < zone)
        return end;
    // Strictly inside the bar. Outside both the zone and the bar, the answer is 3 with work
    // cleared.
    if (left < x && x < right)
        return 2;
    work = nullptr;
    return 3;
}

bool TRow::getVisible() const
{
    const TRows& rows = *Rows;
    // Last itself counts as visible here.
    return Index >= rows.First && Index <= rows.Last;
}

int TRow::getTop() const
{
    const TPlan* plan = plan_of(this);
    // Measured from First, so a row above the view gets a top above the header.
    return plan->HeaderHeight() + (Index - Rows->First) * Rows->Height;
}

void TRow::Invalidate() const
{
    const int top = getTop();
    // Starts at top - 1 to take in the line above the row. InvalidateGantt covers the same band
    // from the grid's right edge only.
    plan_of(this)->InvalidateRect(0, top - 1, plan_of(this)->ViewWidth(), top + Rows->Height);
}

void TRow::InvalidateGantt() const
{
    const int top = getTop();
    TPlan* plan = plan_of(this);
    plan->InvalidateRect(plan->TotalWidth(), top - 1, plan->ViewWidth(), top + Rows->Height);
}

bool TRow::HasNormalWork() const
{
    for (const TWork& work : Works)
        if (work.Kind == 0)
            return true;
    return false;
}

} // namespace VX

// The application's code may rely on the record's size: the members in their listed order.
static_assert(sizeof(void*) == 8 ? sizeof(VX::TWork) == 48 : sizeof(VX::TWork) == 40);
