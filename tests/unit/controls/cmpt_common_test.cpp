// The shared drawing helpers and colour scheme: colour arithmetic and the scheme's derived colours
// against color_references.h, gradient pixels read back from a DIB, the number and kind of fills
// recorded in a metafile, the border lines, and the scheme's Assign rules and published colours.
#include "cmpt_common.h"

#include "color_references.h"
#include "drawing_test_support.h"
#include "vcl/ClassesStreaming.h"

#include <doctest/doctest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

using vcl::TColor;
using vcl::TRect;
using drawing_test::make_bitmap;
using drawing_test::pixel;

namespace {

// A plain conversion with no system-colour lookup, so an RGB expectation only matches when the
// function under test has already resolved any system colour itself.
unsigned as_rgb(TColor c) { return unsigned(c); }

// The opaque text outputs one drawing makes, recorded in an enhanced metafile.
struct Fill {
    // The opaque rectangle exactly as the record holds it, in the metafile's logical units.
    RECT rect;
    // The background colour in force when the fill was recorded, because an opaque ExtTextOut
    // fills with the DC's background colour.
    COLORREF color;
};

// State carried from one callback call to the next while a metafile is enumerated.
struct Recording {
    // Starts as CLR_INVALID, so a fill recorded before any SetBkColor record shows up with that
    // value instead of a plausible colour.
    COLORREF bk = CLR_INVALID;
    std::vector<Fill> fills;
};

// Called by EnumEnhMetaFile once per record, in recording order. It tracks the latest background
// colour and turns each text output into a Fill; every other record type is ignored.
int CALLBACK record_fill(HDC, HANDLETABLE*, const ENHMETARECORD* record, int, LPARAM data)
{
    auto* s = reinterpret_cast<Recording*>(data);
    // Only SetBkColor records change the colour that later fills pick up, so a fill takes
    // whichever colour was set most recently before it.
    if (record->iType == EMR_SETBKCOLOR)
        s->bk = reinterpret_cast<const EMRSETBKCOLOR*>(record)->crColor;
    if (record->iType == EMR_EXTTEXTOUTW) {
        auto* text = reinterpret_cast<const EMREXTTEXTOUTW*>(record);
        // The helpers under test fill with ExtTextOut and no characters, so each text record must
        // be opaque and empty; anything else would be real text.
        CHECK((text->emrtext.fOptions & ETO_OPAQUE) != 0);
        CHECK(text->emrtext.nChars == 0);
        const RECTL& r = text->emrtext.rcl;
        // The RECTL is copied field by field into a RECT so that callers compare it like any other
        // GDI rectangle.
        s->fills.push_back({RECT{r.left, r.top, r.right, r.bottom}, s->bk});
    }
    // A nonzero return keeps the enumeration going; zero would stop it at this record.
    return 1;
}

// Records one drawing and returns its fills in order. It takes a plain function pointer, so only
// capture-less lambdas can be passed.
std::vector<Fill> recorded_fills(void (*draw)(HDC dc))
{
    // With no reference DC and no file name, the metafile is kept in memory and measured against
    // the screen.
    HDC dc = CreateEnhMetaFileW(nullptr, nullptr, nullptr, nullptr);
    REQUIRE(dc);
    draw(dc);
    // The metafile has to be closed before it can be enumerated; after closing, the DC handle is
    // no longer valid.
    HENHMETAFILE meta = CloseEnhMetaFile(dc);
    REQUIRE(meta);
    Recording recording;
    // A null HDC enumerates the records without playing them onto any device.
    EnumEnhMetaFile(nullptr, meta, record_fill, &recording, nullptr);
    // The fills were already copied into the recording, so the handle can be released before
    // returning.
    DeleteEnhMetaFile(meta);
    return recording.fills;
}

} // namespace

