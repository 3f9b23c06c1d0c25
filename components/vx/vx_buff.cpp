/*
 * Implements VxBuff, a byte block with a fill length, a capacity and a read cursor. The add_
 * writers append values in the machine's byte order and texts in counted or terminated forms,
 * growing an owned block with realloc; the get_ and set_ readers consume from the cursor, some
 * throwing VxReadException on short or malformed content, others returning null or a given
 * default. set_ext_buffer turns the buffer into a read-only view of memory it does not own, which
 * set_sub_buff uses to hand out a region of this block. Pointers from get_cstr, get_mem, add_mem
 * and set_sub_buff point into the block and last only until it is reallocated or freed.
 */
#include "vx_buff.h"

#include "strfunct.h"
#include "vx_error.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <cwchar>

namespace {

constexpr unsigned max_u16 = 0xFFFF;

unsigned short load_u16(const char* p)
{
    unsigned short v;
    std::memcpy(&v, p, 2);
    return v;
}

unsigned load_u32(const char* p)
{
    unsigned v;
    std::memcpy(&v, p, 4);
    return v;
}

} // namespace

VxBuff::VxBuff(int size)
{
    if (size > 0)
        reallocate(unsigned(size));
}

VxBuff::~VxBuff()
{
    if (owns)
        std::free(data);
}

// Any growth of a borrowed block throws, which keeps a view from set_ext_buffer read-only; a
// failed realloc ends the program.
void VxBuff::reallocate(unsigned new_capacity)
{
    if (!owns)
        throw VxReadException();
    // realloc of 0 bytes may answer null; keep a block of at least one byte instead.
    void* block = std::realloc(data, new_capacity ? new_capacity : 1);
    if (!block)
        dispaly_out_of_memory_and_exit();
    data = static_cast<char*>(block);
    capacity = new_capacity;
}

// Grows by exactly n over the current capacity, not by doubling, and only when length + n reaches
// capacity: capacity 10, length 8, n 4 gives a block of 14.
void VxBuff::grow_by(std::uint64_t n)
{
    if (std::uint64_t(length) + n < capacity)
        return;
    // A block of 4 GiB or more cannot be described by the 32-bit sizes.
    if (std::uint64_t(capacity) + n > 0xFFFFFFFFull)
        dispaly_out_of_memory_and_exit();
    reallocate(unsigned(capacity + n));
}

void VxBuff::remove()
{
    if (!owns || !data)
        return;
    std::free(data);
    data = nullptr;
    length = capacity = cursor = 0;
}

// Replaces the contents with n bytes from p and rewinds the cursor; the block grows by n when n is
// at least the capacity.
void VxBuff::cpy(const void* p, unsigned n)
{
    if (n >= capacity) {
        if (std::uint64_t(capacity) + n > 0xFFFFFFFFull)
            dispaly_out_of_memory_and_exit();
        const char* src = static_cast<const char*>(p);
        // The source may lie in this very block, which the reallocation moves.
        const bool inside = data && src >= data && src < data + capacity;
        const std::size_t at = inside ? std::size_t(src - data) : 0;
        reallocate(capacity + n);
        if (inside)
            p = data + at;
    }
    if (n && p)
        std::memmove(data, p, n);
    length = n;
    cursor = 0;
}

// Reserves room only: the length stays, which is how the base64 encoder sizes its buffer before
// appending.
void VxBuff::set_buff_len(int n)
{
    if (n > 0)
        grow_by(unsigned(n));
}

// Frees an owned block first; afterwards all n bytes count as content and any growth throws until
// set_int_buffer.
void VxBuff::set_ext_buffer(char* p, unsigned n)
{
    if (owns)
        std::free(data);
    owns = false;
    data = p;
    cursor = 0;
    length = capacity = n;
}

// Drops the borrowed pointer without freeing it and starts an empty owned block.
void VxBuff::set_int_buffer()
{
    owns = true;
    data = nullptr;
    length = capacity = cursor = 0;
}

