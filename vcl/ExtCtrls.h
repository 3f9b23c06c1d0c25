// Stand-in for the VCL's ExtCtrls unit: panels and timers (more controls of the unit join them here).
#pragma once

#include "vcl/StdCtrls.h"
// The image control lives in a file of its own.
#include "vcl/ExtCtrlsImage.h"

namespace vcl {

class TCustomPanel : public TCustomControl {
public:
    explicit TCustomPanel(TComponent* owner);

    TBevelCut BevelOuter() const { return bevelOuter_; }
    void SetBevelOuter(TBevelCut bevel);
    TBevelCut BevelInner() const { return bevelInner_; }
    void SetBevelInner(TBevelCut bevel);
    int BevelWidth() const { return bevelWidth_; }
    void SetBevelWidth(int width);
    int BorderWidth() const { return borderWidth_; }
    void SetBorderWidth(int width);
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment alignment);
    TVerticalAlignment VerticalAlignment() const { return verticalAlignment_; }
    void SetVerticalAlignment(TVerticalAlignment alignment);
    bool ShowCaption() const { return showCaption_; }
    void SetShowCaption(bool show);
    // Only bkNone is drawn (the panels of this system take their frames from the bevels).
    TBevelKind BevelKind() const { return bevelKind_; }
    void SetBevelKind(TBevelKind kind);
    // SetBounds keeps the panel's size inside these limits; new limits apply at once.
    TSizeConstraints* Constraints() { return &constraints_; }
    // bsSingle gives the window a one-pixel border (WS_BORDER); the window is made again.
    TBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TBorderStyle style);

    void SetBounds(int left, int top, int width, int height) override;
    // The bevels and the border are taken from every side.
    void AdjustClientRect(TRect& rect) override;
    void WndProc(TMessage& message) override;

protected:
    void Paint() override;
    void AlignControls(TControl* control, TRect& rect) override;
    // AutoSize on: the panel takes the size of its visible children (plus what AdjustClientRect
    // keeps for the frame): the width from those not aligned to the top or bottom, the height from
    // those not aligned to the left or right, alClient children from neither. Without such
    // children the size stays. Nothing while AutoSize is off or a stream is being read.
    void AdjustSize() override;
    void Loaded() override;
    void CreateParams(TCreateParams& params) override;

private:
    TBevelKind bevelKind_ = bkNone;
    bool adjustingSize_ = false;
    TSizeConstraints constraints_;
    TBorderStyle borderStyle_ = bsNone;
    TBevelCut bevelOuter_ = bvRaised;
    TBevelCut bevelInner_ = bvNone;
    int bevelWidth_ = 1;
    int borderWidth_ = 0;
    TAlignment alignment_ = taCenter;
    TVerticalAlignment verticalAlignment_ = taVerticalCenter;
    bool showCaption_ = true;
};

class TPanel : public TCustomPanel {
public:
    explicit TPanel(TComponent* owner) : TCustomPanel(owner) {}
};

// A timer: OnTimer runs every Interval milliseconds while Enabled (as in the VCL, a new timer is
// enabled with an interval of 1000). Its WM_TIMER messages go to a message-only window of the
// thread that started it, so OnTimer runs on that thread, inside its message loop; the timer
// belongs to that thread and is freed there.
class TTimer : public TComponent {
public:
    explicit TTimer(TComponent* owner);
    ~TTimer() override;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    unsigned Interval() const { return interval_; }
    void SetInterval(unsigned interval);

    TNotifyEvent OnTimer;

private:
    friend LRESULT CALLBACK TimerWindowProc(HWND, UINT, WPARAM, LPARAM);
    void updateTimer();

    bool enabled_ = true;
    unsigned interval_ = 1000;
    HWND window_ = nullptr;
};

} // namespace vcl
