#include "vcl/ComCtrls.h"

#include "vcl/SysInit.h"

#include <algorithm>
#include <commctrl.h>
#include <mutex>

namespace vcl {

namespace {

// A DLL does not get the common controls of its manifest by itself: the process's default
// context is the host's, which may name version 5. The context is made once from the module's
// own manifest resource and lives as long as the module.
class ModuleContext {
public:
    HANDLE get()
    {
        std::call_once(once_, [this] { create(); });
        return context_;
    }
    ~ModuleContext()
    {
        if (context_ != INVALID_HANDLE_VALUE)
            ReleaseActCtx(context_);
    }

private:
    void create()
    {
        const HMODULE module = HInstance();
        if (!FindResourceW(module, MAKEINTRESOURCEW(2), MAKEINTRESOURCEW(24)))
            return; // no manifest of our own: the process's context stays in force
        wchar_t path[MAX_PATH] = {};
        GetModuleFileNameW(module, path, MAX_PATH);
        ACTCTXW request{};
        request.cbSize = sizeof request;
        request.dwFlags = ACTCTX_FLAG_HMODULE_VALID | ACTCTX_FLAG_RESOURCE_NAME_VALID;
        request.lpSource = path;
        request.hModule = module;
        request.lpResourceName = MAKEINTRESOURCEW(2);
        context_ = CreateActCtxW(&request);
    }

    std::once_flag once_;
    HANDLE context_ = INVALID_HANDLE_VALUE;
};

ModuleContext moduleContext;

// The module's context is active on this thread while the scope lasts.
class ContextScope {
public:
    ContextScope()
    {
        const HANDLE context = moduleContext.get();
        if (context != INVALID_HANDLE_VALUE && !ActivateActCtx(context, &cookie_))
            cookie_ = 0;
    }
    ~ContextScope()
    {
        if (cookie_)
            DeactivateActCtx(0, cookie_);
    }
    ContextScope(const ContextScope&) = delete;
    ContextScope& operator=(const ContextScope&) = delete;

private:
    ULONG_PTR cookie_ = 0;
};

} // namespace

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
    ContextScope scope;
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
