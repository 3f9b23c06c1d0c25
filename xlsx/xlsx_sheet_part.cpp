#include "xlsx/xlsx_sheet_part.h"

#include "xlsx/xlsx_limits.h"
#include "xlsx/xlsx_measures.h"
#include "xlsx/xlsx_xml_text.h"

#include "vx_util.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace xlsx {

namespace {

// A sheet has up to a million cells: the part is written by appending to one string, without a
// string of its own per cell or row (Wine's heap slows down badly under millions of small blocks).
class Sheet_Writer {
public:
    Sheet_Writer(std::string& out, Style_Table& styles, Shared_Strings& strings)
        : x_(out), styles_(styles), strings_(strings)
    {
    }

    void reference(int column, int row)
    {
        x_ += letters(column);
        x_ += std::to_string(row + 1);
    }

    void cell(int column, int row, const TXLSCell& cell);
    void row(int index, const TXLSRow* row, std::map<std::pair<int, int>, TXLSCell>::const_iterator& cell,
             std::map<std::pair<int, int>, TXLSCell>::const_iterator end);

private:
    // The column's letters, spelt once per column.
    const std::string& letters(int column)
    {
        if (size_t(column) >= letters_.size())
            letters_.resize(size_t(column) + 1);
        std::string& l = letters_[size_t(column)];
        if (l.empty())
            l = vcl::AnsiString(number_to_letters(column + 1)).str();
        return l;
    }

    std::string& x_;
    Style_Table& styles_;
    Shared_Strings& strings_;
    std::vector<std::string> letters_;
};

void Sheet_Writer::cell(int column, int row, const TXLSCell& cell)
{
    const int format = styles_.format_of(cell.Look());
    int text = -1;
    if (cell.CellType() == xctString)
        text = strings_.index_of(cell.AsString().str()); // -1: nothing of it may be written
    const bool has_value = cell.CellType() == xctFloat || text >= 0;
    if (!has_value && format == 0)
        return;
    x_ += "<c r=\"";
    reference(column, row);
    x_ += '"';
    if (format != 0) {
        x_ += " s=\"";
        x_ += std::to_string(format);
        x_ += '"';
    }
    if (!has_value) {
        x_ += "/>";
    } else if (cell.CellType() == xctFloat && !std::isfinite(cell.AsFloat())) {
        x_ += " t=\"e\"><v>#NUM!</v></c>";
    } else if (cell.CellType() == xctFloat) {
        x_ += "><v>";
        x_ += xml_number(cell.AsFloat());
        x_ += "</v></c>";
    } else {
        x_ += " t=\"s\"><v>";
        x_ += std::to_string(text);
        x_ += "</v></c>";
    }
}

bool row_written(const TXLSRow& row) { return row.HasHeight() || row.Hidden(); }

// The row with the cells of it that `cell` points at (moved past them); nothing when it has
// neither a cell to list nor a size of its own.
void Sheet_Writer::row(int index, const TXLSRow* row, std::map<std::pair<int, int>, TXLSCell>::const_iterator& cell,
                       std::map<std::pair<int, int>, TXLSCell>::const_iterator end)
{
    const size_t start = x_.size();
    x_ += "<row r=\"";
    x_ += std::to_string(index + 1);
    x_ += '"';
    if (row && row->HasHeight()) {
        x_ += " ht=\"";
        x_ += xml_number(row_height(row->PixelHeight()));
        x_ += "\" customHeight=\"1\"";
    }
    if (row && row->Hidden())
        x_ += " hidden=\"1\"";
    x_ += '>';
    const size_t body = x_.size();
    for (; cell != end && cell->first.first == index; ++cell)
        this->cell(cell->first.second, index, cell->second);
    if (x_.size() > body) {
        x_ += "</row>";
    } else if (row && row_written(*row)) {
        x_.resize(body - 1);
        x_ += "/>";
    } else {
        x_.resize(start);
    }
}

// A cell that the file lists: one with a value or a look of its own.
bool listed(const TXLSCell& cell) { return cell.CellType() != xctBlank || cell.Look() != TXLSCellLook(); }

// The listed cells' extent, "A1" for a sheet without any.
std::string dimension(const TXLSWorksheet& sheet)
{
    int first_col = max_column + 1, last_col = -1, first_row = max_row + 1, last_row = -1;
    for (const auto& [at, cell] : sheet.Cells()) {
        if (!listed(cell))
            continue;
        first_row = std::min(first_row, at.first);
        last_row = std::max(last_row, at.first);
        first_col = std::min(first_col, at.second);
        last_col = std::max(last_col, at.second);
    }
    if (last_row < 0)
        return "A1";
    const std::string first = vcl::AnsiString(cell_reference(first_col, first_row)).str();
    if (first_row == last_row && first_col == last_col)
        return first;
    return first + ":" + vcl::AnsiString(cell_reference(last_col, last_row)).str();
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

void sheet_data_xml(std::string& x, const TXLSWorksheet& sheet, Style_Table& styles, Shared_Strings& strings)
{
    Sheet_Writer writer(x, styles, strings);
    const auto& rows = sheet.Rows().All();
    const auto& cells = sheet.Cells();
    auto row = rows.begin();
    auto cell = cells.begin();
    x += "<sheetData>";
    // The rows of cells and the rows of a size of their own, in one row order.
    while (row != rows.end() || cell != cells.end()) {
        int index;
        if (row == rows.end())
            index = cell->first.first;
        else if (cell == cells.end())
            index = row->first;
        else
            index = std::min(row->first, cell->first.first);
        const TXLSRow* given = nullptr;
        if (row != rows.end() && row->first == index)
            given = &(row++)->second;
        writer.row(index, given, cell, cells.end());
    }
    x += "</sheetData>";
}

void merged_xml(std::string& x, const TXLSWorksheet& sheet)
{
    const TBaseCellAreas& areas = sheet.MergedCells();
    if (areas.Count() == 0)
        return;
    x += "<mergeCells count=\"" + std::to_string(areas.Count()) + "\">";
    for (int i = 0; i < areas.Count(); ++i) {
        const TCellArea& a = areas.Items(i);
        x += "<mergeCell ref=\"" + vcl::AnsiString(cell_reference(a.Col1, a.Row1)).str() + ":" +
             vcl::AnsiString(cell_reference(a.Col2, a.Row2)).str() + "\"/>";
    }
    x += "</mergeCells>";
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
    sheet_data_xml(x, sheet, styles, strings);
    merged_xml(x, sheet);
    x += "<pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" footer=\"0.3\"/>";
    return x + "</worksheet>";
}

} // namespace xlsx
