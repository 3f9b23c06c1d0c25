// TPngImage in the program: round trips through streams, where a load leaves the stream, the
// framework's errors for damaged data, resources, and drawing through the canvas. The blend of
// translucent pixels against Python's own decoding is check_png_image.py's.
#include "bitmap_pattern.h"
#include "vcl/PngImage.h"

#include <doctest/doctest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace vcl;

namespace {

// Saves the picture to a fresh memory stream and returns every byte written.
std::vector<Byte> saved(TPngImage& png)
{
    TMemoryStream stream;
    png.SaveToStream(&stream);
    return stream.Bytes();
}

// The bitmap painted with the pattern, saved as PNG.
std::vector<Byte> pattern_png(TBitmap& bitmap)
{
    // Paints the caller's bitmap, so the caller keeps the same pixels to compare against what the
    // saved file loads back as.
    paint_pattern(bitmap);
    TPngImage png;
    png.Assign(&bitmap);
    return saved(png);
}

// Rewinding to 0 before the load matters: after WriteBuffer the position is at the end, and the
// load would find no data.
void load(TPngImage& png, const std::vector<Byte>& bytes)
{
    TMemoryStream stream;
    stream.WriteBuffer(bytes.data(), int(bytes.size()));
    stream.SetPosition(0);
    png.LoadFromStream(&stream);
}

// What the picture shows drawn at (0, 0) over a bitmap of one colour.
std::vector<TColor> drawn_over(TPngImage& png, TColor background)
{
    // The bitmap is filled with the background first, so any transparent pixel of the picture
    // shows the background colour in the result.
    TBitmap canvas(png.Width(), png.Height());
    canvas.Canvas()->Brush()->SetColor(background);
    canvas.Canvas()->FillRect(TRect(0, 0, png.Width(), png.Height()));
    canvas.Canvas()->Draw(0, 0, &png);
    std::vector<TColor> pixels;
    for (int y = 0; y < png.Height(); ++y)
        for (int x = 0; x < png.Width(); ++x)
            pixels.push_back(canvas.Pixel(x, y));
    return pixels;
}

// Pixels read row by row from the top, in the same order as drawn_over, so the two vectors compare
// element for element.
std::vector<TColor> pixels_of(TBitmap& bitmap)
{
    std::vector<TColor> pixels;
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x)
            pixels.push_back(bitmap.Pixel(x, y));
    return pixels;
}

std::uint32_t big_endian(const Byte* p)
{
    // Reads a PNG big-endian 32-bit field. The first byte is widened to 32 bits before its 24-bit
    // shift; the other bytes are promoted to int, where their shifts stay in range.
    return std::uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3];
}

void put_big_endian(Byte* p, std::uint32_t value)
{
    // Writes the value most significant byte first, the reverse of big_endian.
    for (int i = 0; i < 4; ++i)
        p[i] = Byte(value >> (24 - 8 * i));
}

// The offset of the first chunk of that type (at its length field).
size_t chunk_at(const std::vector<Byte>& png, const char* type)
{
    // Chunks start after the 8-byte signature, and each takes 12 bytes plus its data length
    // (length, type, data, CRC). The IHDR chunk at 8 has 13 data bytes, so the next chunk starts
    // at 33. The loop stops once fewer than 8 bytes remain for a length and a type.
    for (size_t at = 8; at + 8 <= png.size(); at += 12 + big_endian(&png[at]))
        if (std::memcmp(&png[at + 4], type, 4) == 0)
            return at;
    // FAIL ends the test case, so the return is never reached; it is there only for the compiler.
    FAIL("no chunk " << type);
    return 0;
}

// After a change inside a chunk: its CRC made right again.
void fix_crc(std::vector<Byte>& png, size_t at)
{
    const std::uint32_t length = big_endian(&png[at]);
    // The CRC covers the 4 type bytes and the data, and is stored right after the data, at 8 plus
    // the length.
    put_big_endian(&png[at + 8 + length], std::uint32_t(crc32(0, &png[at + 4], uInt(length + 4))));
}

