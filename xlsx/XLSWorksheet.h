// One worksheet: its cells (a value and a look each), column widths, row heights and merged
// areas. Columns and rows are 0-based; a column or row outside the sheet raises EXLSError.
#pragma once

#include "xlsx/XLSCellAreas.h"
#include "xlsx/XLSColumnsRows.h"
#include "xlsx/XLSFormattedObj.h"

#include "vcl/System.h"

#include <map>
#include <utility>

namespace xlsx {

enum TXLSCellType { xctBlank, xctFloat, xctString };

class TXLSCell : public TXLSFormattedObj {
public:
    TXLSCellType CellType() const { return type_; }
    double AsFloat() const { return number_; }
    const vcl::UnicodeString& AsString() const { return text_; }

private:
    friend class TXLSWorksheet;
    TXLSCellType type_ = xctBlank;
    double number_ = 0;
    vcl::UnicodeString text_;
};

class TXLSWorksheet {
public:
    explicit TXLSWorksheet(const vcl::UnicodeString& name) : name_(name) {}
    TXLSWorksheet(const TXLSWorksheet&) = delete;
    TXLSWorksheet& operator=(const TXLSWorksheet&) = delete;

    const vcl::UnicodeString& Name() const { return name_; }

    TXLSColumns* GetColumns() { return &columns_; }
    TXLSRows* GetRows() { return &rows_; }
    TBaseCellAreas* GetMergedCells() { return &merged_; }

    // The cell's value becomes the number; its look stays. A number that is infinite or not a
    // number has no form in a workbook: the cell shows the error value #NUM!.
    void SetAsFloat(int column, int row, double value);
    // The cell's value becomes the text; its look stays. An empty text leaves the cell blank.
    void SetAsString(int column, int row, const vcl::UnicodeString& value);
    // The cell, made blank with the default look on first use; valid while the sheet lives.
    TXLSCell* GetCell(int column, int row);

    // Cells by (row, column), in the order the file lists them.
    const std::map<std::pair<int, int>, TXLSCell>& Cells() const { return cells_; }
    const TXLSColumns& Columns() const { return columns_; }
    const TXLSRows& Rows() const { return rows_; }
    const TBaseCellAreas& MergedCells() const { return merged_; }

private:
    vcl::UnicodeString name_;
    std::map<std::pair<int, int>, TXLSCell> cells_;
    TXLSColumns columns_;
    TXLSRows rows_;
    TBaseCellAreas merged_;
};

} // namespace xlsx
