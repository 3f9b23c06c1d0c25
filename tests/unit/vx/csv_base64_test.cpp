// The CSV reader against Python's csv module (delimiter ";", CR LF and LF-only files, quoted
// separators, doubled quotes, multi-line fields), its own deviations as their own cases, and
// base64 against the RFC 4648 vectors and Python's base64.
#include "base64_references.h"
#include "csv_references.h"
#include "dptr_vct.h"
#include "vx_base64.h"
#include "vx_csv.h"

#include <doctest/doctest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>
#include <windows.h>

namespace {

// Builds the field list from index 0 up to count() - 1, so a whole split result compares against
// an expected vector with one ==.
std::vector<std::string> fields_of(Csv_Buffer const& csv)
{
    std::vector<std::string> out;
    for (std::size_t i = 0; i < csv.count(); ++i)
        out.emplace_back(csv.Col(i));
    return out;
}

// Splits one read-only line with ';' as the separator; copy_into_buffer takes a const pointer, so
// string literals can be passed directly.
std::vector<std::string> split(const char* line, bool strict = false)
{
    Csv_Buffer csv(';', strict);
    csv.copy_into_buffer(line);
    return fields_of(csv);
}

// A file in the temporary folder that is deleted again when the test ends.
struct TempFile {
    std::wstring path;
    // GetTempFileNameW with 0 as the unique number creates an empty file under a fresh name; the
    // bytes go in binary mode, so CR LF pairs reach the file without text-mode translation.
    explicit TempFile(std::string const& bytes)
    {
        wchar_t dir[MAX_PATH], name[MAX_PATH];
        GetTempPathW(MAX_PATH, dir);
        GetTempFileNameW(dir, L"csv", 0, name);
        path = name;
        FILE* f = _wfopen(name, L"wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    ~TempFile() { DeleteFileW(path.c_str()); }
};

// Collects one record per successful get_line until it returns false, after checking that
// file_size equals the byte count; position, when given, receives csv.position after the last
// record.
std::vector<std::vector<std::string>> read_file(std::string const& bytes, bool strict, int* position = nullptr)
{
    TempFile file(bytes);
    Csv_File csv(';', strict);
    REQUIRE(csv.open_file(file.path.c_str()));
    CHECK(csv.file_size == int(bytes.size()));
    std::vector<std::vector<std::string>> records;
    while (csv.get_line())
        records.push_back(fields_of(csv));
    if (position)
        *position = csv.position;
    return records;
}

// VxBuff data need not end in a zero, so the string is built from data and length; a null data
// pointer, expected with length 0, yields an empty string.
std::string as_text(VxBuff const* b) { return std::string(b->data ? b->data : "", b->length); }

} // namespace

TEST_CASE("CSV files read as Python's csv module reads them")
{
    // Each reference is read with CR LF and with LF-only line ends, and both must give the same
    // records; after the CR LF reading the position must equal the file size, so every byte was
    // consumed.
    for (auto const& r : csv_references) {
        CAPTURE(r.name);
        int position = 0;
        CHECK(read_file(r.crlf_text, r.strict, &position) == r.records);
        CHECK(position == int(r.crlf_text.size()));
        CHECK(read_file(r.lf_text, r.strict) == r.records);
    }
}

TEST_CASE("CSV lines: splitting, quotes and the reader's own rules")
{
    struct Case {
        const char* line;
        bool strict;
        std::vector<std::string> fields;
    };
    // Worked examples: a\b;c keeps its backslash because b follows it, while in a\\;b the first
    // backslash stays and the second turns the separator into data, giving the single field a\;b.
    // An empty line gives no fields, but ";" gives one empty field.
    const Case cases[] = {
        {"a;b;c", false, {"a", "b", "c"}},
        {"a;;c", false, {"a", "", "c"}},
        {"a;b;", false, {"a", "b"}},              // a final separator opens no empty field
        {";", false, {""}},
        {"a\\;b;c", false, {"a;b", "c"}},         // a backslash makes the separator ordinary
        {"a\\b;c", false, {"a\\b", "c"}},         // before anything else it stays
        {"a\\\\;b", false, {"a\\;b"}},
        {"\"x;y\";z", false, {"x;y", "z"}},
        {"\"x;y\";z", true, {"x;y", "z"}},
        {"\"\"\"hi\"\"\";2", false, {"\"hi\"", "2"}},
        {"\"\"\"hi\"\"\";2", true, {"\"hi\"", "2"}},
        {"\"ab\"c;d", true, {"\"ab\"c;d"}},     // strict: no separator after the quote
        {"\"ab\"c;d", false, {"\"ab\"c", "d"}},  // no enclosing pair: the quotes stay
        {"\"ab\"", true, {"ab"}},                // strict: the end of the text closes
        {"\"a\\;b\";c", false, {"a;b", "c"}},
        {"\"\"", false, {""}},
        {"\"", false, {"\""}},                    // a lone quote is no enclosing pair
        {"\xBA;a\xBA;\xBA\xBA", false, {"\xBA", "a\xBA", "\xBA\xBA"}},  // 0xBA is data
        {"\"\xBA;\xBA\";x", true, {"\xBA;\xBA", "x"}},
        {"", false, {}},
    };
    for (auto const& c : cases) {
        CAPTURE(c.line);
        CAPTURE(c.strict);
        CHECK(split(c.line, c.strict) == c.fields);
    }

    Csv_Buffer csv(';', false);
    // set_buffer splits the caller's own array, so the text must be writable and outlive every use
    // of the fields; Col(0) points at text itself.
    char text[] = "1;x;3,25;-7z";
    csv.set_buffer(text);
    CHECK(csv.count() == 4);
    CHECK(csv.Col(0) == text);  // split in place
    // get_int returns the default for a non-numeric field such as "x" or an index past count();
    // "-7z" gives -7, so characters after the number are ignored.
    CHECK(csv.get_int(0, 9) == 1);
    CHECK(csv.get_int(1, 9) == 9);
    CHECK(csv.get_int(3, 9) == -7);
    CHECK(csv.get_int(4, 9) == 9);
    // get_double reads the decimal comma of "3,25" as 3.25 and rewrites the comma to a point
    // inside the buffer, as the next check shows.
    CHECK(csv.get_double(2, 0) == 3.25);
    CHECK(std::string(csv.Col(2)) == "3.25");
    CHECK(csv.get_double(1, 1.5) == 1.5);
    CHECK(csv.get_double(7, 2.5) == 2.5);
    // A column past the last field gives a null pointer, not an empty string.
    CHECK(csv.Col(4) == nullptr);
    csv.set_buffer(nullptr);
    CHECK(csv.count() == 0);

    // With quoting off, quotes are ordinary characters and the separator between them splits the
    // field.
    csv.quoting = false;
    csv.copy_into_buffer("\"a;b\";c");
    CHECK(fields_of(csv) == std::vector<std::string>{"\"a", "b\"", "c"});

    // At most 0xFC00 characters are taken.
    const std::string longer(0xFC10, 'q');
    // 0xFC10 characters are offered; the first field keeps exactly 0xFC00 and the other 16 are
    // dropped.
    csv.copy_into_buffer(longer.c_str());
    CHECK(std::string(csv.Col(0)).size() == 0xFC00);
}

TEST_CASE("CSV files: records that span lines, line ends, and records given up")
{
    using Records = std::vector<std::vector<std::string>>;
    struct Case {
        const char* what;
        std::string bytes;
        bool strict;
        Records records;
    };
    // A quote still open at a line end continues the record on the next line, keeping the line end
    // inside the field; a quote never closed drops that record but keeps the earlier ones.
    const Case cases[] = {
        {"a quote closed on the next line", "\"a\r\nb\";2\r\nz\r\n", false, {{"a\r\nb", "2"}, {"z"}}},
        {"the same with LF line ends", "\"a\nb\";2\nz\n", true, {{"a\nb", "2"}, {"z"}}},
        // A strict quoted last field of an LF-only file closes before its LF.
        {"strict quoted last fields, LF only", "1;\"x\"\n2;\"y\"\n", true, {{"1", "x"}, {"2", "y"}}},
        {"strict quoted last field without a line end", "1;\"x\"", true, {{"1", "x"}}},
        {"a backslash before a quote is a doubled quote", "\"a\\\"b\";c\n", false, {{"a\"b", "c"}}},
        {"no line end at the end", "a;b", false, {{"a", "b"}}},
        {"an empty line is a record without fields", "a\n\nb\n", false, {{"a"}, {}, {"b"}}},
        {"a quote never closed gives up the record", "x\n\"open;1\nmore\n", false, {{"x"}}},
        {"a CR alone stays in the field", "a\rb;c\n", false, {{"a\rb", "c"}}},
    };
    for (auto const& c : cases) {
        CAPTURE(c.what);
        CHECK(read_file(c.bytes, c.strict) == c.records);
    }

    SUBCASE("a line longer than the buffer is read in pieces")
    {
        // 0xFC00 + 5 characters and an LF: the first get_line yields 0xFC00 of them, the second
        // the remaining 5, the third nothing.
        const std::string bytes = std::string(0xFC00 + 5, 'k') + "\n";
        TempFile file(bytes);
        Csv_File csv(';', false);
        REQUIRE(csv.open_file(file.path.c_str()));
        REQUIRE(csv.get_line());
        CHECK(std::string(csv.Col(0)).size() == 0xFC00);
        REQUIRE(csv.get_line());
        CHECK(std::string(csv.Col(0)) == "kkkkk");
        CHECK_FALSE(csv.get_line());
    }
    SUBCASE("helpers")
    {
        Csv_File csv(';', false);
        CHECK_FALSE(csv.open_file(L"C:\\no\\such\\folder\\file.csv"));
        CHECK_FALSE(csv.get_line());
        // is_separator_at_end looks at the first len characters only and skips trailing spaces and
        // tabs: "a;b;x" with 4 sees just "a;b;", and all blanks give false.
        CHECK(csv.is_separator_at_end("a;b; \t", 6));
        CHECK_FALSE(csv.is_separator_at_end("a;b; \tx", 7));
        CHECK(csv.is_separator_at_end("a;b;x", 4));
        CHECK_FALSE(csv.is_separator_at_end("   ", 3));
        // The text is quote, a, backslash, quote; the backslash-escaped quote is rewritten in
        // place as a doubled quote.
        char text[] = "\"a\\\"";
        CHECK(csv.check_change_open_quotes(text));
        CHECK(std::string(text) == "\"a\"\"");
        // cut_cr_nl works on the reader's own line array and shortens the length through the
        // pointer: "ab\r\n" with 4 becomes "ab" with 2.
        std::strcpy(csv.line, "ab\r\n");
        int len = 4;
        csv.cut_cr_nl(&len);
        CHECK(len == 2);
        CHECK(std::string(csv.line) == "ab");
    }
}

TEST_CASE("Dptr_vct grows to 1, 3, 9, 27 slots and zero-fills them")
{
    Dptr_vct v;
    std::vector<unsigned> capacities;
    int x = 0;
    // Every slot from count to capacity must be null after each add; capacity triples when full: 1
    // after the first add, 3 after the second, 9 after the fourth, 27 after the tenth.
    for (int i = 0; i < 27; ++i) {
        v.add(&x);
        capacities.push_back(v.capacity);
        for (unsigned k = v.count; k < v.capacity; ++k)
            CHECK(v.items[k] == nullptr);
    }
    CHECK(capacities[0] == 1);
    CHECK(capacities[1] == 3);
    CHECK(capacities[3] == 9);
    CHECK(capacities[9] == 27);
    CHECK(capacities[26] == 27);
    CHECK(v.get(26) == &x);
    CHECK(v.get(27) == nullptr);
}

TEST_CASE("base64: the RFC 4648 vectors and Python's encodings")
{
    const std::pair<const char*, const char*> rfc[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
        {"Man", "TWFu"}, {"Ma", "TWE="},
    };
    // The returned VxBuff is owned by the unique_ptr and deleted at the end of each iteration.
    for (auto const& [plain, coded] : rfc) {
        CAPTURE(plain);
        std::unique_ptr<VxBuff> e(base64_encode(reinterpret_cast<const unsigned char*>(plain), unsigned(strlen(plain))));
        CHECK(as_text(e.get()) == coded);
        std::unique_ptr<VxBuff> d(base64_decode(reinterpret_cast<const unsigned char*>(coded), unsigned(strlen(coded))));
        CHECK(as_text(d.get()) == plain);
    }
    for (auto const& r : base64_references) {
        CAPTURE(r.text);
        std::unique_ptr<VxBuff> e(base64_encode(r.bytes.data(), unsigned(r.bytes.size())));
        CHECK(as_text(e.get()) == r.text);
        std::unique_ptr<VxBuff> d(base64_decode(reinterpret_cast<const unsigned char*>(r.text), unsigned(strlen(r.text))));
        // Python references may hold any byte values, zeros included, so the result is compared as
        // bytes rather than text.
        CHECK(std::vector<unsigned char>(d->data, d->data + d->length) == r.bytes);
    }
}

TEST_CASE("base64: decoding stops at padding, at a foreign character and after n characters")
{
    struct Case {
        const char* text;
        unsigned n;
        std::string bytes;
    };
    // Worked examples: in "TWE=TWFu" padding ends decoding, giving only "Ma"; limiting n, 5
    // characters give "Man" because one leftover character is too few bits for a byte, 6 give one
    // byte more and 7 two more.
    const Case cases[] = {
        {"TWFu!xyz", 8, "Man"},
        {"TWE=TWFu", 8, "Ma"},
        {"TWFuTWFu", 5, "Man"},         // a single leftover character gives nothing
        {"TWFuTWFu", 6, "ManM"},
        {"TWFuTWFu", 7, "ManMa"},
        {"TW\nFu", 6, "M"},            // no line breaks: the break ends the text
        {"-_", 2, ""},                 // the URL alphabet is foreign
        {"", 0, ""},
    };
    for (auto const& c : cases) {
        CAPTURE(c.text);
        CAPTURE(c.n);
        std::unique_ptr<VxBuff> d(base64_decode(reinterpret_cast<const unsigned char*>(c.text), c.n));
        CHECK(as_text(d.get()) == c.bytes);
    }
    // A null input with a non-zero length still returns a VxBuff, with length 0.
    std::unique_ptr<VxBuff> none(base64_decode(nullptr, 4));
    CHECK(none->length == 0);
}
