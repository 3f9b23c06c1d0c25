// VxBuff: byte layouts against Python's struct and uuid, the string encodings both ways, the
// exact growth rules, the throwing and default read forms, external blocks, and reads driven by
// hostile lengths. Vx_Dyn_Buff and Vx_Circular_Buffer.
#include "buffer_references.h"
#include "vx_buff.h"
#include "vx_circular_buffer.h"
#include "vx_dyn_buff.h"

#include <doctest/doctest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

// Copies the whole content from data up to length, whatever the read position is.
std::vector<unsigned char> content(VxBuff const& b)
{
    return std::vector<unsigned char>(reinterpret_cast<const unsigned char*>(b.data),
                                      reinterpret_cast<const unsigned char*>(b.data) + b.length);
}

// A buffer that owns a copy of `bytes`, read position at the start.
void fill(VxBuff& b, std::vector<unsigned char> const& bytes) { b.cpy(bytes.data(), unsigned(bytes.size())); }

// Maps a struct format letter to the matching writer. q and Q both go through add_uint64 as the
// same 64-bit pattern, and any other letter writes nothing.
void add_value(VxBuff& b, ValueReference const& r)
{
    const std::string k = r.kind;
    if (k == "H") b.add_ushort((unsigned short)r.integer);
    else if (k == "h") b.add_short(short(r.integer));
    else if (k == "I") b.add_uint32(unsigned(r.integer));
    else if (k == "i") b.add_int(int(r.integer));
    else if (k == "q" || k == "Q") b.add_uint64((unsigned long long)r.integer);
    else if (k == "f") b.add_float(float(r.real));
    else if (k == "d") b.add_double(r.real);
}

// Reads the value back with the throwing form and compares it with the reference.
void check_read(VxBuff& b, ValueReference const& r)
{
    // Like add_value, any letter it does not know checks nothing.
    const std::string k = r.kind;
    if (k == "H") CHECK(b.get_ushort() == (unsigned short)r.integer);
    else if (k == "h") CHECK(b.get_short() == short(r.integer));
    else if (k == "I") CHECK(b.get_uint32() == unsigned(r.integer));
    else if (k == "i") CHECK(b.get_int() == int(r.integer));
    else if (k == "q" || k == "Q") CHECK(b.get_uint64() == (unsigned long long)r.integer);
    else if (k == "f") CHECK(b.get_float() == float(r.real));
    else if (k == "d") CHECK(b.get_double() == r.real);
}

} // namespace

TEST_CASE("VxBuff: typed values have Python's struct layout, written and read")
{
    for (auto const& r : value_references) {
        CAPTURE(r.kind);
        CAPTURE(r.integer);
        CAPTURE(r.real);
        VxBuff out;
        add_value(out, r);
        // The bytes written must equal the reference bytes built by Python's struct.
        CHECK(content(out) == r.bytes);

        VxBuff in;
        fill(in, r.bytes);
        check_read(in, r);
        // Nothing remaining shows the read consumed exactly the value's width.
        CHECK(in.remaining() == 0);
    }
    VxBuff b;
    b.add_bool(true);
    b.add_bool(false);
    b.add_char('x');
    b.add_uchar(0xFE);
    CHECK(content(b) == std::vector<unsigned char>{1, 0, 'x', 0xFE});
    // cpy replaces the content with the bytes 7 and 0. Any nonzero byte reads as true.
    b.cpy("\x07\x00", 2);
    CHECK(b.get_bool() == true);
    CHECK(b.get_bool() == false);
}

TEST_CASE("VxBuff: GUIDs are stored as uuid.bytes_le")
{
    for (auto const& r : guid_references) {
        vx::Guid g{r.data1, r.data2, r.data3, {}};
        // Data4 is an array and is copied separately from the three integer fields.
        std::memcpy(g.Data4, r.data4, 8);
        VxBuff b;
        b.add_guid(g);
        CHECK(content(b) == r.bytes);

        vx::Guid back{}, def{1, 2, 3, {}};
        b.get_guid(back, def);
        CHECK(std::memcmp(&back, &g, 16) == 0);
        // The single GUID has been consumed, so this read yields the default.
        b.get_guid(back, def);  // nothing left: the default
        CHECK(std::memcmp(&back, &def, 16) == 0);
    }
}

