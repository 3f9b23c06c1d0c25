// The XML writer byte for byte: prologue, indentation, escaping, newline modes, the encodings,
// CDATA with its split of "]]>", forbidden control bytes, and the name table. The same output
// parsed by Python's xml module is checked by check_xml.py.
#include "vx_xml_writer.h"

#include <doctest/doctest.h>

#include <string>

namespace {

// The enum values index names and the name table given to the writer: ROOT is 0, so names[0]
// "root" is its tag. Reordering either one changes every expected string below.
const char* names[] = {"root", "item", "attr"};
enum { ROOT, ITEM, ATTR };

// Runs `write` into a buffer with encoding e and newline mode nl; the bytes written.
template <class F> std::string written(F write, ENCD_type e = ENCD_NONE, XML_NL_type nl = XML_NL_NONE)
{
    VxBuff buf;
    set_encoding_type(e);
    xml_set_buffer_for_save(&buf, names, 3);
    // When a newline mode is wanted, the writer is initialized again with that mode. The length is
    // then reset to 0, so that second initialization leaves no bytes behind.
    if (nl != XML_NL_NONE)
        xml_initialize(names, 3, nullptr, nl), buf.length = 0;
    write();
    xml_free_buffer_for_save();
    // The encoding is global writer state; putting it back keeps later cases at ENCD_NONE.
    set_encoding_type(ENCD_NONE);
    // The buffer's data may be null when nothing was written.
    return std::string(buf.data ? buf.data : "", buf.length);
}

} // namespace

TEST_CASE("xml writer: a small document byte for byte")
{
    const std::string out = written([] {
        elem_start(ROOT);
        elem_start_stop_txt(ITEM, "a<b");
        elem_stop(ROOT);
    });
    // The expected prologue has two blanks before "encoding" and is followed by a blank line. Each
    // depth level indents by two spaces, and "<" in text becomes "&lt;".
    CHECK(out == "<?xml version=\"1.0\"  encoding=\"none\"?>\n\n<root>\n  <item>a&lt;b</item>\n</root>");
    CHECK(xml_depth == 0);
    // xml_free_buffer_for_save also clears the sink.
    CHECK(xml_sink == 0);
}

TEST_CASE("xml writer: attributes, escaping and depth")
{
    const std::string out = written([] {
        // A start-stop element closes itself and leaves the depth unchanged; all five special
        // characters are escaped in the attribute value.
        elem_start_stop_arg(ITEM, ATTR, "say \"hi\" & 'bye' <>", -1);
        CHECK(xml_depth == 0);
        // A null second attribute value is written as an empty value (item=""), and the element
        // stays open, so the depth rises to 1.
        elem_start_end_arg(ROOT, ATTR, "1", ITEM, nullptr, -1);
        CHECK(xml_depth == 1);
        // This builds a self-closing element one attribute at a time.
        elem_arg_start(ITEM, -1);
        elem_arg(ATTR, "x");
        elem_arg_end_stop();
        elem_stop(ROOT);
    });
    CHECK(out == "<?xml version=\"1.0\"  encoding=\"none\"?>\n"
                 "\n<item attr=\"say &quot;hi&quot; &amp; &apos;bye&apos; &lt;&gt;\"/>"
                 "\n<root attr=\"1\" item=\"\">"
                 "\n  <item attr=\"x\"/>"
                 "\n</root>");
    CHECK(xml_depth == 0);
}