// Returns "raised" for E, "other: " plus the message for any other framework Exception, and
// "nothing raised" when the operation returns; anything that is not an Exception propagates.
template <typename E> std::string raised(const std::function<void()>& operation)
{
    try {
        operation();
    } catch (const E&) {
        return "raised";
    } catch (const Exception& e) {
        return "other: " + std::string(e.what());
    }
    return "nothing raised";
}

} // namespace

TEST_CASE("a bitmap saved as PNG loads back with the same pixels: opaque as RGB, a transparent colour as alpha")
{
    TBitmap bitmap(7, 5);
    paint_pattern(bitmap);
    TPngImage png;
    png.Assign(&bitmap);
    CHECK(png.Width() == 7);
    CHECK(png.Height() == 5);
    std::vector<Byte> file = saved(png);
    // The signature and the whole IHDR chunk take 8 + 4 + 4 + 13 + 4 = 33 bytes, so bytes 12 to 25
    // read below lie inside the file.
    REQUIRE(file.size() > 33);
    CHECK(std::memcmp(&file[12], "IHDR", 4) == 0);
    CHECK(file[24] == 8); // bit depth
    CHECK(file[25] == 2); // RGB

    TPngImage back;
    load(back, file);
    CHECK(back.Width() == 7);
    CHECK(back.Height() == 5);
    // An opaque picture covers the lime background completely, so the loaded pixels must equal the
    // bitmap's.
    CHECK(drawn_over(back, clLime) == pixels_of(bitmap));

    // The bitmap's transparent colour becomes transparent pixels: the background shows there.
    bitmap.Canvas()->Brush()->SetColor(clRed);
    // Paints pixels x 2 to 3 and y 1 to 2 red, which, with red as the transparent colour, become
    // transparent in the saved file.
    bitmap.Canvas()->FillRect(TRect(2, 1, 4, 3));
    bitmap.SetTransparent(true);
    bitmap.SetTransparentColor(clRed);
    png.Assign(&bitmap);
    file = saved(png);
    CHECK(file[25] == 6); // RGBA
    load(back, file);
    std::vector<TColor> expected = pixels_of(bitmap);
    // Every red pixel is expected to show the blue background, including any red pixels the
    // pattern itself may contain.
    for (TColor& c : expected)
        if (c == clRed)
            c = clBlue;
    CHECK(drawn_over(back, clBlue) == expected);

    // From another PNG image: the same picture.
    TPngImage copy;
    // Assigning from another PNG image gives the same picture, transparency included.
    copy.Assign(&back);
    CHECK(drawn_over(copy, clBlue) == expected);
}

TEST_CASE("a load reads up to the IEND chunk and leaves the stream after it")
{
    TBitmap bitmap(3, 2);
    const std::vector<Byte> file = pattern_png(bitmap);

    TMemoryStream stream;
    stream.WriteBuffer("head", 4);
    stream.WriteBuffer(file.data(), int(file.size()));
    stream.WriteBuffer("tail", 4);
    // The load starts after the 4-byte head; a stream position other than 0 must be honoured.
    stream.SetPosition(4);
    TPngImage back;
    back.LoadFromStream(&stream);
    // The load stops right after the IEND chunk, at 4 + file size, leaving the tail for the next
    // reader.
    CHECK(stream.Position() == std::int64_t(4 + file.size()));
    char rest[4] = {};
    CHECK(stream.Read(rest, 4) == 4);
    CHECK(std::string(rest, 4) == "tail");
    CHECK(drawn_over(back, clWhite) == pixels_of(bitmap));
}

