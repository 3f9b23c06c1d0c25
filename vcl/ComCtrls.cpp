#include "vcl/ComCtrls.h"

#include "vcl/ModuleActivationContext.h"

#include <algorithm>
#include <commctrl.h>

namespace vcl {

TProgressBar::TProgressBar(TComponent* owner) : TWinControl(owner) { SetBounds(0, 0, 150, 16); }

void TProgressBar::CreateParams(TCreateParams& params)
{
    INITCOMMONCONTROLSEX classes{sizeof classes, ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&classes);
    TWinControl::CreateParams(params);
    CreateSubClass(params, PROGRESS_CLASSW);
    if (style_ == pbstMarquee)
        params.Style |= PBS_MARQUEE;
}

void TProgressBar::CreateWnd()
{
    // The system class is looked up and the window made under the module's context, so that
    // both are version 6 of the common controls.
    ModuleContextScope scope;
    TWinControl::CreateWnd();
}

void TProgressBar::CreateHandle()
{
    TWinControl::CreateHandle();
    SendMessageW(handle_, PBM_SETRANGE32, WPARAM(min_), LPARAM(max_));
    SendMessageW(handle_, PBM_SETPOS, WPARAM(position_), 0);
    if (style_ == pbstMarquee)
        SendMessageW(handle_, PBM_SETMARQUEE, TRUE, LPARAM(marqueeInterval_));
}

void TProgressBar::SetRange(int min, int max)
{
    min_ = min;
    max_ = std::max(min, max);
    position_ = std::clamp(position_, min_, max_);
    if (HandleAllocated()) {
        SendMessageW(handle_, PBM_SETRANGE32, WPARAM(min_), LPARAM(max_));
        SendMessageW(handle_, PBM_SETPOS, WPARAM(position_), 0);
    }
}

int TProgressBar::Position()
{
    if (HandleAllocated())
        return int(SendMessageW(handle_, PBM_GETPOS, 0, 0));
    return position_;
}

void TProgressBar::SetPosition(int position)
{
    position_ = std::clamp(position, min_, max_);
    if (HandleAllocated())
        SendMessageW(handle_, PBM_SETPOS, WPARAM(position_), 0);
}

void TProgressBar::SetStyle(TProgressBarStyle style)
{
    if (style == style_)
        return;
    style_ = style;
    if (!HandleAllocated())
        return;
    // The marquee style is switched on the living window, as the system allows; the timer of
    // the running bar starts and stops with PBM_SETMARQUEE.
    LONG_PTR bits = GetWindowLongPtrW(handle_, GWL_STYLE);
    bits = style == pbstMarquee ? bits | PBS_MARQUEE : bits & ~LONG_PTR(PBS_MARQUEE);
    SetWindowLongPtrW(handle_, GWL_STYLE, bits);
    if (style == pbstMarquee) {
        SendMessageW(handle_, PBM_SETMARQUEE, TRUE, LPARAM(marqueeInterval_));
    } else {
        SendMessageW(handle_, PBM_SETMARQUEE, FALSE, 0);
        SendMessageW(handle_, PBM_SETPOS, WPARAM(position_), 0);
    }
    Invalidate();
}

void TProgressBar::SetMarqueeInterval(int interval)
{
    marqueeInterval_ = interval;
    if (HandleAllocated() && style_ == pbstMarquee)
        SendMessageW(handle_, PBM_SETMARQUEE, TRUE, LPARAM(marqueeInterval_));
}

} // namespace vcl
