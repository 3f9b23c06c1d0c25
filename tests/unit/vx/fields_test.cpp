// Binary field I/O on mmsm handles: byte layouts against Python's struct, each string encoding
// written and read back and read from bytes built by Python, the ok chain, and readers fed
// truncated and oversized counts. VxBuff to and from files.
#include "buffer_references.h"
#include "mmsm_fields.h"
#include "std_fields.h"
#include "vx_buff.h"

#include <doctest/doctest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include <windows.h>

namespace {

using Bytes = std::vector<unsigned char>;

// GetTempFileNameW creates an empty file under a unique name in the temporary folder and returns
// that name; callers then open or overwrite it.
std::wstring temp_name()
{
    wchar_t dir[MAX_PATH], name[MAX_PATH];
    GetTempPathW(MAX_PATH, dir);
    GetTempFileNameW(dir, L"fld", 0, name);
    return name;
}

// An in-memory mmsm handle over a new temporary file, closed and deleted at the end.
struct MemFile {
    // Declared before h because members initialize in declaration order and h's initializer opens
    // this path.
    std::wstring path = temp_name();
    // Opens the file as an in-memory mmsm handle for reading and writing, replacing any content;
    // the constructor REQUIREs a non-negative handle.
    int h = mmsm_open(path.c_str(), MMSM_MEMORY, VXFL_O_RDWR | VXFL_O_CREATE_ALWAYS, 0);
    explicit MemFile(Bytes const& bytes = {})
    {
        // The given bytes are written first and rewind then returns the offset to 0, so the test's
        // reads start at the first byte.
        REQUIRE(h >= 0);
        if (!bytes.empty())
            mmsm_write(h, bytes.data(), bytes.size());
        rewind();
    }
    ~MemFile()
    {
        mmsm_close(h);
        DeleteFileW(path.c_str());
    }
    void rewind() { mmsm_lseek(h, 0, 0); }
    // Copies the whole content from offset 0 for mmsm_filelength bytes, whatever the current
    // position is.
    Bytes bytes() const
    {
        const unsigned char* p = mmsm_get_file_buffer(h, 0);
        return Bytes(p, p + mmsm_filelength(h));
    }
    std::uint64_t position() const { return mmsm_get_file_offset(h); }
};

// Plain Win32 writing and reading of named files, used to check what VxBuff puts on disk apart
// from mmsm handles; read_file sizes its string from GetFileSize.
void write_file(std::wstring const& path, std::string const& bytes)
{
    HANDLE f = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD put = 0;
    WriteFile(f, bytes.data(), DWORD(bytes.size()), &put, nullptr);
    CloseHandle(f);
}

std::string read_file(std::wstring const& path)
{
    HANDLE f = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    std::string out(GetFileSize(f, nullptr), '\0');
    DWORD got = 0;
    ReadFile(f, out.data(), DWORD(out.size()), &got, nullptr);
    CloseHandle(f);
    return out;
}

} // namespace