// Each table row is CAPTURE'd, so a failing check names the inputs that produced it.
TEST_CASE("colour arithmetic matches the reference table")
{
    for (const auto& c : offset_cases) {
        CAPTURE(c.color);
        CAPTURE(c.amount);
        CHECK(as_rgb(OffsetColor(TColor(c.color), c.amount)) == c.expected);
    }
    for (const auto& c : offset_prct_cases) {
        CAPTURE(c.color);
        CAPTURE(c.amount);
        CHECK(as_rgb(OffsetColorPrct(TColor(c.color), c.amount)) == c.expected);
    }
    for (const auto& c : mix_cases) {
        CAPTURE(c.a);
        CAPTURE(c.b);
        CAPTURE(c.delta);
        CHECK(as_rgb(MixColors(TColor(c.a), TColor(c.b), c.delta)) == c.expected);
    }
    for (const auto& c : bgr_cases) {
        CAPTURE(c.color);
        CHECK(as_rgb(BgrToRgb(TColor(c.color))) == c.expected);
    }
    // The named cases, and system colours resolved before the arithmetic.
    CHECK(as_rgb(OffsetColor(0x42AEFE, -10)) == 0x38A4F4);
    // Adding 10 to white still gives 0xFFFFFF, so each channel clamps at 255 instead of wrapping
    // round.
    CHECK(as_rgb(OffsetColor(vcl::clWhite, 10)) == 0xFFFFFF);
    // Black mixed with white at delta 0 gives 127 in every channel: halfway between 0 and 255,
    // rounded down.
    CHECK(as_rgb(MixColors(vcl::clBlack, vcl::clWhite, 0)) == 0x7F7F7F);
    // The live face colour. Offsetting clBtnFace by 0, or mixing it with itself, must return
    // exactly this RGB, which shows the system colour is resolved before any arithmetic.
    COLORREF face = GetSysColor(COLOR_BTNFACE);
    CHECK(as_rgb(OffsetColor(vcl::clBtnFace, 0)) == face);
    CHECK(as_rgb(MixColors(vcl::clBtnFace, vcl::clBtnFace, 0)) == face);
}

// One row of the table supplies the selection colours and the next row the focus colours, so each
// row is checked in both roles.
TEST_CASE("SetGlassEffect derives six slots and fires OnChange once")
{
    for (const auto& c : glass_cases) {
        CAPTURE(c.base);
        VX_Colors colors;
        // Counts OnChange calls. The sender check confirms the scheme passes itself as the sender.
        int changes = 0;
        colors.OnChange = [&](vcl::TObject* sender) {
            CHECK(sender == &colors);
            ++changes;
        };
        // Focus from the inverse, so the two halves cannot be swapped unnoticed.
        const GlassCase* other = &glass_cases[(&c - glass_cases + 1) % std::size(glass_cases)];
        // For the last row the index wraps to 0. With a one-row table, the focus base would equal
        // the selection base.
        colors.SetGlassEffect(TColor(c.base), TColor(other->base));
        // Six slots change, yet OnChange fires only once.
        CHECK(changes == 1);
        CHECK(as_rgb(colors.SelGradientMid()) == c.mid);
        CHECK(as_rgb(colors.SelGradientLo()) == c.lo);
        CHECK(as_rgb(colors.SelGradientHi()) == c.hi);
        CHECK(as_rgb(colors.FocusGradientMid()) == other->mid);
        CHECK(as_rgb(colors.FocusGradientLo()) == other->lo);
        CHECK(as_rgb(colors.FocusGradientHi()) == other->hi);
        // The error slot keeps its default of 0x0000FF (slot 10), so SetGlassEffect leaves it
        // alone.
        CHECK(colors.ErrorColor() == 0x0000FF);
    }
}

TEST_CASE("AdjustGradientColors follows the face colour")
{
    // The face colour is the session's: put back even when a check stops the case.
    struct FaceRestorer {
        // Captured when the restorer is built, before the loop's first SetSysColors, so the
        // destructor puts back the face colour the session started with.
        COLORREF saved = GetSysColor(COLOR_BTNFACE);
        ~FaceRestorer()
        {
            int index = COLOR_BTNFACE;
            // SetSysColors changes the colour for every window in the session, not just this
            // process.
            SetSysColors(1, &index, &saved);
        }
    } restorer;
    // SetSysColors takes parallel arrays of indices and values; here each array has length 1.
    int index = COLOR_BTNFACE;
    for (const auto& c : face_cases) {
        CAPTURE(c.face);
        COLORREF face = c.face;
        // If the system refuses the change, the case stops here, because the expected values below
        // assume the new face colour.
        REQUIRE(SetSysColors(1, &index, &face));
        REQUIRE(GetSysColor(COLOR_BTNFACE) == face);
        // A fresh scheme for each face, so GradientHi and GradientLo both start at their default,
        // clBtnFace.
        VX_Colors colors;
        TColor hi = 0, lo = 0;
        colors.AdjustGradientColors(hi, lo);
        // With both slots at clBtnFace, the pair comes from the table row for this face colour.
        CHECK(as_rgb(hi) == c.hi);
        CHECK(as_rgb(lo) == c.lo);
        // One slot moved off clBtnFace: the scheme's pair as RGB, whatever the face.
        colors.SetGradientLo(vcl::clBtnShadow);
        colors.AdjustGradientColors(hi, lo);
        // GradientHi is still clBtnFace, so it comes back as the face RGB just set.
        CHECK(as_rgb(hi) == face);
        CHECK(as_rgb(lo) == GetSysColor(COLOR_BTNSHADOW));
    }
}

