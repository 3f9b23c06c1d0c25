/*
 * Owns its worksheets through unique_ptr, so a sheet stays at one address while the workbook
 * lives. The constructor adds the sheet "Sheet1".
 */
#include "xlsx/XLSWorkbook.h"

#include "xlsx/XLSError.h"

namespace xlsx {

TXLSWorkbook::TXLSWorkbook()
{
    sheets_.push_back(std::make_unique<TXLSWorksheet>(L"Sheet1"));
}

TXLSWorkbook::~TXLSWorkbook() = default;

TXLSWorksheet* TXLSWorkbook::GetItems(int index) const
{
    if (index < 0 || index >= Count())
        throw EXLSError(L"workbook: no worksheet " + vcl::UnicodeString(index));
    return sheets_[size_t(index)].get();
}

} // namespace xlsx
