// The frame characters of a text report (the box-drawing bytes of the old DOS code pages) and how
// the browse control draws each of them as lines and fills in a character box. The table is keyed
// by the byte itself, so the system's ANSI code page only decides how the text around them reads.
#pragma once

#include "vcl/Graphics.h"

// The style of one half-segment, from an edge of the character box to its centre. Single lines
// run through the centre; double lines run at the pen width w on either side of it. The end of a
// segment stops w before the centre line ("before": at the smaller coordinate), at it, or w after it.
enum COOPERANT_type : signed char {
    ct_none = -1,
    // one horizontal line, ending w before, at or w after the centre (base 1)
    ct_h_single_before = 0,
    ct_h_single_centre = 1,
    ct_h_single_after = 2,
    // one vertical line (base 4)
    ct_v_single_before = 3,
    ct_v_single_centre = 4,
    ct_v_single_after = 5,
    // two horizontal lines ending together (base 7; 7 draws nothing)
    ct_h_double_before = 6,
    ct_h_double_nothing = 7,
    ct_h_double_after = 8,
    // two horizontal lines whose ends go opposite ways: the upper one as the style says, the
    // lower one mirrored (base 10)
    ct_h_double_upper_before = 9,
    ct_h_double_centre = 10,
    ct_h_double_upper_after = 11,
    // two vertical lines ending together (base 13; 13 draws nothing)
    ct_v_double_before = 12,
    ct_v_double_nothing = 13,
    ct_v_double_after = 14,
    // two vertical lines: the left one as the style says, the right one mirrored (base 16)
    ct_v_double_left_before = 15,
    ct_v_double_centre = 16,
    ct_v_double_left_after = 17,
};

// The part of the character box that a block character fills.
enum DRAW_RECT_type : signed char {
    dr_none = -1,
    dr_left_half = 0,
    dr_right_half = 1,
    dr_top_half = 2,
    dr_bottom_half = 3,
    dr_whole = 4,
};

// How one byte is drawn: a style per half-segment (left, right, top and bottom edge to the
// centre) and a fill.
struct FrameGlyph {
    COOPERANT_type left = ct_none;
    COOPERANT_type right = ct_none;
    COOPERANT_type top = ct_none;
    COOPERANT_type bottom = ct_none;
    DRAW_RECT_type fill = dr_none;
};

// The drawing of a frame byte; null for a byte that has none.
const FrameGlyph* frame_glyph(unsigned char byte);

// A character's box, edges included, and its centre.
struct FrameBox {
    int left, top, right, bottom;
    int mx() const { return (left + right + 1) / 2; }
    int my() const { return (top + bottom + 1) / 2; }
};

// Draws a glyph into the box: lines with the canvas's pen (its width is w), fills opaque in fillColor.
void draw_frame_glyph(vcl::TCanvas* canvas, const FrameGlyph& glyph, const FrameBox& box, int penWidth,
                      vcl::TColor fillColor);
