// The XML tree, its nodes and the reader's state machine.
#include "vx_xml_tree.h"

#include "mmsm.h"
#include "strfunct.h"
#include "vx_codepage.h"
#include "vx_error.h"
#include "vx_log.h"
#include "vxfl.h"

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

const char* const entry_name[17] = {"NONE", "TEXT", "ENTITY", "OPEN_TAG", "CLOSE_TAG", "START_TAG",
                                    "ATTRIBUTE_LVALUE", "ATTRIBUTE_EQUAL", "ATTRIBUTE_RVALUE", "QUOTE",
                                    "IN_TAG", "SINGLE_TAG", "COMMENT", "DONE", "DOCTYPE", "PRE", "CDATA"};

// Bits of Xml_Tree_Node::in_store.
enum : unsigned char { stored_value = 1, stored_tag = 2, stored_attribs = 4 };

namespace {

// Null reads as "", and a failed copy goes to dispaly_out_of_memory_and_exit instead of returning
// null, so callers never test the result.
char* dup_or_die(const char* s)
{
    char* copy = str_dup(s ? s : "");
    if (!copy)
        dispaly_out_of_memory_and_exit();
    return copy;
}

bool is_blank(int c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// The messages are formatted with bounds: a name taken from the input is cut to 64 bytes.
[[noreturn]] void fail(const char* format, const Character_Reader* r)
{
    // The format takes the line, then the column; snprintf cuts the message to the buffer.
    char text[128];
    std::snprintf(text, sizeof text, format, r->line, r->column);
    throw Xml_Exception(text);
}

[[noreturn]] void fail_named(const char* format, const std::string& name, const Character_Reader* r)
{
    char text[160];
    std::snprintf(text, sizeof text, format, name.substr(0, 64).c_str(), r->line, r->column);
    throw Xml_Exception(text);
}

// The bytes of code point cp in the document's encoding (the value's later conversion takes them
// from there); false for a code point that text cannot hold.
bool append_code_point(std::string& out, unsigned long cp)
{
    // Zero, values past U+10FFFF and surrogates D800–DFFF are rejected, so resolve_entity fails
    // and the read stops with "Unknown entity".
    if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return false;
    if (xml_encoding == ENCD_UTF8) {
        // UTF-8 in one to four bytes; e.g. U+00E9 gives 0xC0|3 = 0xC3 and 0x80|0x29 = 0xA9.
        if (cp < 0x80) {
            out += char(cp);
        } else if (cp < 0x800) {
            out += char(0xC0 | (cp >> 6));
            out += char(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += char(0xE0 | (cp >> 12));
            out += char(0x80 | ((cp >> 6) & 0x3F));
            out += char(0x80 | (cp & 0x3F));
        } else {
            out += char(0xF0 | (cp >> 18));
            out += char(0x80 | ((cp >> 12) & 0x3F));
            out += char(0x80 | ((cp >> 6) & 0x3F));
            out += char(0x80 | (cp & 0x3F));
        }
        return true;
    }
    if (cp < 0x80) {
        out += char(cp);
        return true;
    }
    // ISO-8859-2 for a document that declares it; Windows-1250 for one that declares none.
    const unsigned code_page = xml_encoding == ENCD_ISO2 ? 28592 : 1250;
    wchar_t w[2];
    int n = 1;
    // Code points above U+FFFF go in as a surrogate pair; e.g. U+1F600 gives 0xD83D, 0xDE00.
    if (cp >= 0x10000) {
        w[0] = wchar_t(0xD800 + ((cp - 0x10000) >> 10));
        w[1] = wchar_t(0xDC00 + ((cp - 0x10000) & 0x3FF));
        n = 2;
    } else {
        w[0] = wchar_t(cp);
    }
    char b[8];
    BOOL lossy = FALSE;
    // With WC_NO_BEST_FIT_CHARS and the lossy flag, a character the code page lacks becomes one
    // '?' instead of a look-alike, and the read goes on.
    const int got = WideCharToMultiByte(code_page, WC_NO_BEST_FIT_CHARS, w, n, b, sizeof b, nullptr, &lossy);
    if (got <= 0 || lossy)
        out += '?';
    else
        out.append(b, size_t(got));
    return true;
}

// The character of an entity name, added to `out`; false for a name that is none of them.
bool resolve_entity(const std::string& name, std::string& out)
{
    static const struct { const char* name; char c; } known[] = {
        {"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"quot", '"'}, {"apos", '\''}};
    for (const auto& k : known)
        if (str_icmp(name.c_str(), k.name) == 0) {
            out += k.c;
            return true;
        }
    // Anything else must be a character reference: "#" and decimal digits, or "#x"/"#X" and hex
    // digits.
    if (name.size() < 2 || name[0] != '#')
        return false;
    unsigned long cp = 0;
    const bool hex = name[1] == 'x' || name[1] == 'X';
    const size_t first = hex ? 2 : 1;
    // At most eight digits, so cp fits in a 32-bit unsigned long (99999999 and 0xFFFFFFFF both
    // do); "#x" alone is rejected.
    if (first >= name.size() || name.size() - first > 8)
        return false;
    for (size_t i = first; i < name.size(); ++i) {
        const char c = name[i];
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (hex && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return false;
        // e.g. "#x41": digits 4 then 1 give 4*16+1 = 65, appended as 'A'.
        cp = cp * (hex ? 16 : 10) + unsigned(digit);
    }
    return append_code_point(out, cp);
}

} // namespace

// What the reader builds goes into the tree's store when the node is the tree's own; a node of
// another tree (a parent given to read_xml from elsewhere) takes heap copies as the setters make.
struct Xml_Reader_Access {
    // Null unless node n belongs to tree t; a null answer sends the caller to the node's heap
    // setters.
    static Xml_Tree* store_of(Xml_Tree* t, const Xml_Tree_Node* n) { return t && n->tree == t ? t : nullptr; }

    // Copies up to the first NUL, as the setters do, converted by the shared encoding; the bytes
    // the conversion saves go back to the store.
    static char* decoded_copy(Xml_Tree* t, const std::string& text)
    {
        // Only the bytes before an embedded NUL are kept. When decoding in place leaves the text
        // shorter, the last allocation (n+1 bytes with its terminator) shrinks, and the saved
        // bytes go to the next copy.
        const size_t n = std::strlen(text.c_str());
        char* p = t->texts.copy(text.c_str(), n);
        Xml_Tree_Node::decode(p);
        const size_t decoded = std::strlen(p);
        if (decoded < n)
            t->texts.resize_last(p, n + 1, decoded + 1);
        return p;
    }

    static void value(Xml_Tree* t, Xml_Tree_Node* n, const std::string& text)
    {
        Xml_Tree* s = store_of(t, n);
        if (!s) {
            n->set_value(text.c_str());
            return;
        }
        char* copy = decoded_copy(s, text);
        // A heap value from earlier is freed; a stored one stays in the store until the tree goes.
        if (!(n->in_store & stored_value))
            std::free(n->value);
        n->value = copy;
        n->in_store |= stored_value;
    }

    static void tag(Xml_Tree* t, Xml_Tree_Node* n, const std::string& name)
    {
        Xml_Tree* s = store_of(t, n);
        if (!s) {
            n->set_tag(name.c_str());
            return;
        }
        // Heap tag text is freed and stored text is only dropped. A name found in the table keeps
        // just its id; only an unknown name (id -1) gets a copy of its text.
        if (!(n->in_store & stored_tag))
            std::free(n->tag_text);
        n->in_store &= ~stored_tag;
        n->tag_text = nullptr;
        n->tag_id = xml_bsearch_i(name.c_str(), n->get_names(), n->get_names_count());
        if (n->tag_id == -1) {
            n->tag_text = s->texts.copy(name.c_str(), std::strlen(name.c_str()));
            n->in_store |= stored_tag;
        }
    }

    // The array grows by the attributes' own rule (1, 3, 9 ...), in place while it is the last
    // one in the store, which it is while its start tag is being read.
    static void attrib(Xml_Tree* t, Xml_Tree_Node* n, const std::string& name, const std::string& value)
    {
        Xml_Tree* s = store_of(t, n);
        // A node whose attributes already sit in a heap array keeps using add_attrib, since the
        // store cannot realloc and the two kinds of entries cannot be mixed in one array.
        if (!s || (n->attribs && !(n->in_store & stored_attribs))) {
            n->add_attrib(name.c_str(), value.c_str());
            return;
        }
        if (n->attrib_count == n->attrib_capacity) {
            // Capacity triples when full: 0→1, 1→3, 3→9, 9→27.
            const int capacity = n->attrib_capacity + (n->attrib_count ? 2 * n->attrib_count : 1);
            const size_t had = sizeof(XML_ATTRIB) * size_t(n->attrib_capacity);
            const size_t needed = sizeof(XML_ATTRIB) * size_t(capacity);
            // For the first attribute attribs is null and had is 0, so is_last fails and a fresh
            // array is taken. Otherwise an array that cannot grow in place is copied, and the old
            // one stays unused in the store.
            if (!s->arrays.resize_last(n->attribs, had, needed)) {
                auto* grown = static_cast<XML_ATTRIB*>(s->arrays.allocate(needed, alignof(XML_ATTRIB)));
                if (n->attrib_count)
                    std::memcpy(static_cast<void*>(grown), n->attribs, sizeof(XML_ATTRIB) * size_t(n->attrib_count));
                n->attribs = grown;
            }
            n->attrib_capacity = capacity;
            n->in_store |= stored_attribs;
        }
        XML_ATTRIB& a = n->attribs[n->attrib_count];
        a.id = xml_bsearch_i(name.c_str(), n->get_names(), n->get_names_count());
        // As with tags, a name known to the table is kept as its id only, with name null.
        a.name = a.id == -1 ? s->texts.copy(name.c_str(), std::strlen(name.c_str())) : nullptr;
        a.value = decoded_copy(s, value);
        ++n->attrib_count;
    }

    // Pages of the block behind the reader go back to the system as it passes them.
    static void release_behind(Character_Reader& r, char* block)
    {
        // release_from marks where decommitting may start. Setting end to pos makes the next read
        // call next_part at once, which sets the first window.
        r.release_from = block;
        r.end = r.pos;
        r.next_part();
    }
};

namespace {

bool in_stop_list(int id, const int* stop_ids, int count)
{
    // A null list or a count of 0 never stops the read.
    for (int i = 0; stop_ids && i < count; ++i)
        if (stop_ids[i] == id)
            return true;
    return false;
}

bool ends_with(const std::string& s, const char* tail)
{
    const size_t n = std::strlen(tail);
    return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

void read_element(Xml_Tree* t, Xml_Tree_Node* parent, Character_Reader* r, int* stop_ids, int count, int depth);

// Skips a comment or processing instruction met in an element's content, up to the ">" after
// `tail`; the element's own reading goes on after it.
void skip_markup(Character_Reader* r, const char* tail)
{
    // Only the last eight characters are kept, enough to test the tail: "?" for "?>", "--" for
    // "-->".
    std::string text;
    int c;
    while (r->read(&c)) {
        if (c == '>' && ends_with(text, tail))
            return;
        text += char(c);
        if (text.size() > 8)
            text.erase(0, text.size() - 8);
    }
    fail("Missing end tag near line %d, column %d\n", r);
}

void read_element(Xml_Tree* t, Xml_Tree_Node* parent, Character_Reader* r, int* stop_ids, int count, int depth)
{
    // The nesting limit makes deep input fail with an error instead of exhausting the stack
    // through recursion.
    if (depth >= XML_MAX_DEPTH)
        fail("Elements nested too deeply near line %d, column %d\n", r);
    // Each call reads one element or one CDATA section into a new node, attached before its
    // content is read.
    auto* node = new Xml_Tree_Node;
    if (parent)
        parent->add_last_child(node);
    else
        t->add_root(node);

    // Holds the state to resume after an entity, tag or child ends; room for 8, doubling.
    Char_Stack stack(8);
    std::string text, entity, attr, name, collected;
    char quote = '"';
    // XS_PRE skips everything up to the first '<', which drops text before the root.
    unsigned char state = XS_PRE;
    int c;
    while (!r->stop && r->read(&c)) {
        switch (state) {
        case XS_PRE:
            if (c == '<') {
                // Pushing XS_TEXT first makes the tag's end pop back into content reading.
                stack.push(XS_TEXT);
                state = XS_START_TAG;
            }
            break;
        case XS_TEXT:
            // Leading whitespace of each text run is dropped; whitespace after the first other
            // character is kept.
            if (text.empty() && is_blank(c))
                break;
            if (c == '\n') {
                // The reader has already removed every '\r', so each line break is stored as
                // "\r\n".
                text += "\r\n";
            } else if (c == '&') {
                stack.push(XS_TEXT);
                entity.clear();
                state = XS_ENTITY;
            } else if (c == '<') {
                stack.push(XS_TEXT);
                state = XS_START_TAG;
                // A run is stored as the node's value when a tag begins; a later run after a child
                // replaces it, since value() overwrites.
                if (!text.empty()) {
                    Xml_Reader_Access::value(t, node, text);
                    text.clear();
                }
            } else {
                text += char(c);
            }
            break;
        case XS_ENTITY:
            if (c == ';') {
                // Pop returns to XS_TEXT or XS_QUOTE, whichever pushed; both collect into text, so
                // the resolved character lands in the right place.
                state = stack.pop();
                if (!resolve_entity(entity, text))
                    fail_named("Unknown entity: %s; near line %d, column %d\n", entity, r);
            } else {
                entity += char(c);
                // A name over 64 bytes fails at once instead of growing without bound.
                if (entity.size() > 64)
                    fail_named("Unknown entity: %s; near line %d, column %d\n", entity, r);
            }
            break;
        case XS_START_TAG:
            // "</" starts this node's close tag; the name is checked at '>'.
            if (c == '/') {
                name.clear();
                state = XS_CLOSE_TAG;
            } else if (c == '?' && !node->has_tag()) {
                // "<?xml" reads as a tag named xml.
            } else if (node->has_tag()) {
                // A comment or processing instruction in the content is passed over here, so
                // that one ending the content does not take a child node of its own.
                if (c == '?') {
                    skip_markup(r, "?");
                    state = stack.pop();
                    break;
                }
                if (c == '!') {
                    int d;
                    if (!r->read(&d))
                        fail("Missing end tag near line %d, column %d\n", r);
                    if (d == '-') {
                        skip_markup(r, "--");
                        state = stack.pop();
                        break;
                    }
                    // The push-back is last in, first out, so d, c and '<' are unread in reverse;
                    // the child then reads "<", '!', d. Any "<!" markup other than a comment,
                    // CDATA included, starts a child element.
                    r->unread(char(d));
                }
                r->unread(char(c));
                r->unread('<');
                // The child returns here after its close tag, "/>" or CDATA end.
                read_element(t, node, r, stop_ids, count, depth + 1);
                state = stack.pop();
            } else {
                // The first character of this node's own name.
                name.assign(1, char(c));
                state = XS_OPEN_TAG;
            }
            break;
        case XS_OPEN_TAG:
            // Markup is recognised as the name builds: "![CDATA" followed by '[', "!DOCTYP" by
            // 'E', "!-" by '-'.
            if (c == '[' && name == "![CDATA") {
                collected.clear();
                state = XS_CDATA;
            } else if (c == 'E' && name == "!DOCTYP") {
                state = XS_DOCTYPE;
            } else if (c == '-' && name == "!-") {
                collected.clear();
                state = XS_COMMENT;
            } else if (c == '/') {
                state = XS_SINGLE_TAG;
            } else if (c == '>') {
                Xml_Reader_Access::tag(t, node, name);
                // A start tag whose id is in stop_ids sets r->stop. The loops of this and every
                // enclosing call then end, and each call returns without error, so the node keeps
                // its tag and gets no content.
                if (in_stop_list(node->get_tag_id(), stop_ids, count))
                    r->stop = true;
                state = stack.pop();
            } else if (is_blank(c)) {
                Xml_Reader_Access::tag(t, node, name);
                state = XS_IN_TAG;
            } else {
                name += char(c);
            }
            break;
        case XS_IN_TAG:
            if (c == '/') {
                state = XS_SINGLE_TAG;
            } else if (c == '?') {
                // A '?' in a tag is the "?>" of the XML declaration; XS_DOCTYPE runs on to the
                // '>'.
                state = XS_DOCTYPE;
            } else if (c == '>') {
                state = stack.pop();
            } else if (!is_blank(c)) {
                attr.assign(1, char(c));
                state = XS_ATTRIBUTE_LVALUE;
            }
            break;
        case XS_ATTRIBUTE_LVALUE:
            // A blank after the name means only blanks may come before the '='.
            if (is_blank(c))
                state = XS_ATTRIBUTE_EQUAL;
            else if (c == '=')
                state = XS_ATTRIBUTE_RVALUE;
            else
                attr += char(c);
            break;
        case XS_ATTRIBUTE_EQUAL:
            if (c == '=')
                state = XS_ATTRIBUTE_RVALUE;
            else if (!is_blank(c))
                fail("Error in attribute processing near line %d, column %d\n", r);
            break;
        case XS_ATTRIBUTE_RVALUE:
            // Either quote opens a value, which ends only at the same quote.
            if (c == '"' || c == '\'') {
                quote = char(c);
                text.clear();
                state = XS_QUOTE;
            } else if (!is_blank(c)) {
                fail("Error in attribute processing near line %d, column %d\n", r);
            }
            break;
        case XS_QUOTE:
            if (c == quote) {
                Xml_Reader_Access::attrib(t, node, attr, text);
                text.clear();
                state = XS_IN_TAG;
            } else if (c == '\n') {
                text += "\r\n";
            } else if (c == ' ' || c == '\t' || c == '\r') {
                text += ' ';
            } else if (c == '&') {
                stack.push(XS_QUOTE);
                entity.clear();
                state = XS_ENTITY;
            } else {
                text += char(c);
            }
            break;
        case XS_SINGLE_TAG:
            // "<name/>" arrives here without a tag set, so it is set now.
            if (!node->has_tag())
                Xml_Reader_Access::tag(t, node, name);
            // An empty element ends this call with no content and no close tag.
            if (c == '>')
                return;
            fail_named("Expected > for tag <%s/> near line %d, column %d\n", node->get_tag() ? node->get_tag() : "", r);
        case XS_CLOSE_TAG:
            if (c == '>') {
                const char* tag = node->get_tag();
                // The close tag must name this node's tag, compared with str_icmp; any other name
                // is an error.
                if (tag && str_icmp(name.c_str(), tag) == 0)
                    return;
                fail("Mismatched close tag near line %d, column %d\n", r);
            }
            name += char(c);
            break;
        case XS_COMMENT:
            // A comment before the node's tag ends at "-->"; name is cleared so the real tag name
            // starts afresh.
            if (c == '>' && ends_with(collected, "--")) {
                collected.clear();
                name.clear();
                state = stack.pop();
            } else {
                collected += char(c);
                if (collected.size() > 8)
                    collected.erase(0, collected.size() - 8);
            }
            break;
        case XS_DOCTYPE:
            if (c == '>') {
                // An encoding attribute matching one of the three encd_name entries sets the
                // shared encoding, which decode uses for all later text.
                if (const char* e = node->get_attrib_value("encoding"))
                    for (int i = 0; i < 3; ++i)
                        if (str_icmp(e, encd_name[i]) == 0)
                            set_encoding_type(ENCD_type(i));
                // A declaration or DOCTYPE leaves no node: this one is emptied and reused for the
                // element that follows.
                node->reset();
                name.clear();
                state = stack.pop();
                // XS_PRE instead of XS_TEXT skips whatever lies between the declaration and the
                // next '<'.
                if (state == XS_TEXT)
                    state = XS_PRE;
            }
            break;
        case XS_CDATA:
            if (c == '>' && ends_with(collected, "]]")) {
                // Drops the "]]" before '>'; collected began right after "<![CDATA[".
                collected.resize(collected.size() - 2);
                // tag_id -2 marks a CDATA node, which has no tag text.
                node->set_tag_id(-2);
                Xml_Reader_Access::value(t, node, collected);
                return;
            }
            collected += char(c);
            break;
        default:
            state = XS_PRE;
            break;
        }
    }
    // Running out of input is an error unless a stop tag ended the read.
    if (r->stop)
        return;
    fail("Missing end tag near line %d, column %d\n", r);
}

} // namespace

// ---- Tree -----------------------------------------------------------------------------------------

Xml_Tree::Xml_Tree(const char** names, int count, bool f) : flag(f)
{
    names_tbl = prepare_names_tbl(names, count);
    // A null table from prepare_names_tbl leaves names_count at 0.
    names_count = names_tbl ? count : 0;
}

Xml_Tree::Xml_Tree(const char** names, int count, const char* (*name_of)(int)) : flag(true)
{
    // Fills names[0] to names[count-2] from name_of; the last entry stays as the caller set it.
    for (int i = 0; names && name_of && i < count - 1; ++i)
        names[i] = name_of(i);
    names_tbl = prepare_names_tbl(names, count);
    names_count = names_tbl ? count : 0;
}

Xml_Tree::~Xml_Tree()
{
    free_names_tbl(names_tbl);
    names_tbl = nullptr;
    del_all_nodes();
}

// ---- Nodes ----------------------------------------------------------------------------------------

Xml_Tree_Node::~Xml_Tree_Node()
{
    reset();
}

namespace {

Xml_Node_Pool& node_pool()
{
    static Xml_Node_Pool pool(sizeof(Xml_Tree_Node));
    return pool;
}

} // namespace

void* Xml_Tree_Node::operator new(std::size_t size)
{
    // Only objects of exactly Xml_Tree_Node's size come from the pool; a larger derived class uses
    // the global heap.
    return size == sizeof(Xml_Tree_Node) ? node_pool().allocate() : ::operator new(size);
}

void Xml_Tree_Node::operator delete(void* p, std::size_t size)
{
    // The sized delete makes the same choice, so each block returns to where it came from.
    if (size == sizeof(Xml_Tree_Node))
        node_pool().release(p);
    else
        ::operator delete(p);
}

void Xml_Tree_Node::print_data()
{
    // Three spaces per level plus one step: level 0 gets 3 spaces, level 2 gets 9.
    std::string line(size_t(3 * (level + 1)), ' ');
    line += get_tag() ? get_tag() : "NULL";
    for (int i = 0; i < attrib_count; ++i) {
        // Known attribute names are stored only as ids and looked up for printing.
        const char* n = attribs[i].name ? attribs[i].name : xml_name_of_id(get_names(), get_names_count(), attribs[i].id);
        line += std::string(" ") + (n ? n : "") + "=" + (attribs[i].value ? attribs[i].value : "");
    }
    if (value)
        line += std::string("  ") + value;
    log_print("%hs\n", line.c_str());
}

XML_NAME_ID* Xml_Tree_Node::get_names() const
{
    // A node outside a tree uses the shared table, which Reading_Scope points at the reading
    // tree's table during a read.
    return tree ? static_cast<Xml_Tree*>(tree)->names_tbl : xml_names_tbl;
}

int Xml_Tree_Node::get_names_count() const
{
    return tree ? static_cast<Xml_Tree*>(tree)->names_count : xml_names_count;
}

void Xml_Tree_Node::set_tag(const char* name)
{
    // Tag text in the store is left to go with the tree; only heap text is freed.
    if (!(in_store & stored_tag))
        std::free(tag_text);
    in_store &= ~stored_tag;
    tag_text = nullptr;
    const int id = xml_bsearch_i(name, get_names(), get_names_count());
    tag_id = id;
    if (id == -1)
        tag_text = dup_or_die(name);
}

const char* Xml_Tree_Node::get_tag() const
{
    // A known id gives the table's name; otherwise the stored text, which may be null.
    if (const char* n = xml_name_of_id(get_names(), get_names_count(), tag_id))
        return n;
    return tag_text;
}

void Xml_Tree_Node::set_tag_id(int id)
{
    if (!(in_store & stored_tag))
        std::free(tag_text);
    in_store &= ~stored_tag;
    tag_text = nullptr;
    tag_id = id;
}

void Xml_Tree_Node::decode(char* text)
{
    if (!text)
        return;
    // Converts in place to Windows-1250 for ISO-8859-2 and UTF-8 documents; any other encoding is
    // left as read.
    if (xml_encoding == ENCD_ISO2)
        iso2_w1250(text);
    else if (xml_encoding == ENCD_UTF8)
        utf8_w1250_str(text);
}

void Xml_Tree_Node::set_value(const char* text)
{
    // The copy is made before the old value is freed, so the node's own value may be passed in.
    char* copy = dup_or_die(text);
    if (!(in_store & stored_value))
        std::free(value);
    in_store &= ~stored_value;
    value = copy;
    decode(value);
}

void Xml_Tree_Node::add_attrib(const char* name, const char* val)
{
    // Attributes the reader stored go to the heap first, where this array grows.
    if (in_store & stored_attribs) {
        // Store arrays cannot grow with realloc, so the array and its texts are copied to the heap
        // first, keeping capacity; the store copies stay with the tree.
        auto* heap = static_cast<XML_ATTRIB*>(std::malloc(sizeof(XML_ATTRIB) * size_t(attrib_capacity ? attrib_capacity : 1)));
        if (!heap)
            dispaly_out_of_memory_and_exit();
        for (int i = 0; i < attrib_count; ++i) {
            heap[i].id = attribs[i].id;
            heap[i].name = attribs[i].name ? dup_or_die(attribs[i].name) : nullptr;
            heap[i].value = attribs[i].value ? dup_or_die(attribs[i].value) : nullptr;
        }
        attribs = heap;
        in_store &= ~stored_attribs;
    }
    if (attrib_count == attrib_capacity) {
        // The same tripling as the reader: 0→1→3→9.
        const int capacity = attrib_capacity + (attrib_count ? 2 * attrib_count : 1);
        void* block = std::realloc(attribs, sizeof(XML_ATTRIB) * size_t(capacity));
        if (!block)
            dispaly_out_of_memory_and_exit();
        attribs = static_cast<XML_ATTRIB*>(block);
        attrib_capacity = capacity;
    }
    XML_ATTRIB& a = attribs[attrib_count++];
    a.id = xml_bsearch_i(name, get_names(), get_names_count());
    a.name = a.id == -1 ? dup_or_die(name) : nullptr;
    a.value = dup_or_die(val);
    decode(a.value);
}

XML_ATTRIB* Xml_Tree_Node::find_attrib(int id) const
{
    // Linear search; the first attribute with the id wins.
    for (int i = 0; i < attrib_count; ++i)
        if (attribs[i].id == id)
            return &attribs[i];
    return nullptr;
}

XML_ATTRIB* Xml_Tree_Node::find_attrib(const char* name) const
{
    if (!name)
        return nullptr;
    for (int i = 0; i < attrib_count; ++i) {
        const char* n = attribs[i].name ? attribs[i].name : xml_name_of_id(get_names(), get_names_count(), attribs[i].id);
        // Names compare with strcmp, byte for byte.
        if (n && std::strcmp(n, name) == 0)
            return &attribs[i];
    }
    return nullptr;
}

const char* Xml_Tree_Node::get_attrib_value(const char* name) const
{
    const XML_ATTRIB* a = find_attrib(name);
    return a ? a->value : nullptr;
}

const char* Xml_Tree_Node::get_attrib_value(int id) const
{
    const XML_ATTRIB* a = find_attrib(id);
    return a ? a->value : nullptr;
}

void Xml_Tree_Node::reset()
{
    // What is in the tree's store goes with the tree.
    if (!(in_store & stored_tag))
        std::free(tag_text);
    tag_text = nullptr;
    if (!(in_store & stored_value))
        std::free(value);
    value = nullptr;
    // A stored array is not touched, since its names and values are store memory too.
    if (!(in_store & stored_attribs)) {
        for (int i = 0; i < attrib_count; ++i) {
            std::free(attribs[i].name);
            std::free(attribs[i].value);
        }
        std::free(attribs);
    }
    // Clearing in_store makes later setters treat new members as heap members.
    in_store = 0;
    attribs = nullptr;
    attrib_count = attrib_capacity = 0;
    tag_id = -1;
}

// ---- Character reader and state stack ---------------------------------------------------------------

bool Character_Reader::read(int* c)
{
    // Pushed-back characters come first, newest first, with zero entries skipped; they are not
    // counted again in line and column.
    while (count > 0) {
        const char p = stack[--count];
        if (p != 0) {
            *c = static_cast<unsigned char>(p);
            return true;
        }
    }
    do {
        while (pos < end) {
            const auto b = static_cast<unsigned char>(*pos++);
            // Carriage returns are dropped, so "\r\n" and "\n" read alike; each '\n' starts a line
            // with column 0.
            if (b == '\r')
                continue;
            if (b == '\n') {
                ++line;
                column = 0;
            } else {
                ++column;
            }
            *c = b;
            return true;
        }
    } while (next_part());
    return false;
}

namespace {

constexpr size_t page_bytes = 4096;
constexpr size_t release_step = size_t(1) << 20;

} // namespace

bool Character_Reader::next_part()
{
    if (end >= block_end)
        return false;
    // The reader never goes back in its block: the whole pages before the one it is in are done.
    char* done = reinterpret_cast<char*>(reinterpret_cast<std::uintptr_t>(pos) & ~std::uintptr_t(page_bytes - 1));
    // Each window's end decommits the whole pages before the current one; e.g. pos at offset
    // 0x12345 gives done at offset 0x12000.
    if (done > release_from) {
        VirtualFree(release_from, size_t(done - release_from), MEM_DECOMMIT);
        release_from = done;
    }
    // The window is at most 1 MiB, so passed pages are given back at least once per megabyte read.
    end = size_t(block_end - pos) > release_step ? pos + release_step : block_end;
    return true;
}

void Character_Reader::unread(char c)
{
    // The push-back holds 16 characters; any more are dropped.
    if (count < 16)
        stack[count++] = c;
}

char Character_Reader::pop_char()
{
    return count > 0 ? stack[--count] : 0;
}

Char_Stack::Char_Stack(int n) : size(n > 0 ? n : 1)
{
    // Small stacks use the inline buffer, avoiding a heap block per element.
    data = size <= int(sizeof inline_data) ? inline_data : new unsigned char[size_t(size)];
}

Char_Stack::~Char_Stack()
{
    if (data != inline_data)
        delete[] data;
}

void Char_Stack::push(unsigned char state)
{
    // Doubles when full: 8, 16, 32.
    if (top == size) {
        auto* bigger = new unsigned char[size_t(size) * 2];
        std::memcpy(bigger, data, size_t(size));
        if (data != inline_data)
            delete[] data;
        data = bigger;
        size *= 2;
    }
    data[top++] = state;
}

unsigned char Char_Stack::pop()
{
    // An empty stack answers XS_PRE, so an unbalanced pop goes back to waiting for '<'.
    return top > 0 ? data[--top] : static_cast<unsigned char>(XS_PRE);
}

// ---- Reading ----------------------------------------------------------------------------------------

void read_xml(Xml_Tree* t, Xml_Tree_Node* parent, Character_Reader* r, int* stop_ids, int count)
{
    // Depth counts on from the parent's level, so the nesting limit also holds for a read into an
    // existing subtree.
    read_element(t, parent, r, stop_ids, count, parent ? int(parent->level) + 1 : 0);
}

namespace {

// While a read runs the shared name table is the tree's and the tree is in an update; both are
// undone on every exit, also when an allocation failure ends the read: the writer frees its own
// table at close and must never find the tree's there.
class Reading_Scope {
public:
    explicit Reading_Scope(Xml_Tree* t) : tree(t), saved_tbl(xml_names_tbl), saved_count(xml_names_count)
    {
        xml_names_tbl = t->names_tbl;
        xml_names_count = t->names_count;
        t->begin_update();
    }
    ~Reading_Scope()
    {
        // The update ends before the shared table is restored, the reverse of the constructor.
        tree->end_update();
        xml_names_tbl = saved_tbl;
        xml_names_count = saved_count;
    }
    Reading_Scope(const Reading_Scope&) = delete;
    Reading_Scope& operator=(const Reading_Scope&) = delete;

private:
    Xml_Tree* tree;
    XML_NAME_ID* saved_tbl;
    int saved_count;
};

void report_no_memory() { log_print("%hs", "Not enough memory to read the XML file\n"); }

// `release_behind`: the block is pages of its own (VirtualAlloc), given back as the reading passes.
bool parse_block(Xml_Tree* t, char* data, int len, int* stop_ids, int count, bool release_behind)
{
    // Null data with a positive length is refused. Null data with length 0 is empty input, which
    // fails with "Missing end tag".
    if (!t || (!data && len > 0))
        return false;
    // Each read starts as UTF-8; a declaration may switch the encoding.
    set_encoding_type(ENCD_UTF8);
    // The scope is made before the try, so its destructor also runs when std::bad_alloc leaves
    // this function.
    Reading_Scope scope(t);
    try {
        Character_Reader r(data, len);
        if (release_behind && data)
            Xml_Reader_Access::release_behind(r, data);
        read_xml(t, nullptr, &r, stop_ids, count);
    } catch (Xml_Exception const& e) {
        log_print("%hs", e.text());
        return false;
    }
    return true;
}

// The file readers answer false for a document too large for the memory left, so that the file
// they opened is closed again.
bool parse_or_report(Xml_Tree* t, char* data, int len, int* stop_ids, int count, bool release_behind)
{
    try {
        return parse_block(t, data, len, stop_ids, count, release_behind);
    } catch (const std::bad_alloc&) {
        report_no_memory();
        return false;
    }
}

// The file's bytes in pages of their own, so that the reader can give back what it has passed:
// the document and its tree are then never both whole in memory.
struct File_Block {
    char* bytes;
    // VirtualAlloc gives page-aligned memory of its own, which the reader can decommit page by
    // page.
    explicit File_Block(size_t n) : bytes(static_cast<char*>(VirtualAlloc(nullptr, n, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE))) {}
    ~File_Block()
    {
        if (bytes)
            VirtualFree(bytes, 0, MEM_RELEASE);
    }
    File_Block(const File_Block&) = delete;
    File_Block& operator=(const File_Block&) = delete;
};

} // namespace

bool read_xml_tree_from_buffer(Xml_Tree* t, char* data, int len, int* stop_ids, int count)
{
    // No pages are released, since the caller owns the buffer; a std::bad_alloc reaches the
    // caller.
    return parse_block(t, data, len, stop_ids, count, false);
}

int read_xml_tree_keep_file(Xml_Tree* t, const wchar_t* path, int* stop_ids, int count)
{
    const int h = vxfl_sopen(path, 0x4000, 0x10, 0);
    if (h < 0)
        return -1;
    const long n = vxfl_filelength(h);
    bool ok = n >= 0;
    // A file larger than the memory left is a failed read, said so in the log.
    const File_Block block(size_t(n > 0 ? n : 0) + 1);
    if (!block.bytes) {
        report_no_memory();
        ok = false;
    }
    if (ok && n > 0) {
        vxfl_lseek(h, 0, 0);
        long got = 0;
        // vxfl_read may return fewer bytes than asked, so it loops; a zero or negative result
        // stops it, and any shortfall fails the read.
        while (got < n) {
            const int part = vxfl_read(h, block.bytes + got, unsigned(n - got));
            if (part <= 0)
                break;
            got += part;
        }
        ok = got == n;
    }
    if (ok)
        ok = parse_or_report(t, block.bytes, int(n), stop_ids, count, true);
    if (!ok) {
        vxfl_close(h);
        return -1;
    }
    // On success the handle stays open and the caller must close it.
    return h;
}

bool read_xml_tree(Xml_Tree* t, const wchar_t* path, int* stop_ids, int count)
{
    const int h = read_xml_tree_keep_file(t, path, stop_ids, count);
    if (h < 0)
        return false;
    vxfl_close(h);
    return true;
}

bool xml_read_tree_from_vxzip(Xml_Tree* t, const wchar_t* path, int* stop_ids, int count)
{
    const int h = mmsm_open(path, MMSM_COMPRESSED, 0x8000, 0);
    if (h < 0)
        return false;
    const long long size = mmsm_filelength(h);
    bool ok = false;
    // The tree text follows a VX_HEADER; a file shorter than the header is a failed read.
    if (size >= static_cast<long long>(sizeof(VX_HEADER))) {
        unsigned char* body = mmsm_get_file_buffer(h, sizeof(VX_HEADER));
        const long long n = size - static_cast<long long>(sizeof(VX_HEADER));
        // The length must fit in int for the reader; the buffer belongs to mmsm, so no pages are
        // released behind the reader.
        if (body && n <= 0x7FFFFFFF)
            ok = parse_or_report(t, reinterpret_cast<char*>(body), int(n), stop_ids, count, false);
    }
    mmsm_close(h);
    return ok;
}
