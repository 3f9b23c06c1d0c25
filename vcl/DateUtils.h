// Stand-in for the VCL's DateUtils unit: the calendar questions that SysUtils leaves open.
#pragma once

#include "vcl/SysUtils.h"

namespace vcl {

// ISO weekday: Monday 1 .. Sunday 7.
Word DayOfTheWeek(TDateTime value);

// Whole months between two moments, either order, by the run time's approximation of 30.4375
// days per month (so 2024-01-31 to 2024-03-01, 30 days, is 0 months).
int MonthsBetween(TDateTime now, TDateTime then);

} // namespace vcl
