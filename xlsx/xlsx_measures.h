// Screen pixels as the workbook's column widths and row heights.
#pragma once

namespace xlsx {

// The column width that shows `pixels` pixels, by the file format's rule for a default font whose
// widest digit is 7 pixels wide (the default font at 96 dots per inch): the number of characters
// (pixels - 5 of padding) / 7, rounded to hundredths, back to a width in 256ths of a character:
// 64 pixels give 9.140625. At most the 255 characters a column may hold.
double column_width(int pixels);

// Pixels at 96 dots per inch as points (3/4 of a pixel each), at most the 409 points a row may be.
double row_height(int pixels);

} // namespace xlsx