TEST_CASE("Field I/O: fixed-size fields have Python's struct layout")
{
    for (auto const& r : value_references) {
        const std::string k = r.kind;
        // The kind letters are Python struct codes; single precision is skipped because there is
        // no writer for it.
        if (k == "f")
            continue;  // no single-precision field
        CAPTURE(k);
        CAPTURE(r.integer);
        // Each value goes once through the mmsm writer and once through the std writer into
        // separate files, and both must equal Python's little-endian bytes.
        MemFile m, s;
        if (k == "H" || k == "h") {
            CHECK(mmsm_write_short(m.h, short(r.integer)));
            CHECK(std_write_short(s.h, short(r.integer)));
        } else if (k == "I") {
            CHECK(mmsm_write_uint32(m.h, unsigned(r.integer)));
            CHECK(std_write_uint32(s.h, unsigned(r.integer)));
        } else if (k == "i") {
            CHECK(mmsm_write_int(m.h, int(r.integer)));
            CHECK(std_write_int(s.h, int(r.integer)));
        } else if (k == "q" || k == "Q") {
            CHECK(mmsm_write_uint64(m.h, std::uint64_t(r.integer)));
            CHECK(std_write_uint64(s.h, std::uint64_t(r.integer)));
        } else if (k == "d") {
            double v = r.real;
            CHECK(mmsm_write_double(m.h, v));
            // std_write_double takes a pointer, unlike mmsm_write_double.
            CHECK(std_write_double(s.h, &v));
        }
        CHECK(m.bytes() == r.bytes);
        CHECK(s.bytes() == r.bytes);
        // A write marks the in-memory handle dirty.
        CHECK(mmsm_is_dirty(m.h));

        // mmsm readers fill an out parameter and return success, while std readers return the
        // value and clear ok on failure; each read advances, so the handle is rewound between
        // them.
        MemFile in(r.bytes);
        bool ok = true;
        if (k == "H" || k == "h") {
            short v = 0;
            CHECK(mmsm_read_short(in.h, &v));
            CHECK(v == short(r.integer));
            in.rewind();
            CHECK(std_read_short(in.h, &ok) == short(r.integer));
        } else if (k == "I") {
            unsigned v = 0;
            CHECK(mmsm_read_uint32(in.h, &v));
            CHECK(v == unsigned(r.integer));
            in.rewind();
            CHECK(std_read_uint32(in.h, &ok) == unsigned(r.integer));
        } else if (k == "i") {
            int v = 0;
            CHECK(mmsm_read_int(in.h, &v));
            CHECK(v == int(r.integer));
            in.rewind();
            CHECK(std_read_int(in.h, &ok) == int(r.integer));
            in.rewind();
            long l = 0;
            // std_read_long reads the same four bytes as an "i" field.
            CHECK(std_read_long(in.h, &l));
            CHECK(l == long(r.integer));
        } else if (k == "q" || k == "Q") {
            std::uint64_t v = 0;
            CHECK(mmsm_read_uint64(in.h, &v));
            CHECK(v == std::uint64_t(r.integer));
            in.rewind();
            CHECK(std_read_uint64(in.h, &ok) == std::uint64_t(r.integer));
        } else if (k == "d") {
            double v = 0;
            CHECK(mmsm_read_double(in.h, &v));
            CHECK(v == r.real);
            in.rewind();
            CHECK(std_read_double(in.h, &v));
            CHECK(v == r.real);
        }
        CHECK(ok);
    }
    // Fields with no Python reference: a byte, bools as 1 and 0, a long as four little-endian
    // bytes (-2 gives FE FF FF FF), and raw buffers with no count; the null buffer write fails and
    // adds nothing, so 11 bytes remain.
    MemFile m;
    CHECK(mmsm_write_byte(m.h, 0xAB));
    CHECK(mmsm_write_bool(m.h, true));
    CHECK(std_write_uchar(m.h, 7));
    CHECK(std_write_bool(m.h, false));
    CHECK(std_write_long(m.h, -2));
    CHECK(mmsm_write_buffer(m.h, "xy", 2));
    CHECK(std_write_buffer(m.h, "z", 1));
    CHECK_FALSE(std_write_buffer(m.h, nullptr, 1));
    CHECK(m.bytes() == Bytes{0xAB, 1, 7, 0, 0xFE, 0xFF, 0xFF, 0xFF, 'x', 'y', 'z'});
}

