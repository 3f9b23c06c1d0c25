// The standard grid's pixels: header bands and frames, glass backgrounds, grid lines, the sort
// arrow's place, check boxes, the check mark of checked rows, hidden columns and the background
// around the cells; and its row heights measured against DrawTextW with the same font.
#include "standard_grid_fixture.h"

#include "drawing_test_support.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <string>

using namespace vcl;
using drawing_test::make_bitmap;
using drawing_test::pixel;
using grid_test::GridForm;

namespace {

// Drops the top byte, so colours compare as plain 0xRRGGBB.
unsigned rgb(TColor color)
{
    return unsigned(ColorToRGB(color)) & 0xFFFFFF;
}

// A column of pixels of the cell's inside, top to bottom, as drawn at the cell's place.
std::vector<unsigned> inner_column(TBitmap& bitmap, const TRect& cell, int x)
{
    // The first and last rows of the cell are skipped, keeping the frame and grid lines out of the
    // comparison.
    std::vector<unsigned> column;
    for (int y = cell.Top + 1; y < cell.Bottom - 1; ++y)
        column.push_back(pixel(bitmap, cell.Left + x, y));
    return column;
}

// The same column of a background drawn alone at the origin.
template <typename Draw>
std::vector<unsigned> reference_column(const TRect& cell, int x, Draw draw)
{
    // Fuchsia shows wherever the drawing leaves a pixel untouched, so a fill that is too small
    // fails the comparison.
    auto reference = make_bitmap(cell.Width(), cell.Height(), clFuchsia);
    draw(reference.get(), TRect(0, 0, cell.Width(), cell.Height()));
    std::vector<unsigned> column;
    // Row 1 to height - 2 of the reference matches Top + 1 to Bottom - 2 of the cell in
    // inner_column.
    for (int y = 1; y < cell.Height() - 1; ++y)
        column.push_back(pixel(*reference, x, y));
    return column;
}

// The area's right and bottom edges are exclusive.
int count_pixels_not(TBitmap& bitmap, const TRect& area, unsigned colour)
{
    int count = 0;
    for (int y = area.Top; y < area.Bottom; ++y)
        for (int x = area.Left; x < area.Right; ++x)
            count += pixel(bitmap, x, y) != colour;
    return count;
}

} // namespace

TEST_CASE("headers, lines and the background around the cells are drawn in the scheme's colours")
{
    GridForm f(4, 4);
    f.texts[{1, 1}] = L"";
    TBitmap bitmap;
    f.paint(bitmap);
    VX_Colors scheme;
    TColor hi = 0, lo = 0;
    // hi and lo start at 0 and hold whatever AdjustGradientColors leaves in them, the pair the
    // header gradient is expected to use.
    scheme.AdjustGradientColors(hi, lo);

    const TRect header = f.grid->CellRect(1, 0);
    CHECK(inner_column(bitmap, header, 5) ==
          reference_column(header, 5, [&](TBitmap* b, const TRect& r) { DrawGradient(b->Canvas()->Handle(), r, hi, lo); }));
    // The header frame: the scheme's light colour on the left edge, its dark colour on the pixel
    // at Right and on the one at Bottom.
    CHECK(pixel(bitmap, header.Left, header.Top + 5) == rgb(scheme.HeaderBorderHi()));
    CHECK(pixel(bitmap, header.Right, header.Top + 5) == rgb(scheme.HeaderBorderLo()));
    CHECK(pixel(bitmap, header.Left + 5, header.Bottom) == rgb(scheme.HeaderBorderLo()));

    const TRect body = f.grid->CellRect(2, 2);
    // CellRect's Right and Bottom fall on the grid lines after a data cell; its inside stays
    // white.
    CHECK(pixel(bitmap, body.Right, body.Top + 5) == rgb(scheme.LineColor()));
    CHECK(pixel(bitmap, body.Left + 5, body.Bottom) == rgb(scheme.LineColor()));
    CHECK(pixel(bitmap, body.Left + 5, body.Top + 5) == rgb(clWhite));

    const TRect last = f.grid->CellRect(3, 3);
    // Points past the last cell, and the bitmap's last pixel, must show the scheme's background.
    CHECK(pixel(bitmap, last.Right + 5, 5) == rgb(scheme.Background()));
    CHECK(pixel(bitmap, 5, last.Bottom + 5) == rgb(scheme.Background()));
    CHECK(pixel(bitmap, bitmap.Width() - 1, bitmap.Height() - 1) == rgb(scheme.Background()));
}

