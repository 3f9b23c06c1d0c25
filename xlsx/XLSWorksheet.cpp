/*
 * Cells are keyed by (row, column), so the map runs row by row. GetCell range-checks the position
 * and creates the cell on first use. Both setters go through GetCell and reset the other value
 * field.
 */
#include "xlsx/XLSWorksheet.h"

#include "xlsx/xlsx_limits.h"

namespace xlsx {

TXLSCell* TXLSWorksheet::GetCell(int column, int row)
{
    check_column(column, "cell");
    check_row(row, "cell");
    return &cells_[{row, column}];
}

void TXLSWorksheet::SetAsFloat(int column, int row, double value)
{
    TXLSCell* cell = GetCell(column, row);
    cell->type_ = xctFloat;
    cell->number_ = value;
    cell->text_ = vcl::UnicodeString();
}

void TXLSWorksheet::SetAsString(int column, int row, const vcl::UnicodeString& value)
{
    TXLSCell* cell = GetCell(column, row);
    // An empty text makes the cell blank, but text_ is still assigned, so AsString returns the
    // empty text.
    cell->type_ = value.IsEmpty() ? xctBlank : xctString;
    cell->number_ = 0;
    cell->text_ = value;
}

} // namespace xlsx
