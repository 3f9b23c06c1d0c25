// The XML writer's state and output.
//
// Name table: entry i first holds id i and name i; the entries are sorted by name without regard
// to case; then for each sorted position k the entry at the index equal to the id held at k
// records k as its position. So the name of id i is the name at the position recorded in entry
// i, and a name's id is found by binary search over the sorted names.
#include "vx_xml_writer.h"

#include "mmsm.h"
#include "strfunct.h"
#include "vx_base64.h"
#include "vx_codepage.h"
#include "vx_dyn_buff.h"
#include "vx_util.h"
#include "vxfl.h"

#include <windows.h>

#include <array>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

// Indexed by xml_encoding in prologue; set_encoding_type keeps that value within the three
// entries.
const char* const encd_name[3] = {"none", "iso-8859-2", "utf-8"};
ENCD_type xml_encoding = ENCD_NONE;

XML_NAME_ID* xml_names_tbl = nullptr;
int xml_names_count = 0;
// 0 no output, 1 a vxfl file, 2 a compressed mmsm stream, 3 a memory buffer, as chosen by the open
// functions and used by put_bytes and vprint.
int xml_sink = 0;
// Indentation level: new_line writes two spaces per level. The element functions raise and lower
// it in pairs, so an unpaired call shifts all later lines.
int xml_depth = 0;

