// VX_HEADER: the fixed 293-byte header at the start of the maker's binary files (little-endian,
// byte-packed), the tests of its fields with their error codes, and the four-row description.
#pragma once

#include <cstddef>

// Code of a file kind, chosen by the program that creates the file.
using VXFL_type = unsigned char;

// The description as one text (up to 224 characters).
struct VXFL_HDR_STRING {
    char text[225];
};

// Codes of the vx file operations (vx_file_error and the results of the header tests).
enum : int {
    VXFL_OK = 0,
    VXFL_ERR_OPEN = -1,        // file missing, open failed for another reason, or a negative handle
    VXFL_ERR_NOT_VX = -2,      // "VX" missing, or shorter than a header
    VXFL_ERR_TYPE = -3,        // other file kind
    VXFL_ERR_VERSION = -4,     // other version
    VXFL_ERR_VERSION_USED = -5,// other version and in use
    VXFL_ERR_IN_USE = -6,      // open_count not 0
    VXFL_ERR_ACCESS = -7,      // access denied
    VXFL_ERR_NOT_RW = -9,      // exists but may not be read and written
    VXFL_ERR_TOO_MANY = -10,   // too many open files
    VXFL_ERR_NO_PATH = -11,    // path not found
};

// Test flags of test_vx_header: 1 the file kind, 2 the version, 4 not in use.
enum : int { VXFL_TEST_TYPE = 1, VXFL_TEST_VERSION = 2, VXFL_TEST_UNUSED = 4 };

// Bit 7 of `flags`: the body after the header and extension is zlib-compressed.
constexpr unsigned char VXFL_FLAG_COMPRESSED = 0x80;

#pragma pack(push, 1)
struct VX_HEADER {
    char magic[2];           // "VX"
    VXFL_type file_type;
    short vers;
    short sub_vers;
    unsigned char open_count; // counted opens now in effect
    unsigned char flags;      // VXFL_FLAG_COMPRESSED, other bits 0
    char name[19];            // NUL-padded
    char notice[33];          // NUL-terminated
    char reserved[6];
    unsigned short ex_size;   // length of the extension block after the header
    char description[4][56];  // four NUL-terminated rows

    VX_HEADER() { init(); }
    VX_HEADER(VXFL_type type, int version, const char* name_);
    // All bytes 0, then "VX", the class-wide defaults and the maker's notice.
    void init();
    // Header and extension: where the body begins.
    int size_of_ex() const { return int(sizeof(VX_HEADER)) + ex_size; }

    static void set_defaults(int vers, int sub_vers, const char* name);
    static int m_default_vers;      // 1
    static int m_default_sub_vers;  // 1
    static char m_default_name[19]; // "VX_FILE"
};
#pragma pack(pop)

static_assert(sizeof(VX_HEADER) == 293);
static_assert(offsetof(VX_HEADER, file_type) == 2);
static_assert(offsetof(VX_HEADER, vers) == 3);
static_assert(offsetof(VX_HEADER, sub_vers) == 5);
static_assert(offsetof(VX_HEADER, open_count) == 7);
static_assert(offsetof(VX_HEADER, flags) == 8);
static_assert(offsetof(VX_HEADER, name) == 9);
static_assert(offsetof(VX_HEADER, notice) == 28);
static_assert(offsetof(VX_HEADER, reserved) == 61);
static_assert(offsetof(VX_HEADER, ex_size) == 67);
static_assert(offsetof(VX_HEADER, description) == 69);

// The maker's notice of new headers, and the word that has_veltraxo_word looks for.
extern const char vx_default_notice[];

// Tests in this order: -2 no "VX"; -3 (flag 1) other kind; (flag 2) other version: -5 when also
// flag 4 and in use, else -4; -6 (flag 4) in use; else 0.
int test_vx_header(const VX_HEADER* h, int flags, int version, VXFL_type type);
// The number in `name` from its first digit, times 100, rounded: "VX_FILE 2.15" gives 215.
int get_header_version(const VX_HEADER* h);
// Whether the notice holds the maker's name (in any case).
bool has_veltraxo_word(const VX_HEADER* h);

// The text wrapped into at most four rows of 55 characters; further lines are dropped.
void vxfl_pack_header_description(char rows[4][56], VXFL_HDR_STRING const* text);
// The rows joined by blanks (or a description written across the rows as one text), at most 224.
void vxfl_unpack_header_description(VXFL_HDR_STRING* out, char rows[4][56]);
// A malloc'ed text: the rows up to the first empty one, joined by line feeds.
char* strdup_full_header_description(VX_HEADER* h);
// The file name and extension of `path` packed into the description.
void vxfl_put_filename_into_header_dsc(VX_HEADER* h, const wchar_t* path);
// 3 when version A is newer than B, 1 when older, 2 when equal.
int vxfl_compare_version(int vers_a, int sub_a, int vers_b, int sub_b);