TEST_CASE("damaged PNG data raises the framework's errors and leaves the picture as it was")
{
    TBitmap bitmap(6, 4);
    const std::vector<Byte> good = pattern_png(bitmap);
    TPngImage source;
    load(source, good);
    // Both offsets point at the chunk's length field; its type starts 4 bytes later and its data 8
    // bytes later.
    const size_t ihdr = chunk_at(good, "IHDR"), idat = chunk_at(good, "IDAT");

    std::vector<Byte> not_png = good;
    // Changes the second signature byte, so the header check fails before any chunk is read.
    not_png[1] = 'Q';
    // Keeps the IDAT chunk's length and type and its first 2 data bytes, so the stream ends inside
    // that chunk.
    std::vector<Byte> cut_in_chunk(good.begin(), good.begin() + std::ptrdiff_t(idat + 10));
    // The last 12 bytes are the IEND chunk, which has no data, so the stream ends right before it.
    std::vector<Byte> cut_before_iend(good.begin(), good.end() - 12);
    std::vector<Byte> signature_only(good.begin(), good.begin() + 8);
    std::vector<Byte> bad_crc = good;
    // Flips a bit of IDAT's second data byte and leaves the stored CRC alone, so only the CRC
    // check can catch it.
    bad_crc[idat + 9] ^= 0x40;
    std::vector<Byte> huge_length = good;
    // A length far beyond the bytes that follow, so reading the chunk runs out of stream.
    put_big_endian(&huge_length[idat], 0x7FFFFFF0u);
    std::vector<Byte> too_wide = good;
    // Width 65536 goes into the IHDR width at offset 8 from the chunk, and the CRC is fixed so
    // that the size check, not the CRC check, rejects it.
    put_big_endian(&too_wide[ihdr + 8], 65536);
    fix_crc(too_wide, ihdr);
    std::vector<Byte> bad_data = good;
    // Overwrites every IDAT data byte and then fixes the CRC, so the chunk passes its check and
    // only decompression fails.
    for (size_t i = idat + 8; i < idat + 8 + big_endian(&good[idat]); ++i)
        bad_data[i] = Byte(0xA5 ^ i);
    fix_crc(bad_data, idat);

    struct Case {
        const char* what;
        const std::vector<Byte>* bytes;
        std::function<std::string(TPngImage&, const std::vector<Byte>&)> check;
    };
    // The tag value serves only to name the exception type E for raised; its message is never
    // used.
    auto expect = [](auto tag) {
        using E = decltype(tag);
        return [](TPngImage& png, const std::vector<Byte>& bytes) { return raised<E>([&] { load(png, bytes); }); };
    };
    const Case cases[] = {
        {"wrong signature", &not_png, expect(EPNGInvalidFileHeader(L""))},
        {"cut inside a chunk", &cut_in_chunk, expect(EPngUnexpectedEnd(L""))},
        {"cut before IEND", &cut_before_iend, expect(EPngUnexpectedEnd(L""))},
        {"signature only", &signature_only, expect(EPngUnexpectedEnd(L""))},
        {"a changed byte", &bad_crc, expect(EPngInvalidCRC(L""))},
        {"a chunk length beyond the stream", &huge_length, expect(EPngUnexpectedEnd(L""))},
        {"wider than 65535 pixels", &too_wide, expect(EPNGSizeExceeds(L""))},
        {"image data that does not inflate", &bad_data, expect(EPNGError(L""))},
    };
    // Each case first loads the good file into the same picture, then checks that a failed load
    // leaves its size and pixels unchanged.
    for (const Case& c : cases) {
        CAPTURE(c.what);
        TPngImage png;
        load(png, good);
        CHECK(c.check(png, *c.bytes) == "raised");
        CHECK(png.Width() == 6);
        CHECK(drawn_over(png, clWhite) == pixels_of(bitmap));
    }

    TPngImage empty;
    // A picture that never got a header cannot be saved, even to a memory stream.
    CHECK(raised<EPNGHeaderNotPresent>([&] { saved(empty); }) == "raised");
    // A picture that cannot be saved leaves the file it was to replace as it was.
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    // The process id in the name keeps test runs in separate processes from sharing the file.
    const UnicodeString kept =
        UnicodeString(folder) + L"png_image_test_" + UnicodeString(int(GetCurrentProcessId())) + L".png";
    source.SaveToFile(kept);
    CHECK(raised<EPNGHeaderNotPresent>([&] { empty.SaveToFile(kept); }) == "raised");
    TPngImage reloaded;
    reloaded.LoadFromFile(kept);
    CHECK(drawn_over(reloaded, clWhite) == pixels_of(bitmap));
    DeleteFileW(kept.c_str());
    // A path on a drive and folder that do not exist gives EPNGNotExists rather than a stream
    // error.
    CHECK(raised<EPNGNotExists>([&] { empty.LoadFromFile(L"Z:\\no\\such\\folder\\picture.png"); }) == "raised");
    CHECK(raised<EPNGCouldNotLoadResource>(
              [&] { empty.LoadFromResourceName(GetModuleHandleW(nullptr), L"NO_SUCH_PNG"); }) == "raised");
    TFont font;
    // A font is no picture the PNG image can take, so Assign raises EConvertError.
    CHECK(raised<EConvertError>([&] { empty.Assign(&font); }) == "raised");
}

