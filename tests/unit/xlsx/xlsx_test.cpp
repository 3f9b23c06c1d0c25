// The workbook writer's contract in the process: what it refuses and how it keeps merged areas.
// What it writes is read back from outside by check_xlsx.py.
#include "xlsx/XLSReadWriteII5.h"

#include <doctest/doctest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

using namespace xlsx;

namespace {

// Owns a new workbook and frees it through Free when the scope ends.
struct Book {
    TXLSReadWriteII5* xls = vcl::New<TXLSReadWriteII5>(nullptr);
    ~Book() { xls->Free(); }
};

} // namespace

TEST_CASE("a new workbook has one worksheet, and no other")
{
    Book book;
    // A new workbook has exactly one sheet, named "Sheet1", and reports Excel 2007 as its version.
    // Indexes 1 and -1 throw EXLSError.
    CHECK(book.xls->Count() == 1);
    CHECK(book.xls->GetItems(0)->Name() == L"Sheet1");
    CHECK(book.xls->Version() == xvExcel2007);
    CHECK_THROWS_AS(book.xls->GetItems(1), EXLSError);
    CHECK_THROWS_AS(book.xls->GetItems(-1), EXLSError);
}

TEST_CASE("cells, columns and rows outside the sheet are refused")
{
    Book book;
    TXLSWorksheet* s = book.xls->GetItems(0);
    // Each case names itself, makes one call, and says whether EXLSError is expected.
    struct Case {
        const char* what;
        std::function<void()> call;
        bool refused;
    };
    // Columns run 0..16383 and rows 0..1048575, so the last cell is (16383, 1048575). One past
    // either end, or -1, is refused for cells, column and row items, and merge corners.
    const Case cases[] = {
        {"the last cell", [&] { s->GetCell(16383, 1048575); }, false},
        {"cell at column -1", [&] { s->GetCell(-1, 0); }, true},
        {"cell at column 16384", [&] { s->SetAsString(16384, 0, L"x"); }, true},
        {"cell at row -1", [&] { s->SetAsFloat(0, -1, 1); }, true},
        {"cell at row 1048576", [&] { s->SetAsFloat(0, 1048576, 1); }, true},
        {"column 16383", [&] { s->GetColumns()->GetItems(16383)->SetPixelWidth(10); }, false},
        {"column 16384", [&] { s->GetColumns()->GetItems(16384); }, true},
        {"column -1", [&] { s->GetColumns()->GetItems(-1); }, true},
        {"row 1048576", [&] { s->GetRows()->GetItems(1048576); }, true},
        {"row -1", [&] { s->GetRows()->GetItems(-1); }, true},
        {"merge past the last column", [&] { s->GetMergedCells()->Add(16383, 0, 16384, 0); }, true},
        {"merge above the first row", [&] { s->GetMergedCells()->Add(0, -1, 0, 1); }, true},
    };
    // CAPTURE reports which case failed.
    for (const Case& c : cases) {
        CAPTURE(c.what);
        if (c.refused)
            CHECK_THROWS_AS(c.call(), EXLSError);
        else
            CHECK_NOTHROW(c.call());
    }
}

TEST_CASE("merged areas: corners in either order, single cells left out, overlaps refused")
{
    Book book;
    TBaseCellAreas* m = book.xls->GetItems(0)->GetMergedCells();
    // Corners are given as column, row, column, row and are sorted when stored: (2,4)-(0,3)
    // becomes columns 0..2, rows 3..4. The new area's index 0 is returned.
    CHECK(m->Add(2, 4, 0, 3) == 0);
    CHECK(m->Items(0).Col1 == 0);
    CHECK(m->Items(0).Row1 == 3);
    CHECK(m->Items(0).Col2 == 2);
    CHECK(m->Items(0).Row2 == 4);
    // A one-cell area is not stored; Add returns -1, and the count below stays 2.
    CHECK(m->Add(5, 5, 5, 5) == -1);
    // Columns 3..4 of row 3 only touch the first area, which ends at column 2, so this is
    // accepted.
    CHECK(m->Add(3, 3, 4, 3) == 1); // beside the first
    // Each area shares at least one cell with a stored one. For example, {4,3,9,3} covers (4,3) of
    // the second area, and {0,3,2,4} repeats the first exactly.
    const int overlapping[][4] = {{2, 4, 3, 4}, {0, 0, 0, 3}, {1, 2, 1, 9}, {4, 3, 9, 3}, {0, 3, 2, 4}};
    for (const auto& a : overlapping) {
        CAPTURE(a[0]);
        CAPTURE(a[1]);
        CHECK_THROWS_AS(m->Add(a[0], a[1], a[2], a[3]), EXLSError);
    }
    // Refused adds leave nothing behind: two areas remain, and index 2 throws.
    CHECK(m->Count() == 2);
    CHECK_THROWS_AS(m->Items(2), EXLSError);
}

