// VxBuff: the library's growable byte buffer. It appends typed little-endian values and several
// string encodings, reads them back through a read position, can wrap a block it does not own,
// and moves whole buffers to and from files. Sizes are unsigned 32-bit; the block is meant for
// far less than 4 GiB.
//
// Reading: every read is bounded by the content (the first `length` bytes). The throwing forms
// throw VxReadException when the bytes are not there and leave the read position as it was; the
// forms with a default return it instead; the string readers return null or an empty text where
// the comment says so. A length read from the data never makes a read go past the content, and a
// copy into a caller's array never goes past the capacity given with it.
//
// Growth: a reallocation that keeps the content; the rules are exact because block sizes are
// visible to callers (see vx_buff.cpp). Adding to an external block throws VxReadException.
// Running out of memory ends the process through the library's out-of-memory report.
#pragma once

#include "vcl/System.h"
#include "vx_number_format.h"
#include "vx_str.h"

#include <cstddef>
#include <cstdint>
#include <windows.h>

namespace vx {
using Guid = ::GUID;
}

// Thrown when a read needs more bytes than the content still holds (or than the destination
// takes), and when an operation would add to or reallocate an external block.
class VxReadException {
};

class VxBuff {
public:
    unsigned length = 0;    // content bytes
    unsigned capacity = 0;  // bytes of the block
    char* data = nullptr;   // the block
    // The read position as an offset from `data`: an offset stays right when the block moves.
    unsigned cursor = 0;
    bool owns = true;       // false while the buffer wraps an external block

    VxBuff() = default;
    explicit VxBuff(int size);                // an owned block of `size` bytes, no content
    VxBuff(VxBuff const&) = delete;
    VxBuff& operator=(VxBuff const&) = delete;
    virtual ~VxBuff();

    // ---- Block management -----------------------------------------------------------------------
    void remove();                            // frees an owned block; nothing for an external one
    void cpy(const void* p, unsigned n);      // the content becomes n bytes of p; position 0
    void set_buff_len(int n);                 // room for n more bytes; content unchanged
    void set_ext_buffer(char* p, unsigned n); // wraps p (length = capacity = n); position 0
    void set_int_buffer();                    // owned and empty; the wrapped block is left alone
    unsigned remaining() const { return cursor <= length ? length - cursor : 0; }
    const char* read_pointer() const { return data ? data + cursor : nullptr; }

    // ---- Writing (appends at the end of the content) ----------------------------------------------
    // n bytes of p (inside this buffer's own block too); nothing for n <= 0; a null p reserves the
    // bytes without writing them. Throws for an external block whatever n is.
    void add(const void* p, int n);
    void add_bool(bool v);
    void add_uchar(unsigned char v);
    void add_char(char v);
    void add_ushort(unsigned short v);
    void add_short(short v);
    void add_int(int v);
    void add_uint32(unsigned v);
    void add_float(float v);
    void add_uint64(std::uint64_t v);
    void add_double(double v);
    void add_cstr(const char* s);             // text and NUL; null gives one zero byte
    void add_wstr(const wchar_t* s);          // units and a zero unit; null or "" gives 00 00
    void add_wide_str(vcl::UnicodeString const& s);
    void add_ansi_str(vcl::AnsiString* s);    // text and NUL; empty (or null) gives one zero byte
    // u16 count = length + 1, text, NUL; null gives the u16 0 alone. A text whose count does not
    // fit 16 bits (65,535 bytes or more) is cut to 65,534 bytes, still terminated, and gives false.
    bool add_len_cstr(const char* s);
    // u16 byte count = 2 x units + 2, units, zero unit; null gives the u16 0 alone. A text whose
    // count does not fit 16 bits is cut to 32,766 units, still terminated, and gives false.
    bool add_len_wstr(const wchar_t* s);
    // u16 count = length + 1, text, NUL; a VxStr without text gives the u16 0 alone. False as above.
    bool add_vx_str(VxStr* s);
    void add_vx_buff(VxBuff* other);          // u32 length, then the content (null: u32 0)
    void add_vx_date(Vx_Short_Date* d);       // the packed 16 bits (null: 0)
    void add_guid(vx::Guid const& g);         // 16 bytes
    // As add; the address of the appended bytes in the block (null when there is no block).
    char* add_mem(int n, const void* p);

    // ---- Reading typed values: throwing form and form with a default ----------------------------
    bool get_bool();
    bool get_bool(bool def);                  // any non-zero byte is true
    char get_char();
    char get_char(char def);
    unsigned char get_uchar();
    unsigned char get_uchar(unsigned char def);
    short get_short();
    unsigned short get_ushort();
    unsigned short get_ushort(unsigned short def);
    int get_int();
    int get_int(int def);
    unsigned get_uint32();
    unsigned get_uint32(unsigned def);
    float get_float();
    float get_float(float def);
    std::uint64_t get_uint64();
    std::uint64_t get_uint64(std::uint64_t def);
    double get_double();
    double get_double(double def);