TEST_CASE("VxBuff: length-prefixed texts match bytes built by Python, both ways")
{
    for (auto const& r : text_references) {
        CAPTURE(r.text);
        VxBuff b;
        // The write returns true when the text fits its count.
        CHECK(b.add_len_cstr(r.text));
        CHECK(content(b) == r.len_cstr);
        VxBuff w;
        CHECK(w.add_len_wstr(r.wtext));
        CHECK(content(w) == r.len_wstr);

        VxBuff in;
        fill(in, r.len_cstr);
        CHECK(std::string(in.get_len_cstr()) == r.text);
        CHECK(in.remaining() == 0);
        // Each read form consumes the field, so the reference bytes are loaded again before the
        // next form.
        fill(in, r.len_cstr);
        char* dup = in.dup_len_cstr();
        CHECK(std::string(dup) == r.text);
        std::free(dup);
        fill(in, r.len_cstr);
        // The array is prefilled with "junk" so the check shows it was overwritten.
        char out[32] = "junk";
        in.set_len_cstr(out);
        CHECK(std::string(out) == r.text);
        fill(in, r.len_cstr);
        VxStr s;
        in.set_vx_str(&s);
        CHECK(std::string(s.c_str()) == r.text);
        CHECK(in.remaining() == 0);

        fill(in, r.len_wstr);
        CHECK(std::wstring(in.get_len_wstr()) == r.wtext);
        CHECK(in.remaining() == 0);
        fill(in, r.len_wstr);
        wchar_t wout[32] = L"junk";
        in.set_len_wstr(wout);
        CHECK(std::wstring(wout) == r.wtext);
        fill(in, r.len_wstr);
        wchar_t* wdup = in.dup_len_wstr();
        CHECK(std::wstring(wdup) == r.wtext);
        std::free(wdup);
    }
}

TEST_CASE("VxBuff: the other string encodings and their null forms")
{
    VxBuff b;
    b.add_len_cstr(nullptr);
    // A null text writes a count of 0, two zero bytes.
    CHECK(content(b) == std::vector<unsigned char>{0, 0});
    b.remove();
    b.add_len_wstr(nullptr);
    b.add_cstr(nullptr);
    b.add_wstr(nullptr);
    b.add_wstr(L"");
    // The 7 bytes are 2 for the null counted wide text, 1 for the null narrow text, and one zero
    // unit of 2 bytes each for the null and the empty wide text.
    CHECK(content(b) == std::vector<unsigned char>{0, 0, 0, 0, 0, 0, 0});
    b.remove();

    VxStr none, abc;
    abc.set("abc");
    b.add_vx_str(&none);
    b.add_vx_str(&abc);
    // The count includes the terminator: "abc" is stored as 4, 0, 'a', 'b', 'c', 0. An empty VxStr
    // writes count 0.
    CHECK(content(b) == std::vector<unsigned char>{0, 0, 4, 0, 'a', 'b', 'c', 0});
    b.remove();

    vcl::AnsiString ansi("hi"), empty;
    b.add_ansi_str(&ansi);
    b.add_ansi_str(&empty);
    b.add_cstr("x");
    b.add_wstr(L"ab");
    b.add_wide_str(vcl::UnicodeString(L"c"));
    // The content is "hi" plus a zero, a lone zero for the empty AnsiString, "x" plus a zero, a, b
    // and a zero unit in two bytes each, then c and a zero unit.
    CHECK(content(b) == std::vector<unsigned char>{'h', 'i', 0, 0, 'x', 0, 'a', 0, 'b', 0, 0, 0, 'c', 0, 0, 0});

    // Setting the cursor to 0 rewinds for reading without touching the content.
    b.cursor = 0;
    vcl::AnsiString a;
    b.set_ansi_str(&a);
    CHECK(a == vcl::AnsiString("hi"));
    // This is the empty AnsiString's lone zero, read as an empty text.
    CHECK(std::string(b.get_cstr()) == "");
    char* x = b.dup_cstr();
    CHECK(std::string(x) == "x");
    std::free(x);
    CHECK(std::wstring(b.get_wstr()) == L"ab");
    vcl::UnicodeString w;
    b.set_wide_str(&w);
    CHECK(w == L"c");
    CHECK(b.get_wstr() == nullptr);  // at the end: null, no move
    CHECK(b.get_wide_str(L"def") == L"def");

    // An empty wide text gives null but consumes its zero unit.
    b.cpy("\0\0z\0\0\0", 6);
    CHECK(b.get_wstr() == nullptr);
    CHECK(b.cursor == 2);
    CHECK(std::wstring(b.get_wstr()) == L"z");

    // A zero count: null after moving past the count.
    b.cpy("\0\0\0\0", 4);
    CHECK(b.get_len_cstr() == nullptr);
    CHECK(b.get_len_wstr() == nullptr);
    // Each zero count still moves the cursor past its two bytes: 2 + 2 = 4.
    CHECK(b.cursor == 4);
}

