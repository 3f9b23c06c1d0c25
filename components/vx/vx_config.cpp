/*
 * Converts a component's published properties between the VCL binary component stream and the
 * settings XML, and runs VX_config's load and save around that conversion. On save, write_config
 * streams the component into memory, and ConvertObject and ConvertValue walk that stream, printing
 * Object and Property elements through the global XML writer (xml_print, xml_put, xml_txt). On
 * load, ConvertObjectNode and ConvertPropertyNode walk the XML tree and rebuild a component stream
 * in a TWriter; read_config then reads it back into the component. The XML writer is shared global
 * state, so save_config(VxBuff*) sets its buffer before write_config and frees it afterwards, also
 * when an exception is thrown. A file save first goes to a temporary file, which replaces the
 * target only when every step succeeded.
 */
#include "vx_config.h"

#include "vx_find_file.h"
#include "vxfl.h"

#include <windows.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

using namespace vcl;

// The tag and attribute names indexed by the XCN_ enumeration; the count 10 passed to Xml_Tree
// must match this array's size, and the order must match the enumeration.
const char* xml_conf_name[10] = {"Aktywny", "encoding", "Name", "Item", "Items", "Object", "Property", "Type", "version", "xml"};

namespace {

// Runs once during static initialisation of this file and registers VX_config under its class
// name, with TComponent as parent and no published fields of its own.
const bool registered = [] {
    RegisterPublished<VX_config>("VX_config", "TComponent", {});
    return true;
}();

// ---- Component stream to XML ------------------------------------------------------------------------

void WriteIndent(int depth)
{
    // Three blanks per level: depth 2 gives six blanks.
    for (int i = 0; i < depth; ++i)
        xml_print("   ");
}

// A negative depth, the default, ends the line without indenting the next one.
void NewLine(int depth = -1)
{
    xml_put('\n');
    if (depth >= 0)
        WriteIndent(depth);
}

void WriteElem(const char* text)
{
    xml_print("%s", text);
}

// Escaped 8-bit text. A line feed after a carriage return goes as it is (the reader gives back
// the pair); a lone line feed, a lone carriage return and leading blanks go as character
// references, which the reader keeps as they are.
void WriteStr(const std::string& text)
{
    // Plain characters collect in run and go out through xml_txt; run is flushed before every raw
    // write so the output keeps the input's order.
    std::string run;
    auto flush = [&run] {
        xml_txt(run.c_str());
        run.clear();
    };
    // Stays true until the first character that is neither a blank nor a tab, or until a CR LF
    // pair, so only blanks at the very start become references.
    bool leading = true;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Example: "a\r\nb" gives a, one raw line feed, then b; i skips the \n of the pair.
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            flush();
            xml_put('\n');
            ++i;
            leading = false;
            continue;
        }
        // A lone \r or \n, or a leading blank or tab, becomes a decimal reference such as &#13; or
        // &#32;.
        if (c == '\r' || c == '\n' || (leading && (c == ' ' || c == '\t'))) {
            flush();
            xml_print("&#%d;", int(c));
            continue;
        }
        leading = false;
        // A zero byte ends the text, and nothing after it in the std::string is written.
        if (c == 0)
            break;
        run += c;
    }
    flush();
}

void WriteWStr(const UnicodeString& text)
{
    // Wide text is written as its UTF-8 bytes, and vaWString loading turns it back from UTF-8.
    WriteStr(UTF8String(text).str());
}

// The shortest of 15 or 17 significant digits that reads back as the same value.
std::string FloatText(double v, bool single)
{
    // 40 bytes hold any %g output of up to 17 digits, including sign, point and exponent.
    char text[40];
    // Doubles try 15 and then 17 digits, singles 7 and then 9. The loop keeps the first result
    // that reads back equal; when neither does, the last one printed stays in text. Example: 0.1
    // prints as 0.1 at 15 digits and reads back equal, so 17 digits are never tried.
    const int tries[2][2] = {{15, 17}, {7, 9}};
    for (int digits : tries[single ? 1 : 0]) {
        std::snprintf(text, sizeof text, "%.*g", digits, v);
        const double back = std::strtod(text, nullptr);
        // For a single, both sides are narrowed to float before comparing, so only the float's own
        // precision has to survive the round trip.
        if (single ? float(back) == float(v) : back == v)
            break;
    }
    return text;
}