TEST_CASE("the current cell, checked rows and the highlighted row get their glass; an explicit header colour is flat")
{
    GridForm f(4, 5);
    f.grid->SetHighlightCurrentRow(true);
    // ucDrawSelected makes checked rows draw with the selection glass; row 3 is checked.
    f.grid->SetUseChecksOptions(TChecksOptions{ucDrawSelected});
    f.grid->checkRow(3, true);
    f.fill = [](GridCellData& cell) {
        if (cell.row == 0 && cell.col == 2)
            cell.bgColor = 0x3060C0;
    };
    VX_Colors* c = f.grid->Colors();
    TBitmap bitmap;
    f.paint(bitmap);

    const TRect current = f.grid->CellRect(1, 1);
    // The current cell's glass comes from the focus gradient when the grid has focus and from the
    // selection gradient otherwise.
    const bool focused = f.grid->Focused();
    const TColor g1 = focused ? c->FocusGradientHi() : c->SelGradientHi();
    const TColor g2 = focused ? c->FocusGradientMid() : c->SelGradientMid();
    const TColor g3 = focused ? c->FocusGradientLo() : c->SelGradientLo();
    CHECK(inner_column(bitmap, current, 5) ==
          reference_column(current, 5, [&](TBitmap* b, const TRect& r) { DrawGlass(b->Canvas(), r, g1, g2, g3); }));

    const TRect checked = f.grid->CellRect(2, 3);
    CHECK(inner_column(bitmap, checked, 5) == reference_column(checked, 5, [&](TBitmap* b, const TRect& r) {
              DrawGlass(b->Canvas(), r, c->SelGradientHi(), c->SelGradientMid(), c->SelGradientLo());
          }));

    // Row 1 is the current row; with highlighting on, its other cells use the focus gradient mixed
    // with white at 25.
    const TRect highlighted = f.grid->CellRect(2, 1);
    CHECK(inner_column(bitmap, highlighted, 5) == reference_column(highlighted, 5, [&](TBitmap* b, const TRect& r) {
              DrawGlass(b->Canvas(), r, MixColors(c->FocusGradientHi(), clWhite, 25),
                        MixColors(c->FocusGradientMid(), clWhite, 25), MixColors(c->FocusGradientLo(), clWhite, 25));
          }));

    const TRect coloured = f.grid->CellRect(2, 0);
    // Every inner pixel of header cell (2, 0) must be exactly the cell's colour, with no gradient.
    CHECK(count_pixels_not(bitmap, TRect(coloured.Left + 1, coloured.Top + 1, coloured.Right - 1, coloured.Bottom - 1),
                           rgb(0x3060C0)) == 0);
}