// The steps run on one buffer, and each checks length and capacity after its call. The first add
// on no block gives 0 + 4 = 4. A byte on a full block of 4 gives 2 * 4 + 2 = 10. Adding 2 at
// length 8 reaches 10, so the capacity becomes 12. set_buff_len(2) at length 13 and capacity 15
// gives 13 + 2 >= 15, so the capacity becomes 17 while the length stays 13.
TEST_CASE("VxBuff: blocks grow by the exact rules")
{
    struct Step {
        const char* what;
        void (*run)(VxBuff&);
        unsigned length, capacity;
    };
    const Step steps[] = {
        {"add on no block: capacity + n", [](VxBuff& b) { b.add_int(1); }, 4, 4},
        {"a byte on a full block: 2c + 2", [](VxBuff& b) { b.add_char('a'); }, 5, 10},
        {"a byte that fits", [](VxBuff& b) { b.add_bool(true); }, 6, 10},
        {"add that ends short of capacity stays", [](VxBuff& b) { b.add_ushort(1); }, 8, 10},
        {"add that reaches capacity exactly grows by n", [](VxBuff& b) { b.add_ushort(2); }, 10, 12},
        {"add of nothing", [](VxBuff& b) { b.add("x", 0); }, 10, 12},
        {"add of a negative size", [](VxBuff& b) { b.add("x", -5); }, 10, 12},
        {"a null source reserves", [](VxBuff& b) { b.add(nullptr, 3); }, 13, 15},
        {"set_buff_len: length + n >= capacity grows by n", [](VxBuff& b) { b.set_buff_len(2); }, 13, 17},
        {"set_buff_len that fits", [](VxBuff& b) { b.set_buff_len(3); }, 13, 17},
        {"cpy shorter than capacity", [](VxBuff& b) { b.cpy("abcdefghijklmnop", 16); }, 16, 17},
        {"cpy of n >= capacity grows by n", [](VxBuff& b) { b.cpy("abcdefghijklmnopq", 17); }, 17, 34},
        {"cpy of n == capacity grows too", [](VxBuff& b) { b.cpy("abcdefghijklmnopqrstuvwxyz01234567", 34); }, 34, 68},
        {"a byte that fits after cpy", [](VxBuff& b) { b.add_uchar(1); }, 35, 68},
    };
    VxBuff b;
    for (auto const& s : steps) {
        CAPTURE(s.what);
        s.run(b);
        CHECK(b.length == s.length);
        CHECK(b.capacity == s.capacity);
    }
    // The last cpy replaced all earlier content, and only the byte 1 was added after it.
    CHECK(std::memcmp(b.data, "abcdefghijklmnopqrstuvwxyz01234567\x01", 35) == 0);

    VxBuff sized(100);
    CHECK(sized.capacity == 100);
    CHECK(sized.length == 0);
    // remove frees the block and leaves no capacity.
    sized.remove();
    CHECK(sized.capacity == 0);
    CHECK(sized.data == nullptr);
}

TEST_CASE("VxBuff: adding a buffer's own bytes survives the move of its block")
{
    VxBuff b;
    b.add("abcd", 4);
    // The source lies inside the block being grown. The result "abcdabcd" shows the bytes were
    // taken before the old block went away.
    b.add(b.data, 4);  // grows and moves the block while reading from it
    // This copies bytes 2 to 5, "cdab", onto the end, giving 12 bytes.
    b.add(b.data + 2, 4);
    CHECK(std::string(b.data, b.length) == "abcdabcdcdab");
    // Bytes 4 to 7 of the buffer's own content, "abcd", become the whole content.
    b.cpy(b.data + 4, 4);
    CHECK(std::string(b.data, b.length) == "abcd");
}

