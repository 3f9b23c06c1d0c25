// Field readers and writers of the mmsm unit: single values and strings of the maker's binary
// files on mmsm handles, little-endian, no padding. The encodings are exact (other programs read
// and write the same files), the odd byte counts of the wide forms included.
//
// Writers return true when every byte was written. Readers return true when every byte was read;
// a short read copies what remains, moves past it and gives false. A string longer than its 16-bit
// count holds is written cut to what the count holds, terminated as its form is, and false comes
// back: the field stays well-formed, so the fields after it read back in place. A count read from
// a file never makes a reader write past the array it was given.
#pragma once

#include "mmsm.h"
#include "vcl/System.h"

#include <cstddef>
#include <cstdint>

bool mmsm_read_byte(int h, unsigned char* v);
bool mmsm_write_byte(int h, unsigned char v);
bool mmsm_read_bool(int h, bool* v);            // any non-zero byte is true; false when nothing was read
bool mmsm_write_bool(int h, bool v);
bool mmsm_read_short(int h, short* v);
bool mmsm_write_short(int h, short v);
bool mmsm_read_int(int h, int* v);
bool mmsm_write_int(int h, int v);
bool mmsm_read_uint32(int h, unsigned* v);
bool mmsm_write_uint32(int h, unsigned v);
bool mmsm_read_uint64(int h, std::uint64_t* v);
bool mmsm_write_uint64(int h, std::uint64_t v);
bool mmsm_read_double(int h, double* v);
bool mmsm_write_double(int h, double v);
bool mmsm_read_buffer(int h, void* p, unsigned n);
bool mmsm_write_buffer(int h, const void* p, unsigned n);

// u16 n = length of s, then n + 1 bytes: the text and its NUL (null is taken as "").
bool mmsm_write_char_tbl(int h, const char* s);
// The u16 n and n + 1 bytes into out (out_size characters); out always ends terminated. A count
// that does not fit out fails without reading the text (out empty, the position after the count).
bool mmsm_read_char_tbl(int h, char* out, unsigned out_size);
template <std::size_t N> bool mmsm_read_char_tbl(int h, char (&out)[N]) { return mmsm_read_char_tbl(h, out, unsigned(N)); }
// u16 n = 2 x units, then n + 1 bytes: the units and the low byte of the zero unit.
bool mmsm_write_wchar_tbl(int h, const wchar_t* s);
// The u16 n and n + 1 bytes into out (out_units units), then a zero unit at byte offset n + 1
// rounded down to even. A count that does not fit out fails as mmsm_read_char_tbl does.
bool mmsm_read_wchar_tbl(int h, wchar_t* out, unsigned out_units);
template <std::size_t N> bool mmsm_read_wchar_tbl(int h, wchar_t (&out)[N]) { return mmsm_read_wchar_tbl(h, out, unsigned(N)); }
// As mmsm_write_wchar_tbl; an empty string is u16 0 and one zero byte.
bool mmsm_write_string(int h, vcl::UnicodeString const& s);
// The u16 n; the string becomes (n + 1) / 2 units read from the n + 1 bytes.
bool mmsm_read_string(int h, vcl::UnicodeString& s);
// u16 n = length (0 for null); the text and its NUL only when n > 0.
bool mmsm_write_char_str(int h, const char* s);
// The u16 n; frees *out (free); n = 0 leaves *out null; otherwise *out = a new block (malloc) of
// the n + 1 bytes, always terminated.
bool mmsm_read_char_str(int h, char** out);
