// The date and time picker of the VCL's ComCtrls unit over the system's SysDateTimePick32. The
// value is kept by the control, so it exists before the window and survives RecreateWnd.
#pragma once

#include "vcl/Controls.h"
#include "vcl/SysUtils.h"

namespace vcl {

enum TDateTimeKind { dtkDate, dtkTime };
enum TDTDateFormat { dfShort, dfLong };
enum TDTDateMode { dmComboBox, dmUpDown };

class TDateTimePicker : public TWinControl {
public:
    explicit TDateTimePicker(TComponent* owner);

    TDateTimeKind Kind() const { return kind_; }
    void SetKind(TDateTimeKind kind);
    TDTDateFormat DateFormat() const { return dateFormat_; }
    void SetDateFormat(TDTDateFormat format);
    TDTDateMode DateMode() const { return dateMode_; }
    void SetDateMode(TDTDateMode mode);
    // A picture in the system's picker format ("dd.MM.yyyy", "HH:mm"); empty: the Kind's own.
    const UnicodeString& Format() const { return format_; }
    void SetFormat(const UnicodeString& format);

    TDateTime DateTime() const { return value_; }
    // Kept within MinDate..MaxDate (where those are set).
    void SetDateTime(TDateTime value);
    TDateTime Date() const;
    void SetDate(TDateTime date); // keeps the time of day
    TDateTime Time() const;
    void SetTime(TDateTime time); // keeps the date
    // 0: no bound.
    TDateTime MinDate() const { return minDate_; }
    void SetMinDate(TDateTime date);
    TDateTime MaxDate() const { return maxDate_; }
    void SetMaxDate(TDateTime date);
    bool ShowCheckbox() const { return showCheckbox_; }
    void SetShowCheckbox(bool show);
    // With ShowCheckbox: whether the value is switched on.
    bool Checked() const { return checked_; }
    void SetChecked(bool checked);
    bool DroppedDown() const { return droppedDown_; }

    TNotifyEvent OnChange;
    TNotifyEvent OnDropDown;
    TNotifyEvent OnCloseUp;

    void WndProc(TMessage& message) override;

protected:
    void CreateParams(TCreateParams& params) override;
    void CreateWnd() override;
    virtual void Change();

private:
    void sendValue();
    void sendRange();
    TDateTime clamp(TDateTime value) const;

    TDateTimeKind kind_ = dtkDate;
    TDTDateFormat dateFormat_ = dfShort;
    TDTDateMode dateMode_ = dmComboBox;
    UnicodeString format_;
    TDateTime value_;
    TDateTime minDate_ = 0;
    TDateTime maxDate_ = 0;
    bool showCheckbox_ = false;
    bool checked_ = true;
    bool droppedDown_ = false;
};

} // namespace vcl
