/*
 * Answers the static-control colour request itself: the text takes the font's colour, the
 * background mode is transparent and a null brush is returned, so nothing fills behind the text.
 */
#include "vx_check_box.h"

using namespace vcl;

void VX_check_box::WndProc(TMessage& message)
{
    if (message.Msg == WM_CTLCOLORSTATIC || message.Msg == CN_CTLCOLORSTATIC) {
        const HDC dc = HDC(message.WParam);
        SetTextColor(dc, ColorToRGB(Font()->Color()));
        SetBkMode(dc, TRANSPARENT);
        message.Result = LRESULT(GetStockObject(NULL_BRUSH));
        return;
    }
    TCheckBox::WndProc(message);
}
