/*
 * Colour arithmetic and GDI drawing helpers for the controls. Each colour is first resolved
 * through vcl::ColorToRGB to a COLORREF, changed byte by byte, and clamped to 0..255. Rectangles,
 * one-pixel lines, outlines and borders are all drawn as opaque fills. Gradients split a rectangle
 * into fifteen bands and fill each band with one colour.
 */
#include "cmpt_common.h"

#include <algorithm>
#include <cmath>

using vcl::TCanvas;
using vcl::TColor;
using vcl::TRect;

namespace {

int clamp_byte(int value) { return std::clamp(value, 0, 255); }

// Each component is clamped separately, so an offset past the range saturates that byte instead of
// carrying into its neighbour.
TColor rgb(int r, int g, int b) { return TColor(RGB(clamp_byte(r), clamp_byte(g), clamp_byte(b))); }

// Applies `f` to each of the three bytes of the colour's RGB value.
template <class F> TColor map_components(TColor color, F f)
{
    COLORREF c = COLORREF(vcl::ColorToRGB(color));
    return rgb(f(GetRValue(c)), f(GetGValue(c)), f(GetBValue(c)));
}

// ExtTextOutW with ETO_OPAQUE and no characters paints the rectangle in the background colour. The
// DC keeps that background colour afterwards.
void fill(HDC dc, const RECT& rect, COLORREF rgbColor)
{
    SetBkColor(dc, rgbColor);
    ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &rect, L"", 0, nullptr);
}

} // namespace

TColor OffsetColor(TColor color, int delta)
{
    return map_components(color, [delta](int c) { return c + delta; });
}

// Moves each component the given percent of the way toward 255, and a negative percent darkens it.
// For example, with c=100 and percent=50: 100 + 50*155/100 = 177. With percent=-50 the result is
// 100 - 77 = 23.
TColor OffsetColorPrct(TColor color, int percent)
{
    return map_components(color, [percent](int c) { return c + percent * (255 - c) / 100; });
}

// Averages each pair of components with integer division and then adds delta. For example, 200 and
// 101 give 150, and with delta 10 the result is 160.
TColor MixColors(TColor color1, TColor color2, int delta)
{
    COLORREF a = COLORREF(vcl::ColorToRGB(color1));
    COLORREF b = COLORREF(vcl::ColorToRGB(color2));
    return rgb((GetRValue(a) + GetRValue(b)) / 2 + delta, (GetGValue(a) + GetGValue(b)) / 2 + delta,
               (GetBValue(a) + GetBValue(b)) / 2 + delta);
}

// COLORREF keeps red in the low byte, and this moves red to bits 16..23. For example,
// RGB(0x12,0x34,0x56) becomes 0x123456. The result is not passed through rgb.
TColor BgrToRgb(TColor color)
{
    COLORREF c = COLORREF(vcl::ColorToRGB(color));
    return TColor((GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c));
}

void FastFillRect(HDC dc, const TRect& rect, TColor color) { fill(dc, rect, COLORREF(vcl::ColorToRGB(color))); }

void FastFillRect(TCanvas* canvas, const TRect& rect, TColor color) { FastFillRect(canvas->Handle(), rect, color); }

void FastFillRect(HDC dc, int left, int top, int right, int bottom, TColor color)
{
    FastFillRect(dc, TRect(left, top, right, bottom), color);
}

// Covers x1 up to but not including x2, on the single pixel row y.
void FastHorzLine(HDC dc, int x1, int y, int x2, TColor color) { FastFillRect(dc, x1, y, x2, y + 1, color); }

void FastHorzLine(TCanvas* canvas, int x1, int y, int x2, TColor color) { FastHorzLine(canvas->Handle(), x1, y, x2, color); }

void FastVertLine(HDC dc, int x, int y1, int y2, TColor color) { FastFillRect(dc, x, y1, x + 1, y2, color); }

void FastVertLine(TCanvas* canvas, int x, int y1, int y2, TColor color) { FastVertLine(canvas->Handle(), x, y1, y2, color); }