TEST_CASE("Field I/O: every string encoding matches bytes built by Python, both ways")
{
    for (auto const& r : text_references) {
        CAPTURE(r.text);
        struct Form {
            const char* name;
            bool (*write)(int, TextReference const&);
            Bytes const& expected;
        };
        // Several writers share a layout: mmsm_write_string produces the wchar_tbl bytes, and the
        // VxStr and AnsiString writers produce the char_str bytes.
        const Form forms[] = {
            {"char_tbl", [](int h, TextReference const& t) { return mmsm_write_char_tbl(h, t.text); }, r.char_tbl},
            {"wchar_tbl", [](int h, TextReference const& t) { return mmsm_write_wchar_tbl(h, t.wtext); }, r.wchar_tbl},
            {"string", [](int h, TextReference const& t) { return mmsm_write_string(h, vcl::UnicodeString(t.wtext)); }, r.wchar_tbl},
            {"char_str", [](int h, TextReference const& t) { return mmsm_write_char_str(h, t.text); }, r.char_str},
            {"len_str", [](int h, TextReference const& t) { return std_write_len_str(h, t.text, nullptr); }, r.len_cstr},
            {"len_wstr", [](int h, TextReference const& t) { return std_write_len_wstr(h, t.wtext, nullptr); }, r.len_wstr},
            {"vxstr", [](int h, TextReference const& t) { VxStr s; s.set(t.text); return std_write_vxstr(h, &s); }, r.char_str},
            {"ansi string", [](int h, TextReference const& t) { vcl::AnsiString s(t.text); return std_write_string(h, &s); }, r.char_str},
            {"wstring", [](int h, TextReference const& t) { return std_write_wstring(h, vcl::UnicodeString(t.wtext)); }, r.wstring},
        };
        for (auto const& f : forms) {
            CAPTURE(f.name);
            MemFile m;
            CHECK(f.write(m.h, r));
            CHECK(m.bytes() == f.expected);
        }

        {
            MemFile in(r.char_tbl);
            // The array starts as "junk", so only a reader that overwrites and terminates gives
            // the expected text.
            char out[32] = "junk";
            CHECK(mmsm_read_char_tbl(in.h, out));
            CHECK(std::string(out) == r.text);
        }
        {
            MemFile in(r.wchar_tbl);
            wchar_t out[32];
            // Filled with '#' so the comparison depends on the terminator the reader itself
            // writes.
            std::wmemset(out, L'#', 32);
            CHECK(mmsm_read_wchar_tbl(in.h, out));
            CHECK(std::wstring(out) == r.wtext);
            in.rewind();
            vcl::UnicodeString s(L"old");
            // mmsm_read_string reads the wchar_tbl layout into a UnicodeString, replacing "old".
            CHECK(mmsm_read_string(in.h, s));
            CHECK(s == r.wtext);
        }
        {
            MemFile in(r.char_str);
            // The destination starts as a malloc'd block that the reader replaces; for an empty
            // text it ends up null, and the test frees the result with std::free.
            char* out = static_cast<char*>(std::malloc(4));
            CHECK(mmsm_read_char_str(in.h, &out));
            if (*r.text) {
                REQUIRE(out != nullptr);
                CHECK(std::string(out) == r.text);
            } else {
                CHECK(out == nullptr);  // the old block was freed
            }
            std::free(out);
            in.rewind();
            VxStr v;
            v.set("old");
            CHECK(std_read_vxstr(in.h, &v));
            CHECK(std::string(v.c_str()) == r.text);
            CHECK(v.length() == int(std::strlen(r.text)));
            in.rewind();
            vcl::AnsiString a("old");
            CHECK(std_read_string(in.h, &a));
            // Unlike VxStr, which becomes empty for an empty text, the AnsiString reader leaves
            // its destination as it was.
            CHECK(a == vcl::AnsiString(*r.text ? r.text : "old"));  // a count of 0 leaves it
        }
        {
            MemFile in(r.len_cstr);
            char out[32] = "junk";
            bool ok = true;
            // The destination size, 32, bounds what the reader may write.
            CHECK(std_read_len_str(in.h, out, 32, &ok));
            CHECK(std::string(out) == r.text);
            CHECK(ok);
        }
        {
            MemFile in(r.len_wstr);
            wchar_t out[32] = L"junk";
            bool ok = true;
            CHECK(std_read_len_wstr(in.h, out, 32, &ok));
            CHECK(std::wstring(out) == r.wtext);
            CHECK(ok);
        }
        {
            MemFile in(r.wstring);
            vcl::UnicodeString s(L"old");
            CHECK(std_read_wstring(in.h, s));
            // As with AnsiString, a count of 0 leaves the UnicodeString as it was.
            CHECK(s == (*r.wtext ? r.wtext : L"old"));
        }
    }
}

