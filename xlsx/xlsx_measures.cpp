#include "xlsx/xlsx_measures.h"

namespace xlsx {

namespace {
constexpr int max_digit_width = 7;
constexpr int padding = 5;
constexpr double max_width = 255;
constexpr double max_height = 409;
} // namespace

double column_width(int pixels)
{
    if (pixels <= 0)
        return 0;
    // The rule's Truncate steps in whole numbers (C++ division truncates towards zero as it does):
    // hundredths of characters = Truncate((pixels - 5) / 7 * 100 + 0.5),
    // width in 256ths = Truncate((hundredths / 100 * 7 + 5) / 7 * 256).
    const long long hundredths = ((long long)(pixels - padding) * 200 + max_digit_width) / (2 * max_digit_width);
    const long long in256ths = (hundredths * max_digit_width + padding * 100) * 256 / (max_digit_width * 100);
    const double width = double(in256ths) / 256;
    return width > max_width ? max_width : width;
}

double row_height(int pixels)
{
    if (pixels <= 0)
        return 0;
    const double points = pixels * 0.75;
    return points > max_height ? max_height : points;
}

} // namespace xlsx