TEST_CASE("VxBuff: throwing forms leave the position, default forms give the default")
{
    VxBuff b;
    b.cpy("\x01\x02\x03", 3);
    // An int needs 4 bytes and only 3 are there. The throw leaves the cursor unchanged.
    CHECK_THROWS_AS(b.get_int(), VxReadException);
    CHECK(b.cursor == 0);
    CHECK(b.get_int(7) == 7);
    CHECK(b.cursor == 0);
    CHECK(b.get_uint32(9u) == 9u);
    CHECK(b.get_float(1.5f) == 1.5f);
    CHECK(b.get_uint64(5ull) == 5ull);
    CHECK(b.get_double(2.5) == 2.5);
    CHECK_THROWS_AS(b.get_uint64(), VxReadException);
    CHECK_THROWS_AS(b.get_double(), VxReadException);
    // The first two bytes are read little-endian as 0x0201, leaving one byte. A short then fails,
    // but a char still fits.
    CHECK(b.get_ushort() == 0x0201);
    CHECK_THROWS_AS(b.get_short(), VxReadException);
    CHECK(b.get_ushort((unsigned short)4) == 4);
    CHECK(b.get_char() == 3);
    CHECK_THROWS_AS(b.get_char(), VxReadException);
    CHECK_THROWS_AS(b.get_uchar(), VxReadException);
    CHECK_THROWS_AS(b.get_bool(), VxReadException);
    CHECK(b.get_char('q') == 'q');
    CHECK(b.get_uchar((unsigned char)9) == 9);
    CHECK(b.get_bool(true) == true);
    CHECK(b.cursor == 3);

    VxBuff empty;
    CHECK_THROWS_AS(empty.get_char(), VxReadException);
    CHECK(empty.get_int(-3) == -3);
    Vx_Short_Date d;
    d.value = 77;
    empty.set_vx_date(&d);
    // On an empty buffer the date is set to 0 rather than left at 77.
    CHECK(d.value == 0);
}

