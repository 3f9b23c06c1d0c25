// The run time's time stamp of a TDateTime, shared by the sources of SysUtils and DateUtils.
// Internal to vcl/: not part of the units' interfaces.
#pragma once

#include "vcl/SysUtils.h"

namespace vcl {

// A TDateTime rounded to the millisecond: `date` counts days with 0001-01-01 as day 1 (0 or less
// before it), `time` the milliseconds since midnight (counted forward also before 1899-12-30).
struct TimeStamp {
    long long date = 0;
    int time = 0;
};

TimeStamp to_time_stamp(TDateTime value);

} // namespace vcl