TEST_CASE("gradient pixels: band edges and colours")
{
    // A background that is distinct from the gradient ends, so any pixel the call did not touch
    // can be recognised.
    constexpr TColor sentinel = 0x5A5A5A;
    for (const auto& c : gradient_cases) {
        CAPTURE(c.c1);
        CAPTURE(c.c2);
        CAPTURE(c.length);
        CAPTURE(c.single);
        // Three pixels across, two more along than drawn to see that nothing spills.
        int along = c.length + 2;
        // For single, DrawGradientVert runs along x, so the bitmap is wide and 3 pixels tall;
        // DrawGradient runs along y, so the bitmap is 3 wide and tall.
        auto bitmap = c.single ? make_bitmap(along, 3, sentinel) : make_bitmap(3, along, sentinel);
        // DrawGradientVert takes a canvas and DrawGradient a raw HDC, so both entry points are
        // covered.
        if (c.single)
            DrawGradientVert(bitmap->Canvas(), TRect(0, 0, c.length, 3), TColor(c.c1), TColor(c.c2));
        else
            DrawGradient(bitmap->Canvas()->Handle(), TRect(0, 0, 3, c.length), TColor(c.c1), TColor(c.c2));
        for (int i = 0; i < along; ++i) {
            CAPTURE(i);
            // c.pixels holds one expected colour per position along the gradient. The two
            // positions past c.length must still show the sentinel.
            unsigned expected = i < c.length ? c.pixels[i] : unsigned(sentinel);
            // Every pixel across the 3-pixel width must match, so a band is uniform from side to
            // side.
            for (int across = 0; across < 3; ++across)
                CHECK((c.single ? pixel(*bitmap, i, across) : pixel(*bitmap, across, i)) == expected);
        }
    }
}

TEST_CASE("gradient fills: fifteen opaque text outputs unless the TColor values are equal")
{
    SUBCASE("equal TColor values: one fill of the whole rectangle")
    {
        // Identical TColor values take the shortcut: a single fill covering the whole rectangle.
        auto fills = recorded_fills([](HDC dc) { DrawGradient(dc, TRect(2, 3, 40, 60), vcl::clBtnFace, vcl::clBtnFace); });
        REQUIRE(fills.size() == 1);
        // The single fill is in the resolved RGB, not the raw clBtnFace value.
        CHECK(fills[0].color == GetSysColor(COLOR_BTNFACE));
    }
    SUBCASE("clBtnFace against its own RGB value: fifteen bands of one colour")
    {
        // clBtnFace and its RGB are the same colour but different TColor values. The shortcut
        // compares TColor values, so the band path still runs, just with one colour.
        auto fills = recorded_fills([](HDC dc) {
            DrawGradient(dc, TRect(2, 3, 40, 60), vcl::clBtnFace, TColor(GetSysColor(COLOR_BTNFACE)));
        });
        CHECK(fills.size() == 15);
        for (const auto& f : fills)
            CHECK(f.color == GetSysColor(COLOR_BTNFACE));
    }
    // An empty rectangle is not skipped: all fifteen bands are still emitted, each with no height.
    SUBCASE("height 0: fifteen fills, all empty")
    {
        auto fills = recorded_fills([](HDC dc) { DrawGradient(dc, TRect(0, 5, 10, 5), vcl::clBlack, vcl::clWhite); });
        CHECK(fills.size() == 15);
        // The check is bottom <= top, so every band in a zero-height rectangle must be empty or
        // inverted.
        for (const auto& f : fills)
            CHECK(f.rect.bottom <= f.rect.top);
    }
}

