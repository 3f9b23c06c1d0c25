// The XML reader: its error texts with line and column, the tree it builds (encodings, entities,
// attributes across lines, CDATA nodes, the stop list, names in and outside the table), the
// mended cases (a comment or processing instruction ending an element's content, numeric
// references to whole code points, a nesting bound, long names in messages), hostile input, and
// the value helpers. Documents written by Python and libxml2 are checked by check_xml.py.
#include "vx_xml_tree.h"
#include "vx_number_format.h"
#include "vxfl.h"

#include <doctest/doctest.h>

#include <cstdlib>
#include <cstring>
#include <iterator>
#include <random>
#include <string>
#include <oleauto.h>
#include <windows.h>

namespace {

const char* names[] = {"root", "item", "encoding", "X", "val"};
enum { ROOT, ITEM, ENCODING, X, VAL };

// The error text of parsing `doc`, or "" when it parses.
std::string error_of(std::string doc, int* stop = nullptr, int count = 0)
{
    Xml_Tree t(names, 5, false);
    set_encoding_type(ENCD_UTF8);
    XML_NAME_ID* saved = xml_names_tbl;
    const int saved_count = xml_names_count;
    xml_names_tbl = t.names_tbl;
    xml_names_count = t.names_count;
    std::string out;
    try {
        Character_Reader r(doc.data(), int(doc.size()));
        read_xml(&t, nullptr, &r, stop, count);
    } catch (Xml_Exception const& e) {
        out = e.text();
    }
    xml_names_tbl = saved;
    xml_names_count = saved_count;
    return out;
}

Xml_Tree_Node* root_of(Xml_Tree& t)
{
    return static_cast<Xml_Tree_Node*>(t.first_root);
}

Xml_Tree_Node* child(Xml_Tree_Node* n, unsigned i)
{
    return static_cast<Xml_Tree_Node*>(n->get_child_no(i));
}

bool parse(Xml_Tree& t, std::string doc, int* stop = nullptr, int count = 0)
{
    return read_xml_tree_from_buffer(&t, doc.data(), int(doc.size()), stop, count);
}

std::string value(const Xml_Tree_Node* n)
{
    return n && n->get_value() ? n->get_value() : "<null>";
}

} // namespace

TEST_CASE("xml reader: error texts with line and column")
{
    struct Case {
        const char* doc;
        const char* text;
    } cases[] = {
        {"<a>\n  <b></c>", "Mismatched close tag near line 1, column 9\n"},
        {"<a>&nbsp;</a>", "Unknown entity: nbsp; near line 0, column 9\n"},
        {"<a>\n<b>x", "Missing end tag near line 1, column 4\n"},
        {"<a x=1/>", "Error in attribute processing near line 0, column 6\n"},
        {"<a x y=\"1\"/>", "Error in attribute processing near line 0, column 6\n"},
        {"<a/ >", "Expected > for tag <a/> near line 0, column 4\n"},
        {"", "Missing end tag near line 0, column 0\n"},
        {"<a>", "Missing end tag near line 0, column 3\n"},
        {"<A></a>", ""},
    };
    for (const Case& c : cases) {
        CAPTURE(c.doc);
        CHECK(error_of(c.doc) == c.text);
    }
}

TEST_CASE("xml reader: messages stay bounded whatever the names")
{
    const std::string entity(5000, 'e');
    const std::string got = error_of("<a>&" + entity + ";</a>");
    CHECK(got.rfind("Unknown entity: " + std::string(64, 'e'), 0) == 0);
    CHECK(got.size() < 160);
    const std::string tag(3000, 't');
    const std::string single = error_of("<" + tag + "/x>");
    CHECK(single.rfind("Expected > for tag <" + std::string(64, 't') + "/> near line 0, column", 0) == 0);
}

