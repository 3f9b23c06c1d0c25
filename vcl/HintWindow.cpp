#include "vcl/HintWindow.h"

namespace vcl {

THintWindow::THintWindow(TComponent* owner) : TCustomControl(owner)
{
    SetVisible(false);
    SetColor(clInfoBk);
    Font()->SetColor(clInfoText);
}

void THintWindow::CreateParams(TCreateParams& params)
{
    TCustomControl::CreateParams(params);
    params.Style = WS_POPUP | WS_BORDER;
    params.ExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST;
    // A hint window given a Parent (a drop-down list's popup) is owned by the parent's window,
    // as the VCL makes it: it stays a top-level pop-up, above its owner and hidden with it.
    params.WndParent = Parent() ? Parent()->Handle() : nullptr;
    params.WindowClass.style |= CS_SAVEBITS;
}

TRect THintWindow::CalcHintRect(int maxWidth, const UnicodeString& hint, void*)
{
    Canvas()->Font()->Assign(Font());
    RECT r{0, 0, maxWidth, 0};
    DrawTextW(Canvas()->Handle(), hint.c_str(), hint.Length(), &r, DT_CALCRECT | DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
    // Room for the border and a small margin around the text.
    return TRect(0, 0, r.right + 6 + 2, r.bottom + 2 + 2);
}

void THintWindow::ActivateHint(TRect rect, const UnicodeString& text)
{
    SetCaption(text);
    // Kept on the desktop.
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN), screenHeight = GetSystemMetrics(SM_CYSCREEN);
    if (rect.Right > screenWidth)
        rect.Offset(screenWidth - rect.Right, 0);
    if (rect.Bottom > screenHeight)
        rect.Offset(0, screenHeight - rect.Bottom);
    if (rect.Left < 0)
        rect.Offset(-rect.Left, 0);
    if (rect.Top < 0)
        rect.Offset(0, -rect.Top);
    SetBounds(rect.Left, rect.Top, rect.Width(), rect.Height());
    SetWindowPos(Handle(), HWND_TOPMOST, rect.Left, rect.Top, rect.Width(), rect.Height(),
                 SWP_NOACTIVATE | SWP_SHOWWINDOW);
    SetVisible(true);
    active_ = true;
    Invalidate();
}

void THintWindow::ActivateHintData(TRect rect, const UnicodeString& text, void*) { ActivateHint(rect, text); }

void THintWindow::ReleaseHandle()
{
    active_ = false;
    SetVisible(false);
    if (HandleAllocated())
        DestroyWnd();
}

void THintWindow::Paint()
{
    TCanvas* canvas = Canvas();
    RECT r = ClientRect();
    canvas->Brush()->SetColor(Color());
    canvas->FillRect(TRect(r));
    InflateRect(&r, -2, -2);
    r.left += 1;
    canvas->Font()->Assign(Font());
    canvas->Brush()->SetStyle(bsClear);
    const UnicodeString text = Caption();
    DrawTextW(canvas->Handle(), text.c_str(), text.Length(), &r, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
}

void THintWindow::WndProc(TMessage& message)
{
    switch (message.Msg) {
    case WM_MOUSEACTIVATE:
        message.Result = MA_NOACTIVATE;
        return;
    case WM_NCHITTEST:
        message.Result = HTTRANSPARENT;
        return;
    case WM_ERASEBKGND:
        message.Result = 1; // Paint covers every pixel
        return;
    default:
        TCustomControl::WndProc(message);
    }
}

} // namespace vcl
