// The number a grid cell's text shows, as the grid export reads it for a workbook cell.
#pragma once

#include "vcl/System.h"

// Reads `text` as a number in the framework's locale (vcl::FormatSettings): blanks, tabs, line
// breaks, no-break spaces and the thousands separator are dropped, "." and "," both stand for the
// decimal separator, and digits, signs and that separator are all the text may hold besides.
// True and the number when the rest converts; false (number untouched) for any other character,
// an empty text, a malformed number or one beyond the range of a double.
bool StringToNumber(const vcl::UnicodeString& text, double& number);
