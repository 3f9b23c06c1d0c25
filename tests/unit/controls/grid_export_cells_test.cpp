// The grid export's own rules, apart from any grid: reading a cell text as a number, the look of
// one workbook cell, and how merged cells gather into areas.
#include "vx_grid_xls_exporter.h"
#include "vx_string_to_number.h"

#include "vcl/Graphics.h"
#include "vcl/SysUtils.h"

#include <doctest/doctest.h>

#include <cmath>
#include <limits>
#include <string>

using namespace vcl;
using namespace xlsx;

namespace {

// The locale's separators for the length of a test.
struct Separators {
    // The member initializer runs before the constructor body, so the untouched global settings
    // are saved. The destructor restores them, so later tests see the original separators.
    TFormatSettings saved = FormatSettings;
    Separators(wchar_t decimal, wchar_t thousands)
    {
        FormatSettings.DecimalSeparator = decimal;
        FormatSettings.ThousandSeparator = thousands;
    }
    ~Separators() { FormatSettings = saved; }
};

struct Book {
    // The workbook is created with New and released with Free when the Book goes out of scope.
    // sheet() returns item 0, the first worksheet.
    TXLSReadWriteII5* xls = New<TXLSReadWriteII5>(nullptr);
    ~Book() { xls->Free(); }
    TXLSWorksheet* sheet() const { return xls->GetItems(0); }
};

} // namespace

TEST_CASE("StringToNumber reads a cell text in the locale's separators")
{
    struct Case {
        const char* what;
        wchar_t decimal, thousands;
        const wchar_t* text;
        bool accepted;
        double number;
    };
    // A rejected text must leave number at its starting -1, so StringToNumber may write only on
    // success.
    const Case cases[] = {
        // A Polish locale: a no-break space between thousands and a comma before the decimals.
        {"no-break space thousands, comma decimals", L',', 0xA0, L"1\u00A0234,56", true, 1234.56},
        {"a plain blank between the thousands", L',', 0xA0, L"1 234,56", true, 1234.56},
        {"a point stands for the decimal comma", L',', 0xA0, L"12.5", true, 12.5},
        {"blanks, tabs and line breaks around", L',', 0xA0, L" \t-7,25\r\n", true, -7.25},
        {"a leading plus", L',', 0xA0, L"+3", true, 3},
        {"a unit word keeps it a text", L',', 0xA0, L"1\u00A0234,56 zł", false, 0},
        {"a percent sign keeps it a text", L',', 0xA0, L"12%", false, 0},
        {"the empty text", L',', 0xA0, L"", false, 0},
        {"only blanks", L',', 0xA0, L" \u00A0 ", false, 0},
        {"two decimal separators", L',', 0xA0, L"1.234,5", false, 0},
        {"a sign inside the digits", L',', 0xA0, L"12-3", false, 0},
        {"an exponent letter", L',', 0xA0, L"1E5", false, 0},
        {"hundreds of digits are no finite number", L',', 0xA0, nullptr, false, 0},
        // An English locale: the comma is the thousands separator and is dropped.
        {"comma thousands, point decimals", L'.', L',', L"1,234,567.5", true, 1234567.5},
        {"a German locale's point thousands", L',', L'.', L"1.234.567,5", true, 1234567.5},
    };
    for (const Case& c : cases) {
        CAPTURE(c.what);
        Separators locale(c.decimal, c.thousands);
        // A null text stands for 400 nines. That is about 10^400, beyond the largest double (near
        // 1.8e308), so it cannot be read as a finite number.
        const UnicodeString text = c.text ? UnicodeString(c.text) : UnicodeString(std::wstring(400, L'9'));
        double number = -1;
        CHECK(StringToNumber(text, number) == c.accepted);
        if (c.accepted)
            CHECK(number == doctest::Approx(c.number).epsilon(1e-15));
        else
            CHECK(number == -1);
    }
}

