// The library's streaming XML writer: one process-wide output at a time (a plain file, a
// compressed vx file or a VxBuff), elements and attributes named by integer ids through a name
// table (or a callback), two blanks of indentation per level, and escaped text. The name table
// and the encoding are shared with the XML reader (vx_xml_tree.h).
//
// What the writer produces is always well-formed for a conforming parser: the control bytes that
// XML forbids are left out (with a debugger trace), and "]]>" inside a CDATA text splits the
// section. One thread (the user-interface thread) at a time.
#pragma once

#include "vcl/System.h"
#include "vx_buff.h"
#include "vx_header.h"

// Newline handling of xml_txt: 1 writes a carriage return followed by a line feed as "<br/>";
// any other value drops carriage returns.
enum XML_NL_type : int { XML_NL_NONE = 0, XML_NL_BR = 1 };

// The encoding declared by the prologue and used by xml_txt (and, while reading, the encoding of
// the document): 0 "none", 1 "iso-8859-2", 2 "utf-8".
enum ENCD_type : int { ENCD_NONE = 0, ENCD_ISO2 = 1, ENCD_UTF8 = 2 };
extern const char* const encd_name[3];
// The shared encoding; 0 at start.
extern ENCD_type xml_encoding;
void set_encoding_type(ENCD_type e);

// One entry of a name table: entry i holds id i and records the sorted position of name i.
struct XML_NAME_ID {
    int id;
    int pos;
    const char* name;   // not owned: the caller's array of names outlives the table
    // Case-insensitive comparison of the two names (qsort form).
    static int compare(const void* a, const void* b);
};

// A new table from `count` names (see the header comment of vx_xml_writer.cpp); null for 0.
XML_NAME_ID* prepare_names_tbl(const char** names, int count);
void free_names_tbl(XML_NAME_ID* table);
// The name of id `id`, or null when the id is outside the table.
const char* xml_name_of_id(const XML_NAME_ID* table, int count, int id);
// The id of `name` found by binary search without regard to case, or -1.
int xml_bsearch_i(const char* name, const XML_NAME_ID* table, int count);

// The shared name table: the writer's while an output is open, the reader's while it reads.
extern XML_NAME_ID* xml_names_tbl;
extern int xml_names_count;

// Writer state, process-wide.
extern int xml_sink;       // 0 none, 1 vxfl file, 2 compressed vx file (mmsm), 3 VxBuff
extern int xml_depth;      // element nesting depth

// ---- Opening and closing (each open writes the prologue) ----------------------------------------
// Opens `path` for writing (created or truncated). `name_of`, when not null, names the ids and
// `names` is ignored. False, with nothing else changed, when the file cannot be opened.
bool xml_open_file_for_save(const wchar_t* path, const char** names, int count, const char* (*name_of)(int),
                            XML_NL_type nl);
// A compressed vx file: the VX_HEADER plain, the XML compressed at close. False when the file
// cannot be made.
bool xml_open_file_for_vxzip_save(const wchar_t* path, VXFL_type type, const char** names, int count,
                                  const char* name, const char* description, int version);
// Into `buf` (emptied; it stays the caller's).
void xml_set_buffer_for_save(VxBuff* buf, const char** names, int count);
// Names and newline mode as xml_open_file_for_save, the prologue to the current sink.
void xml_initialize(const char** names, int count, const char* (*name_of)(int), XML_NL_type nl);
// Frees the name table, finishes the sink (commits a file, compresses a vx file) and closes it.
// False when a compressed vx file could not be saved.
bool xml_close_file();
bool xml_free_buffer_for_save();

// ---- Raw output ---------------------------------------------------------------------------------
// printf formatting, the characters without terminator to the sink; nothing without a sink.
void xml_print(const char* format, ...);
void xml_put(char c);
void xml_txt_raw(const char* format, ...);

// ---- Elements -----------------------------------------------------------------------------------
// The variadic forms take pairs (int attribute id, const char* value) ended by the id -1.
void elem_start(int id);
void elem_stop(int id);
void elem_stop_txt(int id);
void elem_arg_start(int id, ...);
void elem_start_end_arg(int id, ...);
void elem_start_stop_arg(int id, ...);
void elem_arg(int id, const char* value);
void welem_arg(int id, vcl::UnicodeString const& value);
void elem_arg_end();
void elem_arg_end_stop();
void elem_start_stop_txt(int id, const char* text);
void elem_start_stop_txt(int id, vcl::UnicodeString const& text);
void elem_cdata(const char* text);
void elem_mime_cdata(const unsigned char* data, unsigned n);

// ---- Text ---------------------------------------------------------------------------------------
void xml_txt(const char* text);      // escaped and converted; nothing for null
void xml_txt_ap(const char* text);   // in double quotes
void xml_txt_nl(const char* text);   // a non-empty text and a line feed
void xml_txt_apnl(const char* text); // quoted and a line feed
