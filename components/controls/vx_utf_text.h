// The two text entry points of the owner-drawn controls. A text handed to the library's cell and
// caption drawing is plain unless its first character is the marker U+0163: then the rest of it is
// written in the tag language of DrawHTML (vx_draw_html.h).
#pragma once

#include "vcl/Graphics.h"
#include "vcl/System.h"
#include "vcl/Types.h"

#include <windows.h>

// The first character that switches a text from plain to marked up.
constexpr wchar_t UTF_TEXT_MARKER = L'\u0163';

// A text and whether it is marked up (the marker itself is not part of the text).
class UTF_Text {
public:
    // Marked up when the first character is the marker; the marker anywhere else is plain text.
    explicit UTF_Text(const vcl::UnicodeString& text);

    const vcl::UnicodeString& Text() const { return text_; }
    bool IsHTML() const { return html_; }

    // Plain text goes to the Windows DrawTextW with format plus DT_NOPREFIX ('&' is shown as it
    // is); marked-up text to DrawHTML. A marked-up text asked to be centred is measured first and
    // drawn left-aligned into a rectangle moved so that the text sits in the middle of `rect`.
    // With DT_CALCRECT, rect receives the measured rectangle. Answers what the drawing call answers.
    int DrawTextW(HDC dc, vcl::TRect& rect, UINT format) const;

private:
    vcl::UnicodeString text_;
    bool html_ = false;
};

// Draws a cell or caption text inside rect, inset by margin/2 left and right and by 2 top and
// bottom, in `colour` (a TColor: system colours are resolved) over a transparent background, with
// DT_EDITCONTROL added. DT_VCENTER with DT_WORDBREAK centres the wrapped text vertically (DrawTextW
// itself centres only single lines). With DT_CALCRECT nothing is drawn and nothing in the DC is
// changed. Answers the text height plus 4. The DC keeps the text colour; its background mode is
// put back.
int DrawTextDC(HDC dc, int margin, vcl::TColor colour, const vcl::TRect& rect, const vcl::UnicodeString& text,
               UINT format);
