// Stand-in for the VCL's ComCtrls unit: the progress bar over the system's common control
// (more controls of the unit join it here when the system needs them).
#pragma once

#include "vcl/Controls.h"
// The list view and the date and time picker live in files of their own.
#include "vcl/ComCtrlsDateTimePicker.h"
#include "vcl/ComCtrlsListView.h"

namespace vcl {

enum TProgressBarStyle { pbstNormal, pbstMarquee };

// A progress bar. Position is kept within Min..Max (the system control clamps the same way);
// the marquee style shows a running bar that ignores Position. The marquee needs version 6 of
// the common controls: the window is made under the activation context of the module's
// manifest resource (ISOLATIONAWARE_MANIFEST_RESOURCE_ID) when the module has one.
class TProgressBar : public TWinControl {
public:
    explicit TProgressBar(TComponent* owner);

    int Min() const { return min_; }
    void SetMin(int min) { SetRange(min, max_ < min ? min : max_); }
    int Max() const { return max_; }
    void SetMax(int max) { SetRange(min_ > max ? max : min_, max); }
    // Sets both ends at once (max below min is taken as min); the position is clamped into them.
    void SetRange(int min, int max);
    // The window's position once it exists, else the kept one.
    int Position();
    void SetPosition(int position);
    TProgressBarStyle Style() const { return style_; }
    void SetStyle(TProgressBarStyle style);
    // Milliseconds between two steps of the marquee.
    int MarqueeInterval() const { return marqueeInterval_; }
    void SetMarqueeInterval(int interval);

protected:
    void CreateParams(TCreateParams& params) override;
    void CreateWnd() override;
    void CreateHandle() override;

private:
    int min_ = 0;
    int max_ = 100;
    int position_ = 0;
    TProgressBarStyle style_ = pbstNormal;
    int marqueeInterval_ = 30; // the system's own default step
};

} // namespace vcl
