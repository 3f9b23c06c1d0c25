// What every owner-drawn control shares: colour arithmetic, the fast fills and lines, gradients,
// borders, the column-chooser button, the tree-row lines and signs, the process-wide pens and
// sign bitmap (`Static`), key posting and the colour scheme `VX_Colors`. Every fill is SetBkColor
// plus an opaque empty ExtTextOutW (the quickest GDI route); it leaves the background colour
// changed. TColor arguments go through ColorToRGB, so system colours work.
#pragma once

#include "vcl/Classes.h"
#include "vcl/Controls.h"
#include "vcl/Graphics.h"
#include "vcl/Menus.h"
#include "vcl/Types.h"

#include <windows.h>

// Each R, G, B byte plus delta, clamped to 0..255.
vcl::TColor OffsetColor(vcl::TColor color, int delta);
// Each byte c becomes c + percent * (255 - c) / 100 (truncating), clamped to 0..255.
vcl::TColor OffsetColorPrct(vcl::TColor color, int percent);
// Each byte (c1 + c2) / 2 plus delta, clamped to 0..255.
vcl::TColor MixColors(vcl::TColor color1, vcl::TColor color2, int delta);
// Red and blue bytes exchanged.
vcl::TColor BgrToRgb(vcl::TColor color);

void FastFillRect(vcl::TCanvas* canvas, const vcl::TRect& rect, vcl::TColor color);
void FastFillRect(HDC dc, const vcl::TRect& rect, vcl::TColor color);
void FastFillRect(HDC dc, int left, int top, int right, int bottom, vcl::TColor color);
// Pixels x1..x2-1 of row y.
void FastHorzLine(HDC dc, int x1, int y, int x2, vcl::TColor color);
void FastHorzLine(vcl::TCanvas* canvas, int x1, int y, int x2, vcl::TColor color);
// Pixels y1..y2-1 of column x.
void FastVertLine(HDC dc, int x, int y1, int y2, vcl::TColor color);
void FastVertLine(vcl::TCanvas* canvas, int x, int y1, int y2, vcl::TColor color);
// A one-pixel outline inside rect.
void DrawRectangle(HDC dc, const vcl::TRect& rect, vcl::TColor color);
// A polygon with the DC's current pen and brush.
void DrawDiamond(HDC dc, int x, int y, int r);

// Fourteen bands from color1 (top) towards color2; one fill when the two are the same TColor.
void DrawGradient(HDC dc, const vcl::TRect& rect, vcl::TColor color1, vcl::TColor color2);
// The same from left to right, its steps held in single precision.
void DrawGradientVert(vcl::TCanvas* canvas, const vcl::TRect& rect, vcl::TColor color1, vcl::TColor color2);
// Upper half color1 -> color3, lower half color2 -> color3.
void DrawGlass(vcl::TCanvas* canvas, const vcl::TRect& rect, vcl::TColor color1, vcl::TColor color2,
               vcl::TColor color3);

class VX_Colors;
// A header cell's four edges, or a body cell's bottom and right lines (the bottom one reaching
// one pixel past the right edge, where the next cell's line starts).
void DrawBorders(HDC dc, const vcl::TRect& rect, VX_Colors* colors, bool header);
// The column-chooser glyph with the canvas's current pen; pressed moves it one pixel down-right.
void DrawColumnGlyph(vcl::TCanvas* canvas, const vcl::TRect& rect, bool pressed);
void DrawColumnButton(vcl::TCanvas* canvas, const vcl::TRect& rect, bool pressed, VX_Colors* colors);
// A filled triangle at (x2, y2) pointing away from (x1, y1): length size/3, half-width size/6.
void DrawArrowHead(HDC dc, int x1, int y1, int x2, int y2, int size);

// The GDI objects every control of the process draws with: made once when the library is loaded
// (the instance `static_constructor`), released when it is unloaded, never changed in between;
// a drawing function selects them into a DC only for the duration of one call.
class Static {
public:
    Static();
    ~Static();
    Static(const Static&) = delete;
    Static& operator=(const Static&) = delete;

    static HPEN dotted_pen;      // geometric dots, 0xC0C0C0
    static HPEN gray_pen;        // solid, 0x808080
    static HPEN gray_dot_pen;    // geometric dots, 0x808080
    static HPEN yellow_dot_pen;  // geometric dots, OffsetColor(0x42AEFE, -10)
    static HPEN black_pen;       // stock
    static HBRUSH brush;         // stock white
    // 18 x 9: at x 0 sign 0 (plus, a collapsed node), at x 9 sign 1 (minus, an expanded one).
    static vcl::TBitmap* bitmap;

    // Copies the 9 x 9 sign to (rect.Left, rect.Top).
    static void DrawTreeSign(HDC dc, const vcl::TRect& rect, bool expanded);
};