// ConvertProperty and ConvertValue call each other, because a list value holds further Property
// elements.
void ConvertValue(TReader& r, int depth);

// Writes one Property element: an optional Name attribute, a Type attribute holding the numeric
// value type, then the value's text. NextValue peeks at the type without consuming it, so
// ConvertValue still sees the same type.
void ConvertProperty(TReader& r, const std::string* name, int depth)
{
    const TValueType t = r.NextValue();
    WriteIndent(depth);
    xml_print("<Property");
    if (name) {
        xml_print(" Name=\"");
        WriteStr(*name);
        xml_print("\"");
    }
    // The number written here is the one WriteNodeValue switches on when loading, so the
    // TValueType numbering must stay the same between saving and loading.
    xml_print(" Type=\"%d\">", int(t));
    ConvertValue(r, depth);
    xml_print("</Property>");
}

void ConvertValue(TReader& r, int depth)
{
    const TValueType t = r.NextValue();
    switch (t) {
    // These types carry no payload, so ReadValue consumes only the type byte.
    case vaNull:
    case vaNil:
        r.ReadValue();
        WriteElem("0");
        return;
    case vaFalse:
    case vaTrue:
        r.ReadValue();
        WriteElem(t == vaTrue ? "1" : "0");
        return;
    // List elements become unnamed Property elements one level deeper, each on its own line; the
    // closing tag follows on a new line indented at this depth.
    case vaList:
        r.ReadValue();
        while (!r.EndOfList()) {
            xml_put('\n');
            ConvertProperty(r, nullptr, depth + 1);
        }
        r.ReadListEnd();
        NewLine(depth);
        return;
    // Every integer width is read through ReadInt64 and printed in decimal, so only the Type
    // attribute keeps the original width.
    case vaInt8:
    case vaInt16:
    case vaInt32:
    case vaInt64:
        xml_print("%lld", static_cast<long long>(r.ReadInt64()));
        return;
    case vaExtended:
    case vaDouble:
    // Dates are stored as doubles, so they are written as plain numbers and not as date text.
    case vaDate:
        WriteElem(FloatText(r.ReadFloat(), false).c_str());
        return;
    case vaSingle:
        WriteElem(FloatText(r.ReadFloat(), true).c_str());
        return;
    case vaString:
    case vaLString:
        WriteStr(r.ReadString());
        return;
    case vaWString:
    case vaUTF8String:
        WriteWStr(r.ReadWideString());
        return;
    case vaIdent:
        WriteStr(r.ReadIdent());
        return;
    // Binary data is skipped: the Property element keeps its type but gets no text, and on loading
    // WriteNodeValue's default case passes it over.
    case vaBinary:
        r.SkipValue();
        return;
    case vaSet: {
        r.ReadValue();
        bool first = true;
        // Set elements are joined with ", "; on loading, WriteNodeValue splits them on commas and
        // trims the blanks.
        for (const std::string& e : r.ReadSet()) {
            if (!first)
                WriteElem(", ");
            WriteStr(e);
            first = false;
        }
        return;
    }
    case vaCurrency:
        // The currency's raw scaled integer is written, not a decimal amount, so parse_ll reads
        // back exactly the same value.
        xml_print("%lld", static_cast<long long>(r.ReadCurrency().Val));
        return;
    // A collection becomes an Items element one level deeper than the property, holding one Item
    // per entry two levels deeper; each item's properties go three levels deeper.
    case vaCollection:
        r.ReadValue();
        NewLine(depth + 1);
        WriteElem("<Items>");
        while (!r.EndOfList()) {
            NewLine(depth + 2);
            WriteElem("<Item>");
            // An item may start with an integer before its property list; that integer becomes the
            // Item's own text, and loading reads it back with parse_ll.
            if (r.NextValue() != vaList)
                xml_print("%lld", static_cast<long long>(r.ReadInt64()));
            xml_put('\n');
            r.ReadListBegin();
            while (!r.EndOfList()) {
                // Properties inside an item are named, so the name is read first and passed to
                // ConvertProperty.
                const std::string name = r.ReadStr();
                ConvertProperty(r, &name, depth + 3);
                xml_put('\n');
            }
            r.ReadListEnd();
            WriteIndent(depth + 2);
            WriteElem("</Item>");
        }
        r.ReadListEnd();
        NewLine(depth + 1);
        WriteElem("</Items>");
        NewLine(depth);
        return;
    }
}