    // ---- Reading texts ---------------------------------------------------------------------------
    // The NUL-terminated text at the position (a pointer into the block), moving past its NUL.
    // Throws when no NUL comes before the end of the content.
    const char* get_cstr();
    char* dup_cstr();                         // a heap copy (str_dup); throws as get_cstr
    // Null without moving at the end of the content or when no zero unit follows inside it; an
    // empty text: null, moving past the zero unit; otherwise the text, moving past its zero unit.
    const wchar_t* get_wstr();
    // u16 count, then the counted bytes, which must end in the text's NUL; the text (a pointer
    // into the block), null for a count of 0. Throws, without moving, when fewer than 2 bytes
    // remain, when the counted bytes run past the content, or when they hold no NUL.
    const char* get_len_cstr();
    const char* get_len_cstr(const char* def); // def without moving instead of throwing
    char* dup_len_cstr();
    // u16 byte count; null without moving when fewer than 2 bytes remain or the counted bytes run
    // past the content or hold no zero unit; null after the count for a count of 0.
    const wchar_t* get_len_wstr();
    wchar_t* dup_len_wstr();
    // The u16 count and the counted bytes into `out`, which holds `out_size` characters (units).
    // `out` becomes empty when fewer than 2 bytes remain or the count is 0. Throws, without
    // moving and with `out` emptied, when the counted bytes run past the content or do not fit
    // `out` with a terminator.
    void set_len_cstr(char* out, unsigned out_size);
    void set_len_wstr(wchar_t* out, unsigned out_units);
    template <std::size_t N> void set_len_cstr(char (&out)[N]) { set_len_cstr(out, unsigned(N)); }
    template <std::size_t N> void set_len_wstr(wchar_t (&out)[N]) { set_len_wstr(out, unsigned(N)); }
    // u16 count (0 when fewer than 2 bytes remain), then VxStr::set_size from the counted bytes.
    // Throws, without moving, when the counted bytes run past the content.
    void set_vx_str(VxStr* s);
    // The same, but `def` when the count is 0 or the counted bytes are not all in the content.
    void set_vx_str(VxStr* s, const char* def);
    // The NUL-terminated text; throws when no NUL comes before the end of the content.
    void set_ansi_str(vcl::AnsiString* s);
    // Before the end of the content: the UTF-16 text, moving by 2 x units + 2 (throws when no zero
    // unit follows); at the end nothing changes.
    void set_wide_str(vcl::UnicodeString* s);
    vcl::UnicodeString get_wide_str(vcl::UnicodeString const& def); // def at the end or unterminated
    // The address at the position, moving by n; throws when fewer than n bytes remain (or n < 0).
    const char* get_mem(int n);
    // Copies n bytes to dst (not when dst is null) and moves by n; throws as get_mem.
    void set_mem(void* dst, int n);
    // u32 count (0, not moving, when fewer than 4 bytes remain); throws, without moving, when
    // fewer than count bytes follow; otherwise `sub` wraps those bytes (as set_ext_buffer) and the
    // position moves past them. Whether the count was not 0.
    bool set_sub_buff(VxBuff* sub);
    void set_vx_date(Vx_Short_Date* d);       // 0 when fewer than 2 bytes remain
    void get_guid(vx::Guid& out, vx::Guid const& def);

    // ---- Files (vx_buff_file.cpp) ----------------------------------------------------------------
    bool std_write_len_buff(int h);           // u32 length and the content to an mmsm handle
    int vxfl_write_len_buff(int h);           // the same to a vxfl handle; bytes of the content
    // A u32 count and the counted bytes become the content (position 0); true when all were read.
    // False, and nothing changed, when the count cannot be read or is more than the file still
    // holds.
    bool std_read_len_buff(int h);
    bool vxfl_read_len_buff(int h);
    // The count and bytes straight out of an in-memory mmsm handle's block, as an external view.
    // False, buffer and position unchanged, when they are not all there; else whether count != 0.
    bool std_read_mem_len_buff(int h);
    // Appends the whole file; a file that cannot be opened changes nothing. Throws for an external
    // block.
    void add_file_name(vcl::UnicodeString const& path);
    // Writes the content as the whole file (created or truncated); skipped when it cannot be opened.
    void get_file_name(vcl::UnicodeString const& path);

private:
    void reallocate(unsigned new_capacity);
    void grow_by(std::uint64_t n);             // the "length + n >= capacity" rule
    void add_byte(unsigned char v);
    // A 16-bit count (NUL included), the text cut to what the count holds, a NUL; false when cut.
    bool add_counted_text(const char* s, std::size_t length);
    void need(unsigned k) const;               // throws unless k bytes remain
    bool has(unsigned k) const { return k <= remaining(); }
    template <class T> T read_value();
    template <class T> T read_value(T def);
    // Bytes of the NUL-terminated text at the position (NUL included), 0 when it has none.
    unsigned cstr_bytes() const;
    // Bytes of the UTF-16 text at offset `at` up to its zero unit (included), within `limit`
    // bytes; 0 when it has none.
    unsigned wstr_bytes(unsigned at, unsigned limit) const;
};