// The four edges lie inside r, because Right and Bottom are exclusive.
void DrawRectangle(HDC dc, const TRect& r, TColor color)
{
    FastFillRect(dc, r.Left, r.Top, r.Right, r.Top + 1, color);
    FastFillRect(dc, r.Left, r.Bottom - 1, r.Right, r.Bottom, color);
    FastFillRect(dc, r.Left, r.Top, r.Left + 1, r.Bottom, color);
    FastFillRect(dc, r.Right - 1, r.Top, r.Right, r.Bottom, color);
}

// Drawn with the DC's current pen and brush.
void DrawDiamond(HDC dc, int x, int y, int r)
{
    POINT points[4] = {{x - r, y}, {x, y - r}, {x + r, y}, {x, y + r}};
    Polygon(dc, points, 4);
}

namespace {

constexpr int gradientBands = 15;

// Band k of a gradient runs from trunc(start + k * step) to trunc(start + (k + 1) * step), capped
// at end; the fifteenth band is empty unless rounding leaves it the last pixel row.
template <class Step, class FillBand>
void draw_bands(int start, int end, Step step, Step dr, Step dg, Step db, COLORREF c1, FillBand fillBand)
{
    // Band k gets c1 plus k/14 of the difference, so band 0 is exactly c1 and band 13 is 13/14 of
    // the way to the second colour.
    for (int k = 0; k < gradientBands; ++k) {
        int from = int(start + k * double(step));
        int to = std::min(int(start + (k + 1) * double(step)), end);
        COLORREF c = RGB(int(GetRValue(c1) + double(dr) * k), int(GetGValue(c1) + double(dg) * k),
                         int(GetBValue(c1) + double(db) * k));
        fillBand(from, to, c);
    }
}

} // namespace

// Bands run from Top to Bottom, with step equal to the height divided by 14. Equal colours take a
// single fill instead.
void DrawGradient(HDC dc, const TRect& rect, TColor color1, TColor color2)
{
    if (color1 == color2) {
        FastFillRect(dc, rect, color1);
        return;
    }
    COLORREF c1 = COLORREF(vcl::ColorToRGB(color1));
    COLORREF c2 = COLORREF(vcl::ColorToRGB(color2));
    double step = (rect.Bottom - rect.Top) / 14.0;
    draw_bands(rect.Top, rect.Bottom, step, (GetRValue(c2) - GetRValue(c1)) / 14.0,
               (GetGValue(c2) - GetGValue(c1)) / 14.0, (GetBValue(c2) - GetBValue(c1)) / 14.0, c1,
               [&](int from, int to, COLORREF c) { fill(dc, RECT{rect.Left, from, rect.Right, to}, c); });
}

// Here the bands run across the width, from Left to Right, and the step and colour increments are
// floats.
void DrawGradientVert(TCanvas* canvas, const TRect& rect, TColor color1, TColor color2)
{
    HDC dc = canvas->Handle();
    if (color1 == color2) {
        FastFillRect(dc, rect, color1);
        return;
    }
    COLORREF c1 = COLORREF(vcl::ColorToRGB(color1));
    COLORREF c2 = COLORREF(vcl::ColorToRGB(color2));
    float step = float((rect.Right - rect.Left) / 14.0);
    draw_bands(rect.Left, rect.Right, step, float((GetRValue(c2) - GetRValue(c1)) / 14.0),
               float((GetGValue(c2) - GetGValue(c1)) / 14.0), float((GetBValue(c2) - GetBValue(c1)) / 14.0), c1,
               [&](int from, int to, COLORREF c) { fill(dc, RECT{from, rect.Top, to, rect.Bottom}, c); });
}

// The upper half goes from color1 toward color3, and the lower half starts again at color2 toward
// color3. For example, Top 0 and Bottom 21 split at mid 10.
void DrawGlass(TCanvas* canvas, const TRect& rect, TColor color1, TColor color2, TColor color3)
{
    int mid = (rect.Top + rect.Bottom) / 2;
    HDC dc = canvas->Handle();
    DrawGradient(dc, TRect(rect.Left, rect.Top, rect.Right, mid), color1, color3);
    DrawGradient(dc, TRect(rect.Left, mid, rect.Right, rect.Bottom), color2, color3);
}

