// VxStr: the block layout and its exact growth, texts that point into the string's own block,
// comparisons with and without a block.
#include "vx_str.h"

#include "vcl/StdCtrls.h"

#include <doctest/doctest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <new>
#include <malloc.h>
#include <string>

// Every allocation through operator new in this program is counted, so that a test can show
// that an operation built no temporary string (VxStr's own block comes from realloc, not new).
namespace {
// Counts each call of the replaced global operator new below; a test reads it before and after an
// operation and expects no difference, so any temporary std::string, std::wstring or std::function
// built inside a VxStr operation shows up here.
std::atomic<long> news{0};
}

void* operator new(size_t n)
{
    ++news;
    // A zero-byte request is raised to one byte so that malloc still hands back a distinct, usable
    // pointer instead of possibly null.
    if (void* p = std::malloc(n ? n : 1))
        return p;
    // Failure throws std::bad_alloc, as a plain operator new must, rather than returning null.
    throw std::bad_alloc();
}
// Blocks come from malloc above, so the unsized and sized deletes both give them back with free;
// leaving either one out would mix this allocator with the default one.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }

namespace {

// Bytes of the whole heap block (counters included).
size_t block_bytes(const VxStr& s) { return _msize(reinterpret_cast<int*>(s.text) - 2); }

} // namespace

// The steps run in order on one string, so each row's capacity and byte count follow from the row
// before. For example, "xyz" with capacity 4 plus "de" asks for 2(3 + 2 + 1) + 8 = 20 bytes; then
// a character with capacity c = 6 asks for 2·6 + 11 = 23 bytes with capacity 2·6 + 3 = 15;
// check_space(20) then asks for 2·15 + 2·20 + 9 = 79 bytes.
TEST_CASE("VxStr: the counters sit in front of the text and the block grows by its rules")
{
    VxStr s;
    CHECK(s.text == nullptr);
    CHECK(s.length() == 0);

    struct Step {
        const char* what;
        void (*run)(VxStr&);
        const char* text;
        int capacity;
        size_t bytes;
    };
    const Step steps[] = {
        {"set on no block: 2n + 10 bytes, capacity n + 1", [](VxStr& v) { v.set("abc"); }, "abc", 4, 16},
        {"a shorter text fits in place", [](VxStr& v) { v.set("ab"); }, "ab", 4, 16},
        {"need == capacity is not in place", [](VxStr& v) { v.set("xyz"); }, "xyz", 4, 16},
        {"append: 2(m + k + 1) + 8 bytes", [](VxStr& v) { v.add("de"); }, "xyzde", 6, 20},
        {"a character: 2c + 11 bytes, capacity 2c + 3", [](VxStr& v) { v.add('!'); }, "xyzde!", 15, 23},
        {"bytes that fit", [](VxStr& v) { v.add("12", 2); }, "xyzde!12", 15, 23},
        {"check_space: 2c + 2n + 9 bytes", [](VxStr& v) { v.check_space(20); }, "xyzde!12", 71, 79},
        {"alloc_buff_size: 2n + 8 bytes, capacity n", [](VxStr& v) { v.alloc_buff_size(100); }, "xyzde!12", 100, 208},
        {"set_size keeps a block that is large enough", [](VxStr& v) { v.set_size("hello", 3); }, "he", 100, 208},
        {"reset (n) sizes like a replacement", [](VxStr& v) { v.reset(300); }, "", 301, 610},
    };
    for (const Step& step : steps) {
        CAPTURE(step.what);
        step.run(s);
        CHECK(std::string(s.text) == step.text);
        CHECK(s.length() == int(std::strlen(step.text)));
        CHECK(s.capacity() == step.capacity);
        // The reported block may be larger than the request, so up to 15 bytes above the expected
        // size are accepted.
        CHECK(block_bytes(s) >= step.bytes);
        CHECK(block_bytes(s) < step.bytes + 16);
    }

    // A fresh string has c = 0, so one character gives capacity 2·0 + 3 = 3.
    VxStr c;
    c.add('a');
    CHECK(c.capacity() == 3);
    CHECK(c.length() == 1);
    // Appending the terminator character adds nothing: the length stays 1.
    c.add('\0');
    CHECK(c.length() == 1);
    CHECK(std::string(c.text) == "a");
}

