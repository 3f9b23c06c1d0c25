// The plan's own hint window.
#include "vx_plan.h"

#include <windows.h>

namespace VX {

THint::THint(vcl::TComponent* owner) : vcl::THintWindow(owner) { SetColor(vcl::clWhite); }

void THint::CreateParams(vcl::TCreateParams& params)
{
    vcl::THintWindow::CreateParams(params);
    // The frame is drawn by Paint.
    params.Style &= ~DWORD(WS_BORDER);
}

void THint::PaintHint(vcl::TCanvas* canvas, const vcl::TRect& client)
{
    canvas->Brush()->SetColor(Color());
    canvas->Brush()->SetStyle(vcl::bsSolid);
    canvas->Rectangle(client);
    RECT r{client.Left, client.Top + 2, client.Right, client.Bottom + 2};
    canvas->Brush()->SetStyle(vcl::bsClear);
    const vcl::UnicodeString text = Caption();
    DrawTextW(canvas->Handle(), text.c_str(), text.Length(), &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

void THint::Paint()
{
    Canvas()->Font()->Assign(Font());
    PaintHint(Canvas(), vcl::TRect(ClientRect()));
}

} // namespace VX
