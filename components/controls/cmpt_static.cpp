/*
 * Defines the process-wide drawing objects. The global instance's constructor creates three dotted
 * geometric pens, a solid gray pen and the tree-sign bitmap, and takes a stock pen and brush. The
 * destructor deletes what it created and sets every pointer to null. DrawTreeSign copies one half
 * of the bitmap.
 */
#include "cmpt_common.h"

HPEN Static::dotted_pen = nullptr;
HPEN Static::gray_pen = nullptr;
HPEN Static::gray_dot_pen = nullptr;
HPEN Static::yellow_dot_pen = nullptr;
HPEN Static::black_pen = nullptr;
HBRUSH Static::brush = nullptr;
vcl::TBitmap* Static::bitmap = nullptr;

namespace {

// Geometric, with a solid brush of the colour: the tree lines' dots.
HPEN dot_pen(COLORREF color)
{
    LOGBRUSH solid{BS_SOLID, color, 0};
    return ExtCreatePen(PS_GEOMETRIC | PS_DOT, 1, &solid, 0, nullptr);
}

vcl::TBitmap* make_tree_signs()
{
    // Two 9 x 9 squares side by side. The left one gets a horizontal and a vertical bar (plus);
    // the right one gets only the horizontal bar (minus).
    auto* signs = new vcl::TBitmap(18, 9);
    vcl::TCanvas* canvas = signs->Canvas();
    canvas->Pen()->SetColor(vcl::TColor(0xC0C0C0));
    canvas->Rectangle(0, 0, 9, 9);
    canvas->Rectangle(9, 0, 18, 9);
    constexpr vcl::TColor gray = 0x808080;
    FastFillRect(canvas, vcl::TRect(2, 4, 7, 5), gray);
    FastFillRect(canvas, vcl::TRect(4, 2, 5, 7), gray);
    FastFillRect(canvas, vcl::TRect(11, 4, 16, 5), gray);
    return signs;
}

} // namespace

Static::Static()
{
    dotted_pen = dot_pen(0xC0C0C0);
    gray_pen = CreatePen(PS_SOLID, 1, 0x808080);
    gray_dot_pen = dot_pen(0x808080);
    yellow_dot_pen = dot_pen(COLORREF(OffsetColor(0x42AEFE, -10)));
    black_pen = HPEN(GetStockObject(BLACK_PEN));
    brush = HBRUSH(GetStockObject(WHITE_BRUSH));
    bitmap = make_tree_signs();
}

Static::~Static()
{
    // Only the created pens are deleted here.
    for (HPEN* pen : {&dotted_pen, &gray_pen, &gray_dot_pen, &yellow_dot_pen}) {
        DeleteObject(*pen);
        *pen = nullptr;
    }
    delete bitmap;
    bitmap = nullptr;
    // Stock objects are not deleted, only forgotten.
    black_pen = nullptr;
    brush = nullptr;
}

// Made when the library is loaded, before any control paints; released when it is unloaded.
Static static_constructor;

void Static::DrawTreeSign(HDC dc, const vcl::TRect& rect, bool expanded)
{
    BitBlt(dc, rect.Left, rect.Top, 9, 9, bitmap->Canvas()->Handle(), expanded ? 9 : 0, 0, SRCCOPY);
}
