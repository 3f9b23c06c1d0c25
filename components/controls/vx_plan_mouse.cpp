// The plan's mouse: selection by click, popups, and the drags of works, links, column borders,
// columns and the time axis, with auto-scroll while a link is drawn near an edge.
#include "smp_tree.h"
#include "vx_plan.h"

#include <algorithm>
#include <cmath>

namespace VX {

namespace {

// Rounds towards minus infinity, so floor_div(-7, 2) is -4 where plain division gives -3. Pixels
// left of the day origin then map to earlier days rather than to Days.First. b must not be 0.
int floor_div(long long a, long long b)
{
    const long long q = a / b;
    return int((a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q);
}

} // namespace

// Stops the auto-scroll timer and repaints the whole client so that no drag guide or rubber line
// is left behind.
void TPlan::toIdle()
{
    if (MouseState == msIdle)
        return;
    MouseState = msIdle;
    deleteTimer();
    InvalidateRect(0, 0, clientWidth_, clientHeight_);
}

TWork* TPlan::workAt(int rowIndex, int x)
{
    return rowIndex >= 0 && rowIndex < Rows.Count() ? Rows.Rows[size_t(rowIndex)]->GetWorkFromCursor(x) : nullptr;
}

// Clears the pin, the hint and the selected day, and accepts an open editor before anything else,
// so its value is reported for the cell that was edited. After that the click goes, in order, to
// link buttons, header borders, rows, the day header, the column button and finally panning.
void TPlan::MouseDown(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y)
{
    vcl::TCustomControl::MouseDown(button, shift, x, y);
    ShowPin = false;
    ReleaseHint();
    PressPoint = vcl::TPoint(x, y);
    CursorPos = PressPoint;
    if (SelectedDay != -1) {
        SelectedDay = -1;
        InvalidateGantt();
    }
    if (HandleAllocated() && CanFocus())
        SetFocus();
    HideEditor(true);

    TColumn* column = GetCol(x);
    TRow* row = y >= HeaderHeight() ? GetRow(y) : nullptr;

    // With a link popup set, a click on a link button selects that link. In read-only mode the
    // link stays selected but the click goes on.
    if (popups_[peLink]) {
        SelectedLink = LinkButtons.GetLinkFromCursor(x, y);
        if (SelectedLink && !ReadOnly) {
            Popup(peLink, x, y, false);
            return;
        }
    }

    if (button == vcl::mbLeft && column && y < HeaderHeight()) {
        TColumn* resized = nullptr;
        int guide = 0;
        // Resizing starts within 7 px of a border. A column with Left 100 and width 80, clicked at
        // 176, is resized with the guide at 179 and GuideOffset 3, and MouseMove keeps that offset
        // between cursor and guide.
        if (x - column->Left < 7) {
            // The border on the left belongs to the previous column that can be seen.
            resized = column->Prev(true);
            guide = column->Left - 1;
        }
        if (!resized && column->Left + column->Width() - x < 7) {
            resized = column;
            guide = column->Left + column->Width() - 1;
        }
        if (resized) {
            MouseState = msColumnResize;
            Drag.Column = resized;
            Drag.GuideX = guide;
            Drag.GuideOffset = guide - x;
            Invalidate();
            return;
        }
        // A press on a header away from its borders may turn into a column move in idleMove.
        HeaderPressed = true;
    }

    if (row) {
        Smp_Node_Ex* node = row->Node;
        const bool sign = button == vcl::mbLeft && column && column->DrawTree() && node && node->first_child &&
                          !(node->flags & SMP_CHILDLESS) &&
                          IsTreeClicked(node, Root ? Root->level : 0, x - column->Left);
        const int rowIndex = row->Index;
        // A first click selects the cell. A second click on the current cell opens its editor,
        // except on the tree sign.
        if (row != CurrentRow || column != CurrentColumn) {
            SelectCell(row, column);
        } else if (column && !sign) {
            ShowEditor(row, column, 0);
            // The application may have rebuilt the rows in OnEditorExit.
            row = rowIndex < Rows.Count() ? Rows.Rows[size_t(rowIndex)] : nullptr;
            if (!row)
                return;
            node = row->Node;
        }
        TWork* work = row->GetWorkFromCursor(x);
        bool changed = false;
        if (work != SelectedWork)
            changed = SelectWork(work);
        // Toggling the tree sign rebuilds the rows through setRoot, so nothing of row is used
        // after it.
        if (sign) {
            node->set_expanded(!node->get_expanded());
            if (OnTreeSign)
                OnTreeSign(this, node);
            setRoot(Root);
            return;
        }
        // Right-click popups go to a work of kind 0, else to a grid column, else to the plan area.
        // The plan popup needs a kind 0 work in the current row and a plan that is not read-only;
        // otherwise no day stays selected.
        if (button == vcl::mbRight && MouseState == msIdle) {
            if (work && work->Kind == 0 && popups_[peWork]) {
                Popup(peWork, x, y, false);
            } else if (column && popups_[peGrid]) {
                Popup(peGrid, x, y, false);
            } else if (!column && !work && popups_[pePlan]) {
                const int day = PixelToDay(x);
                SelectedDay = day < Days.First ? -1 : day;
                const bool hasWork = CurrentRow && std::any_of(CurrentRow->Works.begin(), CurrentRow->Works.end(),
                                                               [](const TWork& w) { return w.Kind == 0; });
                if (hasWork && !ReadOnly) {
                    ShowPin = true;
                    Popup(pePlan, x, y, true);
                } else {
                    SelectedDay = -1;
                }
            }
        }
        if (button == vcl::mbLeft && !column && !ReadOnly) {
            TWork* w = nullptr;
            const int h = row->GetHandlesFromCursor(x, w, TRow::maSelected);
            // A handle code of 2 starts a move of that work, and so does a click that has just
            // selected a work. Codes 0 and 1 start a link from the work's Begin or End.
            if (h == 2 || (changed && SelectedWork)) {
                // A move needs a work: a click beside every work clears the selection only.
                TWork* moved = h == 2 && w ? w : SelectedWork;
                MouseState = msMove;
                // GrabOffset is the cursor's distance from the work's begin pixel. TotalWidth 200,
                // Indent 0, First 0, Width 20, Step 1 and Begin 5 put that pixel at 300, so a
                // click at 310 gives 10.
                Drag.GrabOffset = x - TotalWidth() - Days.Indent - (moved->Begin - Days.First) * Days.Width / Days.Step;
                Drag.TextOffset = x - DayToPixel(moved->Begin);
                Drag.Shift = 0;
                row->InvalidateGantt();
            } else if ((h == 0 || h == 1) && w) {
                MouseState = msLinkDrag;
                Drag.HandleType = h;
                Drag.SourceRow = Drag.TargetRow = row->Index;
                Drag.SourceDay = Drag.TargetDay = h == 0 ? w->Begin : w->End;
                Drag.OnHandle = false;
                InvalidateRect(vcl::TPoint(x, y), 10);
            }
            return;
        }
        if (button != vcl::mbLeft || work || column)
            toIdle();
        return;
    }

    const int hh = HeaderHeight();
    // The lower half of the day header in day view opens the days popup for the day under the
    // cursor.
    if (!column && Days.ViewType == vtDays && y >= hh / 2 && y < hh && popups_[peDays]) {
        SelectedDay = PixelToDay(x);
        if (!ReadOnly)
            Popup(peDays, x, y, false);
        if (MouseState == msHint)
            return;
    }
    if (x >= 0 && x < HeaderButtonWidth && y >= 0 && y < hh) {
        ColumnButtonPressed = true;
        InvalidateRect(0, 0, HeaderButtonWidth, hh);
    }
    // A left press elsewhere, outside the grid columns, starts panning from the current first day
    // and x.
    if (button != vcl::mbLeft || column) {
        toIdle();
    } else {
        MouseState = msPan;
        Drag.PanFirst = Days.First;
        Drag.PanX = x;
    }
}

void TPlan::linkTarget(int x, int y)
{
    // Adding half a day's width rounds to the nearest day boundary. Over a link handle of a work,
    // the target snaps to that work's Begin or End.
    Drag.TargetDay = Days.First + floor_div(static_cast<long long>(Days.Step) * (x + Days.Width / 2 - TotalWidth() - Days.Indent),
                                            Days.Width);
    Drag.TargetRow = PixelToRow(y);
    Drag.OnHandle = false;
    if (x > TotalWidth() && y >= HeaderHeight()) {
        if (TRow* row = GetRow(y)) {
            TWork* w = nullptr;
            const int h = row->GetHandlesFromCursor(x, w, TRow::maLinkTarget);
            if ((h == 0 || h == 1) && w) {
                Drag.OnHandle = true;
                Drag.TargetDay = h == 1 ? w->End : w->Begin;
            }
        }
    }
    const int middle = Rows.Height / 2;
    // The rubber line sits one pixel left of the day edge, at the middle of the row, as DrawLink
    // draws links.
    Drag.Start = vcl::TPoint(DayToPixel(Drag.SourceDay) - 1, RowToPixel(Drag.SourceRow) + middle);
    Drag.Target = vcl::TPoint(DayToPixel(Drag.TargetDay) - 1, RowToPixel(Drag.TargetRow) + middle);
}

void TPlan::invalidateGuide(int width)
{
    // Covers a strip width pixels wide on each side of the guide, plus the guide itself.
    InvalidateRect(Drag.GuideX - width, 0, Drag.GuideX + width + 1, clientHeight_);
}

void TPlan::idleMove(int x, int y)
{
    const int hh = HeaderHeight();
    TColumn* column = GetCol(x);
    TRow* row = y >= hh ? GetRow(y) : nullptr;
    // A header press dragged more than 8 px, horizontal and vertical distance added, becomes a
    // move of the column under the press point.
    if (HeaderPressed && column && std::abs(x - PressPoint.X) + std::abs(y - PressPoint.Y) > 8) {
        if (TColumn* moved = GetCol(PressPoint.X)) {
            MouseState = msColumnMove;
            Drag.Column = moved;
            Drag.TargetColumn = moved;
            Drag.GuideX = moved->Left;
            return;
        }
    }
    if (LinkButtons.GetLinkFromCursor(x, y)) {
        SetCursor(vcl::crHandPoint);
        return;
    }
    // Over the lower half of the day header the hint state starts, and MouseMove runs at once to
    // set HintDay.
    if (!column && !row && x > TotalWidth() + Days.Indent && y > hh / 2 && y < hh) {
        MouseState = msHint;
        SetCursor(vcl::crHandPoint);
        MouseMove(vcl::TShiftState(), x, y);
        return;
    }
    if (column && row) {
        SetCursor(vcl::crDefault);
        ActivateHint(column, row);
        return;
    }
    if (column && y < hh) {
        const bool right = column->Left + column->Width() - x < 7;
        const bool left = x - column->Left < 7 && column->Index() > 0;
        SetCursor(right || left ? vcl::crHSplit : vcl::crDefault);
        return;
    }
    if (row) {
        TWork* w = nullptr;
        const int h = row->GetHandlesFromCursor(x, w, TRow::maSelected);
        SetCursor(h == 2 ? vcl::crSizeWE : h == 0 || h == 1 ? vcl::crHandPoint : vcl::crDefault);
        return;
    }
    SetCursor(vcl::crDefault);
    ReleaseHint();
}

void TPlan::MouseMove(vcl::TShiftState shift, int x, int y)
{
    vcl::TCustomControl::MouseMove(shift, x, y);
    CursorPos = vcl::TPoint(x, y);
    switch (MouseState) {
    case msIdle:
        idleMove(x, y);
        break;
    case msLinkDrag: {
        InvalidateRect(Drag.Start, Drag.Target);
        linkTarget(x, y);
        // The timer scrolls within 70 px of the right or bottom edge, or past the left or top of
        // the chart. Once it runs, its interval is the distance from the edge, so x 780 in a width
        // of 800 gives 20 ms, and nearer the edge is faster.
        if (x > clientWidth_ - 70)
            createTimer(clientWidth_ - x, SB_LINEDOWN, false);
        else if (x < TotalWidth())
            createTimer(x - TotalWidth() + 70, SB_LINEUP, false);
        else if (y > clientHeight_ - 70)
            createTimer(clientHeight_ - y, SB_LINEDOWN, true);
        else if (y < HeaderHeight())
            createTimer(y - HeaderHeight() + 70, SB_LINEUP, true);
        else {
            deleteTimer();
            InvalidateRect(Drag.Start, Drag.Target);
        }
        break;
    }
    case msMove:
        if (SelectedWork) {
            // Shift is counted in whole days and rounded at half a day. With the numbers from
            // MouseDown's GrabOffset, x 330 gives 0 + floor(130 / 20) - 5 = 1, and x 319 gives 0.
            // Only the chart part of the current row is repainted, without erasing.
            Drag.Shift = Days.First +
                         floor_div(static_cast<long long>(x + Days.Width / (2 * Days.Step) - Drag.GrabOffset - TotalWidth() -
                                                          Days.Indent) *
                                       Days.Step,
                                   Days.Width) -
                         SelectedWork->Begin;
            if (CurrentRow) {
                const int top = RowToPixel(CurrentRow->Index);
                ::RECT r{TotalWidth(), top, clientWidth_, top + Rows.Height};
                if (HandleAllocated())
                    ::InvalidateRect(Handle(), &r, FALSE);
            }
        }
        break;
    case msColumnResize:
        invalidateGuide(1);
        Drag.GuideX = x + Drag.GuideOffset;
        invalidateGuide(1);
        break;
    case msColumnMove:
        if (TColumn* column = GetCol(x)) {
            // The guide marks the target's right edge when the column moves rightwards, and its
            // left edge otherwise.
            const int guide = Drag.Column->Left < column->Left ? column->Left + column->Width() : column->Left;
            Drag.TargetColumn = column;
            if (guide != Drag.GuideX) {
                invalidateGuide(2);
                Drag.GuideX = guide;
                invalidateGuide(2);
            }
        }
        break;
    case msHint: {
        const int hh = HeaderHeight();
        // Leaving the lower header band ends the hint state. Either way the header strip is
        // repainted, 5 px wider on each side.
        if (x > TotalWidth() + Days.Indent && y > hh / 2 && y < hh) {
            HintDay = PixelToDay(x);
            HintText = withoutDate_ ? DayNumber(HintDay) : WeekName(HintDay);
        } else {
            MouseState = msIdle;
        }
        InvalidateRect(TotalWidth() - 5, -5, clientWidth_ + 5, hh + 5);
        break;
    }
    case msPan: {
        const auto offset = [this](int px) {
            return floor_div(static_cast<long long>(Days.Step) * (px - TotalWidth() - Days.Indent), Days.Width);
        };
        const int d0 = offset(Drag.PanX), d1 = offset(x);
        if (d0 != d1) {
            // Both the press and the cursor are floored to days, and the axis moves twice the
            // dragged days against the drag. With Width 20 and Step 1, a drag 40 px to the right
            // moves First 4 days earlier.
            Days.setFirst(Days.Limit(Drag.PanFirst + 2 * (d0 - d1)));
            ReleaseHint();
        }
        break;
    }
    default:
        break;
    }
}

void TPlan::MouseUp(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y)
{
    vcl::TCustomControl::MouseUp(button, shift, x, y);
    deleteTimer();
    switch (MouseState) {
    case msLinkDrag:
        if (TRow* row = y >= HeaderHeight() ? GetRow(y) : nullptr) {
            TWork* w = nullptr;
            // The drop tests the pixel of the snapped target day, and it links only to a handle of
            // a work other than the selected one.
            const int h = row->GetHandlesFromCursor(DayToPixel(Drag.TargetDay), w, TRow::maAny);
            if ((h == 0 || h == 1) && w && OnSetLink && SelectedWork && w != SelectedWork)
                OnSetLink(this, SelectedWork, Drag.HandleType == 0 ? ltStart : ltStop, w, h == 0 ? ltStart : ltStop);
        }
        break;
    case msMove:
        if (OnMoveWork && SelectedWork && Drag.Shift != 0)
            OnMoveWork(this, SelectedWork, Drag.Shift);
        break;
    case msColumnResize:
        if (Drag.Column) {
            // The width runs from the column's left edge to the guide inclusive: Left 100 and a
            // guide at 179 give 80, and it is never below MinWidth.
            Drag.Column->setWidth(std::max(columns_->MinWidth, Drag.GuideX - Drag.Column->Left + 1));
            Days.Update();
        }
        break;
    case msColumnMove:
        if (Drag.Column && Drag.TargetColumn)
            Drag.Column->SetIndex(Drag.TargetColumn->Index());
        break;
    case msHint:
        // The hint state survives the release, and so do the header flags.
        return;
    default:
        break;
    }
    toIdle();
    HeaderPressed = false;
    if (ColumnButtonPressed) {
        ColumnButtonPressed = false;
        InvalidateRect(0, 0, HeaderButtonWidth, HeaderHeight());
        if (x >= 0 && x < HeaderButtonWidth && y >= 0 && y < HeaderHeight())
            columns_->ShowDialog();
    }
}

// A running timer only takes the new interval, at least 10 ms, while a new timer starts at 100 ms.
// The scroll code and the axis are stored on every call.
void TPlan::createTimer(int interval, int code, bool vertical)
{
    timerCode_ = code;
    timerVertical_ = vertical;
    if (timer_) {
        timer_->SetInterval(unsigned(std::max(interval, 10)));
        return;
    }
    timer_ = vcl::New<vcl::TTimer>(this);
    timer_->OnTimer = [this](vcl::TObject* sender) { onTimer(sender); };
    timer_->SetInterval(100);
    timer_->SetEnabled(true);
}

void TPlan::deleteTimer()
{
    if (timer_)
        timer_->Free();
    timer_ = nullptr;
}

// Re-aims the rubber line at the last cursor position, then scrolls the rows or the days by the
// stored scroll code.
void TPlan::onTimer(vcl::TObject*)
{
    linkTarget(CursorPos.X, CursorPos.Y);
    (timerVertical_ ? static_cast<TRange&>(Rows) : static_cast<TRange&>(Days)).Scroll(0, timerCode_);
}

} // namespace VX
