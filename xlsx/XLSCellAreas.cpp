#include "xlsx/XLSCellAreas.h"

#include "xlsx/XLSError.h"
#include "xlsx/xlsx_limits.h"

#include <utility>

namespace xlsx {

namespace {
bool overlap(const TCellArea& a, const TCellArea& b)
{
    return a.Col1 <= b.Col2 && b.Col1 <= a.Col2 && a.Row1 <= b.Row2 && b.Row1 <= a.Row2;
}

vcl::UnicodeString area_reference(const TCellArea& a)
{
    return cell_reference(a.Col1, a.Row1) + L":" + cell_reference(a.Col2, a.Row2);
}
} // namespace

int TBaseCellAreas::Add(int col1, int row1, int col2, int row2)
{
    const char* what = "merged cells";
    check_column(col1, what);
    check_column(col2, what);
    check_row(row1, what);
    check_row(row2, what);
    if (col2 < col1)
        std::swap(col1, col2);
    if (row2 < row1)
        std::swap(row1, row2);
    const TCellArea area{col1, row1, col2, row2};
    if (col1 == col2 && row1 == row2)
        return -1;
    for (const TCellArea& other : areas_)
        if (overlap(area, other))
            throw EXLSError(L"merged cells: " + area_reference(area) + L" overlaps " + area_reference(other));
    areas_.push_back(area);
    return int(areas_.size()) - 1;
}

const TCellArea& TBaseCellAreas::Items(int index) const
{
    if (index < 0 || index >= Count())
        throw EXLSError(L"merged cells: no area " + vcl::UnicodeString(index));
    return areas_[size_t(index)];
}

} // namespace xlsx
