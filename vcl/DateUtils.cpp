// DateUtils: ISO weekdays and month spans.
#include "vcl/DateUtils.h"

#include "vcl/SysUtilsTimeStamp.h"

#include <cmath>

namespace vcl {

namespace {

constexpr double approx_days_per_month = 30.4375;

} // namespace

Word DayOfTheWeek(TDateTime value)
{
    // Day 1 of the time stamp, 0001-01-01, was a Monday.
    const long long days = to_time_stamp(value).date - 1;
    return Word((days % 7 + 7) % 7 + 1);
}

int MonthsBetween(TDateTime now, TDateTime then)
{
    return int(std::trunc(std::fabs(now - then) / approx_days_per_month));
}

} // namespace vcl
