// Helper program of check_xlsx.py: writes workbooks with the workbook writer so that Python's
// zipfile and openpyxl can read them back from outside.
//   look PATH            cells in every alignment, wrap, font, colour and border, merged areas,
//                        column widths and row heights, hidden columns and rows
//   numbers PATH LIST    column A: the numbers of LIST, one a line as 16 hexadecimal digits of
//                        their IEEE 754 bits
//   texts PATH LIST      column A: the texts of LIST, one a line as hexadecimal UTF-16 units
//                        separated by blanks ("-" for the empty text); column B the same again
//   looks PATH           a table of 300 rows by 8 columns whose cells are styled one by one in
//                        five looks, as the grid export styles them
//   write PATH MODE      writes a small workbook to PATH; MODE "plain", or "locked" (PATH held
//                        open without sharing meanwhile), or "twice" (written, changed, written
//                        again). Prints "written" (exit 0) or "error: MESSAGE" (exit 3)
#include "xlsx/XLSReadWriteII5.h"

#include "vcl/SysUtils.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>
#include <windows.h>

using namespace xlsx;

namespace {

vcl::UnicodeString wide(const char* s) { return vcl::UnicodeString(std::wstring(s, s + std::strlen(s))); }

std::vector<std::string> lines_of(const char* path)
{
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// A new workbook that is freed at the end of the scope.
struct Book {
    TXLSReadWriteII5* xls = vcl::New<TXLSReadWriteII5>(nullptr);
    ~Book() { xls->Free(); }
    TXLSWorksheet* sheet() const { return xls->GetItems(0); }
    int write(const char* path)
    {
        xls->SetFilename(wide(path));
        try {
            xls->Write();
        } catch (const EXLSError& e) {
            std::printf("error: %s\n", e.what());
            return 3;
        }
        std::printf("written\n");
        return 0;
    }
};

void all_borders(TXLSFormattedObj* c, TCellBorderStyle style, TXc color)
{
    c->SetBorderLeftStyle(style);
    c->SetBorderLeftColor(color);
    c->SetBorderRightStyle(style);
    c->SetBorderRightColor(color);
    c->SetBorderTopStyle(style);
    c->SetBorderTopColor(color);
    c->SetBorderBottomStyle(style);
    c->SetBorderBottomColor(color);
}

int look(const char* path)
{
    Book book;
    TXLSWorksheet* s = book.sheet();
    // Alignment and wrap.
    s->SetAsString(0, 0, L"left top");
    s->GetCell(0, 0)->SetHorizAlignment(chaLeft);
    s->GetCell(0, 0)->SetVertAlignment(cvaTop);
    s->SetAsString(1, 0, L"centre");
    s->GetCell(1, 0)->SetHorizAlignment(chaCenter);
    s->GetCell(1, 0)->SetVertAlignment(cvaCenter);
    s->SetAsString(2, 0, L"right bottom");
    s->GetCell(2, 0)->SetHorizAlignment(chaRight);
    s->GetCell(2, 0)->SetVertAlignment(cvaBottom);
    s->GetCell(3, 0)->SetWrapText(true); // styled before it gets its value
    s->SetAsString(3, 0, L"line one\nline two");
    // Fonts and colours.
    TXLSCell* c = s->GetCell(0, 1);
    s->SetAsString(0, 1, L"Arial");
    c->SetFontName(L"Arial");
    c->SetFontSize(14);
    c->SetFontCharset(238);
    c->SetFontStyle(c->GetFontStyle() << xfsBold << xfsItalic);
    c->SetFontColor(0x123456);
    c = s->GetCell(1, 1);
    s->SetAsFloat(1, 1, 2.5);
    c->SetFontStyle(TXLSFontStyles{xfsStrikeOut});
    c->SetFontColor(0xFFFF0000); // the top byte is not part of the colour
    c->SetFillPatternForeColorRGB(0x00FF00);
    // Borders.
    s->SetAsString(2, 1, L"thin");
    all_borders(s->GetCell(2, 1), cbsThin, xcBlack);
    c = s->GetCell(3, 1);
    c->SetBorderLeftStyle(cbsMedium);
    c->SetBorderTopStyle(cbsDouble);
    c->SetBorderTopColor(xcWhite);
    c->SetBorderBottomStyle(cbsThick);
    c->SetBorderBottomColor(xcBlack);
    c->SetBorderRightColor(xcBlack); // a colour without a line draws nothing
    // Merged areas: a run in a row, a column given bottom first, one across Z and AA.
    s->SetAsString(0, 4, L"merged");
    s->GetMergedCells()->Add(0, 4, 2, 4);
    s->GetMergedCells()->Add(1, 8, 1, 6);
    s->GetMergedCells()->Add(25, 9, 26, 9);
    s->SetAsString(27, 9, L"far");
    // Column widths (pixels) and row heights (pixels); hidden ones.
    const int widths[][2] = {{0, 64}, {1, 100}, {2, 5}, {3, 80}, {4, 0}, {5, 2000}, {6, 1}};
    for (const auto& w : widths)
        s->GetColumns()->GetItems(w[0])->SetPixelWidth(w[1]);
    s->GetColumns()->GetItems(3)->SetHidden(true);
    s->GetColumns()->GetItems(7)->SetHidden(true);
    const int heights[][2] = {{0, 20}, {1, 40}, {2, 1}, {5, 33}, {7, 1000}};
    for (const auto& h : heights)
        s->GetRows()->GetItems(h[0])->SetPixelHeight(h[1]);
    s->GetRows()->GetItems(3)->SetHidden(true);
    return book.write(path);
}

int numbers(const char* path, const char* list)
{
    Book book;
    int row = 0;
    for (const std::string& line : lines_of(list)) {
        const std::uint64_t bits = std::stoull(line, nullptr, 16);
        double value;
        std::memcpy(&value, &bits, sizeof value);
        book.sheet()->SetAsFloat(0, row++, value);
    }
    return book.write(path);
}

int texts(const char* path, const char* list)
{
    Book book;
    int row = 0;
    for (const std::string& line : lines_of(list)) {
        std::wstring text;
        std::istringstream units(line);
        for (std::string unit; units >> unit;)
            if (unit != "-")
                text += wchar_t(std::stoul(unit, nullptr, 16));
        book.sheet()->SetAsString(0, row, text);
        book.sheet()->SetAsString(1, row, text);
        ++row;
    }
    return book.write(path);
}

// The grid export's way: every cell gets its whole look set anew, its own object each time.
int looks(const char* path)
{
    Book book;
    TXLSWorksheet* s = book.sheet();
    for (int row = 0; row < 300; ++row)
        for (int col = 0; col < 8; ++col) {
            const bool header = row == 0;
            const bool right = col >= 6;
            if (!header && right)
                s->SetAsFloat(col, row, row * 10 + col + 0.25);
            else
                s->SetAsString(col, row, header ? L"Head" : L"cell");
            TXLSCell* c = s->GetCell(col, row);
            c->SetHorizAlignment(header ? chaCenter : right ? chaRight : chaLeft);
            c->SetVertAlignment(cvaTop);
            c->SetWrapText(true);
            c->SetFontCharset(238);
            c->SetFontName(L"Arial");
            c->SetFontSize(10);
            TXLSFontStyles style = c->GetFontStyle();
            if (header)
                style << xfsBold;
            c->SetFontStyle(style);
            c->SetFontColor(0x000000);
            c->SetFillPatternForeColorRGB(header ? 0xC0C0C0 : row % 2 ? 0xFFFFFF : 0xF0F0F0);
            all_borders(c, cbsThin, xcBlack);
        }
    return book.write(path);
}

int write(const char* path, const char* mode)
{
    Book book;
    book.sheet()->SetAsString(0, 0, L"new");
    if (std::strcmp(mode, "locked") == 0) {
        const HANDLE held = CreateFileW(wide(path).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        if (held == INVALID_HANDLE_VALUE) {
            std::printf("cannot hold the file: %lu\n", GetLastError());
            return 2;
        }
        const int result = book.write(path);
        CloseHandle(held);
        return result;
    }
    if (std::strcmp(mode, "twice") == 0) {
        if (const int result = book.write(path))
            return result;
        book.sheet()->SetAsString(0, 0, L"newer");
    }
    return book.write(path);
}

} // namespace

int main(int argc, char** argv)
{
    const std::string command = argc > 1 ? argv[1] : "";
    try {
        if (command == "look" && argc == 3)
            return look(argv[2]);
        if (command == "numbers" && argc == 4)
            return numbers(argv[2], argv[3]);
        if (command == "texts" && argc == 4)
            return texts(argv[2], argv[3]);
        if (command == "looks" && argc == 3)
            return looks(argv[2]);
        if (command == "write" && argc == 4)
            return write(argv[2], argv[3]);
    } catch (const std::exception& e) {
        std::printf("unexpected error: %s\n", e.what());
        return 4;
    }
    std::fprintf(stderr, "usage: xlsx_child look|numbers|texts|looks|write PATH [LIST|MODE]\n");
    return 2;
}
