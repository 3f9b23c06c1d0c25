// Windows and VCL odds and ends of the library: texts, keyboard state, the shell, the open-file
// dialog, Windows error texts, memory use and the process's privileges.
#pragma once

#include "vcl/System.h"

#include <cstddef>
#include <windows.h>

namespace vcl {
class TEdit;
}

// `s` in the system's ANSI code page, in one string shared by both functions: each call
// overwrites the previous result. "" for an empty or null text.
const char* char_from_string(vcl::UnicodeString const& s);
const char* char_from_wchar(const wchar_t* s);
// Deletes every `a` and every `b`.
void remove_chars(vcl::UnicodeString& s, wchar_t a, wchar_t b);
// The formatted text ("%s" takes a wide text, "%hs" an 8-bit one).
vcl::UnicodeString string_printf(const wchar_t* fmt, ...);
// Spreadsheet column letters: 1 "A", 26 "Z", 27 "AA", 702 "ZZ", 703 "AAA"; "" for n <= 0.
vcl::UnicodeString number_to_letters(int n);

// The shell's "open" verb on `path`, shown normally; true when the shell started it.
bool shell_execute_open(vcl::UnicodeString const& path, HWND owner);
// The key's state in the keyboard state of the current message.
bool is_ctrl_pressed();
bool is_shift_pressed();
bool is_alt_pressed();
// Sends a message (the mouse wheel's, as the application's message hook received it) with its
// parameters to the control of ours under the mouse cursor, a disabled one included, windowless
// controls too; `handled` is set when there was one (and left alone otherwise).
void pass_mouse_wheel_message_to_control(tagMSG const& msg, bool& handled);
// Empties the edit without firing its OnChange (which is back in place afterwards).
void clear_edit_without_on_change(vcl::TEdit* edit);
// An open-file dialog with the single filter "Plik EXT" (*.ext); the chosen file, or "" when
// cancelled.
vcl::UnicodeString get_open_file_name(vcl::UnicodeString const& ext);

// The system's message text for `code` in the user's default language, without its trailing line
// end; with `with_number` after the decimal code and ": ". "" when the system has no text.
vcl::UnicodeString get_windows_error_message(int code, bool with_number);
vcl::UnicodeString get_last_error_message(bool with_number);
// The text of the last Windows error in an OK box titled "WinError".
void show_win_last_error();

// Bytes in blocks that the heap has handed out and that are not yet freed.
size_t get_total_memory_usage();
// True when the process token is a member of the built-in Administrators group (S-1-5-32-544).
bool is_admin();
// True for a 32-bit process on 64-bit Windows; asked of the system once.
bool is_wow_64();

// *a - *b (sort comparators).
int cmp_int_int(const void* a, const void* b);
int cmp_int_int(int* a, int* b);

// On its first call only: 100 message beeps, then 1000 Hz, 500 Hz and 1500 Hz for 500 ms each.
void win_beep();
// Suspends the thread.
void vx_sleep(int ms);
