// Helper program of check_xml.py: writes XML with the library's writer and reads XML with its
// reader, so that Python's xml module can check both from outside.
//   write PATH ENC     a document with every construct of the writer, encoding ENC (0, 1, 2)
//   zip PATH           the same document (encoding 0) in a compressed vx file
//   read PATH          reads PATH into a tree with the names "Item", "name", "ROOT" and prints
//                      each node in document order: level, tag, attributes and value, the texts
//                      in hexadecimal ("#cdata" for a CDATA node, "-" for no value); "error" and
//                      exit code 4 when the reader refuses the file
//   readzip PATH       the same from a compressed vx file
//   settings PATH      saves a settings component whose text holds line ends, leading blanks and
//                      markup characters, and print settings beside it (PATH.print)
#include "vx_config_classes.h"
#include "vx_xml_tree.h"
#include "vx_xml_writer.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

std::wstring wide(const char* s) { return std::wstring(s, s + std::strlen(s)); }

const char* names[] = {"doc", "item", "attr", "note", "data", "blob", "empty"};
enum { DOC, ITEM, ATTR, NOTE, DATA, BLOB, EMPTY };

void document()
{
    elem_start(DOC);
    elem_start_end_arg(ITEM, ATTR, "a\"b & ' <>", -1);
    xml_txt("x<y & \"z\"\x01");
    elem_stop_txt(ITEM);
    // "Zażółć gęślą jaźń" in Windows-1250.
    elem_start_stop_txt(NOTE, "Za\xBF\xF3\xB3\xE6 g\xEA\x9Cl\xB9 ja\x9F\xF1");
    elem_start(DATA);
    elem_cdata("a]]>b<&\x1F");
    elem_stop(DATA);
    elem_start(BLOB);
    const unsigned char bytes[] = {0, 1, 2, 250, 251, 252, 253, 254, 255};
    elem_mime_cdata(bytes, sizeof bytes);
    elem_stop(BLOB);
    elem_start_stop_arg(EMPTY, ATTR, "1", -1);
    elem_stop(DOC);
}

std::string hex(const char* s)
{
    if (!s)
        return "-";
    std::string out;
    char b[3];
    for (; *s; ++s) {
        std::snprintf(b, sizeof b, "%02x", unsigned(static_cast<unsigned char>(*s)));
        out += b;
    }
    return out;
}

int dump(Xml_Tree& t, bool ok)
{
    if (!ok) {
        std::printf("error\n");
        return 4;
    }
    for (Smp_Node* n = t.first_root; n; n = n->get_next()) {
        auto* x = static_cast<Xml_Tree_Node*>(n);
        std::printf("%d\t%s\t", int(x->level), x->get_tag_id() == -2 ? "#cdata" : hex(x->get_tag()).c_str());
        for (int i = 0; i < x->get_attrib_count(); ++i) {
            const XML_ATTRIB* a = x->get_attrib(i);
            const char* name = a->name ? a->name : xml_name_of_id(t.names_tbl, t.names_count, a->id);
            std::printf("%s%s=%s", i ? "," : "", hex(name).c_str(), hex(a->value).c_str());
        }
        std::printf("\t%s\n", hex(x->get_value()).c_str());
    }
    return 0;
}

const char* read_names[] = {"Item", "name", "ROOT"};

struct TextConfig : VX_config {
    using VX_config::VX_config;
    vcl::AnsiString Text;
    vcl::UnicodeString Wide;
};

const bool registered = [] {
    vcl::RegisterPublished<TextConfig>("TextConfig", "VX_config",
                                       {vcl::Field("Text", &TextConfig::Text), vcl::Field("Wide", &TextConfig::Wide)});
    return true;
}();

} // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "write" && argc == 4) {
        set_encoding_type(ENCD_type(std::atoi(argv[3])));
        if (!xml_open_file_for_save(wide(argv[2]).c_str(), names, 7, nullptr, XML_NL_NONE))
            return 2;
        document();
        xml_close_file();
        return xml_depth == 0 ? 0 : 3;
    }
    if (mode == "zip" && argc == 3) {
        set_encoding_type(ENCD_NONE);
        if (!xml_open_file_for_vxzip_save(wide(argv[2]).c_str(), 12, names, 7, "XMLDOC", "desc", 2))
            return 2;
        document();
        return xml_close_file() ? 0 : 3;
    }
    if ((mode == "read" || mode == "readzip") && argc == 3) {
        Xml_Tree t(read_names, 3, false);
        const bool ok = mode == "read" ? read_xml_tree(&t, wide(argv[2]).c_str(), nullptr, 0)
                                       : xml_read_tree_from_vxzip(&t, wide(argv[2]).c_str(), nullptr, 0);
        return dump(t, ok);
    }
    if (mode == "settings" && argc == 3) {
        (void)registered;
        auto* c = vcl::New<TextConfig>(vcl::UnicodeString(wide(argv[2]).c_str()));
        c->Text = "  two blanks\r\nCRLF\nLF\rCR <&> \"'\xB9 end ";
        c->Wide = L"\u0105 \u20ac \u4e2d";
        c->Free();
        auto* p = vcl::New<VX_print_config>(vcl::UnicodeString((wide(argv[2]) + L".print").c_str()));
        p->Free();
        return 0;
    }
    std::fprintf(stderr, "usage: xml_child write PATH ENC | zip PATH\n");
    return 1;
}
