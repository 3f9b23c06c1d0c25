/*
 * Keeps the console log's settings in file-local state and writes leveled messages to standard
 * output. Output is off at start, so nothing is printed until log_level_set turns it on. A message
 * is formatted before the output switch is checked. The remaining log functions do nothing, and
 * the commit helpers call the run time's _commit.
 */
#include "vx_log.h"

#include <cstdarg>
#include <cstdio>
#include <io.h>
#include <windows.h>

namespace {

constexpr int message_length = 525;

int log_level = 1;
bool log_flag = true;
bool log_to_stdout = false;

} // namespace

void log_level_set(int level, bool flag, bool to_stdout)
{
    log_level = level;
    log_flag = flag;
    log_to_stdout = to_stdout;
}

void log_level_print(int level, const char* fmt, ...)
{
    if (level > log_level || !fmt)
        return;
    char message[message_length + 1];
    va_list args;
    va_start(args, fmt);
    vsnprintf(message, sizeof message, fmt, args);
    va_end(args);
    // The last byte is set explicitly so that a message cut at 525 characters is always
    // terminated.
    message[message_length] = '\0';
    if (!log_to_stdout)
        return;
    SYSTEMTIME now;
    GetLocalTime(&now);
    bool first = true;
    for (char* line = message;;) {
        char* end = line;
        while (*end && *end != '\n')
            ++end;
        const bool last = *end == '\0';
        *end = '\0';
        // A message that ends with a line feed ends there: no empty line after it.
        if (last && !first && line == end)
            break;
        // Only the first line carries the time. For example, "a\nb" at 9:05:03 prints " 9:05:03
        // a", then ten blanks and "b".
        if (first)
            std::printf("%2d:%02d:%02d  %s\n", now.wHour, now.wMinute, now.wSecond, line);
        else
            std::printf("          %s\n", line);
        first = false;
        if (last)
            break;
        line = end + 1;
    }
    std::fflush(stdout);
}

void log_print(const char*, ...) {}
void log_keep_buffer(bool) {}
void log_shift_print(int, const char*, ...) {}
void log_time_print(const char*, ...) {}
void log_memory_usage(const char*) {}

void std_commit_file(int fd)
{
    if (fd >= 0)
        _commit(fd);
}

void log_flush_buffer() { std_commit_file(-1); }