TEST_CASE("xml writer: newline modes, encodings and forbidden bytes")
{
    // Each case gives the input text, the encoding and newline mode, and the body expected after
    // the prologue.
    struct Case {
        const char* text;
        ENCD_type e;
        XML_NL_type nl;
        const char* want;
    } cases[] = {
        {"a\r\nb", ENCD_NONE, XML_NL_BR, "a<br/>b"},
        {"a\r\nb", ENCD_NONE, XML_NL_NONE, "a\nb"},
        {"a\rb", ENCD_NONE, XML_NL_BR, "ab"},
        {"\x8C\xB9", ENCD_ISO2, XML_NL_NONE, "\xA6\xB1"},            // S acute, a ogonek in ISO-8859-2
        {"\x8C\xB9", ENCD_NONE, XML_NL_NONE, "\x8C\xB9"},
        {"\x8C\xB9", ENCD_UTF8, XML_NL_NONE, "\xC5\x9A\xC4\x85"},    // declared UTF-8, written UTF-8
        {"a\x01\x0B\x1F\tb", ENCD_NONE, XML_NL_NONE, "a\tb"},        // forbidden control bytes left out
    };
    for (const Case& c : cases) {
        CAPTURE(c.text);
        const std::string out = written([&] { xml_txt(c.text); }, c.e, c.nl);
        const std::string prologue = std::string("<?xml version=\"1.0\"  encoding=\"") + encd_name[c.e] + "\"?>\n";
        // The prologue is stripped only when it is present, because the newline-mode cases reset
        // the buffer inside written.
        const std::string body = out.size() >= prologue.size() && out.compare(0, prologue.size(), prologue) == 0
                                     ? out.substr(prologue.size())
                                     : out;
        CHECK(body == c.want);
    }
}

TEST_CASE("xml writer: CDATA sections never end early")
{
    const std::string out = written([] {
        // The "]]>" in the text is split across two sections: "]]" ends the first, and the second
        // reopens before ">". The control byte \x02 is dropped.
        elem_cdata("x]]>y\x02z");
        const unsigned char bytes[] = {0, 1, 2, 0xFF};
        // Binary data is written as Base64 inside CDATA.
        elem_mime_cdata(bytes, 4);
        // A null pointer with length 0 still gives an empty section.
        elem_mime_cdata(nullptr, 0);
    });
    CHECK(out == "<?xml version=\"1.0\"  encoding=\"none\"?>\n"
                 "\n<![CDATA[x]]]]><![CDATA[>yz]]>"
                 "\n<![CDATA[AAEC/w==]]>"
                 "\n<![CDATA[]]>");
}

TEST_CASE("xml writer: the name table")
{
    const char* list[] = {"b", "A", "c"};
    XML_NAME_ID* t = prepare_names_tbl(list, 3);
    REQUIRE(t);
    // Ids map back to names in the order they were given, and ids outside 0..2 give nullptr.
    CHECK(std::string(xml_name_of_id(t, 3, 0)) == "b");
    CHECK(std::string(xml_name_of_id(t, 3, 1)) == "A");
    CHECK(std::string(xml_name_of_id(t, 3, 2)) == "c");
    CHECK(xml_name_of_id(t, 3, 3) == nullptr);
    CHECK(xml_name_of_id(t, 3, -1) == nullptr);
    // Lookup by name ignores case: "a" finds "A" at 1 and "C" finds "c" at 2. A missing name gives
    // -1.
    CHECK(xml_bsearch_i("a", t, 3) == 1);
    CHECK(xml_bsearch_i("C", t, 3) == 2);
    CHECK(xml_bsearch_i("d", t, 3) == -1);
    free_names_tbl(t);
    CHECK(prepare_names_tbl(list, 0) == nullptr);
}

TEST_CASE("xml writer: a name callback, and nothing written without a sink")
{
    // Only id 7 has a name; id 8 falls back to "id8", as the expected output shows.
    static const auto callback = [](int id) -> const char* { return id == 7 ? "seven" : nullptr; };
    VxBuff buf;
    xml_set_buffer_for_save(&buf, nullptr, 0);
    // Both resets drop what setup wrote, so only the two elements remain, unindented at depth 0.
    buf.length = 0;
    xml_initialize(nullptr, 0, callback, XML_NL_NONE);
    buf.length = 0;
    elem_start_stop_txt(7, "v");
    elem_start_stop_txt(8, "w"); // no name: still a well-formed element
    xml_free_buffer_for_save();
    CHECK(std::string(buf.data, buf.length) == "\n<seven>v</seven>\n<id8>w</id8>");
    // Once the sink is freed, xml_print and xml_put add nothing to the buffer.
    const unsigned length = buf.length;
    xml_print("%d", 5);
    xml_put('x');
    CHECK(buf.length == length);
}