// Reads one object in stream order: prefix, class name, object name, the property list and its
// end, then the child objects and their end. Each child object nests one level deeper in the XML.
void ConvertObject(TReader& r, int depth)
{
    r.ReadPrefix();
    r.ReadStr(); // the class name: not stored in the file
    const std::string name = r.ReadStr();
    WriteIndent(depth);
    WriteElem("<Object");
    // An unnamed object gets no Name attribute; loading then writes an empty name.
    if (!name.empty()) {
        WriteElem(" Name=\"");
        WriteStr(name);
        WriteElem("\"");
    }
    WriteElem(">\n");
    while (!r.EndOfList()) {
        const std::string property = r.ReadStr();
        ConvertProperty(r, &property, depth + 1);
        xml_put('\n');
    }
    r.ReadListEnd();
    while (!r.EndOfList()) {
        xml_put('\n');
        ConvertObject(r, depth + 1);
    }
    r.ReadListEnd();
    WriteIndent(depth);
    WriteElem("</Object>");
}

// ---- XML tree to component stream ----------------------------------------------------------------

bool is_tag(Xml_Tree_Node* n, int id)
{
    // Compares the node's tag index, one of the XCN_ values, not its text.
    return n->get_tag_id() == id;
}

std::string text_of(Xml_Tree_Node* n)
{
    // A node without text gives an empty string, which both numeric parsers reject.
    return n->get_value() ? n->get_value() : "";
}

std::string trimmed(const std::string& s)
{
    // Empty or whitespace-only text gives an empty string; "  12\n" gives "12".
    const size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos)
        return {};
    return s.substr(a, s.find_last_not_of(" \t\r\n") - a + 1);
}

bool parse_ll(const std::string& text, long long& out)
{
    const std::string t = trimmed(text);
    if (t.empty())
        return false;
    char* end = nullptr;
    // errno is cleared first because strtoll sets it only on overflow, so a stale value must not
    // be mistaken for a range error.
    errno = 0;
    out = std::strtoll(t.c_str(), &end, 10);
    // Succeeds only when the whole trimmed text is a number and no overflow occurred: "12x" fails,
    // and so does "99999999999999999999".
    return *end == 0 && errno == 0;
}

bool parse_double(const std::string& text, double& out)
{
    const std::string t = trimmed(text);
    if (t.empty())
        return false;
    char* end = nullptr;
    out = std::strtod(t.c_str(), &end);
    // Success means strtod consumed the whole trimmed text; unlike parse_ll, errno is not checked
    // here.
    return *end == 0;
}

void ConvertPropertyNode(TWriter& w, Xml_Tree_Node* node, bool named, int depth);