TEST_CASE("DrawGlass: upper half towards colour 3 from colour 1, lower half from colour 2")
{
    // The rectangle spans rows 1 to 28, so each half is 14 rows. With 14 bands per half, each band
    // is one row: rows 1 to 14 form the upper half and rows 15 to 28 the lower.
    auto bitmap = make_bitmap(2, 29, 0x5A5A5A);
    DrawGlass(bitmap->Canvas(), TRect(0, 1, 2, 29), 0x000000, 0xFFFFFF, 0x808080);
    // Row 0 lies outside the rectangle and keeps the background.
    CHECK(pixel(*bitmap, 0, 0) == 0x5A5A5A);
    // The upper half's first band is exactly colour 1.
    CHECK(pixel(*bitmap, 0, 1) == 0x000000);
    // Band 13 of 14: trunc(128 * 13 / 14) and trunc(255 - 127 * 13 / 14).
    CHECK(pixel(*bitmap, 1, 14) == 0x767676);
    // The lower half's first band, at row 15, is exactly colour 2.
    CHECK(pixel(*bitmap, 0, 15) == 0xFFFFFF);
    // Row 28 is the lower half's last band, 13 of 14, so it stops short of colour 3: 137 = 0x89
    // per channel, against 0x80.
    CHECK(pixel(*bitmap, 0, 28) == 0x898989);
}

TEST_CASE("DrawBorders: header edges, or a body cell's bottom and right lines")
{
    VX_Colors colors;
    // Three pure, distinct colours, so every pixel shows which edge drew it.
    colors.SetHeaderBorderHi(0x0000FF);
    colors.SetHeaderBorderLo(0x00FF00);
    colors.SetLineColor(0xFF0000);
    constexpr TColor back = 0x5A5A5A;
    // The cell covers x 2 to 7 and y 2 to 6 inclusive, which leaves a margin on every side of the
    // 11 x 10 bitmap.
    const TRect cell(2, 2, 8, 7);
    // A pixel-by-pixel model of the expected drawing, compared against every pixel of the bitmap.
    auto expected = [&](bool header, int x, int y) -> unsigned {
        bool inside = x >= cell.Left && x < cell.Right && y >= cell.Top && y < cell.Bottom;
        if (header) {
            if (!inside)
                return back;
            // The low colour is tested first, so the corners (Right-1, Top) and (Left, Bottom-1)
            // belong to the low edges. Those edges are drawn over the high ones.
            if (x == cell.Right - 1 || y == cell.Bottom - 1)
                return 0x00FF00;
            if (x == cell.Left || y == cell.Top)
                return 0x0000FF;
            return back;
        }
        // The bottom line reaches one pixel past the right edge.
        if (y == cell.Bottom - 1 && x >= cell.Left && x <= cell.Right)
            return 0xFF0000;
        // The right line stays inside the cell's rows, unlike the bottom line.
        if (x == cell.Right - 1 && y >= cell.Top && y < cell.Bottom)
            return 0xFF0000;
        return back;
    };
    for (bool header : {true, false}) {
        CAPTURE(header);
        auto bitmap = make_bitmap(11, 10, back);
        // The header and body branches are drawn on fresh bitmaps, so neither leaves marks on the
        // other's check.
        DrawBorders(bitmap->Canvas()->Handle(), cell, &colors, header);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 11; ++x) {
                CAPTURE(x);
                CAPTURE(y);
                CHECK(pixel(*bitmap, x, y) == expected(header, x, y));
            }
        // A fill leaves the background colour it set.
        CHECK(GetBkColor(bitmap->Canvas()->Handle()) == (header ? 0x00FF00u : 0xFF0000u));
    }
}

namespace {
// Adds nothing to VX_Colors; only its dynamic type differs, which shows that Assign copies from an
// exact class match only.
struct DerivedColors : VX_Colors {};
} // namespace

