// How the library ends the process on a fatal error, reports a failed assertion and runs out of
// memory. Every box is an owner-less, topmost system message box. A fatal box offers OK (end the
// process now, exit code 22) and Cancel (go back to the caller, which carries on as best it can).
#pragma once

#include <cstdarg>

// The "Error Exit" box with OK and Cancel. Returns 2 (IDCANCEL) when the user pressed Cancel;
// otherwise the process ends with exit code 22. At most 1,024 characters of the message are shown.
int error_exit(const wchar_t* fmt, ...);
// The same box from an argument list; true when Cancel was pressed. Does not end the process.
bool vxtxlib_vprint_error_exit(const wchar_t* fmt, va_list args);
// error_exit with "\nAssertion failed: <expr>\nfile <file>, line <line>\n" (and the comment and a
// line feed after it).
void vx_assertfail(const char* expr, const char* file, int line);
void vx_assertfail_comments(const char* expr, const char* file, int line, const char* comment);
// An OK box titled "Error Exit" (at most 512 characters); returns the box's answer.
int error_message(const wchar_t* fmt, ...);
// An OK box with `text`, titled with the library text warning.error.
void dispaly_error(const wchar_t* text);
// The library text error.out_of_memory in an OK box titled warning.error, then exit code 1.
[[noreturn]] void dispaly_out_of_memory_and_exit();

// Checks a caller's side of a contract: a failed check is reported through vx_assertfail with
// the condition's text, and the expression is false so that the function can step out safely
// when the user chose to go on.
#define VX_CHECK(condition) ((condition) ? true : (vx_assertfail(#condition, __FILE__, __LINE__), false))
