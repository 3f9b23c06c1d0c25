/*
 * Range-checks the index, then std::map's operator[] makes an entry with no size of its own on
 * first use.
 */
#include "xlsx/XLSColumnsRows.h"

#include "xlsx/xlsx_limits.h"

namespace xlsx {

TXLSColumn* TXLSColumns::GetItems(int index)
{
    check_column(index, "columns");
    return &columns_[index];
}

TXLSRow* TXLSRows::GetItems(int index)
{
    check_row(index, "rows");
    return &rows_[index];
}

} // namespace xlsx