// A value of the property node; false, nothing written, when its text does not fit its type.
bool WriteNodeValue(TWriter& w, Xml_Tree_Node* node, int type, const std::string* name, int depth)
{
    const std::string text = text_of(node);
    long long i = 0;
    double d = 0;
    // The name is written only once the value is known to fit, so a false return leaves the writer
    // untouched and the caller can drop the property without corrupting the stream.
    auto begin = [&] {
        if (name)
            w.WriteStr(*name);
    };
    switch (type) {
    // These types ignore the node's text; WriteIdent turns the reserved names into the matching
    // value types.
    case vaNull: begin(); w.WriteIdent("Null"); return true;
    case vaFalse: begin(); w.WriteIdent("False"); return true;
    case vaTrue: begin(); w.WriteIdent("True"); return true;
    case vaNil: begin(); w.WriteIdent("Nil"); return true;
    case vaList:
        begin();
        w.WriteListBegin();
        // Each child becomes an unnamed list element; ConvertPropertyNode ignores children that
        // are not Property elements.
        for (Smp_Node* c = node->first_child; c; c = c->next)
            ConvertPropertyNode(w, static_cast<Xml_Tree_Node*>(c), false, depth + 1);
        w.WriteListEnd();
        return true;
    case vaInt8:
    case vaInt16:
    case vaInt32:
        // The three narrower widths are checked against the 32-bit range and written through
        // WriteInteger, which picks the smallest fitting width itself, so the width after a round
        // trip can be narrower than the one saved.
        if (!parse_ll(text, i) || i < INT32_MIN || i > INT32_MAX)
            return false;
        begin();
        w.WriteInteger(i);
        return true;
    case vaInt64:
        if (!parse_ll(text, i))
            return false;
        begin();
        // Int64 is written by hand, as the type byte followed by eight raw bytes, so a small value
        // still keeps its 64-bit type.
        w.WriteValue(vaInt64);
        w.Write(&i, 8);
        return true;
    case vaExtended:
    case vaDouble:
    case vaSingle:
    case vaDate:
        if (!parse_double(text, d))
            return false;
        begin();
        // The one parsed double is written at the precision that the Type attribute names.
        if (type == vaExtended)
            w.WriteFloat(d);
        else if (type == vaDouble)
            w.WriteDouble(d);
        else if (type == vaSingle)
            w.WriteSingle(float(d));
        else
            w.WriteDate(d);
        return true;
    case vaCurrency:
        // The text is the internal integer, as it was written: taken as it is, so that the value
        // survives any number of rounds.
        if (!parse_ll(text, i))
            return false;
        begin();
        w.WriteCurrency(Currency{i});
        return true;
    case vaString:
    case vaLString:
        begin();
        w.WriteString(text);
        return true;
    case vaWString:
        begin();
        w.WriteWideString(UnicodeString(UTF8String(text)));
        return true;
    case vaUTF8String:
        begin();
        w.WriteUTF8String(text);
        return true;
    case vaIdent: {
        // An identifier is trimmed and must be 1 to 255 bytes long, the most that the stream's
        // one-byte length prefix can hold.
        const std::string ident = trimmed(text);
        if (ident.empty() || ident.size() > 255)
            return false;
        begin();
        w.WriteIdent(ident);
        return true;
    }
    case vaSet: {
        std::vector<std::string> elements;
        size_t start = 0;
        // Splits on commas and drops empty pieces, such as those in "a,,b" or after a trailing
        // comma. An empty text gives an empty set, and " x , y" gives {x, y}.
        while (start <= text.size()) {
            const size_t comma = text.find(',', start);
            const std::string e = trimmed(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
            if (!e.empty()) {
                if (e.size() > 255)
                    return false;
                elements.push_back(e);
            }
            if (comma == std::string::npos)
                break;
            start = comma + 1;
        }
        begin();
        w.WriteSet(elements);
        return true;
    }
    // The first child is taken as the Items element. Each Item child gives an integer prefix when
    // its own text parses, followed by a list of named properties; children that are not Item
    // elements are skipped.
    case vaCollection: {
        begin();
        w.WriteValue(vaCollection);
        Xml_Tree_Node* items = static_cast<Xml_Tree_Node*>(node->first_child);
        for (Smp_Node* c = items ? items->first_child : nullptr; c; c = c->next) {
            auto* item = static_cast<Xml_Tree_Node*>(c);
            if (!is_tag(item, XCN_ITEM))
                continue;
            if (parse_ll(text_of(item), i))
                w.WriteInteger(i);
            // An item is a list of named properties.
            w.WriteListBegin();
            for (Smp_Node* p = item->first_child; p; p = p->next)
                ConvertPropertyNode(w, static_cast<Xml_Tree_Node*>(p), true, depth + 2);
            w.WriteListEnd();
        }
        // Closes the collection itself, after all of its items.
        w.WriteListEnd();
        return true;
    }
    default:
        // Binary values (no text was written for them) and unknown types: passed over.
        return false;
    }
}

void ConvertPropertyNode(TWriter& w, Xml_Tree_Node* node, bool named, int depth)
{
    // Nodes deeper than XML_MAX_DEPTH and non-Property nodes are dropped, which bounds the
    // recursion on deeply nested files.
    if (depth > XML_MAX_DEPTH || !is_tag(node, XCN_PROPERTY))
        return;
    const int type = get_int(node, XCN_TYPE, 0);
    const char* name = node->get_attrib_value(XCN_NAME);
    if (named) {
        // A property of an object or item needs its name; one without is passed over.
        if (!name || !*name || std::strlen(name) > 255)
            return;
        const std::string n = name;
        WriteNodeValue(w, node, type, &n, depth);
    } else {
        // A list element has no name; one whose text does not fit still needs a value.
        if (!WriteNodeValue(w, node, type, nullptr, depth))
            w.WriteIdent("Null");
    }
}

// Writes the object in the order ConvertObject reads it, without prefix flags: a fixed class name
// (the XML keeps none), the object name, the properties and their end, then the child objects and
// their end. A missing name, or one longer than 255 bytes, is written as empty.
void ConvertObjectNode(TWriter& w, Xml_Tree_Node* node, int depth)
{
    w.WriteStr("Name");
    const char* name = node->get_attrib_value(XCN_NAME);
    w.WriteStr(name && std::strlen(name) <= 255 ? name : "");
    for (Smp_Node* c = node->first_child; c; c = c->next)
        ConvertPropertyNode(w, static_cast<Xml_Tree_Node*>(c), true, depth + 1);
    w.WriteListEnd();
    // Child objects come from the same child list as the properties, picked by tag; the depth
    // check stops recursion at XML_MAX_DEPTH.
    for (Smp_Node* c = node->first_child; c; c = c->next)
        if (is_tag(static_cast<Xml_Tree_Node*>(c), XCN_OBJECT) && depth < XML_MAX_DEPTH)
            ConvertObjectNode(w, static_cast<Xml_Tree_Node*>(c), depth + 1);
    w.WriteListEnd();
}

// The file's folder and its parents.
void force_directories(const std::wstring& folder)
{
    // Returns at once when the path is empty or already exists. Otherwise the parent is made
    // first, recursively, so each CreateDirectoryW call creates only the last component; failures
    // are not reported.
    if (folder.empty() || GetFileAttributesW(folder.c_str()) != INVALID_FILE_ATTRIBUTES)
        return;
    const size_t cut = folder.find_last_of(L"\\/");
    // cut > 0 keeps a leading separator from producing an empty parent path.
    if (cut != std::wstring::npos && cut > 0)
        force_directories(folder.substr(0, cut));
    CreateDirectoryW(folder.c_str(), nullptr);
}

// Loops because one write may take fewer bytes than asked; a result of zero or less counts as
// failure, so the loop cannot spin forever.
bool write_all(int h, const char* data, unsigned n)
{
    while (n > 0) {
        const int got = vxfl_write(h, data, n);
        if (got <= 0)
            return false;
        data += got;
        n -= unsigned(got);
    }
    return true;
}

} // namespace