TEST_CASE("VxBuff: reads driven by hostile or truncated lengths fail inside the content")
{
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
    };
    // Counts that run past the content, texts without a terminator, a lone byte of a count.
    const Case cases[] = {
        {"one byte of a count", {5}},
        {"count beyond the content", {0x10, 0x00, 'a', 'b', 0}},
        {"count of 65535 with three bytes", {0xFF, 0xFF, 'a', 'b', 0}},
        {"counted bytes without a terminator", {0x02, 0x00, 'a', 'b'}},
    };
    for (auto const& c : cases) {
        CAPTURE(c.what);
        VxBuff b;
        // The bytes sit in an exact external block: nothing after them belongs to the buffer.
        std::vector<unsigned char> exact = c.bytes;
        // An external block of exactly these bytes means any read past them would leave the
        // buffer's content.
        b.set_ext_buffer(reinterpret_cast<char*>(exact.data()), unsigned(exact.size()));

        CHECK_THROWS_AS(b.get_len_cstr(), VxReadException);
        CHECK(b.cursor == 0);
        CHECK(std::string(b.get_len_cstr("def")) == "def");
        CHECK(b.cursor == 0);
        CHECK_THROWS_AS(b.dup_len_cstr(), VxReadException);
        // The counted wide forms return null here instead of throwing.
        CHECK(b.get_len_wstr() == nullptr);
        CHECK(b.dup_len_wstr() == nullptr);
        CHECK(b.cursor == 0);
        VxStr s;
        b.set_vx_str(&s, "fallback");
        // Only the case with count 2 and bytes a, b gives a text. It is one character shorter than
        // its count, "a". Every other case gives the fallback.
        CHECK(std::string(s.c_str()) == (c.bytes.size() >= 4 && c.bytes[0] == 2 ? "a" : "fallback"));
        b.cursor = 0;
        // The throwing set forms are checked only when a whole count is present and it is not 2.
        // They clear the destination's first character and keep the cursor.
        if (c.bytes.size() >= 2 && c.bytes[0] != 2) {
            CHECK_THROWS_AS(b.set_vx_str(&s), VxReadException);
            CHECK(b.cursor == 0);
            char out[64] = "junk";
            CHECK_THROWS_AS(b.set_len_cstr(out), VxReadException);
            CHECK(out[0] == 0);
            wchar_t wout[64] = L"junk";
            CHECK_THROWS_AS(b.set_len_wstr(wout), VxReadException);
            CHECK(wout[0] == 0);
            CHECK(b.cursor == 0);
        }
    }

    SUBCASE("a count that does not fit the caller's array")
    {
        VxBuff b;
        b.add_len_cstr("abcdefgh");
        b.add_len_wstr(L"abcdefgh");
        char small[4] = "zz";
        // The count 9 ("abcdefgh" plus the terminator) is checked against the array's size of 4.
        // The call throws, clears the array and keeps the cursor.
        CHECK_THROWS_AS(b.set_len_cstr(small), VxReadException);
        CHECK(small[0] == 0);
        CHECK(b.cursor == 0);
        char fits[9];
        b.set_len_cstr(fits);
        CHECK(std::string(fits) == "abcdefgh");
        wchar_t wsmall[8];
        CHECK_THROWS_AS(b.set_len_wstr(wsmall), VxReadException);
        wchar_t wfits[9];
        b.set_len_wstr(wfits);
        CHECK(std::wstring(wfits) == L"abcdefgh");
    }
    SUBCASE("counted bytes without a terminator are terminated when there is room")
    {
        VxBuff b;
        b.cpy("\x02\x00" "ab" "\x03\x00" "xyz", 9);
        char out[3];
        b.set_len_cstr(out);
        CHECK(std::string(out) == "ab");
        char tight[3];
        // The cursor stays on the "xyz" field after the throw, so the wide read below takes the
        // same three bytes.
        CHECK_THROWS_AS(b.set_len_cstr(tight), VxReadException);  // "xyz" needs four
        wchar_t w[4];
        b.set_len_wstr(w);  // three bytes: 'x' 'y' as one unit, 'z' as the last
        CHECK(w[0] == wchar_t('x' | ('y' << 8)));
        CHECK(w[1] == L'z');
        CHECK(w[2] == 0);
    }
    SUBCASE("unterminated texts at the end of the content")
    {
        std::vector<char> bytes = {'a', 'b', 'c', 0, 'd'};
        VxBuff b;
        // The content is the single byte 'd', and nothing after it belongs to the buffer.
        b.set_ext_buffer(bytes.data() + 4, 1);  // 'd' and nothing after it that belongs to b
        CHECK_THROWS_AS(b.get_cstr(), VxReadException);
        CHECK_THROWS_AS(b.dup_cstr(), VxReadException);
        vcl::AnsiString a("keep");
        CHECK_THROWS_AS(b.set_ansi_str(&a), VxReadException);
        // Unlike the counted set forms, these leave the destination as it was when they throw.
        CHECK(a == vcl::AnsiString("keep"));
        CHECK(b.get_wstr() == nullptr);
        vcl::UnicodeString w(L"keep");
        CHECK_THROWS_AS(b.set_wide_str(&w), VxReadException);
        CHECK(w == L"keep");
        CHECK(b.get_wide_str(L"def") == L"def");
        CHECK(b.cursor == 0);
    }
    SUBCASE("memory reads")
    {
        VxBuff b;
        b.cpy("abcdef", 6);
        CHECK_THROWS_AS(b.get_mem(7), VxReadException);
        // A negative size is refused too, not read as a huge count.
        CHECK_THROWS_AS(b.get_mem(-1), VxReadException);
        char dst[8] = {};
        CHECK_THROWS_AS(b.set_mem(dst, 0x7FFFFFFF), VxReadException);
        CHECK(b.cursor == 0);
        // get_mem returns a pointer into the content and moves the cursor past the bytes.
        CHECK(std::string(b.get_mem(2), 2) == "ab");
        b.set_mem(dst, 3);
        CHECK(std::string(dst) == "cde");
        b.set_mem(nullptr, 1);  // moves without copying
        CHECK(b.remaining() == 0);
    }
}

