// Helper program of check_png_image.py: TPngImage loads, draws and saves pictures that Python
// made or then decodes itself.
//   draw IN OUT      draws IN at (0, 0) over a bitmap of its size painted with the pattern of
//                    bitmap_pattern.h, and writes the bitmap's pixels to OUT as rows of B, G, R bytes
//   resave IN OUT    loads IN and saves it as OUT
//   bitmap W H OUT   saves a W x H bitmap painted with that pattern as OUT
#include "bitmap_pattern.h"
#include "vcl/PngImage.h"

#include <cstdio>
#include <cwchar>
#include <string>

using namespace vcl;

namespace {

int draw(const wchar_t* in, const wchar_t* out)
{
    TPngImage png;
    png.LoadFromFile(in);
    TBitmap bitmap(png.Width(), png.Height());
    paint_pattern(bitmap);
    bitmap.Canvas()->Draw(0, 0, &png);
    TFileStream file(out, fmCreate);
    for (int y = 0; y < bitmap.Height(); ++y) {
        const std::uint32_t* row = bitmap.ScanLine(y);
        for (int x = 0; x < bitmap.Width(); ++x)
            file.WriteBuffer(&row[x], 3);
    }
    return 0;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    const std::wstring mode = argc > 1 ? argv[1] : L"";
    try {
        if (mode == L"draw" && argc == 4)
            return draw(argv[2], argv[3]);
        if (mode == L"resave" && argc == 4) {
            TPngImage png;
            png.LoadFromFile(argv[2]);
            png.SaveToFile(argv[3]);
            return 0;
        }
        if (mode == L"bitmap" && argc == 5) {
            TBitmap bitmap(int(std::wcstol(argv[2], nullptr, 10)), int(std::wcstol(argv[3], nullptr, 10)));
            paint_pattern(bitmap);
            TPngImage png;
            png.Assign(&bitmap);
            png.SaveToFile(argv[4]);
            return 0;
        }
    } catch (const Exception& e) {
        std::printf("error %s\n", e.what());
        return 3;
    }
    std::fprintf(stderr, "usage: png_image_child draw IN OUT | resave IN OUT | bitmap W H OUT\n");
    return 1;
}
