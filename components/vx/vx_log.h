// The library's small console log: leveled messages to standard output, off until enabled.
#pragma once

// Sets the log level (1 at start), a stored flag that nothing reads (true at start) and whether
// messages go to standard output (false at start).
void log_level_set(int level, bool flag, bool to_stdout);
// Nothing when `level` is above the log level. Otherwise formats the message (at most 525
// characters) and, with standard output on, writes its first line after the time of day
// ("%2d:%02d:%02d" and two blanks) and every further line after ten blanks.
void log_level_print(int level, const char* fmt, ...);

// Kept for callers of the former file log: they accept their arguments and do nothing.
void log_print(const char* fmt, ...);
void log_keep_buffer(bool keep);
void log_shift_print(int shift, const char* fmt, ...);
void log_time_print(const char* fmt, ...);
void log_memory_usage(const char* label);

// Commits a run-time file descriptor's data to disk.
void std_commit_file(int fd);
// The same for the descriptor -1, which commits nothing.
void log_flush_buffer();
