// Draws a link between two works through two coordinate callbacks (day -> x of the day's left
// edge, row -> y of the row's top), clipped to visible row and day ranges: the plan's own link
// drawing routes and clips differently, so the two are kept apart.
#pragma once

#include "vcl/Graphics.h"
#include "vx_plan_links.h"

#include <functional>

namespace VX {

// 0 straight, 1 vertical then horizontal, 2 horizontal then vertical, 3 detour along the row
// edge, 4 a band within one row.
enum TArrowType { atStraight, atVertHorz, atHorzVert, atDetour, atSameRowBand };

class TLinkPainter {
public:
    using Coordinate = std::function<int(int)>;
    TLinkPainter(Coordinate dayToX, Coordinate rowToY) : dayToX_(std::move(dayToX)), rowToY_(std::move(rowToY)) {}

    int RowHeight = 0;
    int LineWidth = 6;
    int Inset = 0;
    int FirstRow = 0, LastRow = 0, FirstDay = 0, LastDay = 0;
    vcl::TRect BoundRect;
    int ArrowSize = 20;
    int Corner = 2;

    // Line widths below 1 are taken as 1.
    void SetDrawParams(int lineWidth, int rowHeight, int inset);
    void SetRange(int firstRow, int lastRow, int firstDay, int lastDay);
    void SetBoundRect(int left, int top, int right, int bottom);

    TArrowType GetArrowType(const TLink& link) const;
    void DrawLink(vcl::TCanvas* canvas, const TLink& link) const;

private:
    void drawBand(HDC dc, vcl::TColor color, int x1, int x2, int y) const;

    Coordinate dayToX_, rowToY_;
};

} // namespace VX
