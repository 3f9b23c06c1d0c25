// Measuring a cell's text: calcCellHeight and calcCellWidth against the platform's own DrawTextW
// in the same font, in the rectangle and with the flags the grids draw with (DrawTextDC's inset
// of half the margin at the sides and 2 above and below, edit-control line breaking, and no
// prefix characters for plain text).
#include "vx_grid_cell.h"

#include <doctest/doctest.h>

#include <climits>
#include <cwchar>
#include <memory>

using namespace vcl;

namespace {

// A memory DC with a font of the grids' default table selected, and that font's VX_FONT entry.
class MeasuringDC {
public:
    explicit MeasuringDC(const wchar_t* name = L"Tahoma", int size = 8)
    {
        font_.SetName(name);
        font_.SetSize(size);
        font_.SetCharset(EASTEUROPE_CHARSET);
        dc_ = CreateCompatibleDC(nullptr);
        REQUIRE(dc_);
        old_ = SelectObject(dc_, font_.Handle());
        TEXTMETRICW metrics{};
        REQUIRE(GetTextMetricsW(dc_, &metrics));
        entry_ = VX_FONT{&font_, int(metrics.tmHeight), int(metrics.tmAveCharWidth)};
    }
    ~MeasuringDC()
    {
        SelectObject(dc_, old_);
        DeleteDC(dc_);
    }
    MeasuringDC(const MeasuringDC&) = delete;
    MeasuringDC& operator=(const MeasuringDC&) = delete;

    HDC dc() const { return dc_; }
    const VX_FONT& font() const { return entry_; }

    // DrawTextW's own measure of the text in `rect`: the rectangle it answers and its height.
    int reference(const wchar_t* text, RECT& rect, int format) const
    {
        return DrawTextW(dc_, text, -1, &rect, UINT(format | DT_CALCRECT | DT_EDITCONTROL | DT_NOPREFIX));
    }

private:
    TFont font_;
    HDC dc_ = nullptr;
    HGDIOBJ old_ = nullptr;
    VX_FONT entry_{};
};

const wchar_t* const longText =
    L"Zakres robót obejmuje wykonanie ścian działowych z płyt gipsowo-kartonowych na ruszcie stalowym";

} // namespace

TEST_CASE("a cell's text height is DrawTextW's in the inset rectangle, plus 4, or the lines asked for")
{
    MeasuringDC m;
    const int h = m.font().height;
    const int margin = m.font().margin;
    REQUIRE(h > 0);
    REQUIRE(margin > 0);

    struct Case { const char* what; const wchar_t* text; int width; int lines; int format; };
    const Case cases[] = {
        {"one line", L"Pole podstawowe", 200, 1, DT_WORDBREAK},
        {"one line, single-line format", L"Pole podstawowe", 200, 1, DT_SINGLELINE},
        {"wrapped", longText, 120, 1, DT_WORDBREAK},
        {"wrapped and centred", longText, 120, 1, DT_WORDBREAK | DT_CENTER},
        {"line feeds", L"pierwszy\r\ndrugi\r\ntrzeci", 300, 1, DT_WORDBREAK},
        {"fewer lines than asked", L"krótki", 200, 3, DT_WORDBREAK},
        {"more lines than asked", longText, 80, 2, DT_WORDBREAK},
        {"prefix characters are text", L"&Plik && &Edycja", 300, 1, 0},
    };
    for (const Case& c : cases) {
        CAPTURE(c.what);
        RECT rect{margin / 2, 2, c.width - margin / 2, 18};
        const int measured = m.reference(c.text, rect, c.format) + 4;
        const int want = measured / h < c.lines ? c.lines * h + 4 : measured;
        CHECK(calcCellHeight(m.dc(), m.font(), c.width, c.lines, c.text, c.format) == want);
        // The second form answers the measured height, whatever the lines.
        CHECK(calcCellHeight(m.dc(), c.width, margin, c.format, c.text) == measured);
    }

    // The wrapped case really wraps, and the short one really is raised to three lines.
    RECT wide{margin / 2, 2, 120 - margin / 2, 18};
    CHECK(m.reference(longText, wide, DT_WORDBREAK) >= 3 * h);
    CHECK(calcCellHeight(m.dc(), m.font(), 200, 3, L"krótki", DT_WORDBREAK) == 3 * h + 4);
}