TEST_CASE("VX_Colors: defaults, set_colors and Assign")
{
    VX_Colors colors;
    // The defaults in slot order 0 to 15. Slots 14 and 15 are FocusedBorder and Background, as the
    // two checks below confirm.
    const TColor defaults[16] = {vcl::clBtnHighlight, vcl::clBtnShadow, vcl::clBtnFace, vcl::clBtnFace, 0x00EBFDFF,
                                 0x0059DAFF, 0x00ACECFF, 0x00AAD9FF, 0x0042AEFE, 0x006EBBFF, 0x000000FF,
                                 vcl::clBtnShadow, vcl::clBtnShadow, vcl::clBtnHighlight, vcl::clBtnShadow,
                                 vcl::clBtnFace};
    for (int i = 0; i < 16; ++i) {
        CAPTURE(i);
        CHECK(colors.get_colors(i) == defaults[i]);
    }
    // Pins clBtnFace to its raw system-colour encoding, so the system-colour defaults are compared
    // as raw values, not as RGB.
    CHECK(TColor(0xFF00000F) == vcl::clBtnFace);
    CHECK(colors.FocusedBorder() == colors.get_colors(14));
    CHECK(colors.Background() == colors.get_colors(15));
    // The scheme starts with no handler, so the set_colors below is the first call that can
    // notify.
    CHECK(!colors.OnChange);

    int changes = 0;
    colors.OnChange = [&](vcl::TObject*) { ++changes; };
    // set_colors by slot index goes through the same path as the named setter and fires OnChange
    // once.
    colors.set_colors(VX_Colors::slLineColor, 0x123456);
    CHECK(colors.LineColor() == 0x123456);
    CHECK(changes == 1);

    SUBCASE("from exactly VX_Colors: every slot copied, OnChange fired")
    {
        VX_Colors source;
        // 0x010101 * (i + 1) gives every slot its own grey, from 0x010101 in slot 0 to 0x101010 in
        // slot 15. The source's own OnChange is empty, so these calls do not count.
        for (int i = 0; i < 16; ++i)
            source.set_colors(i, 0x010101 * (i + 1));
        colors.Assign(&source);
        for (int i = 0; i < 16; ++i)
            CHECK(colors.get_colors(i) == 0x010101 * (i + 1));
        // One notification from the earlier set_colors and one from Assign.
        CHECK(changes == 2);
    }
    SUBCASE("from a descendant, another class or null: nothing copied, OnChange still fired")
    {
        DerivedColors derived;
        derived.SetBorderHi(0x111111);
        vcl::TPersistent other;
        // Three sources, none of them exactly a VX_Colors, so Assign must copy nothing from any of
        // them.
        for (vcl::TPersistent* source : {static_cast<vcl::TPersistent*>(&derived), &other,
                                         static_cast<vcl::TPersistent*>(nullptr)}) {
            colors.Assign(source);
            // BorderHi keeps its default even though the derived source set 0x111111.
            CHECK(colors.BorderHi() == vcl::clBtnHighlight);
            CHECK(colors.LineColor() == 0x123456);
        }
        // 1 from set_colors plus 1 for each of the three Assign calls.
        CHECK(changes == 4);
    }
}

TEST_CASE("DrawColumnButton: gradient, black glyph, header borders, then a light gray pen")
{
    VX_Colors colors;
    // White at the top and black at the bottom, so the direction of the first band shows whether
    // the gradient was reversed.
    colors.SetGradientHi(0xFFFFFF);
    colors.SetGradientLo(0x000000);
    colors.SetHeaderBorderHi(0x0000FF);
    colors.SetHeaderBorderLo(0x00FF00);
    for (bool pressed : {false, true}) {
        CAPTURE(pressed);
        auto bitmap = make_bitmap(20, 28, 0x5A5A5A);
        auto* canvas = bitmap->Canvas();
        DrawColumnButton(canvas, TRect(0, 0, 20, 28), pressed, &colors);
        // The call leaves the canvas pen light gray, whatever the pressed state.
        CHECK(canvas->Pen()->Color() == 0xC0C0C0);
        // The top-left corner is drawn by the high header border, and the bottom-right by the low
        // one.
        CHECK(pixel(*bitmap, 0, 0) == 0x0000FF);
        CHECK(pixel(*bitmap, 19, 27) == 0x00FF00);
        // Inside the border: the first band's colour at the top, reversed when pressed.
        CHECK(pixel(*bitmap, 2, 1) == (pressed ? 0x000000u : 0xFFFFFFu));
        // The glyph's top bar runs from (x-4, y-4) to (x+3, y-4) with x = 9 + p, y = 14 + p.
        int p = pressed ? 1 : 0;
        // The row and the x range both shift by p, so pressing moves the glyph one pixel right and
        // down.
        for (int x = 5 + p; x < 13 + p; ++x)
            CHECK(pixel(*bitmap, x, 10 + p) == 0x000000);
    }
}

