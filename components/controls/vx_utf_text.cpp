/*
 * Decides once, in UTF_Text's constructor, whether a text is plain or marked up, then sends every
 * draw or measure either to the Windows DrawTextW or to DrawHTML. DrawTextDC wraps that: it insets
 * the cell rectangle, optionally measures wrapped text to centre it vertically, sets the colour,
 * and draws.
 */
#include "vx_utf_text.h"

#include "vx_draw_html.h"

using vcl::TRect;
using vcl::UnicodeString;

UTF_Text::UTF_Text(const UnicodeString& text)
{
    html_ = !text.IsEmpty() && text.c_str()[0] == UTF_TEXT_MARKER;
    // SubString is 1-based, so starting at 2 with length Length() - 1 drops exactly the marker: a
    // 5-character text keeps its last 4.
    text_ = html_ ? text.SubString(2, text.Length() - 1) : text;
}

int UTF_Text::DrawTextW(HDC dc, TRect& rect, UINT format) const
{
    // Works on a copy, so the caller's rect changes only when DT_CALCRECT is asked for.
    RECT r = rect;
    int result;
    if (!html_) {
        result = ::DrawTextW(dc, text_.c_str(), text_.Length(), &r, format | DT_NOPREFIX);
    } else {
        // DrawHTML lays out from the left only: centring is done here by moving the rectangle.
        if (format & DT_CENTER) {
            format &= ~UINT(DT_CENTER);
            // A large measuring box keeps the target rectangle from clipping the measured width.
            RECT measured{0, 0, 10000, 10000};
            DrawHTML(dc, text_.c_str(), text_.Length(), &measured, format | DT_CALCRECT);
            // Example: a 200-wide rectangle and an 80-wide text give half = 60, so drawing starts
            // 60 pixels in. A text wider than the rectangle makes half negative and widens it.
            int half = ((r.right - r.left) - (measured.right - measured.left)) / 2;
            r.left += half;
            r.right -= half;
        }
        result = DrawHTML(dc, text_.c_str(), text_.Length(), &r, format);
    }
    if (format & DT_CALCRECT)
        rect = r;
    return result;
}

int DrawTextDC(HDC dc, int margin, vcl::TColor colour, const TRect& rect, const UnicodeString& text, UINT format)
{
    UTF_Text utf(text);
    // margin / 2 is integer division: a margin of 5 insets 2 pixels on each side.
    TRect work(rect.Left + margin / 2, rect.Top + 2, rect.Right - margin / 2, rect.Bottom - 2);
    if (format & DT_CALCRECT)
        return utf.DrawTextW(dc, work, format | DT_EDITCONTROL) + 4;

    if ((format & DT_VCENTER) && (format & DT_WORDBREAK)) {
        TRect measured = work;
        int textHeight = utf.DrawTextW(dc, measured, format | DT_EDITCONTROL | DT_CALCRECT);
        // Example: a 40-high rect and a 20-high wrapped text give shift = (40 - 20 - 4) / 2 = 8,
        // so work shrinks from 36 to 20 high around the text.
        int shift = (rect.Height() - textHeight - 4) / 2;
        work.Top += shift;
        work.Bottom -= shift;
    }
    // The grids hand in TColor values such as clBtnText: GDI would read a system colour's
    // 0xFF0000nn as some unrelated RGB value.
    SetTextColor(dc, COLORREF(vcl::ColorToRGB(colour)) & 0xFFFFFF);
    // The old mode is kept so it can be restored after drawing.
    int oldMode = SetBkMode(dc, TRANSPARENT);
    int height = utf.DrawTextW(dc, work, format | DT_EDITCONTROL);
    SetBkMode(dc, oldMode);
    return height + 4;
}