TEST_CASE("VxStr: a source inside the string's own block is copied before the block moves")
{
    VxStr s;
    s.set("abc");
    // "abc" has capacity 4 and the result needs 7 bytes, so the block is reallocated while the
    // source still points into the old one.
    s.add(s.text); // needs a larger block
    CHECK(std::string(s.text) == "abcabc");

    s.set("hello world");
    s.set(s.text + 6);
    CHECK(std::string(s.text) == "world");

    s.set("ab");
    // All four arguments point at the text that sprintf overwrites, so they must be read before
    // the new text is written.
    s.sprintf("%s-%s-%s-%s", s.text, s.text, s.text, s.text);
    CHECK(std::string(s.text) == "ab-ab-ab-ab");
    s.add_sprintf("|%s", s.text);
    CHECK(std::string(s.text) == "ab-ab-ab-ab|ab-ab-ab-ab");

    s.set("xy");
    s.add(s.text, 2);
    s.add(s.text, 4);
    CHECK(std::string(s.text) == "xyxyxyxy");

    // The same with room to spare: the text is rewritten in its own block.
    s.reset(200);
    s.set("ab");
    s.sprintf("%s-%s", s.text, s.text + 1);
    CHECK(std::string(s.text) == "ab-b");
    s.add_sprintf("|%s|%s", s.text, s.text);
    CHECK(std::string(s.text) == "ab-b|ab-b|ab-b");
    s.set("ab");
    s.cpyncat("x", s.text, s.text, nullptr);
    CHECK(std::string(s.text) == "xabab");
    s.ncat(s.text, "|", s.text + 1, nullptr);
    CHECK(std::string(s.text) == "xababxabab|abab");
    s.set("-a\nb");
    s.set_utf8(s.text + 1, true);
    CHECK(std::string(s.text) == "a<br>b");
    s.set("abcdef");
    s.set_size(s.text + 2, 3);
    CHECK(std::string(s.text) == "cd");
    s.set("abc");
    // Four raw bytes from offset 1 are "b", "c", the terminator and one byte after it inside the
    // 201-byte capacity, so the length becomes 3 + 4 = 7; only the first six bytes have known
    // values.
    s.add(s.text + 1, 4); // raw bytes, the terminator and what follows it included
    CHECK(s.length() == 7);
    CHECK(std::memcmp(s.text, "abcbc\0", 6) == 0);

    VxStr t;
    t.set("q");
    // Self-assignment must not free the text before copying it.
    t = t;
    CHECK(std::string(t.text) == "q");
}

