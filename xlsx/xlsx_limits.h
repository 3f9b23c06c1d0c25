// The size of a worksheet in the file format: columns 0..16383 (A..XFD), rows 0..1048575.
#pragma once

#include "vcl/System.h"

namespace xlsx {

inline constexpr int max_column = 16383;
inline constexpr int max_row = 1048575;

// EXLSError naming `what` when the column or row lies outside the sheet.
void check_column(int column, const char* what);
void check_row(int row, const char* what);
// "A1" for column 0, row 0.
vcl::UnicodeString cell_reference(int column, int row);

} // namespace xlsx
