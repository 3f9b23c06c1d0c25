/*
 * Range checks throw EXLSError naming the caller's context, the axis, the value and the allowed
 * range. A bad row in a cell call gives "cell: row -1 is outside the sheet (0..1048575)".
 */
#include "xlsx/xlsx_limits.h"

#include "xlsx/XLSError.h"

#include "vx_util.h"

namespace xlsx {

namespace {
[[noreturn]] void out_of_sheet(const char* what, const wchar_t* kind, int value, int last)
{
    throw EXLSError(vcl::UnicodeString(what) + L": " + kind + L" " + vcl::UnicodeString(value) +
                    L" is outside the sheet (0.." + vcl::UnicodeString(last) + L")");
}
} // namespace

void check_column(int column, const char* what)
{
    if (column < 0 || column > max_column)
        out_of_sheet(what, L"column", column, max_column);
}

void check_row(int row, const char* what)
{
    if (row < 0 || row > max_row)
        out_of_sheet(what, L"row", row, max_row);
}

vcl::UnicodeString cell_reference(int column, int row)
{
    // References count from one, so both indexes are shifted: column 0 and row 0 give "A1".
    return number_to_letters(column + 1) + vcl::UnicodeString(row + 1);
}

} // namespace xlsx
