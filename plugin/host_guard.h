// Nothing may unwind into the host: every entry point and callback runs its work through
// host_guard, which turns any exception into a trace line and the given fallback answer.
#pragma once

#include <exception>
#include <string>
#include <windows.h>

namespace host_guard_detail {

inline void report(const char* where, const char* what)
{
    std::string line = std::string("[DEBUG][host] exception in ") + where + ": " + what + "\n";
    OutputDebugStringA(line.c_str());
}

} // namespace host_guard_detail

template <typename Result, typename Work> Result host_guard(const char* where, Result fallback, Work&& work) noexcept
{
    try {
        return work();
    } catch (const std::exception& e) {
        host_guard_detail::report(where, e.what());
    } catch (...) {
        host_guard_detail::report(where, "unknown exception");
    }
    return fallback;
}

template <typename Work> void host_guard(const char* where, Work&& work) noexcept
{
    try {
        work();
    } catch (const std::exception& e) {
        host_guard_detail::report(where, e.what());
    } catch (...) {
        host_guard_detail::report(where, "unknown exception");
    }
}
