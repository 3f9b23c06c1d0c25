/*
 * Builds and checks VX_HEADER records, and moves their description between one text and four fixed
 * rows. New headers take their version, sub-version and name from class-wide defaults that
 * set_defaults replaces, so headers built after a call differ from earlier ones. test_vx_header
 * checks the fields in a fixed order and returns the first code that applies. The description
 * helpers split text into rows with cut_chr_string and join rows back with blanks or line feeds.
 */
#include "vx_header.h"

#include "strfunct.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <windows.h>

const char vx_default_notice[] = "Veltraxo binary data file";
// init copies at most 32 bytes into the 33-byte notice, so the text and its terminator must fit in
// 33.
static_assert(sizeof(vx_default_notice) <= 33);

int VX_HEADER::m_default_vers = 1;
int VX_HEADER::m_default_sub_vers = 1;
char VX_HEADER::m_default_name[19] = "VX_FILE";

namespace {

constexpr const char* maker_word = "veltraxo";

void copy_name(char dst[19], const char* src)
{
    std::memset(dst, 0, 19);
    // strnlen caps the copy at 19 bytes, so a 19-character name fills the field with no
    // terminator. Shorter names stay NUL-padded.
    std::memcpy(dst, src, strnlen(src, 19));
}

} // namespace

void VX_HEADER::init()
{
    // Zeroing the whole packed record first gives open_count, flags, reserved, ex_size and the
    // description their empty values.
    std::memset(static_cast<void*>(this), 0, sizeof(VX_HEADER));
    magic[0] = 'V';
    magic[1] = 'X';
    vers = short(m_default_vers);
    sub_vers = short(m_default_sub_vers);
    copy_name(name, m_default_name);
    // strncpy copies at most 32 bytes. Byte 33 keeps its 0 from the memset, so the notice always
    // ends with a terminator.
    std::strncpy(notice, vx_default_notice, 32);
}

VX_HEADER::VX_HEADER(VXFL_type type, int version, const char* name_)
{
    init();
    file_type = type;
    vers = short(version);
    if (name_)
        copy_name(name, name_);
}

void VX_HEADER::set_defaults(int vers_, int sub_vers_, const char* name_)
{
    m_default_vers = vers_;
    m_default_sub_vers = sub_vers_;
    std::memset(m_default_name, 0, sizeof m_default_name);
    if (name_)
        copy_name(m_default_name, name_);
}

int test_vx_header(const VX_HEADER* h, int flags, int version, VXFL_type type)
{
    if (h->magic[0] != 'V' || h->magic[1] != 'X')
        return VXFL_ERR_NOT_VX;
    if ((flags & VXFL_TEST_TYPE) && h->file_type != type)
        return VXFL_ERR_TYPE;
    // Use is only checked when flag 4 is set, and a version mismatch is reported ahead of it. With
    // flags 6, an open file of another version gives -5, not -6.
    const bool in_use = (flags & VXFL_TEST_UNUSED) && h->open_count != 0;
    if ((flags & VXFL_TEST_VERSION) && h->vers != version)
        return in_use ? VXFL_ERR_VERSION_USED : VXFL_ERR_VERSION;
    return in_use ? VXFL_ERR_IN_USE : VXFL_OK;
}

int get_header_version(const VX_HEADER* h)
{
    char name[20] = {};
    // The 19-byte name may lack a terminator, so it is copied into a zeroed 20-byte buffer before
    // it is scanned.
    std::memcpy(name, h->name, sizeof h->name);
    for (const char* p = name; *p; ++p)
        if (*p >= '0' && *p <= '9')
            return int(std::strtod(p, nullptr) * 100 + 0.5);
    return 0;
}

bool has_veltraxo_word(const VX_HEADER* h)
{
    char notice[34] = {};
    std::memcpy(notice, h->notice, sizeof h->notice);
    // The notice is lower-cased so that the word is found in any case.
    CharLowerBuffA(notice, DWORD(std::strlen(notice)));
    return std::strstr(notice, maker_word) != nullptr;
}

void vxfl_pack_header_description(char rows[4][56], VXFL_HDR_STRING const* text)
{
    std::memset(rows, 0, 4 * 56);
    if (!text)
        return;
    char copy[sizeof text->text];
    std::memcpy(copy, text->text, sizeof copy);
    // The last byte is forced to 0 so that cut_chr_string always gets a terminated text.
    copy[sizeof copy - 1] = '\0';
    int count = 0;
    char** lines = cut_chr_string(copy, 55, &count, " \n", 0);
    for (int i = 0; i < count && i < 4; ++i) {
        std::string line = lines[i];
        // Texts with CRLF line ends leave a carriage return at the end of a cut row, so it is
        // removed before the copy.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::strncpy(rows[i], line.c_str(), 55);
    }
    free_cut_string(lines);
}

void vxfl_unpack_header_description(VXFL_HDR_STRING* out, char rows[4][56])
{
    const char* all = rows[0];
    std::memset(out->text, 0, sizeof out->text);
    const size_t first = strnlen(all, 224);
    // The four rows are contiguous, 224 bytes in all. A first row with no NUL in its 56 bytes
    // means the description was written across the rows as one block, so it is taken whole.
    if (first > 56) {
        std::memcpy(out->text, all, first);
        return;
    }
    std::string text(rows[0], strnlen(rows[0], 56));
    for (int i = 1; i < 4; ++i) {
        const size_t n = strnlen(rows[i], 56);
        if (n > 0)
            text += ' ' + std::string(rows[i], n);
    }
    std::strncpy(out->text, text.c_str(), 224);
}

char* strdup_full_header_description(VX_HEADER* h)
{
    std::string text(h->description[0], strnlen(h->description[0], 56));
    for (int i = 1; i < 4; ++i) {
        const size_t n = strnlen(h->description[i], 56);
        if (n == 0)
            break;
        // Rows are joined by line feeds, stopping at the first empty row, so rows after a gap are
        // not returned.
        text += '\n' + std::string(h->description[i], n);
    }
    return str_dup(text.c_str());
}

void vxfl_put_filename_into_header_dsc(VX_HEADER* h, const wchar_t* path)
{
    VXFL_HDR_STRING text{};
    const wchar_t* name = path ? path : L"";
    for (const wchar_t* p = name; *p; ++p)
        if (*p == L'\\' || *p == L'/' || *p == L':')
            name = p + 1;
    // The name is converted with the ANSI code page. The size given leaves the last byte 0.
    WideCharToMultiByte(CP_ACP, 0, name, -1, text.text, int(sizeof text.text) - 1, nullptr, nullptr);
    vxfl_pack_header_description(h->description, &text);
}

int vxfl_compare_version(int vers_a, int sub_a, int vers_b, int sub_b)
{
    // The major version decides first, so 2.9 against 3.0 gives 1.
    if (vers_a != vers_b)
        return vers_a > vers_b ? 3 : 1;
    if (sub_a != sub_b)
        return sub_a > sub_b ? 3 : 1;
    return 2;
}
