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
    // On, the panel takes the size of its visible children (plus what AdjustClientRect keeps
    // for the frame): the width from those not aligned to the top or bottom, the height from
    // those not aligned to the left or right, alClient children from neither. Without such
    // children the size stays.
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool autoSize);
    // SetBounds keeps the panel's size inside these limits; new limits apply at once.
    TSizeConstraints* Constraints() { return &constraints_; }

    void SetBounds(int left, int top, int width, int height) override;
    // The bevels and the border are taken from every side.
    void AdjustClientRect(TRect& rect) override;
    void WndProc(TMessage& message) override;

protected:
    void Paint() override;
    void AlignControls(TControl* control, TRect& rect) override;
    // Applies AutoSize now (nothing while it is off, or while a stream is being read).
    void AdjustSize();
    void Loaded() override;

private:
    TBevelKind bevelKind_ = bkNone;
    bool autoSize_ = false;
    bool adjustingSize_ = false;
    TSizeConstraints constraints_;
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