TEST_CASE("Field I/O: the Part's own byte examples and null forms")
{
    MemFile m;
    // Null texts and empty objects each write an all-zero field; the expected length sums them in
    // writing order: five 2-byte fields, 4 bytes for std_write_wstring and 3 for
    // mmsm_write_string.
    CHECK(std_write_len_str(m.h, nullptr, nullptr));
    CHECK(std_write_len_wstr(m.h, nullptr, nullptr));
    CHECK(mmsm_write_char_str(m.h, nullptr));
    CHECK(std_write_vxstr(m.h, nullptr));
    VxStr textless;
    CHECK(std_write_vxstr(m.h, &textless));
    CHECK(std_write_wstring(m.h, vcl::UnicodeString()));
    CHECK(mmsm_write_string(m.h, vcl::UnicodeString()));
    CHECK(m.bytes() == Bytes(2 + 2 + 2 + 2 + 2 + 4 + 3, 0));

    // std_read_len_str with max 4 on a stored count of 4 fails after the count.
    MemFile in(Bytes{4, 0, 'a', 'b', 'c', 0});
    char out[4] = "zz";
    bool ok = true;
    // The failure leaves the destination as it was and ok cleared, with the offset just past the
    // 2-byte count.
    CHECK_FALSE(std_read_len_str(in.h, out, 4, &ok));
    CHECK_FALSE(ok);
    CHECK(in.position() == 2);
    CHECK(std::string(out) == "zz");

    // A count of 0 leaves the destination.
    MemFile zero(Bytes{0, 0, 0, 0});
    ok = true;
    CHECK(std_read_len_str(zero.h, out, 4, &ok));
    // With a count of 0 nothing is copied, so even a null destination of size 0 succeeds.
    CHECK(std_read_len_wstr(zero.h, nullptr, 0, &ok));
    CHECK(ok);
    CHECK(std::string(out) == "zz");
}

TEST_CASE("Field I/O: the ok chain only ever clears, and reads at the end")
{
    MemFile m(Bytes{1, 2, 3, 4, 5});
    bool ok = true;
    // Worked example: bytes 1, 2, 3, 4 read little-endian give 0x04030201.
    CHECK(std_read_int(m.h, &ok) == 0x04030201);
    CHECK(ok);
    // Only the byte 5 remains; it lands in the low byte, the missing bytes read as 0, and ok is
    // cleared.
    CHECK(std_read_int(m.h, &ok) == 5);  // one byte left: the unread bytes are 0
    CHECK_FALSE(ok);
    m.rewind();
    CHECK(std_read_int(m.h, &ok) == 0x04030201);
    CHECK_FALSE(ok);  // a later success does not set it again

    m.rewind();
    ok = true;
    // std_check_uchar returns the next byte without moving, and accepts a null ok.
    CHECK(std_check_uchar(m.h, &ok) == 1);
    CHECK(m.position() == 0);  // a peek
    CHECK(std_read_uchar(m.h, &ok) == 1);
    CHECK(m.position() == 1);
    CHECK(std_check_uchar(m.h, nullptr) == 2);
    CHECK(m.position() == 1);
    CHECK(std_read_short(m.h, &ok) == 0x0302);
    // Skipping the byte 4 leaves 5 as the next byte.
    CHECK(std_skip_buffer(m.h, 1));
    CHECK(std_read_uchar(m.h, &ok) == 5);
    CHECK(ok);
    // At the end a byte read gives 0 and clears ok; a peek does the same and still does not move.
    CHECK(std_read_uchar(m.h, &ok) == 0);
    CHECK_FALSE(ok);
    ok = true;
    CHECK(std_check_uchar(m.h, &ok) == 0);
    CHECK_FALSE(ok);
    CHECK(m.position() == 5);
    // Seeking back 2 from 5 returns the new offset, 3.
    CHECK(std_seek_back(m.h, 2) == 3);

    // At the end of an in-memory handle.
    mmsm_lseek(m.h, 0, 2);
    bool b = true;
    // The bool readers fail at the end and store false into their value.
    CHECK_FALSE(std_read_bool(m.h, &b));
    CHECK_FALSE(b);
    CHECK_FALSE(mmsm_read_bool(m.h, &b));
    CHECK_FALSE(b);
    int i = 9;
    // An int* argument selects the form that stores the value and returns success, unlike the
    // bool* ok form above; at the end it fails and stores 0.
    CHECK_FALSE(std_read_int(m.h, &i));
    CHECK(i == 0);
    std::uint64_t u = 0;
    ok = true;
    CHECK(std_read_uint64(m.h, &ok) == 0);
    CHECK_FALSE(ok);
    CHECK_FALSE(mmsm_read_uint64(m.h, &u));
    char buf[2];
    // Buffer reads fail at the end, with or without a destination, and leave the offset at 5.
    CHECK_FALSE(std_read_buffer(m.h, buf, 2));
    CHECK_FALSE(std_read_buffer(m.h, nullptr, 2));
    CHECK(m.position() == 5);

    // A short read copies what remains and moves past it.
    mmsm_lseek(m.h, 3, 0);
    int part = 0;
    CHECK_FALSE(mmsm_read_int(m.h, &part));
    // From offset 3 only bytes 4 and 5 remain: they fill the low bytes, giving 0x0504, and the
    // read still reports failure.
    CHECK(part == 0x0504);
    CHECK(m.position() == 5);
}

