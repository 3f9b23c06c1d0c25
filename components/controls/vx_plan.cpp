/*
 * A planning control with a grid of columns on the left, up to TotalWidth, a day-based chart to
 * its right, and rows below the header. DayToPixel and PixelToDay convert days using Days' first
 * day, indent, width and step; RowToPixel and PixelToRow convert rows using Rows' first row and
 * height. Floor division keeps both directions consistent left of or above the origin. Most
 * setters store a value and invalidate the control, the chart or the grid, and every invalidation
 * also sets FullRedraw. Image lists and popup menus are held by pointer and cleared in
 * Notification when removed.
 */
#include "vx_plan.h"

#include <algorithm>
#include <windows.h>

using vcl::UnicodeString;

namespace VX {

namespace {

// Integer division rounding the real quotient down (pixels left of or above the origin belong to
// the unit before it).
int floor_div(int a, int b)
{
    // floor_div(-7, 3) gives q = -2 with remainder -1 and differing signs, so the result is -3;
    // floor_div(7, 3) is 2.
    const int q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

} // namespace

bool TPlan::useWinScrolling = false;

TPlan::TPlan(vcl::TComponent* owner)
    : vcl::TCustomControl(owner), Rows(this), Days(this), Links(this), colors_(new VX_Colors),
      columns_(new TColumns(this)), hint_(vcl::New<THint>(this)),
      bitmap_(new vcl::TBitmap)
{
    SetParentColor(false);
    SetColor(vcl::clWhite);
    SetParentCtl3D(false);
    SetCtl3D(false);
    SetBorderWidth(1);
    vcl::TControlStyle style = ControlStyle();
    for (vcl::TControlStyleItem item : {vcl::csCaptureMouse, vcl::csFramed, vcl::csOpaque, vcl::csDoubleClicks,
                                        vcl::csNeedsBorderPaint, vcl::csPannable, vcl::csGestures})
        style << item;
    SetControlStyle(style);
    colors_->OnChange = [this](vcl::TObject* sender) { colorsChanged(sender); };
    colorsChanged(this);
}

TPlan::~TPlan()
{
    // Only a plan given a non-empty name by Init saves its column layout.
    if (!layoutName_.IsEmpty())
        columns_->Save(layoutName_);
    hint_->Free();
    // The editors' handlers call into the plan: they go before its parts do.
    editor_ = nullptr;
    editorRow_ = nullptr;
    editorColumn_ = nullptr;
    vcl::Free(textEditor_);
    vcl::Free(numberEditor_);
    vcl::Free(dateEditor_);
    delete colors_;
    delete columns_;
    delete bitmap_;
    Links.Clear();
    Rows.Clear();
}

void TPlan::colorsChanged(vcl::TObject*)
{
    colors_->AdjustGradientColors(HeaderHi, HeaderLo);
    LineColor = colors_->GradientHi();
    // Both grid line colours come from the gradient's high colour, the dark one offset by -15.
    DarkLineColor = OffsetColor(colors_->GradientHi(), -15);
    Invalidate();
}

void TPlan::setCheckImages(vcl::TCustomImageList* images)
{
    if (images == checkImages_)
        return;
    checkImages_ = images;
    // FreeNotification makes Notification clear this pointer when the list is destroyed; setImages
    // and setPopup do the same.
    if (checkImages_)
        checkImages_->FreeNotification(this);
    Invalidate();
}

void TPlan::setOptions(TOptions options)
{
    if (options == options_)
        return;
    options_ = options;
    Invalidate();
}

void TPlan::setPopup(int index, vcl::TPopupMenu* menu)
{
    if (index < 0 || index >= PopupCount)
        return;
    popups_[index] = menu;
    if (menu)
        menu->FreeNotification(this);
}

void TPlan::setImageIndex(int index, int value)
{
    if (index < 0 || index >= ImageCount || imageIndexes_[index] == value)
        return;
    imageIndexes_[index] = value;
    Invalidate();
}

void TPlan::setStartDate(vcl::TDateTime date)
{
    date = std::max(0.0, date);
    if (date == startDate_)
        return;
    startDate_ = date;
    InvalidateGantt();
}

void TPlan::setWithoutDate(bool value)
{
    withoutDate_ = value;
    InvalidateGantt();
}

void TPlan::setDateFormat(const UnicodeString& format)
{
    dateFormat_ = format;
    Invalidate();
}

void TPlan::SetDateLabels(vcl::TDateTime d1, vcl::TDateTime d2)
{
    DateLabels.clear();
    // A zero date gives no label, and the second label goes one day after d2.
    if (d1 != 0)
        DateLabels.push_back({0xEDDD59, d1});
    if (d2 != 0)
        DateLabels.push_back({0x3749D3, d2 + 1.0});
}

bool TPlan::IsWorkingDay(int day)
{
    if (OnWorkingDay)
        return OnWorkingDay(this, day);
    // Counted from day 0 as a Monday whatever the start date (negative days included).
    return ((day % 7) + 7) % 7 < 5;
}

void TPlan::setColors(VX_Colors* colors)
{
    colors_->Assign(colors);
    Invalidate();
}

void TPlan::setColumns(TColumns* columns)
{
    columns_->Assign(columns);
    Invalidate();
}

void TPlan::setImages(vcl::TCustomImageList* images)
{
    if (images == images_)
        return;
    images_ = images;
    if (images_)
        images_->FreeNotification(this);
    Invalidate();
}

void TPlan::Notification(vcl::TComponent* component, vcl::TOperation operation)
{
    vcl::TCustomControl::Notification(component, operation);
    if (operation != vcl::opRemove)
        return;
    if (component == images_)
        images_ = nullptr;
    if (component == checkImages_)
        checkImages_ = nullptr;
    for (vcl::TPopupMenu*& popup : popups_)
        if (popup == component)
            popup = nullptr;
}

void TPlan::Resize()
{
    vcl::TCustomControl::Resize();
    clientWidth_ = ClientWidth();
    clientHeight_ = ClientHeight();
    // The offscreen bitmap only grows, to the largest client size seen.
    if (bitmap_->Width() < clientWidth_ || bitmap_->Height() < clientHeight_)
        bitmap_->SetSize(std::max(bitmap_->Width(), clientWidth_), std::max(bitmap_->Height(), clientHeight_));
    Rows.Update();
    Days.Update();
}

bool TPlan::Init(const UnicodeString& name)
{
    layoutName_ = name;
    return columns_->Load(name);
}

int TPlan::TextWidth(const UnicodeString& text)
{
    // So wide that only line feeds break lines (a zero width would break at every blank and
    // answer the widest word).
    RECT rect{0, 0, 0x7FFFFFF, 0};
    DrawTextW(Canvas()->Handle(), text.c_str(), -1, &rect, DT_CALCRECT | DT_WORDBREAK);
    return rect.right - rect.left;
}

void TPlan::Zoom()
{
    if (Days.End == Days.Begin)
        return;
    const int span = Days.End - Days.Begin;
    const int room = clientWidth_ - TotalWidth();
    // With 600 free pixels, a 30-day span gives p = 20, so days are 20 wide. With 100 pixels, p =
    // 3, then 700 / 30 = 23 per week. With 20 pixels, p = 0, then 140 / 30 = 4, which is not above
    // 4, so months are max(3, 560 / 30) = 18 wide.
    int p = room / span;
    if (p > 4) {
        Days.Width = Days.Indent = std::min(p, 50);
        Days.ViewType = vtDays;
        Days.Step = 1;
    } else if ((p = room * 7 / span) > 4) {
        Days.Width = Days.Indent = p;
        Days.ViewType = vtWeeks;
        Days.Step = 7;
    } else {
        // Indent follows the width here without the clamp of setWidth.
        Days.Width = Days.Indent = std::max(3, room * 28 / span);
        Days.ViewType = vtMonths;
        Days.Step = 28;
    }
    Days.Update();
}

int TPlan::DayToPixel(int day, bool clamp) const
{
    int x = Days.Indent + TotalWidth() + (day - Days.First) * Days.Width / Days.Step;
    if (clamp)
        x = std::clamp(x, TotalWidth() - Days.Indent, std::max(clientWidth_ + Days.Indent, TotalWidth() - Days.Indent));
    return x;
}

int TPlan::PixelToDay(int x) const
{
    // This inverts DayToPixel: x = 252 in that example gives 7 × 42 / 21 = 14, and x = 207 gives
    // floor_div(-21, 21) = -1.
    return Days.First + floor_div(Days.Step * (x - TotalWidth() - Days.Indent), Days.Width);
}

int TPlan::RowToPixel(int row) const
{
    const int y = HeaderHeight() + (row - Rows.First) * Rows.Height;
    // Rows far off screen are pinned 10 pixels above the header's bottom or below the client; the
    // max keeps the bounds ordered.
    return std::clamp(y, HeaderHeight() - 10, std::max(clientHeight_ + 10, HeaderHeight() - 10));
}

int TPlan::PixelToRow(int y) const { return Rows.First + floor_div(y - HeaderHeight(), Rows.Height); }

TRow* TPlan::GetRow(int y) const
{
    const int index = PixelToRow(y);
    // Rows above the first shown one, negative indexes and indexes past the end give null.
    return index >= Rows.First && index < Rows.Count() ? Rows.Rows[size_t(index)] : nullptr;
}

TColumn* TPlan::GetCol(int x) const
{
    if (x > TotalWidth())
        return nullptr;
    for (int i = 0; i < columns_->Count(); ++i) {
        TColumn* column = columns_->getItem(i);
        // Edges are inclusive, so a pixel on a shared edge goes to the earlier visible column.
        if (column->Visible() && column->Left <= x && x <= column->Left + column->Width())
            return column;
    }
    return nullptr;
}

bool TPlan::CellRect(int column, int row, vcl::TRect& rect) const
{
    // Only rows First to Last, inclusive, have a rectangle; the column's visibility is not
    // checked.
    if (row < Rows.First || row > Rows.Last || column < 0 || column >= columns_->Count())
        return false;
    const TColumn* c = columns_->getItem(column);
    const int top = RowToPixel(row);
    rect = vcl::TRect(c->Left, top, c->Left + c->Width(), top + Rows.Height);
    return true;
}

Smp_Node_Ex* TPlan::getNode(int row) const
{
    return row >= 0 && row < Rows.Count() ? Rows.Rows[size_t(row)]->Node : nullptr;
}

void TPlan::IterateVisibleRows(const std::function<void(TRow*)>& callback) const
{
    for (int i = std::max(Rows.First, 0); i < Rows.Count(); ++i) {
        TRow* row = Rows.Rows[size_t(i)];
        callback(row);
        // The row whose top passes the bottom is still handed to the callback, and then the loop
        // stops.
        if (row->getTop() > clientHeight_)
            break;
    }
}

void TPlan::InvalidateRect(int x1, int y1, int x2, int y2)
{
    FullRedraw = true;
    if (HandleAllocated()) {
        const RECT rect{x1, y1, x2, y2};
        ::InvalidateRect(Handle(), &rect, FALSE);
    }
}

void TPlan::InvalidateRect(vcl::TPoint point, int r) { InvalidateRect(point.X - r, point.Y - r, point.X + r, point.Y + r); }

void TPlan::InvalidateRect(vcl::TPoint p1, vcl::TPoint p2)
{
    // Both points get a 5-pixel margin around their bounding box, in either order.
    InvalidateRect(std::min(p1.X, p2.X) - 5, std::min(p1.Y, p2.Y) - 5, std::max(p1.X, p2.X) + 5,
                   std::max(p1.Y, p2.Y) + 5);
}

void TPlan::InvalidateGantt() { InvalidateRect(TotalWidth(), 0, clientWidth_, clientHeight_); }

void TPlan::InvalidateGrid() { InvalidateRect(0, 0, TotalWidth(), clientHeight_); }

void TPlan::InvalidateRow(int index)
{
    // Only rows First to Last - 1 are repainted; row Last itself is not.
    if (index < Rows.First || index > Rows.Last - 1)
        return;
    const int top = RowToPixel(index);
    InvalidateRect(0, top, clientWidth_, top + Rows.Height);
}

} // namespace VX