TEST_CASE("colours reach the workbook as red-green-blue, system colours resolved")
{
    // The TColor keeps red in the low byte. 0x00123456 therefore has red 0x56, green 0x34 and blue
    // 0x12, and becomes 0x563412. clRed (0x0000FF) becomes 0xFF0000, and a set top byte does not
    // reach the result.
    CHECK(GridToXlsExporter::reverseBlueReadInColor(0x00123456) == 0x563412u);
    CHECK(GridToXlsExporter::reverseBlueReadInColor(clRed) == 0xFF0000u);
    CHECK(GridToXlsExporter::reverseBlueReadInColor(TColor(0x7F0000FF)) == 0xFF0000u);
    // A system colour is an index, not a colour: read as one it would give near-black (0x0F0000).
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    // The expected value is the system face colour, read through GetSysColor and packed as red,
    // green and blue.
    const auto expected = (std::uint32_t(GetRValue(face)) << 16) | (std::uint32_t(GetGValue(face)) << 8) | GetBValue(face);
    CHECK(GridToXlsExporter::reverseBlueReadInColor(clBtnFace) == expected);
    // COLOR_BTNTEXT is index 18 (0x12), and 0x120000 is what that index would give with its low
    // byte read as red.
    CHECK(GridToXlsExporter::reverseBlueReadInColor(clBtnText) != 0x120000u);
}

TEST_CASE("one grid cell becomes one workbook cell with the grid's look")
{
    Separators locale(L',', 0xA0);
    TFont font;
    font.SetName(L"Tahoma");
    font.SetSize(9);
    font.SetCharset(238);
    struct Case {
        const char* what;
        const wchar_t* text;
        int textFlags;
        int stateFlags;
        TXLSCellType type;
        TCellHorizAlignment horiz;
        TCellVertAlignment vert;
        bool wrap, bold, italic, strike;
    };
    // As these cases show, a cell becomes a number only when it is right-aligned and the whole
    // text parses. An empty text is a blank cell. DT_BOTTOM outranks DT_VCENTER, and DT_WORDBREAK
    // turns on wrapping.
    const Case cases[] = {
        {"a right-aligned number", L"1\u00A0234,50", DT_RIGHT, 0, xctFloat, chaRight, cvaTop, false, false, false, false},
        {"a right-aligned number with a unit", L"12 kg", DT_RIGHT, 0, xctString, chaRight, cvaTop, false, false, false, false},
        {"a left-aligned number stays a text", L"1234", DT_LEFT, 0, xctString, chaLeft, cvaTop, false, false, false, false},
        {"a centred, vertically centred text", L"x", DT_CENTER | DT_VCENTER, 0, xctString, chaCenter, cvaCenter, false, false, false, false},
        {"bottom wins over the vertical centre", L"x", DT_VCENTER | DT_BOTTOM, 0, xctString, chaLeft, cvaBottom, false, false, false, false},
        {"word wrap", L"a b", DT_WORDBREAK, 0, xctString, chaLeft, cvaTop, true, false, false, false},
        {"bold, italic, strike-out", L"x", 0, CELL_BOLD | CELL_ITALIC | CELL_STRIKEOUT, xctString, chaLeft, cvaTop, false, true, true, true},
        {"an empty text is a blank cell", L"", DT_RIGHT, 0, xctBlank, chaRight, cvaTop, false, false, false, false},
    };
    for (const Case& c : cases) {
        CAPTURE(c.what);
        Book book;
        GridToXlsExporter exporter;
        GridCellData cell;
        cell.text = c.text;
        cell.textFlags = c.textFlags;
        cell.stateFlags = c.stateFlags;
        cell.elem.textColor = 0x00112233;
        cell.elem.bgColor = clWindow;
        // The cell is written at column 2, row 3, with 5 as the last column. The sheet's map is
        // keyed by row first, so it is read back at {3, 2}.
        exporter.exportCell(book.sheet(), cell, font, 2, 3, 5);
        const TXLSCell& out = book.sheet()->Cells().at({3, 2});
        CHECK(out.CellType() == c.type);
        if (c.type == xctFloat)
            CHECK(out.AsFloat() == 1234.5);
        if (c.type == xctString)
            CHECK(out.AsString() == c.text);
        const TXLSCellLook& look = out.Look();
        CHECK(look.horiz == c.horiz);
        CHECK(look.vert == c.vert);
        CHECK(look.wrap == c.wrap);
        CHECK(look.font.name == L"Tahoma");
        CHECK(look.font.size == 9);
        CHECK(look.font.charset == 238);
        CHECK(look.font.bold == c.bold);
        CHECK(look.font.italic == c.italic);
        CHECK(look.font.strike_out == c.strike);
        // The element's text colour 0x00112233 is reordered to red-green-blue, giving 0x332211.
        CHECK(look.font.color == 0x332211u);
        CHECK(look.fill.solid);
        const COLORREF window = GetSysColor(COLOR_WINDOW);
        CHECK(look.fill.color == ((std::uint32_t(GetRValue(window)) << 16) | (std::uint32_t(GetGValue(window)) << 8) | GetBValue(window)));
        for (const TXLSBorderSide& side : look.border.sides) {
            CHECK(side.style == cbsThin);
            CHECK(side.color == xcBlack);
        }
        // No case sets CELL_MERGED, so exporting a single cell must record no merged area.
        CHECK(exporter.MergedCells().empty());
    }
}

