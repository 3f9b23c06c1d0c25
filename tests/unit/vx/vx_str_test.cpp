// VxStr: the block layout and its exact growth, texts that point into the string's own block,
// comparisons with and without a block.
#include "vx_str.h"

#include "vcl/StdCtrls.h"

#include <doctest/doctest.h>

#include <cstring>
#include <malloc.h>
#include <string>

namespace {

// Bytes of the whole heap block (counters included).
size_t block_bytes(const VxStr& s) { return _msize(reinterpret_cast<int*>(s.text) - 2); }

} // namespace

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
        CHECK(block_bytes(s) >= step.bytes);
        CHECK(block_bytes(s) < step.bytes + 16);
    }

    VxStr c;
    c.add('a');
    CHECK(c.capacity() == 3);
    CHECK(c.length() == 1);
    c.add('\0');
    CHECK(c.length() == 1);
    CHECK(std::string(c.text) == "a");
}

TEST_CASE("VxStr: a source inside the string's own block is copied before the block moves")
{
    VxStr s;
    s.set("abc");
    s.add(s.text); // needs a larger block
    CHECK(std::string(s.text) == "abcabc");

    s.set("hello world");
    s.set(s.text + 6);
    CHECK(std::string(s.text) == "world");

    s.set("ab");
    s.sprintf("%s-%s-%s-%s", s.text, s.text, s.text, s.text);
    CHECK(std::string(s.text) == "ab-ab-ab-ab");
    s.add_sprintf("|%s", s.text);
    CHECK(std::string(s.text) == "ab-ab-ab-ab|ab-ab-ab-ab");

    s.set("xy");
    s.add(s.text, 2);
    s.add(s.text, 4);
    CHECK(std::string(s.text) == "xyxyxyxy");

    VxStr t;
    t.set("q");
    t = t;
    CHECK(std::string(t.text) == "q");
}

TEST_CASE("VxStr: setting and appending texts")
{
    VxStr s;
    s.set("zz");
    s.set_substr("abc", 0);
    CHECK(std::string(s.text) == "zz");
    s.set_substr(nullptr, 3);
    CHECK(std::string(s.text) == "zz");
    s.set_substr("abc", 5);
    CHECK(std::string(s.text) == "abc");
    s.set_substr("abc", 2);
    CHECK(std::string(s.text) == "ab");

    s.set("abc");
    s.delete_last_n_char(10);
    CHECK(std::string(s.text) == "");

    s.set("  a b  ");
    s.trim();
    CHECK(std::string(s.text) == "a b");
    CHECK(s.length() == 3);
    s.set("\xA0 a ");
    s.trim();
    CHECK(std::string(s.text) == "\xA0 a");

    s.set_utf8("a\nb", true);
    CHECK(std::string(s.text) == "a<br>b");
    // ó and é have the same byte in Windows-1250 and in 1252 (Wine's usual ANSI code page).
    s.set_utf8("g\xC3\xB3r\xC3\xA9", false);
    CHECK(std::string(s.text) == "g\xF3r\xE9");
    s.set_utf8("\xC3\x28", false); // not UTF-8: left as it was
    CHECK(std::string(s.text) == "g\xF3r\xE9");

    s = L"G\u00F3r\u00E9";
    CHECK(std::string(s.text) == "G\xF3r\xE9");

    s.cpyncat("a", "b", "c", nullptr);
    CHECK(std::string(s.text) == "abc");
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

    s.set("a\r\nb\nc\r");
    VxStr d;
    s.delete_all_r_n_char(d);
    CHECK(std::string(d.text) == "abc");
    s.delete_all_r_n_char(s);
    CHECK(std::string(s.text) == "abc");

    s.set_buff_len(5);
    std::memcpy(s.text, "12345", 5);
    CHECK(s.length() == 5);
    CHECK(s.text[5] == '\0');

    VxStr moved;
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
    CHECK(vxstr_eq(fresh, static_cast<const char*>(nullptr)));
    CHECK(vxstr_eq(fresh, VxStr()));
    CHECK(fresh.compare("") == 0);
    CHECK(fresh.contains("a") == nullptr);
    CHECK_FALSE(fresh.ends_with(""));

    VxStr s;
    s.set("x");
    s.reset();
    CHECK_FALSE(vxstr_eq(s, static_cast<const char*>(nullptr)));
    CHECK(s != static_cast<const char*>(nullptr));
    CHECK(vxstr_eq(s, ""));

    s.set("plik.xml");
    CHECK(s.ends_with(".XML"));
    CHECK_FALSE(s.ends_with("plik.xml.bak"));
    CHECK(s.equals_i("PLIK.XML"));
    CHECK_FALSE(s.equals("PLIK.XML"));
    CHECK(std::string(s.contains(".x")) == ".xml");
    VxStr other;
    other.set("plik.xml");
    CHECK(s == other);
    CHECK(vxstr_eq(s, other));
    CHECK(s.compare("plik.xmm") < 0);
    vcl::UnicodeString wide = L"PLIK.XML";
    CHECK(s.compare_i(wide) == 0);
}

TEST_CASE("VxStr: the text of an edit and of a memo")
{
    vcl::TEdit* edit = vcl::New<vcl::TEdit>(nullptr);
    edit->SetText(L"G\u00F3ra");
    VxStr s;
    s.set(static_cast<vcl::TCustomEdit*>(edit));
    CHECK(std::string(s.text) == "G\xF3ra");
    vcl::Free(edit);

    vcl::TMemo* memo = vcl::New<vcl::TMemo>(nullptr);
    memo->Lines()->Add(L"one");
    memo->Lines()->Add(L"two");
    s.set(memo);
    CHECK(std::string(s.text) == "one\r\ntwo\r\n");
    vcl::Free(memo);
}