TEST_CASE("Field I/O: truncated and oversized counts fail inside the destination")
{
    struct Case {
        const char* what;
        Bytes bytes;
    };
    // Counts are two little-endian bytes; the last case holds 64 with 67 bytes behind it, more
    // than any 8-element array here can take.
    const Case cases[] = {
        {"no count", {}},
        {"half a count", {7}},
        {"count beyond the file", {0x20, 0x00, 'a', 'b'}},
        {"count 65535, three bytes", {0xFF, 0xFF, 'a', 'b', 'c'}},
        {"count larger than every array here", {0x40, 0x00, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l', 'm', 'n',
                                               'o', 'p', 'q', 'r', 's', 't', 'u', 'v', 'w', 'x', 'y', 'z', 'A', 'B', 'C', 'D', 'E', 'F',
                                               'G', 'H', 'I', 'J', 'K', 'L', 'M', 'N', 'O', 'P', 'Q', 'R', 'S', 'T', 'U', 'V', 'W', 'X',
                                               'Y', 'Z', '0', '1', '2', '3', '4', '5', '6', '7', '8', '9', '+', '/', '!', '?', '.'}},
    };
    for (auto const& c : cases) {
        CAPTURE(c.what);
        // Guard bytes after each small array show a write past it.
        struct {
            char out[8];
            char guard[8];
        } narrow;
        struct {
            wchar_t out[8];
            wchar_t guard[8];
        } wide;
        auto reset = [&] {
            // memset covers all of narrow; the 16 wide units cover both out and guard, since the
            // two arrays sit back to back in the struct.
            std::memset(&narrow, 'G', sizeof narrow);
            std::wmemset(wide.out, L'G', 16);
        };
        auto guards_intact = [&] {
            for (int i = 0; i < 8; ++i)
                if (narrow.guard[i] != 'G' || wide.guard[i] != L'G')
                    return false;
            return true;
        };
        MemFile in(c.bytes);
        bool ok = true;

        reset();
        // Each reader is given a size of 8 and must fail without passing it; the narrow and wide
        // arrays still hold a terminated string shorter than 8.
        CHECK_FALSE(mmsm_read_char_tbl(in.h, narrow.out, 8));
        CHECK(std::strlen(narrow.out) < 8);
        in.rewind();
        CHECK_FALSE(mmsm_read_wchar_tbl(in.h, wide.out, 8));
        CHECK(std::wcslen(wide.out) < 8);
        in.rewind();
        CHECK_FALSE(std_read_len_str(in.h, narrow.out, 8, &ok));
        in.rewind();
        CHECK_FALSE(std_read_len_wstr(in.h, wide.out, 8, &ok));
        CHECK_FALSE(ok);
        CHECK(guards_intact());

        // Readers that allocate for the count succeed exactly when the file holds the text.
        const std::size_t count = c.bytes.size() >= 2 ? c.bytes[0] | c.bytes[1] << 8 : 0;
        const bool whole = c.bytes.size() >= 2 && c.bytes.size() - 2 >= count + 1;
        in.rewind();
        char* s = nullptr;
        CHECK(mmsm_read_char_str(in.h, &s) == whole);
        if (s)
            CHECK(std::strlen(s) <= c.bytes.size());
        std::free(s);
        in.rewind();
        VxStr v;
        CHECK(std_read_vxstr(in.h, &v) == whole);
        CHECK(std::size_t(v.length()) <= c.bytes.size());
        in.rewind();
        vcl::AnsiString a;
        CHECK(std_read_string(in.h, &a) == whole);
        CHECK(std::size_t(a.Length()) <= c.bytes.size());
        in.rewind();
        vcl::UnicodeString w;
        CHECK(mmsm_read_string(in.h, w) == whole);
        // Whatever is read, the UnicodeString stays within 0x8000 units.
        CHECK(std::size_t(w.Length()) <= 0x8000);
    }

    SUBCASE("texts without their terminator still come back terminated")
    {
        // Each field stores a non-zero byte where its terminator belongs; the readers write their
        // own terminator instead.
        MemFile in(Bytes{3, 0, 'a', 'b', 'c', 'd', 2, 0, 'x', 'y', 'z', 1, 0, 'q'});
        char out[8];
        CHECK(mmsm_read_char_tbl(in.h, out));  // 'd' stood where the NUL belongs
        CHECK(std::string(out) == "abc");
        char two[3];
        CHECK(std_read_len_str(in.h, two, 3, nullptr));
        CHECK(std::string(two) == "xy");
        char* s = nullptr;
        // Back at offset 0, the allocating reader reads the first field as "abc" too.
        mmsm_lseek(in.h, 0, 0);
        CHECK(mmsm_read_char_str(in.h, &s));
        CHECK(std::string(s) == "abc");
        std::free(s);
    }
    SUBCASE("an odd wide count")
    {
        MemFile in(Bytes{3, 0, 'a', 0, 'b', 0, 0xEE});
        wchar_t out[3];
        std::wmemset(out, L'#', 3);
        CHECK(mmsm_read_wchar_tbl(in.h, out));  // four bytes read, the zero unit at byte 4
        CHECK(std::wstring(out) == L"ab");
        wchar_t tight[2];
        in.rewind();
        // With a two-unit array the same field fails and leaves the array empty.
        CHECK_FALSE(mmsm_read_wchar_tbl(in.h, tight));
        CHECK(tight[0] == 0);
    }
    SUBCASE("a wide string count of four giga-units in a small file")
    {
        MemFile in(Bytes{0xFF, 0xFF, 0xFF, 0xFF, 'a', 0});
        vcl::UnicodeString s(L"keep");
        // A count of 0xFFFFFFFF units in a six-byte file fails and leaves the string unchanged.
        CHECK_FALSE(std_read_wstring(in.h, s));
        CHECK(s == L"keep");
        MemFile fits(Bytes{2, 0, 0, 0, 'a', 0});
        CHECK_FALSE(std_read_wstring(fits.h, s));  // two units, one present
    }
}