TEST_CASE("a PNG resource of the program loads as the same file does")
{
    TPngImage fromResource, fromFile;
    fromResource.LoadFromResourceName(GetModuleHandleW(nullptr), L"LOGIN32_PNG");
    fromFile.LoadFromFile(ORVANTA_TEST_PNG_FILE);
    CHECK(fromResource.Width() == 32);
    CHECK(fromResource.Height() == 32);
    // The resource and the file hold the same PNG, so both draw the same pixels over fuchsia.
    CHECK(drawn_over(fromResource, clFuchsia) == drawn_over(fromFile, clFuchsia));
    // The ribbon's pictures have transparent parts: the background shows through somewhere.
    const std::vector<TColor> over = drawn_over(fromResource, clFuchsia);
    CHECK(std::count(over.begin(), over.end(), clFuchsia) > 0);

    // Saved and loaded again, the translucent picture is the same.
    TPngImage again;
    // The file is saved and loaded again in memory; drawn over teal, the translucent pixels must
    // blend as the original's do.
    load(again, saved(fromFile));
    CHECK(drawn_over(again, clTeal) == drawn_over(fromFile, clTeal));
}

TEST_CASE("the canvas places and stretches a PNG as it does a bitmap")
{
    TBitmap bitmap(2, 2);
    paint_pattern(bitmap);
    TPngImage png;
    png.Assign(&bitmap);

    TBitmap target(10, 10);
    target.Canvas()->Brush()->SetColor(clWhite);
    target.Canvas()->FillRect(TRect(0, 0, 10, 10));
    // The 2 x 2 picture at (3, 4) covers x 3 to 4 and y 4 to 5; (5, 4) and (2, 4) lie just outside
    // and stay white.
    target.Canvas()->Draw(3, 4, &png);
    CHECK(target.Pixel(3, 4) == bitmap.Pixel(0, 0));
    CHECK(target.Pixel(4, 5) == bitmap.Pixel(1, 1));
    CHECK(target.Pixel(5, 4) == clWhite);
    CHECK(target.Pixel(2, 4) == clWhite);

    // Stretched into 8 x 8, each source pixel covers a 4 x 4 block: (0, 0) to (3, 3) come from
    // source (0, 0), (4, 4) from (1, 1) and (7, 0) from (1, 0), while (8, 8) lies outside the
    // rectangle.
    target.Canvas()->StretchDraw(TRect(0, 0, 8, 8), &png);
    CHECK(target.Pixel(0, 0) == bitmap.Pixel(0, 0));
    CHECK(target.Pixel(3, 3) == bitmap.Pixel(0, 0));
    CHECK(target.Pixel(4, 4) == bitmap.Pixel(1, 1));
    CHECK(target.Pixel(7, 0) == bitmap.Pixel(1, 0));
    CHECK(target.Pixel(8, 8) == clWhite);
}
