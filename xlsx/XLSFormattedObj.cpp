/*
 * These setters check a value before storing it in look_: a bad charset or name is dropped, a size
 * is clamped, and colours keep only their low 24 bits. Font styles convert between the set and
 * three separate booleans.
 */
#include "xlsx/XLSFormattedObj.h"

#include <cmath>

namespace xlsx {

namespace {
// The limits of the file format's font records.
constexpr int max_font_name = 31;
constexpr double min_font_size = 1;
constexpr double max_font_size = 409;
} // namespace

void TXLSFormattedObj::SetFontCharset(int value)
{
    if (value >= 0 && value <= 255)
        look_.font.charset = value;
}

void TXLSFormattedObj::SetFontName(const vcl::UnicodeString& value)
{
    if (!value.IsEmpty() && value.Length() <= max_font_name)
        look_.font.name = value.str();
}

void TXLSFormattedObj::SetFontSize(double value)
{
    if (std::isnan(value))
        return;
    // For example, 0.5 becomes 1 and 500 becomes 409. A NaN would fail both comparisons and pass
    // through unclamped, which is why it is rejected above.
    look_.font.size = value < min_font_size ? min_font_size : value > max_font_size ? max_font_size : value;
}

TXLSFontStyles TXLSFormattedObj::GetFontStyle() const
{
    TXLSFontStyles style;
    if (look_.font.bold)
        style << xfsBold;
    if (look_.font.italic)
        style << xfsItalic;
    if (look_.font.strike_out)
        style << xfsStrikeOut;
    return style;
}

void TXLSFormattedObj::SetFontStyle(TXLSFontStyles value)
{
    // All three flags are rewritten, so a style missing from the set is cleared, not kept.
    look_.font.bold = value.Contains(xfsBold);
    look_.font.italic = value.Contains(xfsItalic);
    look_.font.strike_out = value.Contains(xfsStrikeOut);
}

void TXLSFormattedObj::SetFontColor(TXLSColorRGB value)
{
    look_.font.has_color = true;
    // Masking makes 0xFF102030 and 0x102030 the same stored colour, so looks that differ only in
    // the ignored top byte compare equal.
    look_.font.color = value & 0xFFFFFF;
}

void TXLSFormattedObj::SetFillPatternForeColorRGB(TXLSColorRGB value)
{
    look_.fill.solid = true;
    look_.fill.color = value & 0xFFFFFF;
}

} // namespace xlsx