TEST_CASE("an error cell's text takes the grid's error colour")
{
    Book book;
    GridToXlsExporter exporter;
    TFont font;
    GridCellData cell;
    cell.text = L"x";
    cell.elem.textColor = clBlack;
    cell.stateFlags = CELL_ERROR;
    exporter.exportCell(book.sheet(), cell, font, 0, 0, 0);
    // The expectation is built from GetTextColor under CELL_ERROR, not from elem.textColor, so the
    // exporter uses the colour the cell answers for that state.
    const auto expected = GridToXlsExporter::reverseBlueReadInColor(cell.GetTextColor());
    CHECK(book.sheet()->Cells().at({0, 0}).Look().font.color == expected);
}

TEST_CASE("merged cells gather into areas")
{
    struct Case {
        const char* what;
        std::vector<MergedCell> added;
        std::vector<MergedCell> areas;
    };
    // Taken from the cases: an area joins a known one that has the same rows and shares a column
    // with it, or has the same columns and shares a row. An area held inside a known one is
    // dropped, and one that holds a known area replaces it. Areas that only touch, such as rows 1
    // and 2, stay apart.
    const Case cases[] = {
        {"three merged cells and the one after them: one area of four",
         {{0, 1, 1, 1}, {1, 1, 2, 1}, {2, 1, 3, 1}},
         {{0, 1, 3, 1}}},
        {"vertically adjacent runs stay apart",
         {{0, 1, 1, 1}, {0, 2, 1, 2}},
         {{0, 1, 1, 1}, {0, 2, 1, 2}}},
        {"a run reached from its right end", {{2, 0, 3, 0}, {1, 0, 2, 0}}, {{1, 0, 3, 0}}},
        {"an area already held adds nothing", {{0, 0, 3, 0}, {1, 0, 2, 0}}, {{0, 0, 3, 0}}},
        {"an area that holds a known one replaces it", {{1, 0, 2, 0}, {0, 0, 3, 0}}, {{0, 0, 3, 0}}},
        {"separate runs of one row", {{0, 0, 1, 0}, {3, 0, 4, 0}}, {{0, 0, 1, 0}, {3, 0, 4, 0}}},
        {"areas of one column joined downwards", {{1, 0, 2, 1}, {1, 1, 2, 3}}, {{1, 0, 2, 3}}},
    };
    for (const Case& c : cases) {
        CAPTURE(c.what);
        GridToXlsExporter exporter;
        for (const MergedCell& area : c.added)
            exporter.addMergedCell(area);
        CHECK(exporter.MergedCells() == c.areas);
    }
}

TEST_CASE("a merged cell merges with the next column, but not past the last one")
{
    Book book;
    GridToXlsExporter exporter;
    TFont font;
    GridCellData cell;
    cell.stateFlags = CELL_MERGED;
    // Each of columns 0 to 2 is merged with the next, giving {0,0,1,0}, {1,0,2,0} and {2,0,3,0},
    // which join into one area. Column 3 is the last one, so it adds no area past it.
    for (int column = 0; column < 4; ++column)
        exporter.exportCell(book.sheet(), cell, font, column, 0, 3);
    REQUIRE(exporter.MergedCells().size() == 1);
    CHECK(exporter.MergedCells()[0] == MergedCell{0, 0, 3, 0});
}