TEST_CASE("DrawArrowHead: a triangle at the tip pointing away from the start")
{
    auto bitmap = make_bitmap(40, 40, 0xFFFFFF);
    HDC dc = bitmap->Canvas()->Handle();
    // Stock black pen and brush, so both the triangle's outline and its fill are black; the
    // previous objects are kept for restoring.
    HGDIOBJ pen = SelectObject(dc, GetStockObject(BLACK_PEN));
    HGDIOBJ brush = SelectObject(dc, GetStockObject(BLACK_BRUSH));
    // From the left to (30, 20) with size 30: back 10 pixels to x = 20, 5 pixels each side.
    DrawArrowHead(dc, 0, 20, 30, 20, 30);
    // Just inside the tip at (30, 20).
    CHECK(pixel(*bitmap, 29, 20) == 0x000000);
    // Near the base at x 20, on the axis.
    CHECK(pixel(*bitmap, 21, 20) == 0x000000);
    // Three pixels either side of the axis, within the 5-pixel half-width.
    CHECK(pixel(*bitmap, 21, 17) == 0x000000);
    CHECK(pixel(*bitmap, 21, 23) == 0x000000);
    // Eight above the axis, outside the triangle.
    CHECK(pixel(*bitmap, 21, 12) == 0xFFFFFF);
    // Behind the base, so nothing is drawn back along the line.
    CHECK(pixel(*bitmap, 18, 20) == 0xFFFFFF);
    // Past the tip.
    CHECK(pixel(*bitmap, 32, 20) == 0xFFFFFF);
    // Coinciding points draw nothing.
    auto empty = make_bitmap(10, 10, 0xFFFFFF);
    // A second bitmap, so any stray pixel from the degenerate call cannot hide among the first
    // arrow's pixels.
    HDC emptyDc = empty->Canvas()->Handle();
    SelectObject(emptyDc, GetStockObject(BLACK_BRUSH));
    DrawArrowHead(emptyDc, 5, 5, 5, 5, 30);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            CHECK(pixel(*empty, x, y) == 0xFFFFFF);
    // Restores the original pen and brush before the bitmap is released.
    SelectObject(dc, pen);
    SelectObject(dc, brush);
}

namespace {

// A control-like owner that publishes a scheme under "Colors", as the grids and buttons do.
struct ColorsOwner : vcl::TComponent {
    using vcl::TComponent::TComponent;
    // A member, so its address stays fixed for the property getter registered below.
    VX_Colors colors;
};

// Runs during static initialisation. The bool exists only to run the registration once and is
// referenced in the test so the variable is kept.
const bool ownerRegistered = [] {
    vcl::RegisterPublished<ColorsOwner>(
        "TColorsOwner", "TComponent",
        {vcl::ObjectProperty("Colors", [](vcl::TPersistent* o) -> vcl::TPersistent* {
            // The getter returns the nested scheme, so the streamer writes its properties under
            // the "Colors." prefix checked below.
            return &static_cast<ColorsOwner*>(o)->colors;
        })});
    return true;
}();

} // namespace

