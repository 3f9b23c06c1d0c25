// Plain helpers of the library for windows, dialogs and the VCL: centring, simple 3-D drawing, a
// formatted message box, a dialog's tab order and radio buttons, the comma lists in which the
// library keeps small settings, tab-separated fields, printers, the default browser, showing a
// file in the shell, a canvas snapshot as PNG and the entry controls' insert/overwrite mode.
// 8-bit texts are the library's Windows-1250 texts. Everything here belongs to the user-interface
// thread.
#pragma once

#include "vx_insert_mode.h"

#include "vcl/Classes.h"
#include "vcl/Controls.h"
#include "vcl/Forms.h"
#include "vcl/Graphics.h"
#include "vcl/Printers.h"
#include "vcl/StdCtrls.h"
#include "vcl/SysUtils.h"

#include <windows.h>

// ---- Windows and drawing ----------------------------------------------------------------------

// (total - width) / 2; a total of -1 stands for the screen's width (height).
int get_center_x_left(int width, int total = -1);
int get_center_y_top(int height, int total = -1);
// Moves the window, its size, z-order and activation unchanged, to the middle of the screen
// across and a third of the free height from the top.
void center_window(HWND wnd);
// dst = src widened by dx on the left and right and by dy at the top and bottom.
void resize_rect(vcl::TRect& dst, vcl::TRect& src, int dx, int dy);
// A line from r's top-left to its bottom-right corner (the last pixel left out, as LineTo does),
// in the colour `pen`; the canvas's pen colour is put back.
void draw_c_line(vcl::TCanvas* canvas, vcl::TColor pen, vcl::TRect* r);
// A 3-D button face over r, sunken when pressed; r itself is not changed and the canvas's brush
// colour is put back.
void draw_button(vcl::TCanvas* canvas, bool pressed, vcl::TRect& r);

// ---- Message box --------------------------------------------------------------------------------

enum WIN_MESSAGE_type : int { win_message_error = 0, win_message_warning = 1, win_message_plain = 2 };

// Formats fmt (printf rules, Windows-1250 text) into at most 511 characters and shows it in a
// message box owned by the form's window (no owner for null): type 0 "Błąd" with the error icon
// and OK, type 1 "Uwaga" with the question icon and OK and Cancel, any other type an empty title
// and OK. Answers the box's answer (IDOK, IDCANCEL; 0 when no box could be shown).
int show_message(WIN_MESSAGE_type type, vcl::TForm* owner, const char* fmt, ...);

// ---- Dialog controls --------------------------------------------------------------------------

// The control after `current` in the form's tab order (before it, going back), wrapping around,
// whose TabStop is set; `current` itself when it is the only one. Null when `current` is not in
// the form's tab order or nothing has a tab stop.
vcl::TWinControl* get_next_dialog_control(vcl::TForm* form, vcl::TWinControl* current, bool forward);
// The Tag of the first checked radio button among the group's own children; -1 when none is
// checked (or for a null group).
int get_active_radio(vcl::TGroupBox* group);
// Checks the first radio button child whose Tag is `tag`; nothing when none has it.
void set_active_radio(vcl::TGroupBox* group, int tag);
// Every check box and radio button child gets the width group client width - 4 - its left.
void update_groupbox_size(vcl::TWinControl* group);

// ---- Comma ("ini") lists: "value, value, value" taken from the front -------------------------

// The text before the first separator (null or empty: ","), trimmed; the list keeps what follows
// the separator. Without a separator the whole list is the value and the list becomes empty.
vcl::AnsiString get_ini_string(vcl::AnsiString& list, const char* separator = ",");
vcl::UnicodeString get_ini_string(vcl::UnicodeString& list, vcl::UnicodeString separator = L",");
// `def` for an empty list; else the number at the front of the list (0 when there is none, held
// to the int range) and the list loses everything up to and including its first ",".
int get_ini_number(vcl::AnsiString& list, int def);
// get_ini_number(list, 0), its four style bits.
int get_ini_font_style(vcl::AnsiString& list);
// Nothing for a null or empty value; else separator (null: ",") and a blank when the list is not
// empty, then the value.
void add_ini_string(vcl::AnsiString& list, const char* value, const char* separator = ",");
void add_ini_string(vcl::AnsiString& list, vcl::AnsiString& value);
void add_ini_number(vcl::AnsiString& list, int n);
void add_ini_font_style(vcl::AnsiString& list, vcl::TFontStyles styles);
// Bold 1, italic 2, underline 4, strike-out 8; other bits are ignored.
vcl::TFontStyles int_to_font_style(int n);
int font_style_to_int(vcl::TFontStyles styles);