// ---- Writing -------------------------------------------------------------------------------------

void VxBuff::add(const void* p, int n)
{
    if (!owns)
        throw VxReadException();
    if (n <= 0)
        return;
    const char* src = static_cast<const char*>(p);
    // The offset inside the block is taken before grow_by can move it, so appending part of the
    // buffer to itself copies the right bytes.
    const bool inside = src && data && src >= data && src < data + capacity;
    const std::size_t at = inside ? std::size_t(src - data) : 0;
    grow_by(unsigned(n));
    // A null p still advances the length by n, leaving the new bytes as they were; add_mem relies
    // on this to reserve room.
    if (src)
        std::memmove(data + length, inside ? data + at : src, unsigned(n));
    length += unsigned(n);
}

void VxBuff::add_byte(unsigned char v)
{
    // Doubles plus two: capacity 0 becomes 2, then 6, then 14.
    if (length >= capacity) {
        if (std::uint64_t(capacity) * 2 + 2 > 0xFFFFFFFFull)
            dispaly_out_of_memory_and_exit();
        reallocate(capacity * 2 + 2);
    }
    data[length++] = char(v);
}

void VxBuff::add_bool(bool v) { add_byte(v ? 1 : 0); }
void VxBuff::add_uchar(unsigned char v) { add_byte(v); }
void VxBuff::add_char(char v) { add_byte(static_cast<unsigned char>(v)); }
void VxBuff::add_ushort(unsigned short v) { add(&v, 2); }
void VxBuff::add_short(short v) { add(&v, 2); }
void VxBuff::add_int(int v) { add(&v, 4); }
void VxBuff::add_uint32(unsigned v) { add(&v, 4); }
void VxBuff::add_float(float v) { add(&v, 4); }
void VxBuff::add_uint64(std::uint64_t v) { add(&v, 8); }
void VxBuff::add_double(double v) { add(&v, 8); }

void VxBuff::add_cstr(const char* s)
{
    static const char zero = 0;
    if (!s)
        s = &zero;
    // The NUL is appended too, and a null text adds the NUL alone; the limit keeps the size within
    // add's int.
    const std::size_t n = std::strlen(s) + 1;
    if (n > 0x7FFFFFFF)
        throw VxReadException();
    add(s, int(n));
}

void VxBuff::add_wstr(const wchar_t* s)
{
    static const wchar_t zero = 0;
    if (!s)
        s = &zero;
    // Two bytes per unit, the zero unit included.
    const std::size_t n = (std::wcslen(s) + 1) * 2;
    if (n > 0x7FFFFFFF)
        throw VxReadException();
    add(s, int(n));
}

void VxBuff::add_wide_str(vcl::UnicodeString const& s) { add_wstr(s.c_str()); }

void VxBuff::add_ansi_str(vcl::AnsiString* s) { add_cstr(s ? s->c_str() : nullptr); }

// The three counted texts: a text longer than its 16-bit count holds (the count includes the
// terminator) is added cut to what the count holds, still terminated, so that the fields after it
// read back in place; the cut is reported as false.
bool VxBuff::add_len_cstr(const char* s)
{
    if (!s) {
        add_ushort(0);
        return true;
    }
    return add_counted_text(s, std::strlen(s));
}

bool VxBuff::add_counted_text(const char* s, std::size_t length)
{
    if (!owns)
        throw VxReadException();
    // The count includes the NUL: a 70000-byte text keeps 65534 bytes under count 65535.
    const std::size_t kept = std::min<std::size_t>(length, max_u16 - 1);
    add_ushort((unsigned short)(kept + 1));
    add(s, int(kept));
    add_char(0);
    return kept == length;
}

bool VxBuff::add_len_wstr(const wchar_t* s)
{
    if (!s) {
        add_ushort(0);
        return true;
    }
    if (!owns)
        throw VxReadException();
    const std::size_t units = std::wcslen(s);
    // At most 32766 units, so 2 x 32766 + 2 = 65534 fits the count.
    const std::size_t kept = std::min<std::size_t>(units, (max_u16 - 2) / 2);
    add_ushort((unsigned short)(kept * 2 + 2));
    add(s, int(kept * 2));
    add_ushort(0);
    return kept == units;
}

