#include "vx_browse_frames.h"

#include "cmpt_common.h"

#include <array>
#include <cstdlib>

namespace {

struct FrameRow {
    unsigned char byte;
    FrameGlyph glyph;
};

constexpr COOPERANT_type t(int style) { return COOPERANT_type(style); }
constexpr FrameGlyph lines(int left, int right, int top, int bottom)
{
    return {t(left), t(right), t(top), t(bottom), dr_none};
}
constexpr FrameGlyph filled(DRAW_RECT_type fill) { return {ct_none, ct_none, ct_none, ct_none, fill}; }
constexpr int no = -1;

// Left, right, top, bottom styles of each byte's half-segments.
constexpr FrameRow frame_rows[] = {
    // The dark shade is drawn as a whole block: a report uses it as a filled bar.
    {0xB2, filled(dr_whole)},
    {0xB3, lines(no, no, 4, 4)},
    {0xB4, lines(1, no, 4, 4)},
    {0xB5, lines(6, no, 4, 4)},
    {0xB6, lines(0, no, 16, 16)},
    // Single left, double down: the mirror of 0xD6, as 0xBD is of 0xD3.
    {0xB7, lines(2, no, no, 16)},
    {0xB8, lines(10, no, no, 3)},
    {0xB9, lines(6, no, 15, 17)},
    {0xBA, lines(no, no, 16, 16)},
    {0xBB, lines(11, no, no, 17)},
    {0xBC, lines(9, no, 15, no)},
    {0xBD, lines(2, no, 16, no)},
    {0xBE, lines(10, no, 5, no)},
    {0xBF, lines(1, no, no, 4)},
    {0xC0, lines(no, 1, 4, no)},
    {0xC1, lines(1, 1, 4, no)},
    {0xC2, lines(1, 1, no, 4)},
    {0xC3, lines(no, 1, 4, 4)},
    {0xC4, lines(1, 1, no, no)},
    {0xC5, lines(1, 1, 4, 4)},
    {0xC6, lines(no, 8, 4, 4)},
    {0xC7, lines(no, 2, 16, 16)},
    {0xC8, lines(no, 11, 17, no)},
    {0xC9, lines(no, 9, no, 15)},
    {0xCA, lines(9, 11, 12, no)},
    {0xCB, lines(11, 9, no, 14)},
    {0xCC, lines(no, 8, 17, 15)},
    {0xCD, lines(10, 10, no, no)},
    {0xCE, lines(6, 8, 12, 14)},
    {0xCF, lines(10, 10, 3, no)},
    {0xD0, lines(1, 1, 16, no)},
    {0xD1, lines(10, 10, no, 5)},
    {0xD2, lines(1, 1, no, 16)},
    {0xD3, lines(no, 0, 16, no)},
    {0xD4, lines(no, 10, 5, no)},
    {0xD5, lines(no, 10, no, 3)},
    {0xD6, lines(no, 0, no, 16)},
    {0xD7, lines(0, 2, 16, 16)},
    {0xD8, lines(10, 10, 3, 5)},
    {0xD9, lines(1, no, 4, no)},
    {0xDA, lines(no, 1, no, 4)},
    {0xDB, filled(dr_whole)},
    {0xDD, filled(dr_left_half)},
    // In the simple set these two stand for the corner and the vertical line.
    {0xE9, lines(1, no, no, 4)},
    {0xEE, lines(no, no, 4, 4)},
};

struct FrameTable {
    std::array<FrameGlyph, 256> glyphs{};
    std::array<bool, 256> drawn{};
    FrameTable()
    {
        for (const FrameRow& row : frame_rows) {
            glyphs[row.byte] = row.glyph;
            drawn[row.byte] = true;
        }
    }
};

// One line of a half-segment: at `across` (y for a horizontal line, x for a vertical one), with
// its end moved by `sign` times the pen width per step of the style away from the base.
struct SegmentLine {
    int offset; // from the centre line, in pen widths
    int sign;
};

struct SegmentShape {
    int base;
    int count;
    SegmentLine lines[2];
};

// The lines of a style, or a shape of no lines.
SegmentShape shape_of(int style)
{
    switch (style) {
    case 0: case 1: case 2: return {1, 1, {{0, 1}, {0, 1}}};
    case 3: case 4: case 5: return {4, 1, {{0, 1}, {0, 1}}};
    case 6: case 8: return {7, 2, {{-1, 1}, {1, 1}}};
    case 9: case 10: case 11: return {10, 2, {{-1, 1}, {1, -1}}};
    case 12: case 14: return {13, 2, {{-1, 1}, {1, 1}}};
    case 15: case 16: case 17: return {16, 2, {{-1, 1}, {1, -1}}};
    default: return {0, 0, {}};
    }
}

// One half-segment from `start` (an edge coordinate) towards `centre` along one axis.
void draw_segment(vcl::TCanvas* canvas, COOPERANT_type style, bool horizontal, int start, int centre,
                  int centreAcross, int w)
{
    if (style == ct_none)
        return;
    const SegmentShape shape = shape_of(style);
    for (int i = 0; i < shape.count; ++i) {
        const int s = shape.lines[i].sign * w;
        // LineTo leaves the end point unpainted: a one-pixel line reaches one further.
        const int c = std::abs(s) == 1 ? (start < centre ? 1 : -1) : 0;
        const int end = centre + s * (style - shape.base) + c;
        const int across = centreAcross + shape.lines[i].offset * w;
        if (horizontal) {
            canvas->MoveTo(start, across);
            canvas->LineTo(end, across);
        } else {
            canvas->MoveTo(across, start);
            canvas->LineTo(across, end);
        }
    }
}

vcl::TRect fill_rect(DRAW_RECT_type fill, const FrameBox& box)
{
    const int right = box.right + 1, bottom = box.bottom + 1;
    switch (fill) {
    case dr_left_half: return vcl::TRect(box.left, box.top, box.mx(), bottom);
    case dr_right_half: return vcl::TRect(box.mx(), box.top, right, bottom);
    case dr_top_half: return vcl::TRect(box.left, box.top, right, box.my());
    case dr_bottom_half: return vcl::TRect(box.left, box.my(), right, bottom);
    case dr_whole: return vcl::TRect(box.left, box.top, right, bottom);
    default: return vcl::TRect();
    }
}

} // namespace

const FrameGlyph* frame_glyph(unsigned char byte)
{
    static const FrameTable table;
    return table.drawn[byte] ? &table.glyphs[byte] : nullptr;
}

void draw_frame_glyph(vcl::TCanvas* canvas, const FrameGlyph& glyph, const FrameBox& box, int penWidth,
                      vcl::TColor fillColor)
{
    if (glyph.fill != dr_none)
        FastFillRect(canvas, fill_rect(glyph.fill, box), fillColor);
    draw_segment(canvas, glyph.left, true, box.left, box.mx(), box.my(), penWidth);
    draw_segment(canvas, glyph.right, true, box.right, box.mx(), box.my(), penWidth);
    draw_segment(canvas, glyph.top, false, box.top, box.my(), box.mx(), penWidth);
    draw_segment(canvas, glyph.bottom, false, box.bottom, box.my(), box.mx(), penWidth);
}