TEST_CASE("VX_Colors published: declaration order, defaults, and only changed colours streamed nested")
{
    (void)ownerRegistered;
    VX_Colors colors;
    // Published properties in declaration order. That order differs from slot order, as the table
    // below spells out.
    const auto properties = vcl::PublishedProperties(&colors);
    // FocusedBorder (slot 14) is declared right after FocusGradientLo.
    const std::pair<const char*, int> declared[] = {
        {"BorderHi", 0},        {"BorderLo", 1},          {"GradientHi", 2},      {"GradientLo", 3},
        {"SelGradientHi", 4},   {"SelGradientMid", 5},    {"SelGradientLo", 6},   {"FocusGradientHi", 7},
        {"FocusGradientMid", 8}, {"FocusGradientLo", 9},  {"FocusedBorder", 14},  {"ErrorColor", 10},
        {"LineColor", 11},      {"HeaderBorderLo", 12},   {"HeaderBorderHi", 13}, {"Background", 15},
    };
    // Exactly one published property per slot, 16 in all.
    REQUIRE(properties.size() == std::size(declared));
    for (size_t i = 0; i < properties.size(); ++i) {
        const auto& [name, slot] = declared[i];
        CAPTURE(name);
        CHECK(properties[i]->Name == name);
        CHECK(properties[i]->Stored);
        CHECK(properties[i]->HasDefault);
        // Each property's declared default matches the value in its own slot of a new scheme.
        CHECK(properties[i]->Default == colors.get_colors(slot));
        // The property reaches its own slot and nothing else.
        VX_Colors probe;
        // 0x00ABCDEF is none of the defaults, so exactly one slot of the probe can match after the
        // write.
        properties[i]->SetOrd(&probe, 0x00ABCDEF);
        for (int s = 0; s < VX_Colors::slotCount; ++s)
            CHECK((probe.get_colors(s) == 0x00ABCDEF) == (s == slot));
        // Reading the property back returns what was written, so the getter and setter use the
        // same slot.
        CHECK(properties[i]->GetOrd(&probe) == 0x00ABCDEF);
    }

    // Created with no owner, so both components are freed explicitly at the end.
    auto* source = vcl::New<ColorsOwner>(nullptr);
    // Gives the component a name before it is written to the stream.
    source->SetName(L"Owner");
    source->colors.SetFocusedBorder(0x00112233);
    // clWindowText differs from LineColor's default clBtnShadow, so this property counts as
    // changed and is streamed.
    source->colors.SetLineColor(vcl::clWindowText);
    vcl::TMemoryStream stream;
    stream.WriteComponent(source);
    // The stream's bytes are copied into a string so property names can be searched for directly.
    const std::string bytes(reinterpret_cast<const char*>(stream.Bytes().data()), stream.Bytes().size());
    CHECK(bytes.find("Colors.FocusedBorder") != std::string::npos);
    CHECK(bytes.find("Colors.LineColor") != std::string::npos);
    // Colours left at their defaults are not written.
    CHECK(bytes.find("Colors.BorderHi") == std::string::npos);
    CHECK(bytes.find("Colors.Background") == std::string::npos);
    // Streamed properties follow declaration order: FocusedBorder is declared before LineColor,
    // even though its slot number is higher.
    CHECK(bytes.find("Colors.FocusedBorder") < bytes.find("Colors.LineColor"));

    auto* target = vcl::New<ColorsOwner>(nullptr);
    int changes = 0;
    target->colors.OnChange = [&](vcl::TObject*) { ++changes; };
    // Rewinds to the start so that reading begins at the first byte written.
    stream.SetPosition(0);
    stream.ReadComponent(target);
    // Slots that were not streamed stay at their defaults on both sides, so every slot matches.
    for (int s = 0; s < VX_Colors::slotCount; ++s) {
        CAPTURE(s);
        CHECK(target->colors.get_colors(s) == source->colors.get_colors(s));
    }
    // Two notifications, one for each of the two properties in the stream.
    CHECK(changes == 2);
    source->Free();
    target->Free();
}