namespace {

int file_handle = -1;
int mmsm_handle = -1;
VxBuff* out_buffer = nullptr;
VX_HEADER* vx_header = nullptr;
const char* (*name_callback)(int) = nullptr;
XML_NL_type nl_type = XML_NL_NONE;
// Formatting scratch for vprint, one per sink kind; each is reset when its sink is closed.
Vx_Dyn_Buff scratch_file;
Vx_Dyn_Buff scratch_zip;

// Output to a file goes through a block of this size: one system call per byte would make a
// large document take seconds per megabyte.
constexpr unsigned flush_size = 1u << 16;
// Bytes for sinks 1 and 2 wait here until 64 KiB have gathered or flush_pending runs. Each open
// and xml_close_file flushes first, so leftovers reach the old sink while its handle is still set.
std::string pending;

void flush_pending()
{
    if (pending.empty())
        return;
    if (xml_sink == 1)
        vxfl_write(file_handle, pending.data(), unsigned(pending.size()));
    else if (xml_sink == 2)
        mmsm_write(mmsm_handle, pending.data(), pending.size());
    pending.clear();
}

// The bytes to the current sink.
void put_bytes(const char* p, unsigned n)
{
    // Sink 3 appends to out_buffer directly, with no pending block; sink 0 drops the bytes.
    if (n == 0)
        return;
    switch (xml_sink) {
    case 1:
    case 2:
        pending.append(p, n);
        if (pending.size() >= flush_size)
            flush_pending();
        break;
    case 3:
        if (out_buffer)
            out_buffer->add(p, int(n));
        break;
    default: break;
    }
}

// Outside sinks 1 to 3 nothing is formatted.
void vprint(const char* format, va_list args)
{
    if (xml_sink < 1 || xml_sink > 3 || !format)
        return;
    va_list copy;
    va_copy(copy, args);
    // The first pass only measures; va_copy is needed because it consumes the argument list that
    // the second pass uses again.
    const int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (n <= 0)
        return;
    Vx_Dyn_Buff& scratch = xml_sink == 2 ? scratch_zip : scratch_file;
    // One byte more for the terminator that vsnprintf writes; only the n text bytes are passed on.
    char* block = scratch.make_space(unsigned(n) + 1);
    std::vsnprintf(block, size_t(n) + 1, format, args);
    put_bytes(block, unsigned(n));
}

void trace(const char* text)
{
    OutputDebugStringA(text);
}

// Windows-1250 byte to UTF-8 (at most 3 bytes); the table is made from the system's code page
// 1250 once.
struct Utf8Of1250 {
    // Per byte, entry 0 holds the UTF-8 length and entries 1 to 3 the bytes; a byte the code page
    // does not map becomes U+FFFD.
    std::array<std::array<char, 4>, 256> bytes{};
    Utf8Of1250()
    {
        for (int b = 0; b < 256; ++b) {
            const char c = char(b);
            wchar_t w = 0;
            if (MultiByteToWideChar(1250, 0, &c, 1, &w, 1) != 1)
                w = 0xFFFD;
            char u[4] = {};
            const int n = WideCharToMultiByte(CP_UTF8, 0, &w, 1, u, 3, nullptr, nullptr);
            bytes[size_t(b)][0] = char(n > 0 ? n : 0);
            for (int i = 0; i < n && i < 3; ++i)
                bytes[size_t(b)][size_t(i) + 1] = u[i];
        }
    }
};

// One text byte in the current encoding.
void put_converted(unsigned char c)
{
    // ASCII bytes pass unchanged in every encoding, and every byte passes unchanged with
    // ENCD_NONE.
    if (xml_encoding == ENCD_NONE || c < 0x80) {
        const char b = char(c);
        put_bytes(&b, 1);
    } else if (xml_encoding == ENCD_ISO2) {
        const char b = char(w1250_to_iso2_table[c]);
        put_bytes(&b, 1);
    } else {
        // The prologue declares UTF-8: the text must be UTF-8, or a conforming parser rejects it.
        static const Utf8Of1250 table;
        const auto& u = table.bytes[c];
        put_bytes(&u[1], unsigned(u[0]));
    }
}

// The control bytes that XML 1.0 forbids in any form (tab, line feed and carriage return are
// allowed).
bool forbidden_control(unsigned char c)
{
    // For example 0x01 and 0x1F are dropped, 0x09 is kept.
    return c < 0x20 && c != '\t' && c != '\n' && c != '\r';
}

const char* replacement(unsigned char c)
{
    switch (c) {
    case '"': return "&quot;";
    case '&': return "&amp;";
    case '\'': return "&apos;";
    case '<': return "&lt;";
    case '>': return "&gt;";
    default: return nullptr;
    }
}

const char* name_of(int id)
{
    // A callback takes precedence; set_names builds a table only when there is none.
    const char* name = name_callback ? name_callback(id) : xml_name_of_id(xml_names_tbl, xml_names_count, id);
    if (!name || !*name) {
        // A name the caller did not provide: a tag that still parses, and a trace of the fault.
        static char fallback[24];
        // A static buffer shared by every missing name: id 7 gives "id7", and the next missing
        // name overwrites it.
        std::snprintf(fallback, sizeof fallback, "id%d", id);
        trace("xml writer: an element or attribute id without a name\n");
        return fallback;
    }
    return name;
}

void new_line()
{
    xml_put('\n');
    for (int i = 0; i < xml_depth; ++i)
        put_bytes("  ", 2);
}

// Frees the previous table on every call; with a callback the table stays null and the count 0.
void set_names(const char** names, int count, const char* (*callback)(int))
{
    free_names_tbl(xml_names_tbl);
    xml_names_tbl = nullptr;
    xml_names_count = 0;
    name_callback = callback;
    if (!callback && names && count > 0) {
        xml_names_tbl = prepare_names_tbl(names, count);
        xml_names_count = count;
    }
}

void prologue()
{
    // Written at each open and by xml_initialize, so set_encoding_type must come before them.
    xml_print("<?xml version=\"1.0\"  encoding=\"%s\"?>\n", encd_name[xml_encoding]);
}

void write_pairs(va_list args)
{
    for (;;) {
        // Arguments come in pairs: an int id, then a const char* value. The list must end with the
        // id -1, or reading runs past the arguments.
        const int id = va_arg(args, int);
        if (id == -1)
            break;
        const char* value = va_arg(args, const char*);
        elem_arg(id, value);
    }
}

// The text of a CDATA section: "]]>" would end the section early, so it is split between two
// sections; forbidden control bytes are left out.
void cdata_text(const char* text)
{
    if (!text)
        return;
    for (const char* p = text; *p; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        if (forbidden_control(c)) {
            trace("xml writer: a control byte left out of a CDATA section\n");
            continue;
        }
        // "a]]>b" becomes "a]]]]><![CDATA[>b": the first section ends after "]]" and the next one
        // starts with ">". p += 2 skips the rest of the match.
        if (c == ']' && p[1] == ']' && p[2] == '>') {
            xml_print("]]]]><![CDATA[>");
            p += 2;
            continue;
        }
        put_converted(c);
    }
}

} // namespace

void set_encoding_type(ENCD_type e)
{
    // Values outside the enum fall back to ENCD_NONE.
    xml_encoding = (e >= ENCD_NONE && e <= ENCD_UTF8) ? e : ENCD_NONE;
}

int XML_NAME_ID::compare(const void* a, const void* b)
{
    return str_icmp(static_cast<const XML_NAME_ID*>(a)->name, static_cast<const XML_NAME_ID*>(b)->name);
}

