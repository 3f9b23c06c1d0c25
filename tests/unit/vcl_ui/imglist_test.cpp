/*
 * Tests TImageList by adding a 16×8 strip as two 8×8 images, with fuchsia as the transparent
 * color. It draws them onto a blue bitmap and checks single pixels, then tries an index outside
 * the list, GetBitmap, Delete, Clear and a change of width. An OnChange counter checks that one
 * AddMasked raises a single notification.
 */
#include "vcl/ImgList.h"

#include <doctest/doctest.h>

using namespace vcl;

namespace {

void fill(TBitmap& bitmap, TColor color, const TRect& rect)
{
    bitmap.Canvas()->Brush()->SetColor(color);
    bitmap.Canvas()->FillRect(rect);
}

} // namespace

TEST_CASE("an image list takes a strip of images and draws each with its transparency")
{
    // Made and freed through the stand-in's creation path, as every component.
    TImageList* images = New<TImageList>(nullptr, 8, 8);
    int changes = 0;
    images->OnChange = [&](TObject*) { ++changes; };
    // A strip of two images: red and green, each with a fuchsia (transparent) border.
    TBitmap strip(16, 8);
    fill(strip, clFuchsia, TRect(0, 0, 16, 8));
    fill(strip, clRed, TRect(2, 2, 6, 6));
    fill(strip, clLime, TRect(10, 2, 14, 6));
    // AddMasked returns the index of the first image added, 0. A 16-wide strip at width 8 gives 2
    // images.
    CHECK(images->AddMasked(&strip, clFuchsia) == 0);
    CHECK(images->Count() == 2);
    CHECK(changes == 1);

    TBitmap canvas(20, 10);
    fill(canvas, clBlue, TRect(0, 0, 20, 10));
    // Green (image 1) is drawn at x 0 and red (image 0) at x 10. Red's square at 2..6 therefore
    // lands at 12..16, so (12, 3) is red, while (10, 0) and (17, 7) fall on its border and stay
    // blue.
    images->Draw(canvas.Canvas(), 0, 0, 1);
    images->Draw(canvas.Canvas(), 10, 0, 0);
    CHECK(canvas.Pixel(4, 4) == clLime);
    CHECK(canvas.Pixel(1, 1) == clBlue); // the border is transparent
    CHECK(canvas.Pixel(12, 3) == clRed);
    CHECK(canvas.Pixel(10, 0) == clBlue);
    CHECK(canvas.Pixel(17, 7) == clBlue);

    SUBCASE("an index outside the list draws nothing and reads nothing")
    {
        TBitmap before(20, 10);
        before.Assign(&canvas);
        images->Draw(canvas.Canvas(), 0, 0, 7);
        CHECK(canvas.Pixel(4, 4) == before.Pixel(4, 4));
        TBitmap out;
        CHECK_FALSE(images->GetBitmap(-1, &out));
        // Delete with index 2, one past the last, throws, where Draw and GetBitmap fail without an
        // exception.
        CHECK_THROWS_AS(images->Delete(2), EInvalidOperation);
    }
    SUBCASE("GetBitmap and Delete")
    {
        TBitmap out;
        REQUIRE(images->GetBitmap(1, &out));
        CHECK(out.Width() == 8);
        CHECK(out.Pixel(3, 3) == clLime);
        images->Delete(0);
        CHECK(images->Count() == 1);
        images->Clear();
        CHECK(images->Count() == 0);
    }
    SUBCASE("a new size empties the list")
    {
        // The width changes from 8 to 16, which drops every image.
        images->SetWidth(16);
        CHECK(images->Count() == 0);
    }
    images->Free();
}
