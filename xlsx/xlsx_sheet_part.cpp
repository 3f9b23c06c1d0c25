#include "xlsx/xlsx_sheet_part.h"

#include "xlsx/xlsx_limits.h"
#include "xlsx/xlsx_measures.h"
#include "xlsx/xlsx_xml_text.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace xlsx {

namespace {

std::string reference(int column, int row) { return vcl::AnsiString(cell_reference(column, row)).str(); }

// The cells' extent, "A1" for an empty sheet.
std::string dimension(const TXLSWorksheet& sheet)
{
    const auto& cells = sheet.Cells();
    if (cells.empty())
        return "A1";
    int first_col = max_column, last_col = 0;
    for (const auto& [at, cell] : cells) {
        first_col = std::min(first_col, at.second);
        last_col = std::max(last_col, at.second);
    }
    const int first_row = cells.begin()->first.first;
    const int last_row = cells.rbegin()->first.first;
    if (first_row == last_row && first_col == last_col)
        return reference(first_col, first_row);
    return reference(first_col, first_row) + ":" + reference(last_col, last_row);
}

std::string columns_xml(const TXLSWorksheet& sheet)
{
    std::string x;
    for (const auto& [index, column] : sheet.Columns().All()) {
        if (!column.HasWidth() && !column.Hidden())
            continue;
        const std::string n = std::to_string(index + 1);
        x += "<col min=\"" + n + "\" max=\"" + n + "\"";
        if (column.HasWidth())
            x += " width=\"" + xml_number(column_width(column.PixelWidth())) + "\" customWidth=\"1\"";
        if (column.Hidden())
            x += " hidden=\"1\"";
        x += "/>";
    }
    return x.empty() ? x : "<cols>" + x + "</cols>";
}

std::string row_start(int index, const TXLSRow* row)
{
    std::string x = "<row r=\"" + std::to_string(index + 1) + "\"";
    if (row && row->HasHeight())
        x += " ht=\"" + xml_number(row_height(row->PixelHeight())) + "\" customHeight=\"1\"";
    if (row && row->Hidden())
        x += " hidden=\"1\"";
    return x;
}

bool row_written(const TXLSRow& row) { return row.HasHeight() || row.Hidden(); }

std::string cell_xml(int column, int row, const TXLSCell& cell, Style_Table& styles, Shared_Strings& strings)
{
    const int format = styles.format_of(cell.Look());
    std::string value;
    if (cell.CellType() == xctFloat && !std::isfinite(cell.AsFloat()))
        value = " t=\"e\"><v>#NUM!</v></c>";
    else if (cell.CellType() == xctFloat)
        value = "><v>" + xml_number(cell.AsFloat()) + "</v></c>";
    else if (cell.CellType() == xctString) {
        // A text of nothing but forbidden characters leaves the cell blank.
        const int index = strings.index_of(cell.AsString().str());
        if (index >= 0)
            value = " t=\"s\"><v>" + std::to_string(index) + "</v></c>";
    }
    if (value.empty() && format == 0)
        return {};
    std::string x = "<c r=\"" + reference(column, row) + "\"";
    if (format != 0)
        x += " s=\"" + std::to_string(format) + "\"";
    return x + (value.empty() ? "/>" : value);
}

std::string sheet_data_xml(const TXLSWorksheet& sheet, Style_Table& styles, Shared_Strings& strings)
{
    // Each row's cells, and the rows that have a size of their own even without cells.
    std::map<int, std::string> bodies;
    for (const auto& [at, cell] : sheet.Cells())
        bodies[at.first] += cell_xml(at.second, at.first, cell, styles, strings);
    const auto& rows = sheet.Rows().All();
    for (const auto& [index, row] : rows)
        if (row_written(row))
            bodies[index];
    std::string x = "<sheetData>";
    for (const auto& [index, body] : bodies) {
        const auto found = rows.find(index);
        const TXLSRow* row = found == rows.end() ? nullptr : &found->second;
        if (body.empty() && !(row && row_written(*row)))
            continue;
        x += row_start(index, row);
        x += body.empty() ? "/>" : ">" + body + "</row>";
    }
    return x + "</sheetData>";
}

std::string merged_xml(const TXLSWorksheet& sheet)
{
    const TBaseCellAreas& areas = sheet.MergedCells();
    if (areas.Count() == 0)
        return {};
    std::string x = "<mergeCells count=\"" + std::to_string(areas.Count()) + "\">";
    for (int i = 0; i < areas.Count(); ++i) {
        const TCellArea& a = areas.Items(i);
        x += "<mergeCell ref=\"" + reference(a.Col1, a.Row1) + ":" + reference(a.Col2, a.Row2) + "\"/>";
    }
    return x + "</mergeCells>";
}

} // namespace

std::string worksheet_xml(const TXLSWorksheet& sheet, Style_Table& styles, Shared_Strings& strings)
{
    // The elements in the order the file format's schema gives them.
    std::string x = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n";
    x += "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
         "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">";
    x += "<dimension ref=\"" + dimension(sheet) + "\"/>";
    x += "<sheetViews><sheetView workbookViewId=\"0\"/></sheetViews>";
    x += "<sheetFormatPr defaultRowHeight=\"15\"/>";
    x += columns_xml(sheet);
    x += sheet_data_xml(sheet, styles, strings);
    x += merged_xml(sheet);
    x += "<pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" footer=\"0.3\"/>";
    return x + "</worksheet>";
}

} // namespace xlsx