TEST_CASE("lines and outlines: exactly the pixels of their rectangles")
{
    constexpr TColor back = 0x5A5A5A, ink = 0x0000FF;
    struct Case {
        const char* name;
        void (*draw)(vcl::TBitmap& bitmap);
        RECT inked[4]; // the union of these (empty ones ignored) is drawn, nothing else
    };
    // Each case lists the rectangles it is expected to ink. Ends are exclusive: FastHorzLine(2, 3,
    // 7) inks x 2 to 6 of row 3.
    const Case cases[] = {
        {"FastHorzLine on a DC: pixels x1..x2-1 of row y",
         [](vcl::TBitmap& b) { FastHorzLine(b.Canvas()->Handle(), 2, 3, 7, ink); }, {{2, 3, 7, 4}}},
        {"FastHorzLine on a canvas", [](vcl::TBitmap& b) { FastHorzLine(b.Canvas(), 0, 9, 12, ink); }, {{0, 9, 12, 10}}},
        {"FastVertLine on a DC: pixels y1..y2-1 of column x",
         [](vcl::TBitmap& b) { FastVertLine(b.Canvas()->Handle(), 4, 1, 6, ink); }, {{4, 1, 5, 6}}},
        {"FastVertLine on a canvas", [](vcl::TBitmap& b) { FastVertLine(b.Canvas(), 11, 0, 10, ink); }, {{11, 0, 12, 10}}},
        {"FastFillRect by edges", [](vcl::TBitmap& b) { FastFillRect(b.Canvas()->Handle(), 1, 2, 4, 8, ink); }, {{1, 2, 4, 8}}},
        {"DrawRectangle: a one-pixel outline inside the rectangle",
         [](vcl::TBitmap& b) { DrawRectangle(b.Canvas()->Handle(), TRect(1, 2, 9, 8), ink); },
         {{1, 2, 9, 3}, {1, 7, 9, 8}, {1, 2, 2, 8}, {8, 2, 9, 8}}},
        {"a line of zero length draws nothing", [](vcl::TBitmap& b) { FastHorzLine(b.Canvas()->Handle(), 5, 5, 5, ink); }, {}},
    };
    // Every case starts from its own fresh 12 x 10 bitmap.
    for (const Case& c : cases) {
        CAPTURE(std::string(c.name));
        auto bitmap = make_bitmap(12, 10, back);
        c.draw(*bitmap);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 12; ++x) {
                bool inked = false;
                // Unused entries of the inked array are zero-initialised to {0, 0, 0, 0}, which
                // contain no pixel, so an empty list means nothing may be drawn.
                for (const RECT& r : c.inked)
                    inked = inked || (x >= r.left && x < r.right && y >= r.top && y < r.bottom);
                CAPTURE(x);
                CAPTURE(y);
                // Every pixel of the bitmap is compared, so a single stray pixel anywhere fails
                // the case.
                CHECK(pixel(*bitmap, x, y) == (inked ? 0x0000FFu : unsigned(back)));
            }
    }
}

namespace {

// Collects polygon points from either record format. GDI may store points as 16-bit when they fit,
// so both EMR_POLYGON16 and EMR_POLYGON are read.
int CALLBACK record_polygon(HDC, HANDLETABLE*, const ENHMETARECORD* record, int, LPARAM data)
{
    auto* points = reinterpret_cast<std::vector<POINT>*>(data);
    if (record->iType == EMR_POLYGON16) {
        // EMRPOLYGON16 shares its layout with EMRPOLYLINE16, so the polyline struct reads it.
        auto* polygon = reinterpret_cast<const EMRPOLYLINE16*>(record);
        for (DWORD i = 0; i < polygon->cpts; ++i)
            points->push_back(POINT{polygon->apts[i].x, polygon->apts[i].y});
    } else if (record->iType == EMR_POLYGON) {
        auto* polygon = reinterpret_cast<const EMRPOLYLINE*>(record);
        for (DWORD i = 0; i < polygon->cptl; ++i)
            points->push_back(POINT{polygon->aptl[i].x, polygon->aptl[i].y});
    }
    return 1;
}

} // namespace

TEST_CASE("DrawDiamond: a polygon through the four points at distance r")
{
    HDC dc = CreateEnhMetaFileW(nullptr, nullptr, nullptr, nullptr);
    REQUIRE(dc);
    DrawDiamond(dc, 20, 30, 4);
    HENHMETAFILE meta = CloseEnhMetaFile(dc);
    REQUIRE(meta);
    std::vector<POINT> points;
    EnumEnhMetaFile(nullptr, meta, record_polygon, &points, nullptr);
    DeleteEnhMetaFile(meta);
    // With centre (20, 30) and r = 4, the points are left, top, right and bottom, in that order.
    const POINT expected[] = {{16, 30}, {20, 26}, {24, 30}, {20, 34}};
    // Exactly four points: the polygon is not closed by repeating its first point, and only one
    // polygon is recorded.
    REQUIRE(points.size() == 4);
    for (int i = 0; i < 4; ++i) {
        CAPTURE(i);
        CHECK(points[size_t(i)].x == expected[i].x);
        CHECK(points[size_t(i)].y == expected[i].y);
    }
}
