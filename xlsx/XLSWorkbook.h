// The workbook's worksheets. A new workbook has one, "Sheet1".
#pragma once

#include "xlsx/XLSWorksheet.h"

#include <memory>
#include <vector>

namespace xlsx {

class TXLSWorkbook {
public:
    TXLSWorkbook();
    TXLSWorkbook(const TXLSWorkbook&) = delete;
    TXLSWorkbook& operator=(const TXLSWorkbook&) = delete;
    virtual ~TXLSWorkbook();

    int Count() const { return int(sheets_.size()); }
    // The worksheet at index (0-based); EXLSError when out of range.
    TXLSWorksheet* GetItems(int index) const;

private:
    std::vector<std::unique_ptr<TXLSWorksheet>> sheets_;
};

} // namespace xlsx