// Checks and skips the stream's signature, then starts the object on a fresh line at the given
// depth.
void ObjectBinaryToXml(TStream* stream, int depth)
{
    TReader r(stream, 4096);
    r.ReadSignature();
    xml_put('\n');
    ConvertObject(r, depth);
}

// The signature goes first so that the TReader in read_config accepts the stream.
void XmlToObjectBinary(Xml_Tree_Node* root, TStream* stream)
{
    TWriter w(stream);
    w.WriteSignature();
    ConvertObjectNode(w, root, 0);
}

// ---- VX_config ------------------------------------------------------------------------------------

VX_config::VX_config(UnicodeString const& name) : TComponent(nullptr), file_name(name)
{
    (void)registered;
}

VX_config::~VX_config() = default;

// Loading runs only after construction is complete, so the derived class's fields and defaults
// already exist, and the virtual read_config and AfterLoadConfig dispatch to the derived class.
void VX_config::AfterConstruction()
{
    TComponent::AfterConstruction();
    load_config(UnicodeString());
}

// Saves while the derived object is still whole; any exception is swallowed and only clears
// save_ok, so destruction continues.
void VX_config::BeforeDestruction()
{
    try {
        save_config(UnicodeString());
    } catch (...) {
        save_ok = false;
    }
    TComponent::BeforeDestruction();
}

