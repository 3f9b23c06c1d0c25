// Numbers and dates in the library's Polish style: digits grouped by threes with the no-break
// space 0xA0, the locale's decimal separator (vcl::FormatSettings.DecimalSeparator, its low byte
// in 8-bit text), zero shown as an empty field unless a show-zero flag asks for it, dates as
// yyyy-mm-dd. Every function that returns text writes it into the next of twenty static 101-byte
// buffers (the format ring) and returns that buffer: a result stays valid for twenty further
// formatting calls. Decimal counts are 0-6 (others are taken as the nearest of them). The ring and
// the flags belong to the user-interface thread.
#pragma once

#include "vcl/SysUtils.h"

class VxStr;

// Quantities (ilosc) and prices (cena) show zero as a number when set; false at start.
extern bool show_zero_ilosc;
extern bool show_zero_cena;

// The number of decimals of an amount column (0-6).
using SRV_RND_type = int;

// The next buffer of the format ring (buffer 19 first, then 18 ... 0, then 19 again).
char* get_format_buffer();

// ---- Rounding: half away from zero, with 0.5000001 so that a half stored a hair low rounds up --

void round_double(double* x, double step);
double round_double(double x, double step);
double round_double(double x, int decimals);
void round_double(double* x, int decimals);
void round_cena(double* x);
double round_cena(double x);
// Away from zero with the tolerance 0.9999999999: 2.0000000001 stays 2, 2.1 becomes 3.
int round_up_to_int(double x);

// ---- Formatting into the ring ---------------------------------------------------------------
// Amounts and prices (format_wartosc, format_cena) are written in the form "%.18e" when their
// magnitude exceeds 1e18; every function writes that form for a value whose fixed form would not
// fit the buffer (magnitudes of about 1e90 and more).

// Amount: "" for zero (the value as given); else rounded, grouped, locale separator.
const char* format_wartosc(double x, int decimals);
const char* format_percent(double x);
// Price: below 0.001 in magnitude "" (or a grouped zero with show_zero_cena); else "%.2lf".
const char* format_cena(double x);
// Always a number; a value that rounds to zero prints as zero without a minus sign.
const char* format_wartosc_zero(double x, int decimals, bool group, bool locale);
// Quantity: rounded to 0.000001, "" for zero, trailing zeros and point removed.
const char* format_ilosc(double x);
const char* format_ilosc(double x, int decimals);
// Multiplier: "" for exactly 1.0.
const char* format_krotnosc(double x, int decimals);
// Trailing zeros of the fraction removed while more than `minimum` decimals remain.
const char* format_wartosc_ex(double x, int decimals, int minimum);
const wchar_t* format_wartosc_exw(double x, int decimals, int minimum);
const char* format_int_not_zero(int n);                // "" for 0
const char* format_int_with_delimiter(unsigned n);     // grouped, "" for 0
const char* int_to_str(int n);
const wchar_t* int_to_wstr(int n);
const char* cena_to_str(double x);                     // "%.2lf", point, not grouped
const char* double_to_str(double x, bool locale);      // "%.15lg"
const char* double_to_str_dokl(double x, int precision, bool locale);
const char* value_to_str(double x);                    // "%lf", locale separator
const char* int64_to_hex_str(const unsigned long long* v);

// ---- Group separators and decimal separators ------------------------------------------------

// The first "," becomes "."; then, unless `width` > 0 and the grouped integer part would not fit
// in `width` less the fraction, a 0xA0 goes after every third digit counting left from the point
// while the character there is a digit (a sign ends the walk). Returns `s`, which must have room.
char* put_commas(char* s, int width);
wchar_t* put_commas(wchar_t* s, int width);
// Regroups an edited text (no width test, the decimal mark left as it is) and moves the caret by
// the change in length (not below 0); returns the new caret, or the new length for caret 0.
int edit_commas(char* s, int* caret);
char* clear_all_commas(char* dst, const char* src);
char* change_comma_into_period(char* s);
char* change_dot_to_DS(char* s);
wchar_t* change_dot_to_DS(wchar_t* s);
void change_dot_to_DS(vcl::AnsiString& dst, const char* src);
char* change_DS_to_dot(char* s);
void change_DS_to_dot(vcl::AnsiString& dst, const char* src);
// The first "." (or, without one, the first ",") becomes the locale separator.
void change_ds_separator_to_DS(vcl::UnicodeString* s);
// Digits after the separator (the locale's, else "."), at most 6.
int find_value_round(const char* s);
int find_value_round(const wchar_t* s);
// Replaces the two lowest bits (the text alignment) of *flags by `v`.
void set_text_left_right_flags(long* flags, unsigned v);
// "# ### ### ##0" with 0-6 decimals; 3 and any other value give three decimals.
const wchar_t* get_excel_number_format(SRV_RND_type decimals);

// ---- Text to number -------------------------------------------------------------------------

// The locale's separator, thousands separator and 0xA0 handled; 0 when nothing can be read.
double double_from_str(vcl::UnicodeString const& s);
unsigned long long hex_str_to_int64(const char* s);   // "%llX"; 0 when nothing can be read
// True and *x set when the whole text is a finite number in the locale's format (an infinity or
// NaN is refused); *x untouched otherwise.
bool str_to_double(const char* s, double* x);
bool str_to_double(const wchar_t* s, double* x);
double str_to_double_def(VxStr const& s, double def);
// *x = 0 first; "." becomes the locale separator, then as str_to_double.
bool str_to_double_ex(const char* s, double* x);
bool str_to_double_ex(const wchar_t* s, double* x);

// ---- Identifiers ----------------------------------------------------------------------------

// A new GUID folded to 32 bits (the sum of its quarters); 0 when none can be made.
unsigned create_id32();
// The first 8 bytes of a new GUID; false (and 0) when none can be made.
bool create_id64(unsigned long long* id);

// ---- Dates ----------------------------------------------------------------------------------

// A date in 16 bits: year - 2000 in bits 15-9, day in 8-4, month in 3-0; 0 is no date.
struct Vx_Short_Date {
    unsigned short value = 0;

    unsigned short set(int year, int month, int day);
    unsigned short set(int days);        // a date serial number (1899-12-30 = 0); 0 gives 0
    unsigned short set_today();
    void get(int* year, int* month, int* day) const;
};

const char* format_date(int year, int month, int day);   // "%4d-%02d-%02d"
const char* format_date(vcl::TDateTime d);
const char* format_date(Vx_Short_Date d);                 // null when the day is 0
// "20yy-mm-dd" from "yymmdd"; null for null or a text shorter than six characters.
const char* format_to_yyyy_mm_dd(const char* yymmdd);
// "yymmdd" in one process-wide buffer; "" when the date cannot be decoded.
const char* prepare_date(vcl::TDateTime d);
const char* prepare_date(int year, int month, int day);  // null when any part is 0
