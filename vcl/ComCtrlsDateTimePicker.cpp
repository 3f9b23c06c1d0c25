/*
 * Wraps the system date and time picker control. The chosen value, the optional minimum and
 * maximum, the format and the checkbox state live in the object, so they survive the window being
 * recreated. sendRange and sendValue push that state to the window whenever a handle exists, and
 * CreateWnd replays it onto each new window. Settings that are window styles (kind, date format,
 * mode, checkbox) call RecreateWnd. Notifications from the control write back into value_ and
 * checked_ and fire the events.
 */
#include "vcl/ComCtrlsDateTimePicker.h"

#include <commctrl.h>
#include <cmath>

namespace vcl {

namespace {

SYSTEMTIME to_system_time(TDateTime value)
{
    Word year, month, day, hour, minute, second, millisecond;
    DecodeDate(value, year, month, day);
    DecodeTime(value, hour, minute, second, millisecond);
    // Zero-initialised, so wDayOfWeek is left at 0.
    SYSTEMTIME time{};
    time.wYear = year;
    time.wMonth = month;
    time.wDay = day;
    time.wHour = hour;
    time.wMinute = minute;
    time.wSecond = second;
    time.wMilliseconds = millisecond;
    return time;
}

TDateTime from_system_time(const SYSTEMTIME& time)
{
    const TDateTime date = EncodeDate(time.wYear, time.wMonth, time.wDay);
    const TDateTime day = EncodeTime(time.wHour, time.wMinute, time.wSecond, time.wMilliseconds);
    // For negative dates the time fraction is subtracted: day -1 with 06:00 (0.25) gives -1.25.
    return date >= 0 ? date + day : date - day;
}

// The date part and the time part, for days before 1899-12-30 too (whose fraction counts
// forward from midnight while the number is negative).
TDateTime date_part(TDateTime value) { return std::trunc(value); }
// fabs turns the negative remainder into a time: for -1.25, -1.25 - (-1) gives -0.25, which
// becomes 0.25.
TDateTime time_part(TDateTime value) { return std::fabs(value - std::trunc(value)); }
TDateTime combine(TDateTime date, TDateTime time) { return date >= 0 ? date + time : date - time; }

} // namespace

// The value starts at the current date and time.
TDateTimePicker::TDateTimePicker(TComponent* owner) : TWinControl(owner), value_(Now())
{
    controlStyle_ = TControlStyle{csCaptureMouse, csClickEvents, csDoubleClicks, csOpaque};
    SetBounds(0, 0, 186, 21);
    SetTabStop(true);
    SetParentColor(false);
    SetColor(clWindow);
}

void TDateTimePicker::CreateParams(TCreateParams& params)
{
    INITCOMMONCONTROLSEX init{sizeof init, ICC_DATE_CLASSES};
    InitCommonControlsEx(&init);
    TWinControl::CreateParams(params);
    CreateSubClass(params, DATETIMEPICK_CLASSW);
    // The long-date style and the up-down mode apply only to the date kind; the time kind takes
    // neither.
    if (kind_ == dtkTime)
        params.Style |= DTS_TIMEFORMAT;
    else if (dateFormat_ == dfLong)
        params.Style |= DTS_LONGDATEFORMAT;
    if (dateMode_ == dmUpDown && kind_ == dtkDate)
        params.Style |= DTS_UPDOWN;
    if (showCheckbox_)
        params.Style |= DTS_SHOWNONE;
    // The sunken client edge and the flat border exclude each other, following Ctl3D.
    if (Ctl3D())
        params.ExStyle |= WS_EX_CLIENTEDGE;
    else
        params.Style |= WS_BORDER;
}

void TDateTimePicker::CreateWnd()
{
    TWinControl::CreateWnd();
    // An empty format is not sent, so a new window keeps the control's default format.
    if (!format_.IsEmpty())
        SendMessageW(Handle(), DTM_SETFORMATW, 0, LPARAM(format_.c_str()));
    // The range goes first; value_ has already passed through clamp, so it fits that range.
    sendRange();
    sendValue();
}

void TDateTimePicker::sendValue()
{
    if (!HandleAllocated())
        return;
    const SYSTEMTIME time = to_system_time(value_);
    // With the checkbox shown but unchecked, GDT_NONE leaves the control without a value, and the
    // time passed with it is unused.
    SendMessageW(Handle(), DTM_SETSYSTEMTIME, showCheckbox_ && !checked_ ? GDT_NONE : GDT_VALID, LPARAM(&time));
}

void TDateTimePicker::sendRange()
{
    if (!HandleAllocated())
        return;
    SYSTEMTIME range[2] = {};
    WPARAM flags = 0;
    // A bound of 0 means no bound: its flag stays clear and its entry stays zeroed.
    if (minDate_ != 0) {
        range[0] = to_system_time(minDate_);
        flags |= GDTR_MIN;
    }
    if (maxDate_ != 0) {
        range[1] = to_system_time(maxDate_);
        flags |= GDTR_MAX;
    }
    SendMessageW(Handle(), DTM_SETRANGE, flags, LPARAM(range));
}

TDateTime TDateTimePicker::clamp(TDateTime value) const
{
    if (minDate_ != 0 && value < minDate_)
        return minDate_;
    if (maxDate_ != 0 && value > maxDate_)
        return maxDate_;
    return value;
}

void TDateTimePicker::SetKind(TDateTimeKind kind)
{
    kind_ = kind;
    RecreateWnd();
}

void TDateTimePicker::SetDateFormat(TDTDateFormat format)
{
    dateFormat_ = format;
    RecreateWnd();
}

void TDateTimePicker::SetDateMode(TDTDateMode mode)
{
    dateMode_ = mode;
    RecreateWnd();
}

void TDateTimePicker::SetFormat(const UnicodeString& format)
{
    format_ = format;
    if (HandleAllocated())
        SendMessageW(Handle(), DTM_SETFORMATW, 0, LPARAM(format_.IsEmpty() ? nullptr : format_.c_str()));
}

void TDateTimePicker::SetDateTime(TDateTime value)
{
    value_ = clamp(value);
    sendValue();
}

TDateTime TDateTimePicker::Date() const { return date_part(value_); }

void TDateTimePicker::SetDate(TDateTime date) { SetDateTime(combine(date_part(date), time_part(value_))); }

TDateTime TDateTimePicker::Time() const { return time_part(value_); }

void TDateTimePicker::SetTime(TDateTime time) { SetDateTime(combine(date_part(value_), time_part(time))); }

void TDateTimePicker::SetMinDate(TDateTime date)
{
    minDate_ = date;
    sendRange();
    // Passing the kept value through SetDateTime again clamps it into the new range and resends
    // it.
    SetDateTime(value_);
}

void TDateTimePicker::SetMaxDate(TDateTime date)
{
    maxDate_ = date;
    sendRange();
    SetDateTime(value_);
}

void TDateTimePicker::SetShowCheckbox(bool show)
{
    showCheckbox_ = show;
    RecreateWnd();
}

void TDateTimePicker::SetChecked(bool checked)
{
    checked_ = checked;
    sendValue();
}

void TDateTimePicker::Change()
{
    if (OnChange)
        OnChange(this);
}

void TDateTimePicker::WndProc(TMessage& message)
{
    if (message.Msg == CN_NOTIFY) {
        auto* header = reinterpret_cast<NMHDR*>(message.LParam);
        switch (header->code) {
        case DTN_DATETIMECHANGE: {
            const auto* change = reinterpret_cast<NMDATETIMECHANGE*>(header);
            // GDT_NONE means the user unchecked the box; value_ then keeps its last date. Change
            // still fires.
            checked_ = change->dwFlags == GDT_VALID;
            if (checked_)
                value_ = from_system_time(change->st);
            Change();
            break;
        }
        case DTN_DROPDOWN:
            droppedDown_ = true;
            if (OnDropDown)
                OnDropDown(this);
            break;
        case DTN_CLOSEUP:
            droppedDown_ = false;
            if (OnCloseUp)
                OnCloseUp(this);
            break;
        default:
            break;
        }
        // These notifications are reflected from the parent, so they are answered here and never
        // reach the base class.
        message.Result = 0;
        return;
    }
    if (message.Msg == CM_CTL3DCHANGED) {
        TWinControl::WndProc(message);
        // The border style is chosen in CreateParams, so a Ctl3D change only shows on a new
        // window.
        RecreateWnd();
        return;
    }
    TWinControl::WndProc(message);
}

} // namespace vcl
