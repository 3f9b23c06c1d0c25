// The std_ field functions on mmsm handles: the library's chaining through an optional `ok` flag
// (a failed step clears it, nothing ever sets it; a null flag is allowed everywhere) and further
// string forms. Little-endian, no padding; each writer pairs with the reader of the same name.
//
// A string longer than its 16-bit count holds is written cut to what the count holds, terminated as
// its form is (a well-formed field, so the fields after it read back in place); false comes back
// and `ok` is cleared. A count read from a file never makes a reader write past the array it was
// given nor allocate more than the file still holds.
#pragma once

#include "mmsm.h"
#include "vcl/System.h"
#include "vx_str.h"

#include <cstdint>

bool std_write_uchar(int h, unsigned char v);
bool std_write_bool(int h, bool v);
unsigned char std_read_uchar(int h, bool* ok);        // 0 when nothing was read
// Reads one byte; when `ok` is still set afterwards (or null and the byte was read) the position
// moves back over it: a peek.
unsigned char std_check_uchar(int h, bool* ok);
bool std_read_bool(int h, bool* out);                  // *out false when nothing was read

bool std_write_int(int h, int v);
bool std_write_uint32(int h, unsigned v);
bool std_write_long(int h, long v);                    // 4 bytes
bool std_write_short(int h, short v);
bool std_write_uint64(int h, std::uint64_t v);
bool std_write_double(int h, double* p);               // the 8 bytes at p; false for null

bool std_read_int(int h, int* out);                    // *out cleared first
bool std_read_long(int h, long* out);
bool std_read_short(int h, short* out);
bool std_read_double(int h, double* out);
// The value with its unread bytes 0.
int std_read_int(int h, bool* ok);
unsigned std_read_uint32(int h, bool* ok);
std::uint64_t std_read_uint64(int h, bool* ok);
short std_read_short(int h, bool* ok);

bool std_read_buffer(int h, void* p, unsigned n);      // false for null p
bool std_write_buffer(int h, const void* p, unsigned n);
bool std_skip_buffer(int h, int n);
long long std_seek_back(int h, int n);                 // the new position

// u16 n = length + 1, then text and NUL; null is the u16 0 alone.
bool std_write_len_str(int h, const char* s, bool* ok);
// The u16 n; n < max: n bytes into out (always left terminated); n >= max fails without reading
// the text (position after the count); n = 0 leaves out as it was.
bool std_read_len_str(int h, char* out, int max, bool* ok);
// u16 n = 2 x units + 2, then units and zero unit; null is the u16 0 alone.
bool std_write_len_wstr(int h, const wchar_t* s, bool* ok);
// The u16 byte count n; n < 2 x max_units: n bytes into out (left terminated), else fails
// without reading the text; n = 0 leaves out as it was.
bool std_read_len_wstr(int h, wchar_t* out, int max_units, bool* ok);
// u16 n = length, then text and NUL; a null, textless or empty VxStr is the u16 0 alone.
bool std_write_vxstr(int h, VxStr* s);
bool std_read_vxstr(int h, VxStr* s);
// u16 n = length, then text and NUL; empty is the u16 0 alone.
bool std_write_string(int h, vcl::AnsiString* s);
bool std_read_string(int h, vcl::AnsiString* s);       // n = 0 leaves s
// u32 n = units, then 2n bytes, no terminator.
bool std_write_wstring(int h, vcl::UnicodeString const& s);
// n = 0 leaves s; a count beyond what the file still holds fails without reading.
bool std_read_wstring(int h, vcl::UnicodeString& s);
