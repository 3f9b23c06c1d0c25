// What the script runner's watchers ask of the windows they watch, and how they report it.
#pragma once

#include <string>
#include <windows.h>

// The window's text, asked with a bound: the window's thread may itself be busy or waiting, and
// a watcher never waits on it longer (an empty text then).
std::wstring window_text(HWND window, unsigned bound_milliseconds);

std::wstring class_of(HWND window);

// A button caption as compared with the one a script asks for: without "&", in lower case.
std::wstring plain_caption(const std::wstring& caption);

// A push button (of the system's button class or one derived from it).
bool is_push_button(HWND window);

// One line on standard output, at once (the tests read it while the viewer runs).
void say(const std::string& line);