TEST_CASE("VxBuff: sub-buffers are bounded views")
{
    VxBuff b;
    // The layout is count 3, "xyz", count 0, count 100, then one byte 'q'.
    b.add_uint32(3);
    b.add("xyz", 3);
    b.add_uint32(0);
    b.add_uint32(100);
    b.add("q", 1);

    VxBuff sub;
    sub.add("owned", 5);
    // The view starts after the 4-byte count and no longer owns a block, even though sub held its
    // own "owned" bytes before.
    CHECK(b.set_sub_buff(&sub));
    CHECK_FALSE(sub.owns);
    CHECK(sub.length == 3);
    CHECK(sub.data == b.data + 4);
    CHECK(sub.get_char() == 'x');
    CHECK_FALSE(b.set_sub_buff(&sub));  // a count of 0: an empty view
    CHECK(sub.length == 0);
    const unsigned at = b.cursor;
    // The count of 100 runs past the single byte left, so this throws and the cursor stays on that
    // count.
    CHECK_THROWS_AS(b.set_sub_buff(&sub), VxReadException);
    CHECK(b.cursor == at);

    // Fewer than four bytes: a count of 0, the position stays.
    VxBuff tiny;
    tiny.cpy("ab", 2);
    // With fewer than four bytes the call acts as a count of 0 and does not move.
    CHECK_FALSE(tiny.set_sub_buff(&sub));
    CHECK(tiny.cursor == 0);

    // A view never grows: adding to it throws whatever the size.
    CHECK_THROWS_AS(sub.add("a", 0), VxReadException);
    CHECK_THROWS_AS(sub.add_int(1), VxReadException);
    // set_int_buffer gives the view its own block again, after which adds grow it as usual.
    sub.set_int_buffer();
    sub.add_int(1);
    CHECK(sub.owns);
    CHECK(sub.length == 4);
}

TEST_CASE("VxBuff: an external block is written in place only where it fits")
{
    char block[8] = "1234567";
    VxBuff b;
    b.add_int(5);
    b.set_ext_buffer(block, 8);  // frees the owned block
    CHECK(b.cursor == 0);
    // The whole external block counts as content, so it is full and any add throws, even one of 0
    // bytes.
    CHECK_THROWS_AS(b.add("", 0), VxReadException);
    CHECK_THROWS_AS(b.add_len_cstr("a"), VxReadException);
    CHECK_THROWS_AS(b.add_char('x'), VxReadException);  // full
    // A cpy of 8 reaches the capacity and would need to grow, which an external block cannot.
    CHECK_THROWS_AS(b.cpy("12345678", 8), VxReadException);
    CHECK_THROWS_AS(b.set_buff_len(1), VxReadException);
    // The 2 bytes fit, so "ab" is written into the caller's block, its third byte stays '3', and
    // the length becomes 2.
    b.cpy("ab", 2);  // fits: written into the caller's block
    CHECK(std::string(block, 3) == std::string("ab3"));
    b.add_char('c');
    CHECK(block[2] == 'c');
    b.remove();  // nothing for an external block
    CHECK(b.data == block);
    // set_int_buffer drops the external block without touching it, so the block keeps the writes
    // made through it.
    b.set_int_buffer();
    CHECK(b.data == nullptr);
    CHECK(std::string(block) == "abc4567");
}

TEST_CASE("VxBuff: a text whose count does not fit 16 bits is cut to what the count holds and reported")
{
    // The count includes the terminator, so 0xFFFE characters give a count of 0xFFFF.
    const std::string a(0xFFFE, 'a');  // count 0xFFFF: the largest that fits
    const std::string too_long(0xFFFF, 'a');
    // The wide count is in bytes: (0x7FFE + 1) * 2 = 0xFFFE.
    const std::wstring w(0x7FFE, L'w');
    const std::wstring w_too_long(0x7FFF, L'w');
    VxBuff b;
    CHECK(b.add_len_cstr(a.c_str()));
    CHECK(b.length == 2 + 0xFFFF);
    CHECK(b.get_ushort() == 0xFFFF);
    b.remove();
    CHECK(b.add_len_wstr(w.c_str()));
    CHECK(b.length == 2 + 0xFFFE);
    CHECK(std::wstring(b.get_len_wstr()) == w);
    b.remove();

    // Each cut field is whole, terminated, and the field after it reads back.
    VxStr s;
    s.set(too_long.c_str());
    // Too long a text returns false and writes the largest text the count holds, terminated.
    CHECK_FALSE(b.add_len_cstr(too_long.c_str()));
    CHECK_FALSE(b.add_len_wstr(w_too_long.c_str()));
    CHECK_FALSE(b.add_vx_str(&s));
    b.add_int(4242);
    CHECK(std::string(b.get_len_cstr()) == a);
    CHECK(std::wstring(b.get_len_wstr()) == w);
    CHECK(std::string(b.get_len_cstr()) == a);
    CHECK(b.get_int() == 4242);
    // Reading back every cut field and the int to the exact end shows each field took exactly the
    // bytes its count names.
    CHECK(b.cursor == b.length);
}

