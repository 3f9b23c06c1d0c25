// A workbook as the bytes of its file: the parts of the package in their zip container.
#pragma once

#include "xlsx/XLSWorkbook.h"

#include <string>

namespace xlsx {

std::string workbook_package(const TXLSWorkbook& workbook);

} // namespace xlsx