TEST_CASE("the sort arrow stands after a left text, after a centred one, and before a right one")
{
    struct Case { const char* name; int flag; };
    const Case cases[] = {{"left", 0}, {"centred", DT_CENTER}, {"right", DT_RIGHT}};
    for (const Case& c : cases) {
        CAPTURE(c.name);
        GridForm f(3, 3);
        // A 120-pixel column leaves the arrow room after the text.
        f.grid->SetColWidths(1, 120);
        f.texts[{1, 0}] = L"Name";
        f.fill = [&](GridCellData& cell) {
            if (cell.row == 0)
                cell.AddTextFlag(c.flag);
        };
        TBitmap without;
        // The arrow is found as the leftmost pixel column where the paints with and without a sort
        // column differ.
        f.paint(without);
        f.grid->SetSortColNumber(1);
        TBitmap with;
        f.paint(with);

        const TRect cell = f.grid->CellRect(1, 0);
        auto measure = make_bitmap(4, 4, clWhite);
        measure->Canvas()->Font()->Assign(f.grid->GetDcFont(1).font);
        const int w = measure->Canvas()->TextWidth(L"Name");
        const int width = cell.Width();
        // With width 120 and a text 30 wide, expected is 36 for left, (30 + 120) / 2 + 6 = 81 for
        // centred and 120 - 30 - 12 = 78 for right, each capped at width - 8 = 112.
        int expected = c.flag == DT_CENTER ? (w + width) / 2 + 6 : c.flag == DT_RIGHT ? width - w - 12 : w + 6;
        expected = std::min(expected, width - 8);

        int leftmost = -1;
        for (int x = 0; x < width && leftmost < 0; ++x)
            for (int y = cell.Top; y < cell.Bottom; ++y)
                if (pixel(with, cell.Left + x, y) != pixel(without, cell.Left + x, y)) {
                    leftmost = x;
                    break;
                }
        CHECK(leftmost == expected);
        // The arrow stands clear of the text.
        TBitmap bare;
        // A paint with no text and no arrow; where it differs from the paint without the arrow
        // lies the text alone.
        f.texts.clear();
        f.grid->SetSortColNumber(-1);
        f.paint(bare);
        int textLeft = width, textRight = -1;
        for (int x = 1; x < width - 1; ++x)
            for (int y = cell.Top + 1; y < cell.Bottom - 1; ++y)
                if (pixel(without, cell.Left + x, y) != pixel(bare, cell.Left + x, y)) {
                    textLeft = std::min(textLeft, x);
                    textRight = std::max(textRight, x);
                }
        // The arrow is taken as the eight columns from expected on; the text must lie wholly to
        // the left or wholly to the right of them.
        CHECK((textRight < expected || textLeft > expected + 7));
    }
}

TEST_CASE("a check box is centred and drawn only when images are set; checked rows show the check mark")
{
    GridForm f(4, 5);
    // ucDrawCheck draws a mark in the fixed column of each checked row; row 2 is checked.
    f.grid->SetUseChecksOptions(TChecksOptions{ucDrawCheck});
    f.grid->checkRow(2, true);
    int seenX = -1, seenY = -1;
    f.fill = [](GridCellData& cell) {
        if (cell.col == 2 && cell.row == 3)
            cell.AddStateFlag(CELL_CHECKBOX);
    };
    TBitmap bitmap;
    f.paint(bitmap);
    const TRect box = f.grid->CellRect(2, 3);
    // Before OnDrawCheckbox is set, the check-box cell stays all white.
    CHECK(count_pixels_not(bitmap, TRect(box.Left, box.Top, box.Right, box.Bottom), rgb(clWhite)) == 0);

    f.grid->OnDrawCheckbox = [&](TObject*, TCanvas*, int x, int y, const GridCellData&, bool&) {
        seenX = x;
        seenY = y;
    };
    f.paint(bitmap);
    // The handler's x and y are offsets within the cell for a 16-pixel box, so a 60-pixel-wide
    // cell gives x = 22.
    CHECK(seenX == (box.Width() - 16) / 2);
    CHECK(seenY == (box.Height() - 16) / 2);

    const TRect checked = f.grid->CellRect(0, 2);
    const TRect plain = f.grid->CellRect(0, 3);
    const unsigned face = rgb(clBtnFace);
    // The checked row's fixed cell has pixels other than button face; the unchecked row's has
    // none.
    CHECK(count_pixels_not(bitmap, TRect(checked.Left, checked.Top, checked.Right, checked.Bottom), face) > 0);
    CHECK(count_pixels_not(bitmap, TRect(plain.Left, plain.Top, plain.Right, plain.Bottom), face) == 0);
}

TEST_CASE("a hidden column draws nothing and the next column takes its place")
{
    GridForm f(4, 4);
    f.fill = [](GridCellData& cell) {
        if (cell.col == 2)
            cell.bgColor = 0x0000FF;
    };
    // A width of -1 hides column 2.
    f.grid->SetColWidths(2, -1);
    TBitmap bitmap;
    f.paint(bitmap);
    int red = 0;
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x)
            red += pixel(bitmap, x, y) == 0x0000FF;
    CHECK(red == 0);
    // Column 3 starts one pixel past column 1's right edge, that pixel being the grid line, as if
    // column 2 were not there.
    CHECK(f.grid->CellRect(3, 1).Left == f.grid->CellRect(1, 1).Right + 1);
}