TEST_CASE("VxBuff: a buffer inside a buffer, dates and reserved memory")
{
    VxBuff inner;
    inner.add("abc", 3);
    VxBuff b;
    b.add_vx_buff(&inner);
    // A null buffer writes a 4-byte count of 0.
    b.add_vx_buff(nullptr);
    Vx_Short_Date d;
    d.set(2024, 5, 17);
    b.add_vx_date(&d);
    // The two bytes are copied in, and the returned pointer addresses them at the end of the
    // content.
    char* at = b.add_mem(2, "zz");
    CHECK(at == b.data + b.length - 2);
    CHECK(content(b) == std::vector<unsigned char>{3, 0, 0, 0, 'a', 'b', 'c', 0, 0, 0, 0,
                                                   (unsigned char)(d.value & 0xFF), (unsigned char)(d.value >> 8), 'z', 'z'});
    VxBuff empty;
    CHECK(empty.add_mem(0, nullptr) == nullptr);
    // Offset 11 is where the date starts.
    b.cursor = 11;
    Vx_Short_Date back;
    b.set_vx_date(&back);
    CHECK(back.value == d.value);
}

TEST_CASE("Vx_Dyn_Buff only grows and keeps its content")
{
    Vx_Dyn_Buff d;
    CHECK(d.size == 0);
    char* p = d.make_space(4);
    std::memcpy(p, "abcd", 4);
    // A request the current size already covers returns the same pointer and does not shrink.
    CHECK(d.make_space(2) == p);
    CHECK(d.size == 4);
    p = d.make_space(100);
    // The size becomes exactly the request, and the first 4 bytes are kept.
    CHECK(d.size == 100);
    CHECK(std::memcmp(p, "abcd", 4) == 0);
    d.reset();
    CHECK(d.size == 0);
    CHECK(d.data == nullptr);
}

TEST_CASE("Vx_Circular_Buffer: a ring of pointers, alone and shared by two threads")
{
    int a = 1, b = 2, c = 3, d = 4;
    // Capacity is 3. Pops come out in push order, and a push when full returns false.
    Vx_Circular_Buffer ring(3, false);
    CHECK(ring.is_empty());
    CHECK(ring.push_head(&a));
    CHECK(ring.push_head(&b));
    CHECK(ring.push_head(&c));
    CHECK(ring.is_full());
    CHECK_FALSE(ring.push_head(&d));
    CHECK(ring.pop_tail() == &a);
    CHECK(ring.push_head(&d));  // wraps around
    CHECK(ring.pop_tail() == &b);
    CHECK(ring.pop_tail() == &c);
    CHECK(ring.pop_tail() == &d);
    CHECK(ring.pop_tail() == nullptr);
    // The end flag starts out clear.
    CHECK_FALSE(ring.get_end_of_buffer());

    Vx_Circular_Buffer none(0, false);
    // With capacity 0 the ring is always full and always empty to pop.
    CHECK(none.is_full());
    CHECK_FALSE(none.push_head(&a));
    CHECK(none.pop_tail() == nullptr);

    // One producer and one consumer: every pointer arrives once and in order.
    Vx_Circular_Buffer shared(4, true);
    constexpr int total = 20000;
    // The vector is sized before the thread starts, so element addresses stay valid. Each value is
    // written before its pointer is pushed.
    std::vector<int> values(total);
    // The 60-second deadline ends both loops if the exchange ever stalls.
    const auto deadline = GetTickCount64() + 60000;
    std::thread producer([&] {
        for (int i = 0; i < total; ++i) {
            values[i] = i;
            while (!shared.push_head(&values[i]) && GetTickCount64() < deadline)
                std::this_thread::yield();
        }
        // The flag is set only after the last push, so once it is seen nothing more will arrive.
        shared.set_end_of_buffer();
    });
    int expected = 0;
    bool in_order = true;
    while (GetTickCount64() < deadline) {
        void* p = shared.pop_tail();
        if (p) {
            in_order = in_order && *static_cast<int*>(p) == expected;
            ++expected;
        } else if (shared.get_end_of_buffer() && shared.is_empty()) {
            break;
        } else {
            std::this_thread::yield();
        }
    }
    producer.join();
    CHECK(in_order);
    CHECK(expected == total);
}
