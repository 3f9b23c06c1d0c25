// Measuring a cell's text the way the grids draw it: through DrawTextDC and UTF_Text, so a
// marked-up text measures as the tag painter lays it out and a plain one as DrawTextW does.
#include "vx_grid_cell.h"

#include "vx_utf_text.h"

#include <climits>

namespace {

// Measuring only, with the line breaking of an edit control (what the drawing uses too).
constexpr int MEASURE_FLAGS = DT_CALCRECT | DT_EDITCONTROL;
// The height of the rectangle the text is measured in; DT_CALCRECT grows it as the text needs.
constexpr int MEASURE_HEIGHT = 20;
// What DrawTextDC adds to a text's height (its inset of 2 above and below).
constexpr int TEXT_INSET = 4;

} // namespace

int calcCellHeight(HDC dc, const VX_FONT& font, int width, int lines, const vcl::UnicodeString& text, int format)
{
    if (text.IsEmpty())
        return font.height + TEXT_INSET;
    const int measured = calcCellHeight(dc, width, font.margin, format, text);
    // A font without a height cannot count lines: what was measured is all there is.
    if (font.height > 0 && measured / font.height < lines)
        return lines * font.height + TEXT_INSET;
    return measured;
}

int calcCellHeight(HDC dc, int width, int margin, int format, const vcl::UnicodeString& text)
{
    return DrawTextDC(dc, margin, vcl::clBlack, vcl::TRect(0, 0, width, MEASURE_HEIGHT), text,
                      UINT(format | MEASURE_FLAGS));
}

int calcCellWidth(HDC dc, const VX_FONT& font, const vcl::UnicodeString& text, bool addTen, bool addMargin,
                  int format, vcl::TRect* rect)
{
    vcl::TRect measured(0, 0, INT_MAX, INT_MAX);
    if (rect) {
        measured = *rect;
        if (addMargin) {
            measured.Left += font.margin / 2;
            measured.Right -= font.margin / 2;
        }
    }
    UTF_Text(text).DrawTextW(dc, measured, UINT(format | MEASURE_FLAGS));
    if (rect)
        *rect = measured;
    int width = measured.Width();
    if (addTen)
        width += 10;
    if (addMargin)
        width += font.margin;
    return width;
}