TEST_CASE("Field I/O: a text longer than its count holds is cut to a well-formed field and reported")
{
    const std::string a64k(0x10000, 'a'), a65535(0xFFFF, 'a');
    const std::wstring w32k(0x8000, L'w'), w32767(0x7FFF, L'w');
    struct Case {
        const char* what;
        bool (*write)(int h, bool* ok);   // the field of a text one too long
        std::size_t (*read)(int h);       // the length read back, in characters
        std::size_t kept;                 // what the count holds
    };
    // Static references let the captureless lambdas reach the texts; only lambdas without captures
    // convert to the function pointers in Case.
    static const std::string& a = a64k;
    static const std::string& b = a65535;
    static const std::wstring& w = w32k;
    static const std::wstring& x = w32767;
    // The kept lengths follow each count's meaning: char_tbl and the AnsiString and VxStr forms
    // keep 0xFFFF of 0x10000 characters, while std_write_len_str's count includes the terminator,
    // so 0xFFFF characters keep 0xFFFE.
    const Case cases[] = {
        {"mmsm char_tbl", [](int h, bool*) { return mmsm_write_char_tbl(h, a.c_str()); },
         [](int h) { static char out[0x10001]; return mmsm_read_char_tbl(h, out, sizeof out) ? std::strlen(out) : 0; },
         0xFFFF},
        {"mmsm char_str", [](int h, bool*) { return mmsm_write_char_str(h, a.c_str()); },
         [](int h) {
             char* out = nullptr;
             const bool read = mmsm_read_char_str(h, &out);
             const std::size_t n = read && out ? std::strlen(out) : 0;
             std::free(out);
             return n;
         },
         0xFFFF},
        {"mmsm wchar_tbl", [](int h, bool*) { return mmsm_write_wchar_tbl(h, w.c_str()); },
         [](int h) { static wchar_t out[0x8001]; return mmsm_read_wchar_tbl(h, out, 0x8001) ? std::wcslen(out) : 0; },
         0x7FFF},
        {"mmsm string", [](int h, bool*) { return mmsm_write_string(h, vcl::UnicodeString(w)); },
         [](int h) {
             vcl::UnicodeString out;
             return mmsm_read_string(h, out) ? std::wcslen(out.c_str()) : 0;
         },
         0x7FFF},
        {"std len_str", [](int h, bool* ok) { return std_write_len_str(h, b.c_str(), ok); },
         [](int h) { static char out[0x10001]; return std_read_len_str(h, out, sizeof out, nullptr) ? std::strlen(out) : 0; },
         0xFFFE},
        {"std len_wstr", [](int h, bool* ok) { return std_write_len_wstr(h, x.c_str(), ok); },
         [](int h) {
             static wchar_t out[0x8001];
             return std_read_len_wstr(h, out, 0x8001, nullptr) ? std::wcslen(out) : 0;
         },
         0x7FFE},
        {"std vxstr", [](int h, bool*) { VxStr v; v.set(a.c_str()); return std_write_vxstr(h, &v); },
         [](int h) {
             VxStr v;
             return std_read_vxstr(h, &v) ? std::size_t(v.length()) : 0;
         },
         0xFFFF},
        {"std string", [](int h, bool*) { vcl::AnsiString v(a.c_str()); return std_write_string(h, &v); },
         [](int h) {
             vcl::AnsiString v;
             return std_read_string(h, &v) ? std::strlen(v.c_str()) : 0;
         },
         0xFFFF},
    };
    for (auto const& c : cases) {
        CAPTURE(c.what);
        MemFile m;
        bool ok = true;
        CHECK_FALSE(c.write(m.h, &ok));
        // Only the std len writers receive ok; the others ignore it.
        if (std::strncmp(c.what, "std len", 7) == 0)
            CHECK_FALSE(ok);  // the chain learns of the cut too
        // A marker int follows the cut field, so the checks below show the field's bytes match its
        // count.
        CHECK(mmsm_write_int(m.h, 4242));
        m.rewind();
        CHECK(c.read(m.h) == c.kept);
        int next = 0;
        CHECK(mmsm_read_int(m.h, &next));  // the following field is where it belongs
        CHECK(next == 4242);
        // The offset equals the content size, so nothing is left unread.
        CHECK(m.position() == m.bytes().size());
    }

    // The longest texts that fit are written whole and reported as written.
    MemFile m;
    CHECK(mmsm_write_char_tbl(m.h, a65535.c_str()));
    CHECK(std_write_len_str(m.h, a65535.c_str() + 1, nullptr));  // count 0xFFFF
    CHECK(mmsm_write_wchar_tbl(m.h, w32767.c_str()));             // count 0xFFFE
    // Sizes, count bytes included: 0xFFFF characters plus terminator, 0xFFFE characters plus
    // terminator, and 0x7FFF wide units in 0xFFFF bytes.
    CHECK(m.bytes().size() == (2 + 0x10000) + (2 + 0xFFFF) + (2 + 0xFFFF));
    m.rewind();
    vcl::UnicodeString back;
    std::vector<char> text(0x10001);
    CHECK(mmsm_read_char_tbl(m.h, text.data(), unsigned(text.size())));
    // The same vector is reused; after the second read it holds 0xFFFE characters.
    CHECK(std_read_len_str(m.h, text.data(), int(text.size()), nullptr));
    CHECK(std::strlen(text.data()) == 0xFFFE);
    CHECK(mmsm_read_string(m.h, back));
    CHECK(back.Length() == 0x7FFF);
}