XML_NAME_ID* prepare_names_tbl(const char** names, int count)
{
    if (!names || count <= 0)
        return nullptr;
    // Names {"b", "A", "c"} sort to A(id 1), b(id 0), c(id 2). The second loop then sets
    // table[1].pos = 0, table[0].pos = 1 and table[2].pos = 2, so id 0 reads table[0].pos = 1 and
    // finds "b". Only the pointers are stored, so the caller's strings must outlive the table; a
    // null name becomes "".
    auto* table = new XML_NAME_ID[size_t(count)];
    for (int i = 0; i < count; ++i)
        table[i] = {i, 0, names[i] ? names[i] : ""};
    std::qsort(table, size_t(count), sizeof(XML_NAME_ID), XML_NAME_ID::compare);
    for (int k = 0; k < count; ++k)
        table[table[k].id].pos = k;
    return table;
}

void free_names_tbl(XML_NAME_ID* table)
{
    delete[] table;
}

const char* xml_name_of_id(const XML_NAME_ID* table, int count, int id)
{
    if (!table || id < 0 || id >= count)
        return nullptr;
    const int pos = table[id].pos;
    return pos >= 0 && pos < count ? table[pos].name : nullptr;
}

// Case-insensitive, like the sort, and it gives the entry's id rather than its position; -1 when
// the name is not found. Of names differing only in case, whichever the search meets is returned.
int xml_bsearch_i(const char* name, const XML_NAME_ID* table, int count)
{
    if (!name || !table)
        return -1;
    int lo = 0, hi = count - 1;
    while (lo <= hi) {
        const int mid = lo + (hi - lo) / 2;
        const int c = str_icmp(name, table[mid].name);
        if (c == 0)
            return table[mid].id;
        if (c < 0)
            hi = mid - 1;
        else
            lo = mid + 1;
    }
    return -1;
}

bool xml_open_file_for_save(const wchar_t* path, const char** names, int count, const char* (*name_of)(int),
                            XML_NL_type nl)
{
    flush_pending();
    const int h = vxfl_open(path, 0x4301, 0);
    file_handle = h;
    if (h < 0)
        return false;
    xml_sink = 1;
    nl_type = nl;
    set_names(names, count, name_of);
    prologue();
    return true;
}

bool xml_open_file_for_vxzip_save(const wchar_t* path, VXFL_type type, const char** names, int count,
                                  const char* name, const char* description, int version)
{
    flush_pending();
    // On failure the header is freed and the previous stream's state is left as it was.
    auto* header = new VX_HEADER(type, version, name);
    if (description) {
        VXFL_HDR_STRING text{};
        // The zeroed struct and the copy limit of size - 1 keep the description terminated,
        // cutting a longer one short.
        std::strncpy(text.text, description, sizeof text.text - 1);
        vxfl_pack_header_description(header->description, &text);
    }
    const int h = mmsm_open(path, MMSM_COMPRESSED, 0x8302, 384);
    if (h < 0) {
        delete header;
        return false;
    }
    delete vx_header;
    vx_header = header;
    mmsm_handle = h;
    // The header goes into the stream ahead of the prologue; vx_header keeps it until
    // xml_close_file.
    mmsm_write(h, header, sizeof(VX_HEADER));
    xml_sink = 2;
    nl_type = XML_NL_NONE;
    set_names(names, count, nullptr);
    prologue();
    return true;
}

void xml_set_buffer_for_save(VxBuff* buf, const char** names, int count)
{
    flush_pending();
    out_buffer = buf;
    // Length 0, so that the buffer holds only this document. With a null buffer the output is
    // dropped.
    if (buf)
        buf->length = 0;
    xml_sink = 3;
    nl_type = XML_NL_NONE;
    set_names(names, count, nullptr);
    prologue();
}

// The sink is not changed and pending bytes are not flushed; the prologue goes to whatever sink is
// current.
void xml_initialize(const char** names, int count, const char* (*name_of)(int), XML_NL_type nl)
{
    nl_type = nl;
    set_names(names, count, name_of);
    prologue();
}

// Pending bytes are flushed before the handle closes. Only a compressed stream can give false,
// from mmsm_save_file.
bool xml_close_file()
{
    bool ok = true;
    flush_pending();
    set_names(nullptr, 0, nullptr);
    switch (xml_sink) {
    case 3: out_buffer = nullptr; break;
    case 2:
        ok = mmsm_save_file(mmsm_handle);
        mmsm_close(mmsm_handle);
        mmsm_handle = -1;
        delete vx_header;
        vx_header = nullptr;
        scratch_zip.reset();
        break;
    case 1:
        vxfl_commit_file(file_handle);
        vxfl_close(file_handle);
        file_handle = -1;
        scratch_file.reset();
        break;
    default: break;
    }
    xml_sink = 0;
    return ok;
}