TEST_CASE("an empty text measures as the font's height plus 4, whatever the lines and width")
{
    MeasuringDC m;
    for (int lines : {0, 1, 5}) {
        CAPTURE(lines);
        CHECK(calcCellHeight(m.dc(), m.font(), 100, lines, L"", DT_WORDBREAK) == m.font().height + 4);
    }
}

TEST_CASE("a font entry without a height answers the measured height instead of dividing by zero")
{
    MeasuringDC m;
    VX_FONT noHeight = m.font();
    noHeight.height = 0;
    RECT rect{noHeight.margin / 2, 2, 150 - noHeight.margin / 2, 18};
    const int measured = m.reference(longText, rect, DT_WORDBREAK) + 4;
    CHECK(calcCellHeight(m.dc(), noHeight, 150, 4, longText, DT_WORDBREAK) == measured);
}

TEST_CASE("a cell's text width is DrawTextW's, plus 10 and the margin when asked")
{
    MeasuringDC m;
    const int margin = m.font().margin;
    struct Case { const wchar_t* text; int format; };
    const Case cases[] = {
        {L"Nazwa kosztorysu", 0},
        {L"Nazwa kosztorysu", DT_SINGLELINE},
        {L"pierwszy\r\nznacznie dłuższy drugi", 0},
        {L"&Plik", DT_SINGLELINE},   // the ampersand is measured, as it is drawn
        {L"", 0},
    };
    for (const Case& c : cases) {
        CAPTURE(UnicodeString(c.text));
        RECT rect{0, 0, INT_MAX, INT_MAX};
        m.reference(c.text, rect, c.format);
        const int width = rect.right - rect.left;
        CHECK(calcCellWidth(m.dc(), m.font(), c.text, false, false, c.format) == width);
        CHECK(calcCellWidth(m.dc(), m.font(), c.text, true, false, c.format) == width + 10);
        CHECK(calcCellWidth(m.dc(), m.font(), c.text, false, true, c.format) == width + margin);
        CHECK(calcCellWidth(m.dc(), m.font(), c.text, true, true, c.format) == width + 10 + margin);
    }
    // One line is as wide as its glyphs, however it is aligned in the largest rectangle.
    struct Extent { const wchar_t* text; int format; };
    const Extent extents[] = {
        {L"&Plik", DT_SINGLELINE},
        {L"Nagłówek tabeli", DT_SINGLELINE | DT_CENTER},
        {L"Nagłówek tabeli", DT_SINGLELINE | DT_RIGHT},
        {L"Nagłówek tabeli", DT_WORDBREAK | DT_CENTER},
    };
    for (const Extent& e : extents) {
        CAPTURE(UnicodeString(e.text));
        CAPTURE(e.format);
        SIZE extent{};
        GetTextExtentPoint32W(m.dc(), e.text, int(wcslen(e.text)), &extent);
        CHECK(calcCellWidth(m.dc(), m.font(), e.text, false, false, e.format) == extent.cx);
    }
    // The marker of a marked-up text is a switch, not a character to measure.
    CHECK(calcCellWidth(m.dc(), m.font(), L"\u0163Plik", false, false, DT_SINGLELINE) ==
          calcCellWidth(m.dc(), m.font(), L"Plik", false, false, DT_SINGLELINE));
}

TEST_CASE("a width measured in a given rectangle wraps in it and writes the measured rectangle back")
{
    MeasuringDC m;
    const int margin = m.font().margin;
    struct Case { bool addMargin; int inset; };
    const Case cases[] = {{false, 0}, {true, margin / 2}};
    for (const Case& c : cases) {
        CAPTURE(c.addMargin);
        RECT want{10 + c.inset, 5, 110 - c.inset, 25};
        m.reference(longText, want, DT_WORDBREAK);
        TRect rect(10, 5, 110, 25);
        const int width = calcCellWidth(m.dc(), m.font(), longText, false, c.addMargin, DT_WORDBREAK, &rect);
        CHECK(rect == TRect(want));
        CHECK(rect.Height() > 2 * m.font().height);   // it wrapped
        CHECK(width == want.right - want.left + (c.addMargin ? margin : 0));
    }
}