TEST_CASE("VxStr: setting and appending texts")
{
    VxStr s;
    s.set("zz");
    // A count of 0 or a null source leaves the old text; a count above the source length takes the
    // whole source, and 2 takes "ab".
    s.set_substr("abc", 0);
    CHECK(std::string(s.text) == "zz");
    s.set_substr(nullptr, 3);
    CHECK(std::string(s.text) == "zz");
    s.set_substr("abc", 5);
    CHECK(std::string(s.text) == "abc");
    s.set_substr("abc", 2);
    CHECK(std::string(s.text) == "ab");

    s.set("abc");
    // Deleting more characters than there are empties the string.
    s.delete_last_n_char(10);
    CHECK(std::string(s.text) == "");

    s.set("  a b  ");
    s.trim();
    CHECK(std::string(s.text) == "a b");
    CHECK(s.length() == 3);
    // 0xA0 is not treated as a blank: only the trailing space goes, the leading 0xA0 and the space
    // after it stay.
    s.set("\xA0 a ");
    s.trim();
    CHECK(std::string(s.text) == "\xA0 a");

    s.set_utf8("a\nb", true);
    CHECK(std::string(s.text) == "a<br>b");
    // ó and é have the same byte in Windows-1250 and in 1252 (Wine's usual ANSI code page).
    s.set_utf8("g\xC3\xB3r\xC3\xA9", false);
    CHECK(std::string(s.text) == "g\xF3r\xE9");
    // 0xC3 followed by "(" is not a valid UTF-8 sequence, and the earlier text is kept.
    s.set_utf8("\xC3\x28", false); // not UTF-8: left as it was
    CHECK(std::string(s.text) == "g\xF3r\xE9");

    s = L"G\u00F3r\u00E9";
    CHECK(std::string(s.text) == "G\xF3r\xE9");

    s.cpyncat("a", "b", "c", nullptr);
    CHECK(std::string(s.text) == "abc");
    // Pieces that are all empty leave the previous text in place.
    s.cpyncat("", "", nullptr);
    CHECK(std::string(s.text) == "abc");
    s.ncat("d", "", "e", nullptr);
    CHECK(std::string(s.text) == "abcde");

    s.as_int(-42);
    CHECK(std::string(s.text) == "-42");
    s.set(1.5);
    CHECK(std::string(s.text) == "1.500000");
    // "%lf" of 1e300 has over 300 characters: the exponent form keeps the number whole.
    s.set(-1e300);
    CHECK(std::string(s.text) == "-1.000000e+300");

    // Every carriage return and line feed is dropped, wherever it stands; the destination may be
    // the source itself.
    s.set("a\r\nb\nc\r");
    VxStr d;
    s.delete_all_r_n_char(d);
    CHECK(std::string(d.text) == "abc");
    s.delete_all_r_n_char(s);
    CHECK(std::string(s.text) == "abc");

    // The length is set to 5 with the terminator already at index 5, so the caller fills exactly
    // five bytes.
    s.set_buff_len(5);
    std::memcpy(s.text, "12345", 5);
    CHECK(s.length() == 5);
    CHECK(s.text[5] == '\0');

    VxStr moved;
    // The block moves to the destination and the source is left without one.
    moved.move_into(s);
    CHECK(s.text == nullptr);
    CHECK(std::string(moved.text) == "12345");
    moved.destroy();
    CHECK(moved.text == nullptr);
}

TEST_CASE("VxStr: comparisons with and without a block")
{
    VxStr fresh;
    CHECK(fresh == "");
    CHECK_FALSE(fresh == static_cast<const char*>(nullptr));
    CHECK(fresh.compare("") == 0);
    CHECK(fresh.contains("a") == nullptr);
    // Without a block, ends_with is false even for an empty suffix.
    CHECK_FALSE(fresh.ends_with(""));

    VxStr emptied;
    emptied.set("x");
    emptied.reset();
    VxStr other;
    other.set("plik.xml");
    VxStr same;
    same.set("plik.xml");
    const VxStr none;

    // The member operator== (the expression form) counts a missing text as ""; the free one,
    // called by name, tells a string without a block from an empty one.
    // Each row: what, the left string, the right side (a text or another VxStr), and the member's
    // and the free operator's answers.
    auto check_rows = [](const auto& rows) {
        for (const auto& c : rows) {
            INFO(std::string(c.what));
            // Each row is checked three ways; != follows the free operator, not the member one.
            CHECK((c.left == c.right) == c.member);
            CHECK(operator==(c.left, c.right) == c.free);
            CHECK((c.left != c.right) == !c.free);
        }
    };
    struct Case {
        const char* what;
        const VxStr& left;
        const char* right;
        bool member, free;
    };
    const Case texts[] = {
        {"no block, null", fresh, nullptr, false, true},
        {"no block, empty", fresh, "", true, true},
        {"empty block, null", emptied, nullptr, false, false},
        {"empty block, empty", emptied, "", true, true},
        {"text, same text", other, "plik.xml", true, true},
        {"text, other text", other, "plik.XML", false, false},
        {"text, null", other, nullptr, false, false},
    };
    check_rows(texts);
    struct Pair {
        const char* what;
        const VxStr& left;
        const VxStr& right;
        bool member, free;
    };
    const Pair pairs[] = {
        {"both without block", fresh, none, true, true},
        {"empty block, no block", emptied, none, true, false},
        {"no block, empty block", fresh, emptied, true, true},
        {"equal texts", other, same, true, true},
        {"text, no block", other, none, false, false},
    };
    check_rows(pairs);

    VxStr s;
    s.set("plik.xml");
    // ends_with ignores case, while equals does not.
    CHECK(s.ends_with(".XML"));
    CHECK_FALSE(s.ends_with("plik.xml.bak"));
    CHECK(s.equals_i("PLIK.XML"));
    CHECK_FALSE(s.equals("PLIK.XML"));
    CHECK(std::string(s.contains(".x")) == ".xml");
    CHECK(s.compare("plik.xmm") < 0);
    vcl::UnicodeString wide = L"PLIK.XML";
    CHECK(s.compare_i(wide) == 0);
}

