// A worksheet as its part xl/worksheets/sheetN.xml.
#pragma once

#include "xlsx/XLSWorksheet.h"
#include "xlsx/xlsx_shared_strings.h"
#include "xlsx/xlsx_styles.h"

#include <string>

namespace xlsx {

// The sheet's XML; its looks go into `styles` and its texts into `strings`.
std::string worksheet_xml(const TXLSWorksheet& sheet, Style_Table& styles, Shared_Strings& strings);

} // namespace xlsx