TEST_CASE("xml reader: the tree of a document")
{
    Xml_Tree t(names, 5, false);
    const std::string doc = "<?xml version=\"1.0\"  encoding=\"iso-8859-2\"?>\n"
                            "<ROOT a='1' Val=\"x\ny\tz\">\n"
                            "  <item>\xA6l\xB1ski &#65;&lt;</item>\n"
                            "  <other>  text\n  more  </other>\n"
                            "  <![CDATA[<raw & data>]]>\n"
                            "  <item>first<x/>second</item>\n"
                            "</ROOT>";
    REQUIRE(parse(t, doc));
    CHECK(xml_encoding == ENCD_ISO2);
    CHECK(t.count == 6);
    Xml_Tree_Node* r = root_of(t);
    REQUIRE(r);
    CHECK(r->next == nullptr);
    CHECK(r->get_tag_id() == ROOT);
    CHECK(std::string(r->get_tag()) == "root");          // the table's spelling
    CHECK(std::string(r->get_attrib_value("a")) == "1");  // not in the table: kept by name
    CHECK(std::string(r->get_attrib_value(VAL)) == "x\r\ny z");
    CHECK(r->get_attrib_value("Val") == nullptr);         // names compare exactly
    CHECK(r->get_attrib_value("val") != nullptr);
    CHECK(value(child(r, 1)) == "\x8Cl\xB9ski A<");       // ISO-8859-2 into Windows-1250
    CHECK(child(r, 2)->get_tag_id() == -1);
    CHECK(std::string(child(r, 2)->get_tag()) == "other");
    CHECK(value(child(r, 2)) == "text\r\n  more  ");
    CHECK(child(r, 3)->get_tag_id() == -2);
    CHECK(child(r, 3)->get_tag() == nullptr);
    CHECK(value(child(r, 3)) == "<raw & data>");
    CHECK(value(child(r, 4)) == "second");                // a later segment replaces an earlier one
    CHECK(child(child(r, 4), 1)->get_tag_id() == X);
}

TEST_CASE("xml reader: mended cases")
{
    SUBCASE("a comment or processing instruction ending the content")
    {
        Xml_Tree t(names, 5, false);
        REQUIRE(parse(t, "<root><item>v</item><!-- last --></root>"));
        CHECK(t.count == 2);
        Xml_Tree t2(names, 5, false);
        REQUIRE(parse(t2, "<root>text<?pi x?></root>"));
        CHECK(t2.count == 1);
        CHECK(value(root_of(t2)) == "text");
        Xml_Tree t3(names, 5, false);
        REQUIRE(parse(t3, "<root><!-- a --><item/><!-- b --><?c?></root>"));
        CHECK(t3.count == 2);
        CHECK(child(root_of(t3), 1)->get_tag_id() == ITEM);
    }
    SUBCASE("numeric references give whole code points in the document's encoding")
    {
        struct Case {
            const char* declaration;
            const char* refs;
            const char* want;
        } cases[] = {
            {"utf-8", "&#261;&#x15B;&#x15b;&#65;", "\xB9\x9C\x9C" "A"},
            {"iso-8859-2", "&#261;&#x15B;&#65;", "\xB9\x9C" "A"},
            {"none", "&#261;&#x15B;&#x20AC;", "\xB9\x9C\x80"},
            {"none", "&#x4E2D;", "?"},
        };
        for (const Case& c : cases) {
            CAPTURE(c.refs);
            Xml_Tree t(names, 5, false);
            REQUIRE(parse(t, std::string("<?xml version=\"1.0\" encoding=\"") + c.declaration + "\"?><root>" + c.refs + "</root>"));
            CHECK(value(root_of(t)) == c.want);
        }
        for (const char* bad : {"&#0;", "&#xD800;", "&#x110000;", "&#;", "&#x;", "&#12a;", "&#999999999999;"}) {
            CAPTURE(bad);
            CHECK(error_of(std::string("<a>") + bad + "</a>").rfind("Unknown entity: ", 0) == 0);
        }
    }
    SUBCASE("nesting past the bound ends with an error, not a stack overflow")
    {
        std::string deep;
        for (int i = 0; i < XML_MAX_DEPTH; ++i)
            deep += "<a>";
        for (int i = 0; i < XML_MAX_DEPTH; ++i)
            deep += "</a>";
        CHECK(error_of(deep) == "");
        CHECK(error_of("<a>" + deep + "</a>").rfind("Elements nested too deeply near line 0, column", 0) == 0);
        CHECK(error_of(std::string(100000, '<')).size() > 0);
    }
}

