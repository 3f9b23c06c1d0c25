// The column grid's painting: the menu button in the top-left cell, up and pressed, the header
// captions by id, and nothing of a hidden column.
#include "column_grid_fixture.h"
#include "drawing_test_support.h"

#include "cmpt_common.h"

#include <doctest/doctest.h>

#include <string>

using namespace vcl;
using column_grid_test::ColumnGridForm;
using drawing_test::make_bitmap;
using drawing_test::pixel;

namespace {

void paint(ColumnGridForm& f, TBitmap& bitmap)
{
    bitmap.SetPixelFormat(pf32bit);
    bitmap.SetSize(f.grid->ClientWidth(), f.grid->ClientHeight());
    f.grid->Perform(WM_PAINT, WPARAM(bitmap.Canvas()->Handle()), 0);
    GdiFlush();
}

// The pixels that differ between the grid's picture and DrawColumnButton's over the button.
int button_differences(ColumnGridForm& f, TBitmap& grid, bool pressed)
{
    const TRect cell = f.grid->CellRect(0, 0);
    const int width = f.grid->ButtonWidth() + 1;
    const int height = cell.Height() + 1;
    auto reference = make_bitmap(width, height, clWhite);
    DrawColumnButton(reference->Canvas(), TRect(0, 0, width, height), pressed, f.grid->Colors());
    int differences = 0;
    for (int y = 0; y < cell.Height(); ++y)
        for (int x = 0; x < width; ++x)
            differences += pixel(grid, cell.Left + x, cell.Top + y) != pixel(*reference, x, y);
    return differences;
}

} // namespace

TEST_CASE("the menu button is drawn over the left of the top-left cell, pressed while the mouse holds it")
{
    ColumnGridForm f;
    TBitmap up;
    paint(f, up);
    CHECK(button_differences(f, up, false) == 0);
    CHECK(button_differences(f, up, true) > 0);

    PostMessageW(f.grid->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    Application->ProcessMessages();
    REQUIRE(f.grid->MenuButtonPressed());
    TBitmap pressed;
    paint(f, pressed);
    CHECK(button_differences(f, pressed, true) == 0);
    // Released away from the button: it comes up and no menu opens.
    PostMessageW(f.grid->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(200, 100));
    Application->ProcessMessages();
    CHECK_FALSE(f.grid->MenuButtonPressed());

    // Without the button the cell starts at its own left edge.
    f.grid->SetShowButtonAndMenu(false);
    TBitmap without;
    paint(f, without);
    CHECK(button_differences(f, without, false) > 0);
}

TEST_CASE("header captions follow their ids and a hidden column paints nothing")
{
    ColumnGridForm f;
    f.grid->ExchangeColumns(1, 2, true);
    CHECK(f.grid->GetCellText(1, 0) == UnicodeString(L"Col 2"));
    CHECK(f.grid->GetCellText(2, 0) == UnicodeString(L"Col 1"));
    CHECK(f.grid->GetCellText(2, 3) == UnicodeString(L"r3c1"));

    TBitmap before;
    paint(f, before);
    const TRect third = f.grid->CellRect(3, 2);
    f.grid->setColHidden(f.grid->get_col_id(3), true);
    CHECK(f.grid->CellRect(3, 2).IsEmpty());
    CHECK(f.grid->GetCellText(3, 2).IsEmpty());
    // The next column takes the hidden one's place on screen.
    TBitmap after;
    paint(f, after);
    const TRect fourth = f.grid->CellRect(4, 2);
    CHECK(fourth.Left == third.Left);
}
