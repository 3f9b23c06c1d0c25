// Windows-1250 character classes, case tables, collation and the conversions between the code
// pages in which Polish text reaches the library: Mazovia and 852 (older DOS data), ISO-8859-2
// (XML files) and UTF-8 (XML input). All tables are indexed by the unsigned byte value; the
// conversions work byte by byte and, unless noted, in place up to and including the terminator.
#pragma once

#include <array>
#include <cstddef>

// Character classes of Windows-1250, one bit per class.
enum : unsigned char {
    W1250_SPACE = 1,
    W1250_DIGIT = 2,
    W1250_UPPER = 4,
    W1250_LOWER = 8,
    W1250_HEX = 16,
    W1250_CONTROL = 32,
    W1250_PUNCT = 64,
    W1250_BLANK = 128,
};

// Class bits per byte. Every high byte other than 0xA0 (no-break space) and 0xB7 (middle dot),
// both spaces, counts as a letter of both cases.
extern const std::array<unsigned char, 256> w1250_ctype;

inline bool w1250_is_space(unsigned char c) { return (w1250_ctype[c] & W1250_SPACE) != 0; }
inline bool w1250_is_digit(unsigned char c) { return (w1250_ctype[c] & W1250_DIGIT) != 0; }

// Identity except a-z and the nine Mazovia lower-case Polish letters, which become upper case.
extern const std::array<unsigned char, 256> polish_to_upper_seq;
// Identity except a-z and the nine Windows-1250 lower-case Polish letters (upper table), or A-Z
// and the nine upper-case ones (lower table). Other letters of the code page (such as 0x9A) are
// deliberately left alone.
extern const std::array<unsigned char, 256> w1250_upper_table;
extern const std::array<unsigned char, 256> w1250_lower_table;
// For the bytes 0x80-0xFF: Polish letters of Windows-1250, and those of Mazovia whose codes do not
// collide, lose their diacritics; a few symbols become their nearest plain byte.
extern const std::array<unsigned char, 128> w1250_ascii_table;
// For the bytes 0x80-0xFF: Mazovia to Windows-1250.
extern const std::array<unsigned char, 128> mazovia_to_w1250_table;
// For the bytes 0x86-0xE4: the Polish letters of code page 852 to Mazovia; 0 leaves the byte.
extern const std::array<unsigned char, 95> cp852_to_mazovia_table;
// Collation weights: the 35 letters of the Polish alphabet share one weight per letter for both
// cases, in the order A Ą B C Ć D E Ę ... Z Ż Ź.
extern const std::array<unsigned char, 256> w1250_sort_weights;
extern const std::array<unsigned char, 256> mazovia_sort_weights;
// Only the six Polish letters whose codes differ between Windows-1250 and ISO-8859-2 change.
extern const std::array<unsigned char, 256> w1250_to_iso2_table;
extern const std::array<unsigned char, 256> iso2_to_w1250_table;

// Upper- or lower-cases the text in place; w1250_to_upper accepts null. Both return `s`.
char* w1250_to_upper(char* s);
char* w1250_to_lower(char* s);
// The upper or lower case of one byte (0-255).
int w1250_to_u(char c);
int w1250_to_l(char c);
// Upper-cases exactly `n` bytes from `src` into `dst` (no terminator logic).
void cvtn_w1250_u(void* dst, const void* src, size_t n);
// First place in `s` where `sub` occurs, both compared upper-cased; an empty `sub` gives `s`;
// not found, an empty `s` or a null argument gives null.
char* str_1250_upr_str(const char* s, const char* sub);

// In place: bytes from 0x80 up through w1250_ascii_table. Returns `s` (null for null).
char* w1250_ascii(char* s);
// In place: Mazovia to Windows-1250. Returns `s` (null for null).
char* maz_ibm(char* s);
// In place: code page 852 to Mazovia. Returns `s` (null for null).
char* dos_maz(char* s);

// Writes the sort key of `src` into `dst`: each byte through w1250_sort_weights, bytes of the
// space class dropped. At most `n` bytes, always terminated, so `dst` must hold `n` + 1 bytes.
// Returns `dst`.
char* convert_polish(char* dst, const char* src, int n);
// Compares two Mazovia texts by mazovia_sort_weights (left minus right at the first difference).
int cmp_uascii_uascii(const void* a, const void* b);

// In place through the ISO tables. Return `s` (null for null).
char* w1250_iso2(char* s);
char* iso2_w1250(char* s);
// The converted copy of `src`, terminator included. Return `dst`.
char* w1250_iso2_ds(char* dst, const char* src);
char* iso2_w1250_ds(char* dst, const char* src);
// Exactly `n` bytes of `src` into `dst`. Return `dst`.
char* w1250_iso2_dsl(char* dst, const char* src, int n);
char* iso2_w1250_dsl(char* dst, const char* src, int n);

// UTF-8 to Windows-1250 in place (the output is never longer); null gives null. Every character
// that Windows-1250 has becomes its byte (the no-break space a blank, the en dash "-", the right
// double quotation mark '"'); a letter it lacks becomes 0xFF. Bytes that start no recognised
// sequence are copied unchanged, and a sequence cut short never reads past the terminator.
char* utf8_w1250_str(char* s);
