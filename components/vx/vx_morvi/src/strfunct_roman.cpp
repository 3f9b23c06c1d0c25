// Roman numerals.
#include "strfunct.h"

namespace {

// In scan order; the scan only ever moves down this list.
constexpr char letters[] = {'M', 'D', 'C', 'L', 'X', 'V', 'I'};
constexpr int values[] = {1000, 500, 100, 50, 10, 5, 1};
constexpr int letter_count = 7;

} // namespace

int roman2arabic(const char* s)
{
    if (!s)
        return 0;
    int total = 0;
    int scan = 0;
    for (; *s; ++s) {
        for (;;) {
            if (scan >= letter_count)
                return -1;
            const char current = letters[scan];
            if (*s == current) {
                total += values[scan];
                break;
            }
            // M, C and X may stand after the letter two places down (CM, XC, IX) ...
            if (scan % 2 == 0 && scan + 2 < letter_count && *s == letters[scan + 2] && s[1] == current) {
                total += values[scan] - values[scan + 2];
                ++scan;
                ++s;
                break;
            }
            // ... D, L and V after the next letter down (CD, XL, IV).
            if (scan % 2 == 1 && *s == letters[scan + 1] && s[1] == current) {
                total += values[scan] - values[scan + 1];
                ++scan;
                ++s;
                break;
            }
            ++scan;
        }
    }
    return total;
}