TEST_CASE("VxStr: operations on a string with room allocate nothing")
{
    // Texts longer than any small-string buffer, so that a temporary string would allocate.
    const char* long_a = "abcdefghijklmnopqrstuvwxyz0123456789";
    const char* long_b = "ABCDEFGHIJKLMNOPQRSTUVWXYZ9876543210";
    const wchar_t* long_w = L"wide text that is longer than a small buffer: \u00F3\u00E9";
    struct Case {
        const char* what;
        std::function<void(VxStr&)> run;
        std::string text;
    };
    const Case cases[] = {
        {"sprintf", [&](VxStr& s) { s.sprintf("%s-%d-%s", long_a, 42, long_b); },
         std::string(long_a) + "-42-" + long_b},
        {"add_sprintf", [&](VxStr& s) { s.add_sprintf("%s|%s", long_a, long_b); },
         std::string("start") + long_a + "|" + long_b},
        {"cpyncat", [&](VxStr& s) { s.cpyncat(long_a, "+", long_b, nullptr); }, std::string(long_a) + "+" + long_b},
        {"ncat", [&](VxStr& s) { s.ncat(long_a, "", long_b, nullptr); }, std::string("start") + long_a + long_b},
        {"set_utf8", [&](VxStr& s) { s.set_utf8("line one of a longer text\nline two, g\xC3\xB3r\xC3\xA9", true); },
         "line one of a longer text<br>line two, g\xF3r\xE9"},
        {"add of a wide text", [&](VxStr& s) { s.add(long_w); },
         "startwide text that is longer than a small buffer: \xF3\xE9"},
        {"operator= of a wide text", [&](VxStr& s) { s = long_w; },
         "wide text that is longer than a small buffer: \xF3\xE9"},
        {"delete_all_r_n_char into itself", [&](VxStr& s) {
             s.set("first line of the text\r\nsecond line of the text\n");
             s.delete_all_r_n_char(s);
         },
         "first line of the textsecond line of the text"},
    };
    for (const Case& c : cases) {
        INFO(std::string(c.what));
        VxStr s;
        // Each case starts from a 400-byte capacity holding "start", so no operation needs a
        // larger block.
        s.reset(400);
        s.set("start");
        const char* block = s.text;
        const long before = news;
        c.run(s);
        // No operator new call while the operation runs, and the block address is unchanged
        // afterwards.
        CHECK(news - before == 0);
        CHECK(s.text == block); // the block stayed where it was
        CHECK(std::string(s.text) == c.text);
        CHECK(s.length() == int(c.text.size()));
    }

    VxStr source;
    source.set("a\r\nlonger text without its line ends\r\n");
    VxStr dst;
    dst.reset(400);
    const long before = news;
    // Writing into another string with room also allocates nothing.
    source.delete_all_r_n_char(dst);
    CHECK(news - before == 0);
    CHECK(std::string(dst.text) == "alonger text without its line ends");
}

TEST_CASE("VxStr: the text of an edit and of a memo")
{
    vcl::TEdit* edit = vcl::New<vcl::TEdit>(nullptr);
    edit->SetText(L"G\u00F3ra");
    VxStr s;
    // The edit's wide text is converted to single-byte characters, with ó becoming 0xF3.
    s.set(static_cast<vcl::TCustomEdit*>(edit));
    CHECK(std::string(s.text) == "G\xF3ra");
    vcl::Free(edit);

    vcl::TMemo* memo = vcl::New<vcl::TMemo>(nullptr);
    memo->Lines()->Add(L"one");
    memo->Lines()->Add(L"two");
    s.set(memo);
    // Each memo line, the last one included, ends in CR LF.
    CHECK(std::string(s.text) == "one\r\ntwo\r\n");
    vcl::Free(memo);
}
