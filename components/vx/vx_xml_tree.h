// A small non-validating XML reader that builds a tree of element nodes (Xml_Tree over Smp_Tree)
// from a file, a compressed vx file or a text block. Tag and attribute names are matched against
// the tree's name table (the writer's format, vx_xml_writer.h) so that callers work with ids;
// text and attribute values come out in Windows-1250, converted from the declared encoding.
//
// The tree the reader builds: the document's root element is the single root node; each child
// element a child node in document order; a CDATA section a child node with tag id -2 whose value
// is the section; of several text segments of one element the last one is its value; white space
// before a text is dropped, at its end kept; line ends in values come out as CR LF.
//
// Syntax errors end the read with one of the messages below and its line (from 0) and column
// (from 1); the nodes built so far stay in the tree. Nesting deeper than XML_MAX_DEPTH elements is
// such an error too. One thread at a time: the encoding is shared with the writer.
//
// Memory: the reader keeps the texts, names and attribute arrays of the nodes it builds in blocks
// that the tree owns (they last as long as the tree, like its nodes), and every node in a shared
// pool of fixed-size slots. The nodes' own setters still take heap copies, as before.
#pragma once

#include "smp_tree.h"
#include "vcl/SysUtils.h"
#include "vx_buff.h"
#include "vx_str.h"
#include "vx_xml_store.h"
#include "vx_xml_writer.h"

#include <cstddef>
#include <string>

constexpr int XML_MAX_DEPTH = 256;

class Xml_Tree : public Smp_Tree {
public:
    XML_NAME_ID* names_tbl = nullptr;
    int names_count = 0;
    int reserved = 0;
    bool flag = false;

    Xml_Tree(const char** names, int count, bool flag);
    // names[i] = name_of(i) for i from 0 to count - 2 (the caller supplies the last one), then the
    // table from the count names.
    Xml_Tree(const char** names, int count, const char* (*name_of)(int));
    ~Xml_Tree() override;

private:
    friend struct Xml_Reader_Access;
    Xml_Text_Store texts;   // values, names and attribute values that the reader read
    Xml_Text_Store arrays;  // attribute arrays that the reader read (the growing one is the last)
};

struct XML_ATTRIB {
    char* name;   // null when the id is known
    int id;       // -1 when the name is not in the table
    char* value;
};

class Xml_Tree_Node : public Smp_Node {
    // Which of the members below are in the tree's store rather than the heap (never freed one by
    // one). First, so that it takes the base's padding rather than growing every node.
    unsigned char in_store = 0;
    friend struct Xml_Reader_Access;

public:
    int tag_id = -1;             // -1 not in the table, -2 a CDATA section
    char* tag_text = nullptr;    // the name when the id is -1
    char* value = nullptr;
    XML_ATTRIB* attribs = nullptr;
    int attrib_count = 0;
    int attrib_capacity = 0;

    Xml_Tree_Node() = default;
    ~Xml_Tree_Node() override;
    void print_data() override;
    // Nodes come from a shared pool of slots (a derived class of another size from the heap).
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size);

    void set_tag(const char* name);
    const char* get_tag() const;
    int get_tag_id() const { return tag_id; }
    void set_tag_id(int id);
    bool has_tag() const { return tag_id != -1 || tag_text; }
    void set_value(const char* text);       // a converted copy (shared encoding)
    const char* get_value() const { return value; }
    static void decode(char* text);         // in place, by the shared encoding
    void add_attrib(const char* name, const char* value);
    int get_attrib_count() const { return attrib_count; }
    XML_ATTRIB* get_attrib(int i) const { return i >= 0 && i < attrib_count ? &attribs[i] : nullptr; }
    const char* get_attrib_value(const char* name) const;
    const char* get_attrib_value(int id) const;
    XML_ATTRIB* find_attrib(int id) const;
    XML_ATTRIB* find_attrib(const char* name) const;
    void reset();
    XML_NAME_ID* get_names() const;
    int get_names_count() const;
};

class Xml_Exception {
public:
    explicit Xml_Exception(std::string text) : text_(std::move(text)) {}
    const char* text() const { return text_.c_str(); }

private:
    std::string text_;
};

