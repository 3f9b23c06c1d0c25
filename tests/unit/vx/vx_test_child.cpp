// A helper program for the tests that must watch a whole process: the fatal boxes that end it,
// the command line it was started with, what it writes to standard output.
#include "strfunct.h"
#include "vx_error.h"
#include "vx_log.h"
#include "vx_prog_args.h"
#include "vx_str.h"
#include "vx_util.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <windows.h>

namespace {

// Converts a wide string to UTF-8 so printf can write it, and gives "(null)" for a null pointer so
// the printing code needs no null checks.
std::string utf8(const wchar_t* text)
{
    if (!text)
        return "(null)";
    // The length -1 makes the count include the terminating null, so the buffer has room for it.
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string result(size_t(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, result.data(), size, nullptr, nullptr);
    // Drops the terminator that the conversion wrote, leaving the string's length equal to the
    // text's length.
    result.resize(size_t(size - 1));
    return result;
}

} // namespace

int main(int argc, char** argv)
{
    // With no mode argument the mode is empty, matches no branch, and ends at "unknown mode" with
    // code 99.
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "error_exit") {
        // The printf and exit code 5 run only if error_exit returns, so the test can tell a return
        // from a process that ended.
        const int answer = error_exit(L"Disk %hs is full (%d%%)", "C:", 99);
        std::printf("returned %d\n", answer);
        return 5;
    }
    if (mode == "assert") {
        char text[8] = "abc";
        insert_char(text, 'x', 3);
        std::printf("went on with %s\n", text);
        return 6;
    }
    if (mode == "vxstr_size") {
        // A size near 2^31 must end in the out-of-memory report, never in a wrapped block size.
        const std::string operation = argc > 2 ? argv[2] : "";
        VxStr s;
        s.set("abc");
        char bytes[16] = "0123456789";
        // An operation name not listed here returns 98, kept apart from the 99 of an unknown mode.
        if (operation == "reset")
            s.reset(0x80000000u);
        else if (operation == "set_buff_len")
            s.set_buff_len(INT_MAX);
        else if (operation == "alloc_buff_size")
            s.alloc_buff_size(INT_MAX - 3);
        else if (operation == "check_space")
            s.check_space(INT_MAX - 2);
        else if (operation == "add_bytes")
            s.add(bytes, INT_MAX - 1);
        else if (operation == "set_size")
            s.set_size(bytes, INT_MAX);
        else
            return 98;
        std::printf("survived: length %d, capacity %d\n", s.length(), s.capacity());
        return 0;
    }
    if (mode == "out_of_memory") {
        // Nothing follows this call in the branch, so if it returns, control falls through to
        // "unknown mode" and code 99.
        dispaly_out_of_memory_and_exit();
    }
    if (mode == "args") {
        std::printf("argc %d\n", win_argc);
        // Starts at 1 to skip the program's own name; the brackets make empty or blank arguments
        // visible.
        for (int i = 1; i < win_argc; ++i)
            std::printf("[%s]\n", utf8(win_argv[i]).c_str());
        std::printf("x=%s y=%s z=%s\n", utf8(get_prog_arg('x')).c_str(), utf8(get_prog_arg('y')).c_str(),
                    utf8(get_prog_arg('z')).c_str());
        return 0;
    }
    if (mode == "log") {
        log_level_print(2, "hidden: level 2 above level 1");
        log_level_print(1, "hidden: standard output is off");
        log_level_set(1, true, true);
        log_level_print(1, "first %d\nsecond\nthird\n", 1);
        log_level_print(2, "hidden: level 2");
        log_level_set(2, false, true);
        log_level_print(2, "level %s", "two");
        return 0;
    }
    if (mode == "columns") {
        // Prints each number beside its letters, one pair per line, for the test to check.
        for (int n = 1; n <= 16384; ++n)
            std::printf("%d %s\n", n, utf8(number_to_letters(n).c_str()).c_str());
        return 0;
    }
    std::printf("unknown mode\n");
    return 99;
}