class Smp_Node;
// How far right of a tree cell's left edge the text starts: 0 for a leaf at the base level,
// otherwise 10 per level below the base plus one, and 6 more for the sign.
int GetNodeOffset(const Smp_Node* node, int baseLevel, bool withSign);
// Whether x (from the cell's left edge) hits the node's sign.
bool IsTreeClicked(const Smp_Node* node, int baseLevel, int x);
// The dotted connector lines and the sign of one tree row. `next` is the node of the row below
// (null for the last row), `top` the node at the base level, `textOffset` the text's offset
// inside the cell; nothing for a null node or top. hideTopLines is accepted and changes nothing
// (a top node gets no connectors anyway).
void DrawTreeStructure(HDC dc, vcl::TRect rect, const Smp_Node* node, const Smp_Node* next, const Smp_Node* top,
                       bool hideTopLines, int textOffset, bool darkLines);

// Posts the key's down and up messages to the control's window and processes the queue with the
// shift keys of `shift` as the keyboard state, then puts the state back. Nothing for null.
void PostKeyEx(vcl::TWinControl* control, WORD key, vcl::TShiftState shift);
// The key through ToAscii in the current keyboard state: one character, two characters as one
// 16-bit value (first in the low byte), otherwise 0.
WORD GetCharFromVirtualKey(WORD virtualKey);
// The framework's look of a menu item, for an owner-draw handler that falls back to it.
void DrawDefaultMenuItem(vcl::TMenuItem* item, vcl::TCanvas* canvas, const vcl::TRect& rect, UINT state);

// The colour scheme of the owner-drawn controls: sixteen slots, each published under its name
// with its slot as index. An owning control points OnChange at its repaint.
class VX_Colors : public vcl::TPersistent {
public:
    enum Slot {
        slBorderHi, slBorderLo, slGradientHi, slGradientLo, slSelGradientHi, slSelGradientMid,
        slSelGradientLo, slFocusGradientHi, slFocusGradientMid, slFocusGradientLo, slErrorColor,
        slLineColor, slHeaderBorderLo, slHeaderBorderHi, slFocusedBorder, slBackground, slotCount
    };

    VX_Colors();

    vcl::TColor get_colors(int index) const { return colors_[index]; }
    // Stores the colour and fires OnChange.
    void set_colors(int index, vcl::TColor color);
    // Copies the slots only from an object of exactly this class; fires OnChange whatever the source.
    void Assign(vcl::TPersistent* source) override;
    // Sets the selection and focus gradients from two base colours, then fires OnChange once.
    void SetGlassEffect(vcl::TColor selection, vcl::TColor focus);
    // The header gradient to draw: the scheme's pair, or one derived from the face colour when
    // both are left at clBtnFace.
    void AdjustGradientColors(vcl::TColor& hi, vcl::TColor& lo) const;

#define VX_COLORS_PROPERTY(name)                                     \
    vcl::TColor name() const { return colors_[sl##name]; }           \
    void Set##name(vcl::TColor color) { set_colors(sl##name, color); }
    VX_COLORS_PROPERTY(BorderHi)
    VX_COLORS_PROPERTY(BorderLo)
    VX_COLORS_PROPERTY(GradientHi)
    VX_COLORS_PROPERTY(GradientLo)
    VX_COLORS_PROPERTY(SelGradientHi)
    VX_COLORS_PROPERTY(SelGradientMid)
    VX_COLORS_PROPERTY(SelGradientLo)
    VX_COLORS_PROPERTY(FocusGradientHi)
    VX_COLORS_PROPERTY(FocusGradientMid)
    VX_COLORS_PROPERTY(FocusGradientLo)
    VX_COLORS_PROPERTY(FocusedBorder)
    VX_COLORS_PROPERTY(ErrorColor)
    VX_COLORS_PROPERTY(LineColor)
    VX_COLORS_PROPERTY(HeaderBorderLo)
    VX_COLORS_PROPERTY(HeaderBorderHi)
    VX_COLORS_PROPERTY(Background)
#undef VX_COLORS_PROPERTY

    vcl::TNotifyEvent OnChange;

private:
    void changed();
    vcl::TColor colors_[slotCount];
};

// Copies the zero-terminated Windows-1250 text source into target as UTF-8 and answers the
// position just after the zero written. Only the 18 Polish letters are converted (to two bytes);
// 0xC2 and 0xCE are taken for the lead byte of a UTF-8 pair and copied with the byte after them
// (the copy ends when that byte is the terminator); every other byte is copied as it is. The
// target must hold 2 x strlen(source) + 1 bytes: its size is not checked. A null source writes
// nothing and answers target. Only in the 32-bit build.
char* w1250_utf8_str(const char* source, char* target);
