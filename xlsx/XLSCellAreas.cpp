/*
 * Validates and stores merged areas, refusing any new area that overlaps one already stored. An
 * area spanning fewer than 64 rows is indexed under each row it covers in by_row_, so a new area
 * is compared only with areas on its own rows. Taller areas go to tall_, and every new area is
 * compared with all of them. The index that Add returns is the area's position in areas_.
 */
#include "xlsx/XLSCellAreas.h"

#include "xlsx/XLSError.h"
#include "xlsx/xlsx_limits.h"

#include <utility>

namespace xlsx {

namespace {
// The test is row2 - row1 >= 64, so rows 0..64 (65 rows) make an area tall, while rows 0..63 do
// not.
constexpr int tall_rows = 64;

bool overlap(const TCellArea& a, const TCellArea& b)
{
    // Bounds are inclusive on both sides, so areas sharing even one cell overlap; an area ending
    // at column 3 and one starting at column 4 do not.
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
    // This comes after the range checks, so a single cell outside the sheet still raises EXLSError
    // instead of quietly giving -1.
    if (col1 == col2 && row1 == row2)
        return -1;
    const auto refuse_overlap = [&](const std::vector<int>& indexes) {
        for (int index : indexes)
            if (overlap(area, areas_[size_t(index)]))
                throw EXLSError(L"merged cells: " + area_reference(area) + L" overlaps " +
                                area_reference(areas_[size_t(index)]));
    };
    refuse_overlap(tall_);
    const bool tall = row2 - row1 >= tall_rows;
    // A tall area walks the keys of by_row_, not each of its rows, which could number up to a
    // million.
    if (tall) {
        // Its rows may hold many short areas: look at all of them.
        for (const auto& [row, indexes] : by_row_)
            if (row >= row1 && row <= row2)
                refuse_overlap(indexes);
    } else {
        for (int row = row1; row <= row2; ++row)
            if (const auto found = by_row_.find(row); found != by_row_.end())
                refuse_overlap(found->second);
    }
    const int index = int(areas_.size());
    areas_.push_back(area);
    if (tall)
        tall_.push_back(index);
    else
        for (int row = row1; row <= row2; ++row)
            by_row_[row].push_back(index);
    return index;
}

const TCellArea& TBaseCellAreas::Items(int index) const
{
    if (index < 0 || index >= Count())
        throw EXLSError(L"merged cells: no area " + vcl::UnicodeString(index));
    return areas_[size_t(index)];
}

} // namespace xlsx