namespace {

// DrawTextW's height of a text in the font, word broken, in a column of the given width less the
// horizontal margin DrawTextDC keeps, plus the 4 pixels it adds.
int drawtext_height(const VX_FONT& font, int width, const std::wstring& text)
{
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font.font->Handle());
    // The rect takes off half the margin on each side; DT_CALCRECT replaces its bottom of 22 with
    // the height the wrapped text needs.
    RECT rect{font.margin / 2, 2, width - font.margin / 2, 22};
    DrawTextW(dc, text.c_str(), int(text.size()), &rect, DT_WORDBREAK | DT_CALCRECT | DT_EDITCONTROL);
    SelectObject(dc, old);
    DeleteDC(dc);
    // For example, two lines of a 16-pixel font give 32 + 4 = 36.
    return int(rect.bottom - rect.top) + 4;
}

} // namespace

TEST_CASE("row heights follow the texts of their cells")
{
    struct Case { const char* name; const wchar_t* text; const wchar_t* subText; };
    const Case cases[] = {
        {"empty", L"", L""},
        {"one line", L"Mg", L""},
        {"wrapped", L"a text long enough to wrap over several lines of a narrow column", L""},
        {"with a sub-text", L"Wall", L"load-bearing wall of the ground floor"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        GridForm f(3, 3);
        f.fill = [&](GridCellData& cell) {
            if (cell.col == 1 && cell.row == 1) {
                cell.text = c.text;
                cell.subText = c.subText;
            }
        };
        f.grid->UpdateView();
        // A row is never lower than the default; an empty text keeps it at the default.
        int expected = f.grid->DefaultRowHeight();
        if (*c.text) {
            int measured = drawtext_height(f.grid->getDcFont(f.grid->TextElems()[9].font), 60, c.text);
            // A sub-text adds its own wrapped height, measured in the font of GRAYED_TEXT_ELEM.
            if (*c.subText)
                measured += drawtext_height(f.grid->getDcFont(f.grid->TextElems()[GRAYED_TEXT_ELEM].font), 60,
                                            c.subText);
            expected = std::max(expected, measured);
        }
        CHECK(f.grid->RowHeights(1) == expected);
        // Row 2 has no text and must keep the default height.
        CHECK(f.grid->RowHeights(2) == f.grid->DefaultRowHeight());
    }
}

TEST_CASE("touch mode adds 8 pixels to every row and a hidden row stays hidden")
{
    GridForm f(3, 4);
    f.texts[{1, 2}] = L"a text long enough to wrap over several lines of a narrow column";
    // A height of -1 hides row 2, which holds a text long enough to wrap.
    f.grid->SetRowHeights(2, -1);
    // touchMode is static and on only while UpdateView measures.
    VX_standard_grid::touchMode = true;
    f.grid->UpdateView();
    VX_standard_grid::touchMode = false;
    CHECK(f.grid->RowHeights(2) == -1);
    // Rows without text also get the 8 extra pixels, fixed row 0 included.
    for (int row : {0, 1, 3})
        CHECK(f.grid->RowHeights(row) == f.grid->DefaultRowHeight() + 8);
}

TEST_CASE("AutoSize makes the grid as high as its rows, with room for a scroll bar when the align column is squeezed")
{
    struct Case { const char* name; int alignMinWidth; bool scrollBar; };
    // A minimum of 1000 pixels for the align column cannot fit in the grid, so a horizontal scroll
    // bar is expected below the rows.
    const Case cases[] = {{"align column wide enough", 0, false}, {"align column at its minimum", 1000, true}};
    for (const Case& c : cases) {
        CAPTURE(c.name);
        GridForm f(3, 4);
        f.texts[{1, 2}] = L"a text long enough to wrap over several lines of a narrow column";
        f.grid->SetAlignColMinWidth(c.alignMinWidth);
        f.grid->SetAlignColNumber(2);
        f.grid->SetAutoSize(true);
        int sum = 0;
        // Each row adds its height plus one for its grid line; the 2 added in the check below is
        // the grid's frame.
        for (int row = 0; row < 4; ++row)
            sum += f.grid->RowHeights(row) + 1;
        CHECK(f.grid->RowHeights(2) > f.grid->DefaultRowHeight());
        CHECK(f.grid->Height() == sum + 2 + (c.scrollBar ? GetSystemMetrics(SM_CYHSCROLL) : 0));
    }
}
