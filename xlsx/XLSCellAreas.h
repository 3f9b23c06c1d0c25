// A list of rectangular cell areas: the worksheet's merged cells.
#pragma once

#include <unordered_map>
#include <vector>

namespace xlsx {

struct TCellArea {
    int Col1, Row1, Col2, Row2; // first and last, 0-based, inclusive
};

class TBaseCellAreas {
public:
    // Adds the area from (col1, row1) to (col2, row2), corners in either order; its index.
    // EXLSError when a corner lies outside the sheet or the area overlaps one already in the
    // list (a reader refuses overlapping merged areas). A single cell merges with nothing: it is
    // not added, and the result is -1.
    int Add(int col1, int row1, int col2, int row2);
    int Count() const { return int(areas_.size()); }
    // EXLSError when the index is out of range.
    const TCellArea& Items(int index) const;

private:
    std::vector<TCellArea> areas_;
    // The areas of a few rows by each row they cover, so that a grid's thousands of merged runs
    // are checked against their own rows only; taller ones (rare) are checked one by one.
    std::unordered_map<int, std::vector<int>> by_row_;
    std::vector<int> tall_;
};

} // namespace xlsx