// ---- Separated fields --------------------------------------------------------------------------

// Field n (from 0) of the text: after n separators, up to the next one (or the end). Empty when
// the text has fewer than n separators, for a negative n and for a null text.
vcl::AnsiString extract_tab_string(const char* text, int n, char separator = '\t');
// The number at the front of that field (0 when there is none).
int extract_tab_int(char* text, int n, char separator = '\t');

// ---- Dates -----------------------------------------------------------------------------------------

// The date of a "yymmdd" text: years below 60 are 20yy, the others 19yy. A text shorter than six
// characters, with a non-digit among its six, or naming no real day of the Gregorian calendar
// answers the current date and time with *invalid true (invalid may be null).
vcl::TDateTime convert_to_date_time(const char* yymmdd, bool* invalid);

// ---- Printers ------------------------------------------------------------------------------------

enum PRINTER_STATUS : int {
    prn_ready = 0,
    prn_no_printer = 1, // no printer object
    prn_paused = 2,
    prn_offline = 3,    // set to work offline, or reporting itself offline
    prn_error = 4,      // in error, not available or out of memory
};

// Selects printer `index` of the printer object and gives its device name and port (each when a
// place is given); errors are ignored and leave what they did not reach.
void get_printer_data(vcl::TPrinter* printer, int index, vcl::UnicodeString* name, vcl::UnicodeString* port);
// The system's default printer name into buffer (*size characters; *size is set to the length
// needed when it does not fit). True on success.
bool get_default_printer_name(wchar_t* buffer, unsigned long* size);
// The system's default printer name (empty first) and the printer object; null when the system
// names no default printer.
vcl::TPrinter* get_system_default_printer_name(vcl::UnicodeString* name);
// Makes the system's default printer the printer object's current one when the object lists it.
// Answers the printer object, or null (no default printer, or an error while choosing it).
vcl::TPrinter* set_system_default_printer();
// The number of printers the printer object lists.
int get_system_printers_count();
// What a printer's status and attribute bits (level-2 printer information) mean here.
PRINTER_STATUS printer_status_from(DWORD status, DWORD attributes);
// True only for a ready printer. A null printer: status prn_no_printer. Otherwise the printer in
// use is opened and its level-2 information read; when it cannot be opened (or the object has
// no printer in use) the answer is false and status is left alone. status may be null.
bool is_printer_ready(vcl::TPrinter* printer, PRINTER_STATUS* status);

// ---- Shell ----------------------------------------------------------------------------------------

// The program the shell opens files of extension ext with (no dot), into result, which must hold
// MAX_PATH characters. Asked through a new empty file of that extension in the user's temporary
// folder, which is deleted again; no other file is touched. False (result empty) when the shell
// names none, and for an extension that is empty or could leave the temporary folder.
bool get_default_browser(wchar_t* result, const wchar_t* ext);
// Opens the file's folder in the shell with the file selected. False when the path gives the
// shell no item (a missing file) or the shell fails.
bool browse_to_file(vcl::UnicodeString const& path);
// The rectangle of the canvas (layered windows included) as a PNG file in a new memory stream,
// owned by the caller; null when the rectangle is empty or cannot be copied.
vcl::TMemoryStream* take_png_from_canvas(vcl::TCanvas* canvas, vcl::TRect* r);

// ---- Labels "A", "B" ... "Z", "AA", "BB" ... ----------------------------------------------------

struct IndexCounter {
    wchar_t letter = L'A';
    int count = 1;

    // The letter repeated count times; then the letter advances, and after "Z" it goes back to
    // "A" with the count one higher.
    vcl::UnicodeString get_text();
};

// ---- Insert/overwrite mode of the entry controls --------------------------------------------

// For the Insert key (45) without Shift, Ctrl or Alt: asks the application's message hook to
// switch to the other mode (VX_MSG_SET_INSERT_MODE, lParam = !insert). When the hook handled it,
// key becomes 0 and the answer is true; otherwise (no hook included) false.
bool check_replace_insert_mode(bool insert, unsigned short& key, vcl::TShiftState shift);
// Switches every VX_insert_mode_control under parent, at any depth, to the mode.
void set_insert_mode(vcl::TWinControl* parent, bool insert);
