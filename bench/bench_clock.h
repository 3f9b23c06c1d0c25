// The benchmarks' clock: seconds since an arbitrary start, from the performance counter.
#pragma once

#include <windows.h>

namespace bench {

inline double seconds()
{
    static const LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return double(now.QuadPart) / double(frequency.QuadPart);
}

} // namespace bench