TEST_CASE("VxBuff and files")
{
    SUBCASE("length-prefixed buffers on an in-memory handle")
    {
        MemFile m;
        VxBuff out;
        out.add("hello", 5);
        // A four-byte little-endian length, then the data; an empty buffer writes four zero bytes.
        CHECK(out.std_write_len_buff(m.h));
        VxBuff empty;
        CHECK(empty.std_write_len_buff(m.h));
        CHECK(m.bytes() == Bytes{5, 0, 0, 0, 'h', 'e', 'l', 'l', 'o', 0, 0, 0, 0});

        m.rewind();
        VxBuff in;
        in.add("xy", 2);
        // Reading into a buffer that already holds "xy" replaces its content and resets the cursor
        // to 0.
        CHECK(in.std_read_len_buff(m.h));
        CHECK(std::string(in.data, in.length) == "hello");
        CHECK(in.capacity == 2 + 5);  // n >= capacity: capacity + n
        CHECK(in.cursor == 0);
        // A count of 0 still succeeds and leaves length 0.
        CHECK(in.std_read_len_buff(m.h));
        CHECK(in.length == 0);

        m.rewind();
        VxBuff view;
        // The mem form makes a view into the handle's own buffer at offset 4 instead of a copy, so
        // owns is false.
        CHECK(view.std_read_mem_len_buff(m.h));
        CHECK_FALSE(view.owns);
        CHECK(std::string(view.data, view.length) == "hello");
        CHECK(view.data == reinterpret_cast<char*>(mmsm_get_file_buffer(m.h, 4)));
        // Unlike std_read_len_buff, a count of 0 makes the mem form fail.
        CHECK_FALSE(view.std_read_mem_len_buff(m.h));  // a count of 0
        CHECK(view.length == 0);
        CHECK_FALSE(view.std_read_mem_len_buff(m.h));  // nothing left
    }
    SUBCASE("hostile counts change nothing")
    {
        MemFile m(Bytes{0xFF, 0xFF, 0xFF, 0xFF, 'a', 'b'});
        VxBuff b;
        b.add("keep", 4);
        // A count of 0xFFFFFFFF with two bytes behind it fails and leaves content and capacity
        // unchanged.
        CHECK_FALSE(b.std_read_len_buff(m.h));
        CHECK(std::string(b.data, b.length) == "keep");
        CHECK(b.capacity == 4);
        m.rewind();
        // The mem form fails too, leaving the buffer owning its data and the offset at 0.
        CHECK_FALSE(b.std_read_mem_len_buff(m.h));
        CHECK(b.owns);
        CHECK(m.position() == 0);
        // Only two of the four count bytes exist, so the read fails and "keep" stays.
        MemFile short_count(Bytes{1, 0});
        CHECK_FALSE(b.std_read_len_buff(short_count.h));
        CHECK(std::string(b.data, b.length) == "keep");
    }
    SUBCASE("vxfl handles, and named files")
    {
        const std::wstring path = temp_name();
        VxBuff b;
        b.add("abc", 3);
        int h = vxfl_open(path.c_str(), VXFL_O_RDWR | VXFL_O_CREATE_ALWAYS, 0);
        REQUIRE(h >= 0);
        // The write returns 3 for the three data bytes.
        CHECK(b.vxfl_write_len_buff(h) == 3);
        vxfl_write(h, "\xFF\xFF\x00\x00z", 5);  // a count of 65535 with one byte behind it
        vxfl_lseek(h, 0, 0);
        VxBuff in;
        CHECK(in.vxfl_read_len_buff(h));
        CHECK(std::string(in.data, in.length) == "abc");
        // The second field announces 65535 bytes with one present, so the read fails and in keeps
        // "abc".
        CHECK_FALSE(in.vxfl_read_len_buff(h));
        CHECK(std::string(in.data, in.length) == "abc");
        vxfl_close(h);

        write_file(path, "a much longer older file");
        // get_file_name writes the buffer to the named file, replacing the longer content that was
        // there.
        b.get_file_name(vcl::UnicodeString(path.c_str()));
        CHECK(read_file(path) == "abc");  // no stale tail
        // add_file_name appends the file's content to what the buffer already holds.
        b.add_file_name(vcl::UnicodeString(path.c_str()));
        CHECK(std::string(b.data, b.length) == "abcabc");
        CHECK(b.capacity == 3 + 3);  // length + n >= capacity: capacity + n
        // A missing file leaves the length at 6.
        b.add_file_name(L"C:\\no\\such\\file.bin");
        CHECK(b.length == 6);
        VxBuff ext;
        char block[4] = "abc";
        // Over an external block, add_file_name throws VxReadException instead of loading the
        // file.
        ext.set_ext_buffer(block, 3);
        CHECK_THROWS_AS(ext.add_file_name(vcl::UnicodeString(path.c_str())), VxReadException);
        DeleteFileW(path.c_str());
    }
}