TEST_CASE("xml reader: the stop list")
{
    Xml_Tree t(names, 5, false);
    int stop[] = {X};
    REQUIRE(parse(t, "<root><item>1</item><x>never read</x><item>2</item>", stop, 1));
    CHECK(t.count == 3);
    CHECK(child(root_of(t), 2)->get_tag_id() == X);
    CHECK(child(root_of(t), 2)->get_value() == nullptr);
}

namespace {

// Pages that fault on any access on both sides of a readable and writable page: input placed
// against either guard makes a read (or write) one byte outside it end the test with an access
// violation instead of passing unseen.
class GuardedPage {
public:
    GuardedPage()
    {
        SYSTEM_INFO info;
        GetSystemInfo(&info);
        page_ = info.dwPageSize;
        base_ = static_cast<char*>(VirtualAlloc(nullptr, 3 * page_, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
        DWORD old = 0;
        ok_ = base_ && VirtualProtect(base_, page_, PAGE_NOACCESS, &old) &&
              VirtualProtect(base_ + 2 * page_, page_, PAGE_NOACCESS, &old);
    }
    ~GuardedPage()
    {
        if (base_)
            VirtualFree(base_, 0, MEM_RELEASE);
    }
    GuardedPage(const GuardedPage&) = delete;
    GuardedPage& operator=(const GuardedPage&) = delete;

    bool ok() const { return ok_; }
    // `bytes` copied so that they end where the upper guard begins.
    char* against_end(const std::string& bytes) { return place(base_ + 2 * page_ - bytes.size(), bytes); }
    // `bytes` copied so that they begin where the lower guard ends.
    char* against_start(const std::string& bytes) { return place(base_ + page_, bytes); }
    // Whether an access at `p` faults, asked of the system without touching it.
    static bool no_access(const void* p)
    {
        MEMORY_BASIC_INFORMATION m{};
        return VirtualQuery(p, &m, sizeof m) == sizeof m && m.Protect == PAGE_NOACCESS;
    }

private:
    char* place(char* at, const std::string& bytes)
    {
        std::memcpy(at, bytes.data(), bytes.size());
        return at;
    }

    size_t page_ = 0;
    char* base_ = nullptr;
    bool ok_ = false;
};

} // namespace

TEST_CASE("xml reader: hostile input never reads outside the block")
{
    GuardedPage guarded;
    REQUIRE(guarded.ok());
    // The guards are in place: the byte after a block placed at the end faults, as does the byte
    // before a block placed at the start.
    const std::string probe = "<root/>";
    CHECK(GuardedPage::no_access(guarded.against_end(probe) + probe.size()));
    CHECK(GuardedPage::no_access(guarded.against_start(probe) - 1));
    CHECK_FALSE(GuardedPage::no_access(guarded.against_start(probe)));

    std::mt19937 rng(12345);
    const std::string alphabet = "<>/!?-[]=\"'&;# \nabcCDATADOCTYPE\x80\xFF";
    const std::string prefixes[] = {"", "<root>", "<?xml version=\"1.0\"?><root a=\"", "<root><![CDATA[",
                                    "<!DOCTYPE root [<!-- ", "<root>&#x"};
    for (int i = 0; i < 3000; ++i) {
        std::string bytes = prefixes[rng() % std::size(prefixes)];
        for (size_t n = rng() % 60; n > 0; --n)
            bytes += alphabet[rng() % alphabet.size()];
        CAPTURE(bytes);
        // A block of exactly these bytes, no terminator, against each guard in turn.
        for (char* block : {guarded.against_end(bytes), guarded.against_start(bytes)}) {
            Xml_Tree t(names, 5, false);
            read_xml_tree_from_buffer(&t, block, int(bytes.size()), nullptr, 0);
        }
    }
    Xml_Tree t(names, 5, false);
    CHECK_FALSE(read_xml_tree_from_buffer(&t, nullptr, 0, nullptr, 0));
}

TEST_CASE("xml reader: files, and the writer's table left in place")
{
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    const std::wstring path = std::wstring(folder) + L"vx_xml_reader_test.xml";
    VxBuff keep;
    xml_set_buffer_for_save(&keep, names, 5); // an open output with its own table
    XML_NAME_ID* const writer_table = xml_names_tbl;
    {
        FILE* f = _wfopen(path.c_str(), L"wb");
        REQUIRE(f);
        std::fputs("<root><item>abc</item></root>", f);
        std::fclose(f);
        Xml_Tree t(names, 5, false);
        CHECK(read_xml_tree(&t, path.c_str(), nullptr, 0));
        CHECK(value(child(root_of(t), 1)) == "abc");
        Xml_Tree t2(names, 5, false);
        const int h = read_xml_tree_keep_file(&t2, path.c_str(), nullptr, 0);
        CHECK(h >= 0);
        CHECK(_wfopen(path.c_str(), L"rb") == nullptr); // kept open and locked
        vxfl_close(h);
        Xml_Tree t3(names, 5, false);
        CHECK_FALSE(read_xml_tree(&t3, (path + L".missing").c_str(), nullptr, 0));
        CHECK(read_xml_tree_keep_file(&t3, (path + L".missing").c_str(), nullptr, 0) == -1);
    }
    CHECK(xml_names_tbl == writer_table);
    xml_free_buffer_for_save();
    DeleteFileW(path.c_str());
}

TEST_CASE("xml reader: value helpers")
{
    Xml_Tree t(names, 5, false);
    REQUIRE(parse(t, "<root val=\"42\" n=\"x\" h=\"1aF\" d=\"2.5\" u=\"\xC5\x9B\" b=\"0101\"><item>17</item>"
                     "<item>AAEC/w==</item><item val=\"0110\"/></root>"));
    Xml_Tree_Node* r = root_of(t);
    CHECK(get_int("12") == 12);
    CHECK(get_int(static_cast<const char*>(nullptr)) == 0);
    CHECK(get_int(child(r, 1)) == 17);
    CHECK(get_int(r, VAL, 5) == 42);
    CHECK(get_int(r, "n", 5) == 5);
    CHECK(get_int(r, "missing", 5) == 5);
    CHECK(get_int64_from_hex(r, "h") == 0x1AF);
    CHECK(get_int64_from_hex(r, "missing") == 0);
    CHECK(get_double(r, "d", 1.0) == 2.5);
    CHECK(get_double(r, "n", 1.0) == 0.0);
    CHECK(get_double(r, "missing", 1.0) == 1.0);
    CHECK(get_bool("true"));
    CHECK_FALSE(get_bool("True"));
    VxBuff* bytes = get_mime_cdata(child(r, 2));
    REQUIRE(bytes);
    CHECK(std::string(bytes->data, bytes->length) == std::string("\0\1\2\xFF", 4));
    delete bytes;
    char* dup = str_dup_0D("a\r\nb\nc");
    CHECK(std::string(dup) == "a\r\nb\r\nc");
    std::free(dup);
    CHECK(std::string(r->get_attrib_value("u")) == "\x9C"); // UTF-8 by default
    bool flags[5] = {};
    str_to_bools(child(r, 1), VAL, flags, flags + 4); // no such attribute: nothing changes
    CHECK(std::string(bools_to_str(flags, flags + 4)) == "00000");
    flags[4] = true;
    str_to_bools(child(r, 3), VAL, flags, flags + 4); // up to the text's end
    CHECK(std::string(bools_to_str(flags, flags + 4)) == "01101");
    // Dates in the system's format: the text the system itself makes for a date reads back as it.
    BSTR text = nullptr;
    REQUIRE(SUCCEEDED(VarBstrFromDate(45000.5, LOCALE_USER_DEFAULT, 0, &text)));
    child(r, 1)->add_attrib("val", vcl::AnsiString(vcl::UnicodeString(text)).c_str());
    SysFreeString(text);
    vcl::TDateTime when = 0;
    read_date_time(when, child(r, 1), VAL);
    CHECK(when == 45000.5);
    read_date_time(when, child(r, 2), VAL); // missing: today
    CHECK(when == vcl::Date());
    child(r, 2)->add_attrib("val", "not a date");
    read_date_time(when, child(r, 2), VAL);
    CHECK(when == vcl::Date());
    bool many[150];
    for (bool& b : many)
        b = true;
    CHECK(std::strlen(bools_to_str(many, many + 149)) == 100);
    CHECK(std::string(bools_to_str(many + 1, many)) == "");
}