void VX_config::load_config(UnicodeString const& name)
{
    if (!name.IsEmpty())
        file_name = name;
    if (file_name.IsEmpty() || !is_file(file_name.c_str(), 0))
        return;
    // The tree uses xml_conf_name as its tag table, so node tag ids match the XCN_ constants that
    // the converters test.
    Xml_Tree t(xml_conf_name, 10, false);
    if (read_xml_tree(&t, file_name.c_str(), nullptr, 0) && t.first_root)
        read_config(static_cast<Xml_Tree_Node*>(t.first_root));
    AfterLoadConfig();
}

void VX_config::load_config(VxBuff* buf)
{
    if (!buf)
        return;
    Xml_Tree t(xml_conf_name, 10, false);
    if (read_xml_tree_from_buffer(&t, buf->data, int(buf->length), nullptr, 0) && t.first_root)
        read_config(static_cast<Xml_Tree_Node*>(t.first_root));
    AfterLoadConfig();
}

void VX_config::save_config(VxBuff* buf)
{
    if (!buf)
        return;
    // Turns off encoding conversion and points the global XML writer at buf; the writer must be
    // released on both paths, so the catch frees it and rethrows.
    set_encoding_type(ENCD_NONE);
    xml_set_buffer_for_save(buf, nullptr, 0);
    try {
        write_config(0);
    } catch (...) {
        xml_free_buffer_for_save();
        throw;
    }
    xml_free_buffer_for_save();
}

bool VX_config::save_config(UnicodeString const& name)
{
    if (!name.IsEmpty())
        file_name = name;
    if (file_name.IsEmpty())
        return true;
    // Splits the path at its last separator to create the folder; a bare file name creates no
    // folder.
    const std::wstring path = file_name.str();
    const size_t cut = path.find_last_of(L"\\/");
    if (cut != std::wstring::npos)
        force_directories(path.substr(0, cut));
    VxBuff buf;
    save_config(&buf);
    // Written in full beside the file first: a save that fails half way keeps the old settings.
    const std::wstring temporary = path + L".tmp";
    // A negative handle means the open failed; save_ok then becomes false and nothing is written.
    const int h = vxfl_open(temporary.c_str(), 0x4301, 0);
    bool ok = h >= 0;
    if (ok) {
        ok = write_all(h, buf.data, buf.length);
        // The file is committed before it is closed, and the close result counts too, so an error
        // that shows up only on close still fails the save.
        vxfl_commit_file(h);
        ok = vxfl_close(h) && ok;
        if (ok)
            ok = MoveFileExW(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
        if (!ok)
            DeleteFileW(temporary.c_str());
    }
    save_ok = ok;
    return ok;
}

void VX_config::read_config(Xml_Tree_Node* root)
{
    if (!root)
        return;
    try {
        // The tree is rebuilt as a binary stream in memory, rewound, and read from its start by
        // the VCL reader.
        TMemoryStream m;
        XmlToObjectBinary(root, &m);
        m.SetPosition(0);
        TReader r(&m, 4096);
        // Marking every reader error as handled lets reading continue past properties the
        // component does not have.
        r.OnError = [](TReader*, UnicodeString const&, bool& handled) { handled = true; };
        r.ReadRootComponent(this);
    } catch (...) {
        // A damaged or foreign file: what was read stays, the rest keeps its defaults.
    }
}

void VX_config::write_config(int depth)
{
    // The VCL writes the component's published properties into memory; the stream is then rewound
    // and converted to XML at the given depth through the current XML output.
    TMemoryStream m;
    m.WriteComponent(this);
    m.SetPosition(0);
    ObjectBinaryToXml(&m, depth);
}