bool VxBuff::add_vx_str(VxStr* s)
{
    if (!s || !s->text) {
        add_ushort(0);
        return true;
    }
    return add_counted_text(s->text, std::size_t(s->length()));
}

void VxBuff::add_vx_buff(VxBuff* other)
{
    // A u32 length and then the bytes: the form set_sub_buff reads.
    const unsigned n = other ? other->length : 0;
    add_uint32(n);
    if (n)
        add(other->data, int(n));
}

void VxBuff::add_vx_date(Vx_Short_Date* d) { add_ushort(d ? d->value : 0); }

void VxBuff::add_guid(vx::Guid const& g)
{
    static_assert(sizeof(vx::Guid) == 16);
    add(&g, 16);
}

char* VxBuff::add_mem(int n, const void* p)
{
    const unsigned at = length;
    add(p, n);
    // Points at the n new bytes, valid until the next growth.
    return data ? data + at : nullptr;
}

// ---- Reading typed values ------------------------------------------------------------------------

void VxBuff::need(unsigned k) const
{
    if (!has(k))
        throw VxReadException();
}

template <class T> T VxBuff::read_value()
{
    need(sizeof(T));
    T v;
    std::memcpy(&v, data + cursor, sizeof(T));
    cursor += sizeof(T);
    return v;
}

// Without enough content, def comes back and the cursor stays.
template <class T> T VxBuff::read_value(T def)
{
    if (!has(sizeof(T)))
        return def;
    T v;
    std::memcpy(&v, data + cursor, sizeof(T));
    cursor += sizeof(T);
    return v;
}

bool VxBuff::get_bool() { return read_value<unsigned char>() != 0; }
bool VxBuff::get_bool(bool def) { return has(1) ? read_value<unsigned char>() != 0 : def; }
char VxBuff::get_char() { return read_value<char>(); }
char VxBuff::get_char(char def) { return read_value<char>(def); }
unsigned char VxBuff::get_uchar() { return read_value<unsigned char>(); }
unsigned char VxBuff::get_uchar(unsigned char def) { return read_value<unsigned char>(def); }
short VxBuff::get_short() { return read_value<short>(); }
unsigned short VxBuff::get_ushort() { return read_value<unsigned short>(); }
unsigned short VxBuff::get_ushort(unsigned short def) { return read_value<unsigned short>(def); }
int VxBuff::get_int() { return read_value<int>(); }
int VxBuff::get_int(int def) { return read_value<int>(def); }
unsigned VxBuff::get_uint32() { return read_value<unsigned>(); }
unsigned VxBuff::get_uint32(unsigned def) { return read_value<unsigned>(def); }
float VxBuff::get_float() { return read_value<float>(); }
float VxBuff::get_float(float def) { return read_value<float>(def); }
std::uint64_t VxBuff::get_uint64() { return read_value<std::uint64_t>(); }
std::uint64_t VxBuff::get_uint64(std::uint64_t def) { return read_value<std::uint64_t>(def); }
double VxBuff::get_double() { return read_value<double>(); }
double VxBuff::get_double(double def) { return read_value<double>(def); }

// ---- Reading texts -------------------------------------------------------------------------------

unsigned VxBuff::cstr_bytes() const
{
    if (!has(1))
        return 0;
    // Bytes up to and including the first NUL from the cursor: 'a', 'b', NUL gives 3; 0 when no
    // NUL is left.
    const void* nul = std::memchr(data + cursor, 0, remaining());
    return nul ? unsigned(static_cast<const char*>(nul) - (data + cursor)) + 1 : 0;
}

