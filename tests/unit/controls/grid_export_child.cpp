// Helper program of check_grid_export.py: a column grid exported to the files that Python's csv,
// zipfile and openpyxl read back from outside. The locale's separators are set to a no-break
// space for thousands and a comma for decimals.
//   csv PATH     the sample grid as CSV
//   xlsx PATH    the sample grid as a workbook
//   csv1 PATH    a grid of one column (never exported) and four rows as CSV
// Each prints what the checks need to know of the grid, one fact a line:
//   acp N                    the ANSI code page the CSV is written in
//   widths W,W,...           the pixel widths of the exported columns, in sheet order
//   heights H,H,...          the pixel heights of the shown rows
//   font NAME|SIZE|CHARSET   the font of a data cell's text element
//   written                  last: the file is there
#include "column_grid_tools_fixture.h"

#include "vcl/SysUtils.h"

#include <cstdio>
#include <string>

using namespace vcl;
using grid_tools_test::ToolsGridForm;

namespace {

const std::vector<grid_tools_test::ColumnSpec> sample_columns = {
    {"sel", L"", 20},       {"name", L"Nazwa", 120}, {"qty", L"Liczba", 70},
    {"secret", L"Ukryta", 50, true}, {"price", L"Cena", 80}, {"note", L"Uwagi", 100},
};
enum { SEL, NAME, QTY, SECRET, PRICE, NOTE };

void fill_sample(ToolsGridForm& g)
{
    g.texts = {
        {{NAME, 1}, L"Größe café"}, {{QTY, 1}, L"1\u00A0234,56"}, {{SECRET, 1}, L"x"},
        {{PRICE, 1}, L"12 kg"},     {{NOTE, 1}, L"1234"},
        {{NAME, 2}, L"merged"},     {{QTY, 2}, L"m2"},            {{PRICE, 2}, L"m3"},
        {{NOTE, 2}, L"after"},
        {{NAME, 3}, L"He said \"hi\";x"}, {{QTY, 3}, L"-7.5"},    {{NOTE, 3}, L"line one\nline two"},
    };
    g.fill = [](GridCellData& cell) {
        if (cell.row == 0)
            return;
        if (cell.colId == QTY || cell.colId == PRICE)
            cell.AddTextFlag(DT_RIGHT);
        if (cell.row == 2 && (cell.colId == NAME || cell.colId == QTY || cell.colId == PRICE))
            cell.AddStateFlag(CELL_MERGED);
        if (cell.row == 3 && cell.colId == NAME) {
            cell.AddStateFlag(CELL_BOLD | CELL_ITALIC | CELL_STRIKEOUT);
            cell.textColor = TColor(0x00112233);
            cell.bgColor = TColor(0x00CCFFEE);
        }
        if (cell.row == 3 && cell.colId == NOTE)
            cell.AddTextFlag(DT_WORDBREAK | DT_BOTTOM);
    };
}

void print_facts(VX_column_grid* grid)
{
    std::printf("acp %u\n", GetACP());
    std::string widths, heights;
    for (int col = 0; col < grid->ColCount(); ++col)
        if (grid->ColWidths(col) != -1)
            widths += (widths.empty() ? "" : ",") + std::to_string(grid->ColWidths(col));
    for (int row = 0; row < grid->RowCount(); ++row)
        heights += (row ? "," : "") + std::to_string(grid->RowHeights(row));
    std::printf("widths %s\nheights %s\n", widths.c_str(), heights.c_str());
    const TFont* font = grid->GetDcFont(0).font;
    std::printf("font %s|%d|%d\n", UTF8String(font->Name()).c_str(), font->Size(), int(font->Charset()));
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc != 3)
        return 2;
    FormatSettings.DecimalSeparator = L',';
    FormatSettings.ThousandSeparator = 0xA0;
    const std::wstring mode = argv[1];
    const UnicodeString path = argv[2];
    try {
        if (mode == L"csv1") {
            ToolsGridForm g({{"sel", L"", 20}}, 4);
            g.grid->ExportToCsv(path);
        } else {
            ToolsGridForm g(sample_columns, 4);
            fill_sample(g);
            if (mode == L"csv")
                g.grid->ExportToCsv(path);
            else if (mode == L"xlsx")
                g.grid->ExportToXls(path);
            else
                return 2;
            // After the export, which computes the row heights anew first.
            print_facts(g.grid);
        }
    } catch (const std::exception& e) {
        std::printf("error: %s\n", e.what());
        return 3;
    }
    std::printf("written\n");
    return 0;
}