TEST_CASE("merged areas of many rows are checked against short ones both ways")
{
    Book book;
    TBaseCellAreas* m = book.xls->GetItems(0)->GetMergedCells();
    // This stores 1000 one-row areas over columns 0..1, rows 0..999.
    for (int row = 0; row < 1000; ++row)
        m->Add(0, row, 1, row); // a grid's merged run in every row
    // The tall area sits in column 2 beside the runs; the next covers columns 3..4, rows
    // 500..100000.
    m->Add(2, 0, 2, 999);       // a column beside them
    m->Add(3, 500, 4, 100000);
    struct Case {
        int c1, r1, c2, r2;
    };
    const Case refused[] = {
        {1, 10, 1, 900},       // tall, over the short runs
        {0, 999, 0, 1000},     // short, over the last run
        {2, 999, 3, 999},      // short, over both tall ones
        {4, 90000, 4, 200000}, // tall over tall
        {0, 0, 16383, 1048575},
    };
    for (const Case& c : refused) {
        CAPTURE(c.c1);
        CAPTURE(c.r1);
        CHECK_THROWS_AS(m->Add(c.c1, c.r1, c.c2, c.r2), EXLSError);
    }
    // Rows 1000..5000 start just below the last run at row 999.
    CHECK(m->Add(0, 1000, 1, 5000) >= 0); // tall, just below the runs
    // Rows 0..499 end just above the tall area starting at row 500. The total is 1000 runs + 2
    // tall + 2 added = 1004.
    CHECK(m->Add(3, 0, 4, 499) >= 0);     // just above the tall one
    CHECK(m->Count() == 1004);
}

TEST_CASE("a cell keeps its look when its value changes, and its value when its look changes")
{
    Book book;
    TXLSWorksheet* s = book.xls->GetItems(0);
    // The look is set before any value and survives SetAsFloat; a later SetAsString keeps it too.
    s->GetCell(1, 1)->SetHorizAlignment(chaRight);
    s->SetAsFloat(1, 1, 2.5);
    CHECK(s->GetCell(1, 1)->Look().horiz == chaRight);
    CHECK(s->GetCell(1, 1)->CellType() == xctFloat);
    s->SetAsString(1, 1, L"text");
    s->GetCell(1, 1)->SetWrapText(true);
    CHECK(s->GetCell(1, 1)->AsString() == L"text");
    CHECK(s->GetCell(1, 1)->Look().horiz == chaRight);
    // An empty text makes the cell blank, not an empty string cell.
    s->SetAsString(1, 1, L"");
    CHECK(s->GetCell(1, 1)->CellType() == xctBlank);
}

TEST_CASE("font values a workbook cannot hold")
{
    Book book;
    TXLSCell* c = book.xls->GetItems(0)->GetCell(0, 0);
    struct Size {
        double given, kept;
    };
    // Sizes of 0 or below become 1, and 1000 and NaN become 409; 8.5 keeps its fraction.
    for (const Size& s : {Size{0, 1}, Size{-5, 1}, Size{8.5, 8.5}, Size{1000, 409},
                          Size{std::numeric_limits<double>::quiet_NaN(), 409}}) {
        CAPTURE(s.given);
        c->SetFontSize(s.given);
        CHECK(c->Look().font.size == s.kept);
    }
    c->SetFontName(L"Arial");
    // An empty name and a 32-character name are ignored, so "Arial" stays.
    c->SetFontName(L"");
    c->SetFontName(std::wstring(32, L'x'));
    CHECK(c->Look().font.name == L"Arial");
    c->SetFontCharset(238);
    // Charsets 256 and -1 are ignored, so 238 stays.
    c->SetFontCharset(256);
    c->SetFontCharset(-1);
    CHECK(c->Look().font.charset == 238);
    // Setting a style replaces the whole set.
    c->SetFontStyle(TXLSFontStyles{xfsBold, xfsStrikeOut});
    CHECK(c->GetFontStyle() == TXLSFontStyles{xfsBold, xfsStrikeOut});
}