unsigned VxBuff::wstr_bytes(unsigned at, unsigned limit) const
{
    // Scans two-byte units aligned to at for a zero unit and returns the bytes through it: 'a', 0,
    // 0, 0 gives 4; 0 when no whole zero unit lies within limit.
    for (unsigned i = 0; i + 1 < limit; i += 2)
        if (data[at + i] == 0 && data[at + i + 1] == 0)
            return i + 2;
    return 0;
}

const char* VxBuff::get_cstr()
{
    const unsigned n = cstr_bytes();
    if (!n)
        throw VxReadException();
    const char* text = data + cursor;
    cursor += n;
    return text;
}

char* VxBuff::dup_cstr() { return str_dup(get_cstr()); }

const wchar_t* VxBuff::get_wstr()
{
    if (!has(1))
        return nullptr;
    const unsigned n = wstr_bytes(cursor, remaining());
    if (!n)
        return nullptr;
    const wchar_t* text = reinterpret_cast<const wchar_t*>(data + cursor);
    cursor += n;
    // An empty text consumes its zero unit but comes back as null; without a zero unit the cursor
    // stays and null returns.
    return n == 2 ? nullptr : text;
}

const char* VxBuff::get_len_cstr()
{
    need(2);
    const unsigned n = load_u16(data + cursor);
    if (n == 0) {
        cursor += 2;
        return nullptr;
    }
    // The counted bytes must lie in the content and hold the text's NUL: a hostile count must not
    // hand the caller a text that runs on past the block.
    if (!has(2 + n) || !std::memchr(data + cursor + 2, 0, n))
        throw VxReadException();
    const char* text = data + cursor + 2;
    cursor += 2 + n;
    return text;
}

const char* VxBuff::get_len_cstr(const char* def)
{
    const unsigned at = cursor;
    try {
        return get_len_cstr();
    } catch (VxReadException const&) {
        cursor = at;
        return def;
    }
}

char* VxBuff::dup_len_cstr()
{
    const char* text = get_len_cstr();
    return text ? str_dup(text) : nullptr;
}

const wchar_t* VxBuff::get_len_wstr()
{
    if (!has(2))
        return nullptr;
    const unsigned n = load_u16(data + cursor);
    if (n == 0) {
        cursor += 2;
        return nullptr;
    }
    // Without the counted bytes, or without a zero unit among them, the cursor stays and null
    // comes back.
    if (!has(2 + n) || !wstr_bytes(cursor + 2, n))
        return nullptr;
    const wchar_t* text = reinterpret_cast<const wchar_t*>(data + cursor + 2);
    cursor += 2 + n;
    return text;
}

wchar_t* VxBuff::dup_len_wstr()
{
    const wchar_t* text = get_len_wstr();
    return text ? wcs_dup(text) : nullptr;
}

void VxBuff::set_len_cstr(char* out, unsigned out_size)
{
    if (!out || out_size == 0)
        throw VxReadException();
    out[0] = 0;
    if (!has(2))
        return;
    const unsigned n = load_u16(data + cursor);
    if (n == 0) {
        cursor += 2;
        return;
    }
    const char* src = data + cursor + 2;
    // Room for the counted bytes, and for a terminator when they end without one.
    const bool terminated = has(2 + n) && src[n - 1] == 0;
    if (!has(2 + n) || n > out_size || (!terminated && n >= out_size))
        throw VxReadException();
    std::memcpy(out, src, n);
    if (!terminated)
        out[n] = 0;
    cursor += 2 + n;
}

void VxBuff::set_len_wstr(wchar_t* out, unsigned out_units)
{
    if (!out || out_units == 0)
        throw VxReadException();
    out[0] = 0;
    if (!has(2))
        return;
    const unsigned n = load_u16(data + cursor);
    if (n == 0) {
        cursor += 2;
        return;
    }
    // The units copied, a final odd byte counted as a unit of its own, then a terminator unless
    // the copied units already end in one.
    const unsigned units = (n + 1) / 2;
    if (!has(2 + n) || units > out_units)
        throw VxReadException();
    // Presetting the last unit keeps zero the part of it a final odd byte does not fill: n = 5
    // gives units 3.
    out[units - 1] = 0;
    std::memcpy(out, data + cursor + 2, n);
    if (out[units - 1] != 0) {
        // No room for a terminator: out is cleared and the cursor stays.
        if (units >= out_units) {
            out[0] = 0;
            throw VxReadException();
        }
        out[units] = 0;
    }
    cursor += 2 + n;
}

