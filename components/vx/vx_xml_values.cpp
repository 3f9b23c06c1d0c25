// Value helpers of the XML tree: numbers, booleans, base64 and texts from a node's value or
// attributes.
#include "vx_xml_tree.h"

#include "strfunct.h"
#include "vx_base64.h"
#include "vx_codepage.h"
#include "vx_number_format.h"

#include <oleauto.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// A null node reads like a node without the attribute, so every helper below takes a null node.
const char* attrib(Xml_Tree_Node* node, const char* name)
{
    return node ? node->get_attrib_value(name) : nullptr;
}

const char* attrib(Xml_Tree_Node* node, int id)
{
    return node ? node->get_attrib_value(id) : nullptr;
}

// sscanf skips leading white space and ignores whatever follows the number, so "12px" gives 12,
// while "px" or an empty text fails.
bool parse_int(const char* text, int& out)
{
    return text && std::sscanf(text, "%d", &out) == 1;
}

bool parse_double(const char* text, double& out)
{
    return text && std::sscanf(text, "%lf", &out) == 1;
}

// Null when the attribute or its value is missing; otherwise the result of utf8_w1250_str on the
// attribute's own stored value.
char* converted_in_place(XML_ATTRIB* a)
{
    return a && a->value ? utf8_w1250_str(a->value) : nullptr;
}

} // namespace

int get_int(const char* text)
{
    int v = 0;
    return parse_int(text, v) ? v : 0;
}

int get_int(Xml_Tree_Node* node)
{
    return node ? get_int(node->get_value()) : 0;
}

// An attribute that is missing or has no leading number gives def.
int get_int(Xml_Tree_Node* node, const char* name, int def)
{
    int v = def;
    return parse_int(attrib(node, name), v) ? v : def;
}

int get_int(Xml_Tree_Node* node, int id, int def)
{
    int v = def;
    return parse_int(attrib(node, id), v) ? v : def;
}

// A missing attribute gives 0, the same result as an attribute of "0".
long long get_int64_from_hex(Xml_Tree_Node* node, const char* name)
{
    const char* text = attrib(node, name);
    return text ? static_cast<long long>(hex_str_to_int64(text)) : 0;
}

long long get_int64_from_hex(Xml_Tree_Node* node, int id)
{
    const char* text = attrib(node, id);
    return text ? static_cast<long long>(hex_str_to_int64(text)) : 0;
}

double get_double(const char* text)
{
    double v = 0;
    return parse_double(text, v) ? v : 0;
}

double get_double(Xml_Tree_Node* node)
{
    return node ? get_double(node->get_value()) : 0;
}

// Unlike get_int, def covers only a missing attribute: a present one that does not parse gives 0.
double get_double(Xml_Tree_Node* node, const char* name, double def)
{
    const char* text = attrib(node, name);
    return text ? get_double(text) : def;
}

double get_double(Xml_Tree_Node* node, int id, double def)
{
    const char* text = attrib(node, id);
    return text ? get_double(text) : def;
}

// Only the exact lower-case text "true" counts; "True", "1" or null give false.
bool get_bool(const char* text)
{
    return text && std::strcmp(text, "true") == 0;
}

VxBuff* get_mime_cdata(Xml_Tree_Node* node)
{
    const char* text = node ? node->get_value() : nullptr;
    // A null node or value is decoded as an empty input of length 0.
    return base64_decode(reinterpret_cast<const unsigned char*>(text ? text : ""), text ? unsigned(std::strlen(text)) : 0);
}

char* str_utf(Xml_Tree_Node* node, const char* name)
{
    return node ? converted_in_place(node->find_attrib(name)) : nullptr;
}

char* str_utf(Xml_Tree_Node* node, int id)
{
    return node ? converted_in_place(node->find_attrib(id)) : nullptr;
}

// The heap copy is made from the converted text that str_utf returns.
char* strdup_utf_atn(Xml_Tree_Node* node, const char* name)
{
    const char* text = str_utf(node, name);
    return text ? str_dup(text) : nullptr;
}

char* strdup_utf(Xml_Tree_Node* node, int id)
{
    const char* text = str_utf(node, id);
    return text ? str_dup(text) : nullptr;
}

char* str_dup_utf(char* text)
{
    return text ? str_dup(utf8_w1250_str(text)) : nullptr;
}

char* str_dup_xml(Xml_Tree_Node* node, int id)
{
    const char* text = attrib(node, id);
    return text ? str_dup(text) : nullptr;
}

// Two passes: the first sizes the copy (a line feed counts 2, a carriage return 0), the second
// drops every CR and writes each LF as CR LF. "a\r\nb" gives n = 4 and the copy "a\r\nb". Null
// text or a failed malloc gives null; the caller frees the copy with free.
char* str_dup_0D(const char* text)
{
    if (!text)
        return nullptr;
    size_t n = 0;
    for (const char* p = text; *p; ++p)
        n += *p == '\n' ? 2 : *p == '\r' ? 0 : 1;
    auto* out = static_cast<char*>(std::malloc(n + 1));
    if (!out)
        return nullptr;
    char* q = out;
    for (const char* p = text; *p; ++p) {
        if (*p == '\r')
            continue;
        if (*p == '\n')
            *q++ = '\r';
        *q++ = *p;
    }
    *q = 0;
    return out;
}

char* str_dup_utf_0D(char* text)
{
    char* out = str_dup_0D(text);
    return out ? utf8_w1250_str(out) : nullptr;
}

void utf_to_vxstr(VxStr& s, char* text)
{
    // A null text gives a null copy, which is passed to set and then to free.
    char* copy = str_dup_utf_0D(text);
    s.set(copy);
    std::free(copy);
}

void utf_to_vxstr(VxStr& s, Xml_Tree_Node* node, int id)
{
    // s stays as it was when the attribute is missing, has no value or is empty.
    XML_ATTRIB* a = node ? node->find_attrib(id) : nullptr;
    if (a && a->value && *a->value)
        utf_to_vxstr(s, a->value);
}

// Null pointers give "". The bools true, false, true give "101".
const char* bools_to_str(bool* first, bool* last)
{
    char* out = get_format_buffer();
    int n = 0;
    // The ring's buffers hold 100 characters and a terminator: later bools are left out.
    for (bool* b = first; first && last && b <= last && n < 100; ++b)
        out[n++] = *b ? '1' : '0';
    out[n] = 0;
    return out;
}

// Stops at whichever ends first, the text or the range. Any character but '0' sets true, so "10x"
// gives true, false, true. Bools past the text's end keep their values.
void str_to_bools(Xml_Tree_Node* node, int id, bool* first, bool* last)
{
    const char* text = attrib(node, id);
    if (!text || !first || !last)
        return;
    for (bool* b = first; b <= last && *text; ++b, ++text)
        *b = *text != '0';
}

void read_date_time(vcl::TDateTime& out, Xml_Tree_Node* node, int id)
{
    const char* text = attrib(node, id);
    if (text && *text) {
        const vcl::UnicodeString wide(text);
        DATE date = 0;
        // Parsed by the user's locale. An empty text or one that fails to parse falls through to
        // vcl::Date().
        if (SUCCEEDED(VarDateFromStr(const_cast<wchar_t*>(wide.c_str()), LOCALE_USER_DEFAULT, 0, &date))) {
            out = date;
            return;
        }
    }
    out = vcl::Date();
}