bool xml_free_buffer_for_save()
{
    return xml_close_file();
}

void xml_print(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    vprint(format, args);
    va_end(args);
}

void xml_put(char c)
{
    put_bytes(&c, 1);
}

void xml_txt_raw(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    vprint(format, args);
    va_end(args);
}

void elem_start(int id)
{
    new_line();
    ++xml_depth;
    xml_print("<%s>", name_of(id));
}

void elem_stop(int id)
{
    // Lowered before new_line, so the end tag lines up with its start tag.
    --xml_depth;
    new_line();
    xml_print("</%s>", name_of(id));
}

// No new line, so that the end tag follows inline text directly.
void elem_stop_txt(int id)
{
    xml_print("</%s>", name_of(id));
    --xml_depth;
}

// Leaves the start tag open for elem_arg calls; elem_arg_end or elem_arg_end_stop closes it, and
// only the latter lowers the depth again.
void elem_arg_start(int id, ...)
{
    new_line();
    ++xml_depth;
    xml_print("<%s", name_of(id));
    va_list args;
    va_start(args, id);
    write_pairs(args);
    va_end(args);
}

void elem_start_end_arg(int id, ...)
{
    new_line();
    ++xml_depth;
    xml_print("<%s", name_of(id));
    va_list args;
    va_start(args, id);
    write_pairs(args);
    va_end(args);
    xml_put('>');
}

// A self-closing element, so the depth is not changed.
void elem_start_stop_arg(int id, ...)
{
    new_line();
    xml_print("<%s", name_of(id));
    va_list args;
    va_start(args, id);
    write_pairs(args);
    va_end(args);
    xml_print("/>");
}

void elem_arg(int id, const char* value)
{
    xml_print(" %s=", name_of(id));
    // The value goes through xml_txt inside double quotes, which also turns a double quote in the
    // value into &quot;.
    xml_txt_ap(value);
}

void welem_arg(int id, vcl::UnicodeString const& value)
{
    elem_arg(id, char_from_string(value));
}

void elem_arg_end()
{
    xml_put('>');
}

void elem_arg_end_stop()
{
    xml_print("/>");
    --xml_depth;
}

void elem_start_stop_txt(int id, const char* text)
{
    new_line();
    const char* name = name_of(id);
    xml_print("<%s>", name);
    xml_txt(text);
    xml_print("</%s>", name_of(id));
}

void elem_start_stop_txt(int id, vcl::UnicodeString const& text)
{
    const vcl::AnsiString bytes(text);
    elem_start_stop_txt(id, bytes.c_str());
}

void elem_cdata(const char* text)
{
    new_line();
    xml_print("<![CDATA[");
    cdata_text(text);
    xml_print("]]>");
}

void elem_mime_cdata(const unsigned char* data, unsigned n)
{
    new_line();
    xml_print("<![CDATA[");
    VxBuff* text = base64_encode(data, n);
    if (text) {
        // The base64 text is written as is, without conversion; a null result leaves the section
        // empty.
        put_bytes(text->data, text->length);
        delete text;
    }
    xml_print("]]>");
}

void xml_txt(const char* text)
{
    if (!text)
        return;
    for (const char* p = text; *p; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        if (const char* r = replacement(c)) {
            put_bytes(r, unsigned(std::strlen(r)));
        } else if (c == '\r') {
            // With XML_NL_BR, CR LF becomes "<br/>" and the LF is skipped: "a\r\nb" gives
            // "a<br/>b". In every other case a CR is dropped, so the same text gives "a\nb".
            if (nl_type == XML_NL_BR && p[1] == '\n') {
                xml_print("<br/>");
                ++p;
            }
        } else if (forbidden_control(c)) {
            trace("xml writer: a control byte left out of a text\n");
        } else {
            put_converted(c);
        }
    }
}

void xml_txt_ap(const char* text)
{
    xml_put('"');
    xml_txt(text);
    xml_put('"');
}

void xml_txt_nl(const char* text)
{
    // Null or empty text writes nothing, not even the line end.
    if (text && *text) {
        xml_txt(text);
        xml_put('\n');
    }
}

void xml_txt_apnl(const char* text)
{
    xml_txt_ap(text);
    xml_put('\n');
}
