// The program's command line split into arguments before the program's own code runs.
#pragma once

#include <string>
#include <vector>

// win_argv holds win_argc heap copies; the first is the program. Freed at exit.
extern int win_argc;
extern wchar_t** win_argv;

// Arguments are separated by blanks; one that begins with a double quote runs to the next double
// quote, without both quotes (so it may hold blanks); a double quote inside an unquoted argument
// is an ordinary character. Backslashes have no special meaning.
std::vector<std::wstring> split_command_line(const wchar_t* command_line);

// The rest of the first argument after the program that begins with "/" or "-" followed by `key`
// (case-sensitive), or null.
const wchar_t* get_prog_arg(char key);