// A header gets light top and left edges and dark bottom and right edges. Otherwise only the
// bottom and right grid lines are drawn, and the bottom line reaches one pixel past Right.
void DrawBorders(HDC dc, const TRect& r, VX_Colors* colors, bool header)
{
    if (header) {
        FastFillRect(dc, r.Left, r.Top, r.Right, r.Top + 1, colors->HeaderBorderHi());
        FastFillRect(dc, r.Left, r.Top, r.Left + 1, r.Bottom, colors->HeaderBorderHi());
        FastFillRect(dc, r.Left, r.Bottom - 1, r.Right, r.Bottom, colors->HeaderBorderLo());
        FastFillRect(dc, r.Right - 1, r.Top, r.Right, r.Bottom, colors->HeaderBorderLo());
    } else {
        FastFillRect(dc, r.Left, r.Bottom - 1, r.Right + 1, r.Bottom, colors->LineColor());
        FastFillRect(dc, r.Right - 1, r.Top, r.Right, r.Bottom, colors->LineColor());
    }
}

// Drawn with the canvas's current pen. When pressed, the glyph shifts one pixel right and down.
void DrawColumnGlyph(TCanvas* canvas, const TRect& rect, bool pressed)
{
    int cx = (rect.Left + rect.Right) / 2;
    int cy = (rect.Top + rect.Bottom) / 2;
    int p = pressed ? 1 : 0;
    int x = cx - 1 + p;
    int y = cy + p;
    canvas->MoveTo(x - 1, y + 3);
    canvas->LineTo(x - 4, y + 3);
    canvas->LineTo(x - 4, y - 4);
    canvas->LineTo(x + 4, y - 4);
    canvas->LineTo(x + 4, y + 1);
    canvas->MoveTo(x, y - 4);
    canvas->LineTo(x, y + 1);
    canvas->MoveTo(x - 4, y - 2);
    canvas->LineTo(x + 4, y - 2);
    canvas->MoveTo(cx + p, y + 2);
    canvas->LineTo(x + 5, y + 2);
    canvas->LineTo(x + 3, y + 4);
    canvas->LineTo(x + 2, y + 3);
    canvas->LineTo(x + 4, y + 3);
}

// The gradient ends swap when the button is pressed, and the pen is left at 0xC0C0C0 afterwards.
void DrawColumnButton(TCanvas* canvas, const TRect& rect, bool pressed, VX_Colors* colors)
{
    TColor top = pressed ? colors->GradientLo() : colors->GradientHi();
    TColor bottom = pressed ? colors->GradientHi() : colors->GradientLo();
    DrawGradient(canvas->Handle(), rect, top, bottom);
    canvas->Pen()->SetColor(vcl::clBlack);
    DrawColumnGlyph(canvas, rect, pressed);
    DrawBorders(canvas->Handle(), rect, colors, true);
    canvas->Pen()->SetColor(TColor(0xC0C0C0));
}

// (u, v) is a vector of length size pointing from the tip (x2,y2) back toward (x1,y1). The two
// base corners are that vector turned each way and divided by 3. For example, from (0,0) to (30,0)
// with size 9, the triangle is (27,-1), (30,0), (27,1).
void DrawArrowHead(HDC dc, int x1, int y1, int x2, int y2, int size)
{
    // Equal points would make len zero in the divisions below.
    if (x1 == x2 && y1 == y2)
        return;
    double len = std::hypot(double(x1 - x2), double(y1 - y2));
    double u = size * (x1 - x2) / len;
    double v = size * (y1 - y2) / len;
    POINT points[3] = {{x2 + int((u - v / 2) / 3), y2 + int((u / 2 + v) / 3)},
                       {x2, y2},
                       {x2 + int((u + v / 2) / 3), y2 + int((v - u / 2) / 3)}};
    Polygon(dc, points, 3);
}