void VxBuff::set_vx_str(VxStr* s)
{
    unsigned n = 0;
    // With fewer than 2 bytes left, s is set empty and nothing is consumed.
    if (has(2)) {
        n = load_u16(data + cursor);
        if (!has(2 + n))
            throw VxReadException();
        cursor += 2;
    }
    if (s)
        s->set_size(n ? data + cursor : nullptr, int(n));
    cursor += n;
}

void VxBuff::set_vx_str(VxStr* s, const char* def)
{
    if (has(2)) {
        const unsigned n = load_u16(data + cursor);
        // A missing count, a zero count or content shorter than the count leaves the cursor in
        // place and gives s def.
        if (n != 0 && has(2 + n)) {
            if (s)
                s->set_size(data + cursor + 2, int(n));
            cursor += 2 + n;
            return;
        }
    }
    if (s)
        s->set(def);
}

void VxBuff::set_ansi_str(vcl::AnsiString* s)
{
    const char* text = get_cstr();
    if (s)
        *s = vcl::AnsiString(text);
}

void VxBuff::set_wide_str(vcl::UnicodeString* s)
{
    if (!has(1))
        return;
    // Throws when no zero unit is left; with nothing left at all it returned above and left s as
    // it was.
    const unsigned n = wstr_bytes(cursor, remaining());
    if (!n)
        throw VxReadException();
    if (s) {
        // The bytes before the zero unit, two per character.
        std::wstring text((n - 2) / 2, L'\0');
        std::memcpy(text.data(), data + cursor, n - 2);
        *s = vcl::UnicodeString(std::move(text));
    }
    cursor += n;
}

vcl::UnicodeString VxBuff::get_wide_str(vcl::UnicodeString const& def)
{
    // Checked first so that set_wide_str below cannot throw.
    if (!has(1) || !wstr_bytes(cursor, remaining()))
        return def;
    vcl::UnicodeString s;
    set_wide_str(&s);
    return s;
}

const char* VxBuff::get_mem(int n)
{
    if (n < 0)
        throw VxReadException();
    need(unsigned(n));
    // A pointer into the block, not a copy.
    const char* p = data ? data + cursor : nullptr;
    cursor += unsigned(n);
    return p;
}

void VxBuff::set_mem(void* dst, int n)
{
    const char* src = get_mem(n);
    if (dst && n > 0)
        std::memcpy(dst, src, unsigned(n));
}

bool VxBuff::set_sub_buff(VxBuff* sub)
{
    unsigned n = 0;
    if (has(4))
        n = load_u32(data + cursor);
    // With fewer than 4 bytes left, the count is 0 and nothing is consumed, so sub becomes an
    // empty view and false returns.
    const unsigned skip = has(4) ? 4 : 0;
    // Summed in 64 bits so that a huge count cannot wrap past the check.
    if (std::uint64_t(skip) + n > remaining())
        throw VxReadException();
    cursor += skip;
    // sub borrows this block's bytes, so it must not be used after their next reallocation or
    // free.
    if (sub)
        sub->set_ext_buffer(data ? data + cursor : nullptr, n);
    cursor += n;
    return n != 0;
}

void VxBuff::set_vx_date(Vx_Short_Date* d)
{
    // 0 when fewer than 2 bytes are left.
    const unsigned short v = get_ushort((unsigned short)0);
    if (d)
        d->value = v;
}

void VxBuff::get_guid(vx::Guid& out, vx::Guid const& def)
{
    if (!has(16)) {
        out = def;
        return;
    }
    std::memcpy(&out, data + cursor, 16);
    cursor += 16;
}
