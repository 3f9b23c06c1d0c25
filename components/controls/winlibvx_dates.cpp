// "yymmdd" texts to dates.
#include "winlibvx.h"

namespace {

bool is_leap_year(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int days_in_month(int year, int month)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && is_leap_year(year) ? 29 : days[month - 1];
}

// Two decimal digits from text; false when either is not a digit (the terminator included, so
// nothing past it is read).
bool two_digits(const char* text, int& value)
{
    if (text[0] < '0' || text[0] > '9' || text[1] < '0' || text[1] > '9')
        return false;
    value = (text[0] - '0') * 10 + (text[1] - '0');
    return true;
}

} // namespace

vcl::TDateTime convert_to_date_time(const char* yymmdd, bool* invalid)
{
    // The day is checked against its month here: the date encoder raises for 31 April or
    // 29 February of a common year, and this function reports a bad date by its flag only.
    int year = 0, month = 0, day = 0;
    const bool read = yymmdd && two_digits(yymmdd, year) && two_digits(yymmdd + 2, month) &&
                      two_digits(yymmdd + 4, day);
    year += year < 60 ? 2000 : 1900;
    const bool valid = read && month >= 1 && month <= 12 && day >= 1 && day <= days_in_month(year, month);
    if (invalid)
        *invalid = !valid;
    if (!valid)
        return vcl::Now();
    return vcl::EncodeDate(vcl::Word(year), vcl::Word(month), vcl::Word(day));
}