class Character_Reader {
public:
    Character_Reader(const char* data, int len) : pos(data), end(data + (len > 0 ? len : 0)), block_end(end) {}
    // The last pushed-back character first (a pushed-back 0 is dropped); otherwise the next byte,
    // carriage returns skipped. False at the end.
    bool read(int* c);
    void unread(char c);                    // at most 16; a 17th is dropped
    char pop_char();                        // 0 when none
    int line = 0;
    int column = 0;
    bool stop = false;

private:
    friend struct Xml_Reader_Access;
    // Moves the fast path's end on; false at the block's end.
    bool next_part();
    const char* pos;
    const char* end;           // the block's end, or the next point at which pages behind are given back
    const char* block_end;
    char* release_from = nullptr; // null: the block is the caller's and stays as it is
    char stack[16] = {};
    int count = 0;
};

class Char_Stack {
public:
    explicit Char_Stack(int size);
    ~Char_Stack();
    Char_Stack(Char_Stack const&) = delete;
    Char_Stack& operator=(Char_Stack const&) = delete;
    void push(unsigned char state);
    unsigned char pop();                    // 15 (PRE) when empty

private:
    // Every element read has a stack: a small one lives in the object itself, not on the heap.
    unsigned char inline_data[16];
    unsigned char* data;
    int size;
    int top = 0;
};

// The reader's states, named by entry_name in this order.
enum XML_STATE : unsigned char {
    XS_NONE, XS_TEXT, XS_ENTITY, XS_OPEN_TAG, XS_CLOSE_TAG, XS_START_TAG, XS_ATTRIBUTE_LVALUE,
    XS_ATTRIBUTE_EQUAL, XS_ATTRIBUTE_RVALUE, XS_QUOTE, XS_IN_TAG, XS_SINGLE_TAG, XS_COMMENT, XS_DONE,
    XS_DOCTYPE, XS_PRE, XS_CDATA,
};
extern const char* const entry_name[17];

// ---- Reading (stop_ids may be null with count 0) --------------------------------------------------
bool read_xml_tree(Xml_Tree* t, const wchar_t* path, int* stop_ids, int count);
// The open vxfl handle (the file stays open and locked for the caller), or -1.
int read_xml_tree_keep_file(Xml_Tree* t, const wchar_t* path, int* stop_ids, int count);
bool xml_read_tree_from_vxzip(Xml_Tree* t, const wchar_t* path, int* stop_ids, int count);
// Parses len bytes of data; an error is logged and gives false. While it runs the shared name
// table is the tree's; the writer's is back in place afterwards.
bool read_xml_tree_from_buffer(Xml_Tree* t, char* data, int len, int* stop_ids, int count);
// One element into a new node, the last child of parent (or the last root of t). Throws
// Xml_Exception.
void read_xml(Xml_Tree* t, Xml_Tree_Node* parent, Character_Reader* r, int* stop_ids, int count);

// ---- Value helpers (missing: the node has no such attribute) ----------------------------------------
int get_int(const char* text);
int get_int(Xml_Tree_Node* node);
int get_int(Xml_Tree_Node* node, const char* name, int def);
int get_int(Xml_Tree_Node* node, int id, int def);
long long get_int64_from_hex(Xml_Tree_Node* node, const char* name);
long long get_int64_from_hex(Xml_Tree_Node* node, int id);
double get_double(const char* text);
double get_double(Xml_Tree_Node* node);
double get_double(Xml_Tree_Node* node, const char* name, double def);
double get_double(Xml_Tree_Node* node, int id, double def);
bool get_bool(const char* text);
VxBuff* get_mime_cdata(Xml_Tree_Node* node);
char* str_utf(Xml_Tree_Node* node, const char* name);
char* str_utf(Xml_Tree_Node* node, int id);
char* strdup_utf_atn(Xml_Tree_Node* node, const char* name);
char* strdup_utf(Xml_Tree_Node* node, int id);
char* str_dup_utf(char* text);
char* str_dup_xml(Xml_Tree_Node* node, int id);
char* str_dup_0D(const char* text);
char* str_dup_utf_0D(char* text);
void utf_to_vxstr(VxStr& s, char* text);
void utf_to_vxstr(VxStr& s, Xml_Tree_Node* node, int id);
// One "0" or "1" per bool from first to last inclusive, in a buffer of the format ring; at most
// 100 (the buffer's room): later ones are left out. "" when last is before first.
const char* bools_to_str(bool* first, bool* last);
void str_to_bools(Xml_Tree_Node* node, int id, bool* first, bool* last);
// The attribute in the system's date and time format; today's date when missing or unparsable.
void read_date_time(vcl::TDateTime& out, Xml_Tree_Node* node, int id);
