// The vx file header, the vxfl handle table, the vx file operations and the mmsm layer in one
// process; check_vx_files.py checks the bytes on disk against Python's struct and zlib.
#include "mmsm.h"
#include "vxfl.h"

#include <doctest/doctest.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include <windows.h>
#include <zlib.h>

namespace {

// A folder of its own under the temporary folder, removed with its files at the end.
struct Folder {
    std::wstring path;
    Folder()
    {
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        path = std::wstring(temp) + L"vx_files_" + std::to_wstring(GetCurrentProcessId()) + L"\\";
        CreateDirectoryW(path.c_str(), nullptr);
    }
    ~Folder()
    {
        WIN32_FIND_DATAW found;
        const HANDLE h = FindFirstFileW((path + L"*").c_str(), &found);
        if (h != INVALID_HANDLE_VALUE) {
            do
                DeleteFileW((path + found.cFileName).c_str());
            while (FindNextFileW(h, &found));
            FindClose(h);
        }
        RemoveDirectoryW(path.c_str());
    }
    std::wstring operator/(const wchar_t* name) const { return path + name; }
};

std::string read_all(const std::wstring& p)
{
    std::ifstream in(p.c_str(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void write_all(const std::wstring& p, const std::string& bytes)
{
    std::ofstream out(p.c_str(), std::ios::binary);
    out << bytes;
}

// A direct vx file with `body` after a default header; closed again.
void make_vx_file(const std::wstring& p, const std::string& body, VXFL_type type = 5)
{
    VX_HEADER h;
    const int f = mmsm_create_vx_file(p.c_str(), MMSM_DIRECT, &h, 1, type);
    REQUIRE(f >= 0);
    mmsm_write(f, body.data(), body.size());
    close_vx_file(f);
}

unsigned char disk_count(const std::wstring& p) { return static_cast<unsigned char>(read_all(p).at(7)); }

} // namespace

TEST_CASE("VX_HEADER: defaults, tests in their order, version number, description rows")
{
    VX_HEADER h;
    const unsigned char* b = reinterpret_cast<const unsigned char*>(&h);
    CHECK(sizeof h == 293);
    CHECK((b[0] == 'V' && b[1] == 'X' && b[2] == 0));
    CHECK((b[3] == 1 && b[4] == 0 && b[5] == 1 && b[6] == 0 && b[7] == 0 && b[8] == 0));
    CHECK(std::memcmp(b + 9, "VX_FILE\0\0\0\0\0\0\0\0\0\0\0\0", 19) == 0);
    CHECK(h.ex_size == 0);
    CHECK(h.size_of_ex() == 293);
    CHECK(has_veltraxo_word(&h));
    std::strcpy(h.notice, "someone else");
    CHECK_FALSE(has_veltraxo_word(&h));

    struct Case {
        const char* what;
        char magic;
        VXFL_type type;
        short vers;
        unsigned char count;
        int flags;
        int expected;
    };
    const Case cases[] = {
        {"no magic comes first", 'Y', 9, 9, 9, 7, -2},
        {"other kind before version and counter", 'X', 9, 9, 2, 7, -3},
        {"other version and in use", 'X', 5, 9, 2, 7, -5},
        {"other version", 'X', 5, 9, 0, 7, -4},
        {"other version, counter not asked", 'X', 5, 9, 2, 3, -4},
        {"in use", 'X', 5, 2, 2, 7, -6},
        {"all fine", 'X', 5, 2, 0, 7, 0},
        {"nothing asked", 'X', 9, 9, 9, 0, 0},
    };
    for (const Case& c : cases) {
        CAPTURE(c.what);
        VX_HEADER t(c.type, c.vers, nullptr);
        t.magic[1] = c.magic;
        t.open_count = c.count;
        CHECK(test_vx_header(&t, c.flags, 2, 5) == c.expected);
    }

    VX_HEADER named(1, 1, "VX_FILE 2.15");
    CHECK(get_header_version(&named) == 215);
    CHECK(get_header_version(&h) == 0);
    CHECK(vxfl_compare_version(2, 0, 1, 9) == 3);
    CHECK(vxfl_compare_version(1, 2, 1, 2) == 2);
    CHECK(vxfl_compare_version(1, 1, 1, 2) == 1);

    VXFL_HDR_STRING text{};
    std::strcpy(text.text, "Pierwszy wiersz opisu pliku, ktory jest dosc dlugi, aby sie zawinac na "
                           "kilka wierszy naglowka. Drugi i trzeci wiersz oraz czwarty, a piaty przepada "
                           "bo nie ma na niego miejsca w naglowku pliku i tyle.");
    vxfl_pack_header_description(h.description, &text);
    for (auto& row : h.description) {
        CHECK(std::strlen(row) <= 55);
        CHECK(std::strlen(row) > 0);
    }
    VXFL_HDR_STRING back{};
    vxfl_unpack_header_description(&back, h.description);
    CHECK(std::string(text.text).rfind(back.text, 0) == 0); // the first four rows, blanks between
    char* full = strdup_full_header_description(&h);
    CHECK(std::string(full).find('\n') != std::string::npos);
    std::free(full);
    vxfl_put_filename_into_header_dsc(&h, L"C:\\dane\\plik.dat");
    CHECK(std::string(h.description[0]) == "plik.dat");
    CHECK(h.description[1][0] == '\0');
}

TEST_CASE("vxfl: slots are reused from the start, flags map to the system's arguments")
{
    Folder dir;
    const std::wstring a = dir / L"a", b = dir / L"b", c = dir / L"c";
    const int ha = vxfl_open(a.c_str(), 0x8302, 384);
    const int hb = vxfl_open(b.c_str(), 0x8302, 384);
    const int hc = vxfl_open(c.c_str(), 0x8302, 384);
    REQUIRE((ha >= 0 && hb >= 0 && hc >= 0));
    CHECK(vxfl_is_opened((dir / L"B").c_str()));
    CHECK(vxfl_close(hb));
    CHECK_FALSE(vxfl_is_opened(b.c_str()));
    const int again = vxfl_open(b.c_str(), 0x8302, 384);
    CHECK(again == hb);
    CHECK(vxfl_get_handle(b.c_str()) == hb);
    CHECK(std::wstring(vxfl_get_file_name(hb)) == b);
    for (int h : {ha, hb, hc})
        vxfl_close(h);
    CHECK_FALSE(vxfl_close(-1));
    CHECK(vxfl_filelength(-1) == 0);
    CHECK(vxfl_read(-1, nullptr, 1) == 0);
    CHECK(vxfl_get_access(100000) == 3);

    CHECK(get_creation_disposition(0x200) == TRUNCATE_EXISTING);
    CHECK(get_creation_disposition(0x600) == TRUNCATE_EXISTING);
    CHECK(get_creation_disposition(0x700) == CREATE_NEW);
    CHECK(get_creation_disposition(0x400) == OPEN_EXISTING);
    CHECK(get_desired_access(3) == FILE_READ_DATA);
    CHECK(get_share_mode(0x10) == 0);
    CHECK(get_share_mode(0x70) == (FILE_SHARE_READ | FILE_SHARE_WRITE));

    // A missing file is "no such file", not "too many open files".
    errno = 0;
    CHECK(vxfl_open((dir / L"missing").c_str(), 0x8000, 384) == -1);
    CHECK(errno == 2);
    const int h = vxfl_open(a.c_str(), 0x8302, 384);
    CHECK(vxfl_write(h, "0123456789", 10) == 10);
    CHECK(vxfl_chsize(h, 4) == 0);
    CHECK(vxfl_tell(h) == 4);
    CHECK(vxfl_filelength(h) == 4);
    CHECK(vxfl_expand_file(h, 6) == 4);
    CHECK(vxfl_get_creation_time(h) > 45000); // written after 2023
    vxfl_close(h);
    CHECK(read_all(a) == std::string("0123\0\0\0\0\0\0", 10));
}

TEST_CASE("vx files: open modes, codes and the open counter")
{
    Folder dir;
    const std::wstring p = dir / L"data.vx";
    make_vx_file(p, "body");
    CHECK(disk_count(p) == 0);
    CHECK(read_all(p).size() == 297);

    const std::wstring missing = dir / L"missing.vx";
    CHECK(mmsm_open_vx_file(missing.c_str(), MMSM_DIRECT, 0, nullptr, 0, 0, 0) == -1);
    CHECK(vx_file_error == -1);
    CHECK(mmsm_open_vx_file(missing.c_str(), MMSM_DIRECT, 2, nullptr, 0, 0, 0) == -1);
    CHECK(vx_file_error == -11);

    {
        // A direct file in mode 0 is shared: others see it in use.
        VX_HEADER h;
        const int f = mmsm_open_vx_file(p.c_str(), MMSM_DIRECT, 0, &h, 7, 1, 5);
        REQUIRE(f >= 0);
        CHECK(h.open_count == 0);
        CHECK(disk_count(p) == 1);
        CHECK(vxfl_check_file(p.c_str(), 4, 5) == -6);
        close_vx_file(f);
        CHECK(disk_count(p) == 0);
    }
    for (const MMSM_FILE_type type : {MMSM_MEMORY, MMSM_COMPRESSED}) {
        CAPTURE(type);
        const int f = mmsm_open_vx_file(p.c_str(), type, 0, nullptr, 7, 1, 5);
        REQUIRE(f >= 0);
        CHECK(mmsm_get_file_buffer(f, 0)[7] == 1);
        CHECK(mmsm_is_clean(f)); // the counter is no change of the content
        CHECK(vxfl_check_file(p.c_str(), 4, 5) == -7); // in-memory kinds are never shared
        close_vx_file(f);
        // In memory too, the counter on disk goes back: the file is not left "in use".
        CHECK(disk_count(p) == 0);
    }
    // Mode 3 is not counted.
    const int f3 = mmsm_open_vx_file(p.c_str(), MMSM_DIRECT, 3, nullptr, 0, 0, 0);
    CHECK(disk_count(p) == 0);
    close_vx_file(f3);
    CHECK(disk_count(p) == 0);
    CHECK(vxfl_check_file(p.c_str(), 1, 6) == -3);
    CHECK(vxfl_check_file(p.c_str(), 5, 5) == 0);
    CHECK(vxfl_check_file(p.c_str(), 7, 5) == -4); // expected version 0

    // An in-memory file changed, saved and closed has the counter 0 on disk.
    const int m = mmsm_open_vx_file(p.c_str(), MMSM_MEMORY, 0, nullptr, 0, 0, 0);
    mmsm_lwrite(m, 293, "BODY", 4);
    CHECK(mmsm_save_file(m));
    close_vx_file(m);
    CHECK(read_all(p).substr(293) == "BODY");
    CHECK(disk_count(p) == 0);

    // A file shorter than a header is no vx file, and nothing is written into it.
    const std::wstring short_file = dir / L"short.vx";
    const std::string short_bytes = std::string("VX\x05\x01\0\x01\0\0", 8) + std::string(92, 'x');
    write_all(short_file, short_bytes);
    CHECK(mmsm_open_vx_file(short_file.c_str(), MMSM_DIRECT, 0, nullptr, 0, 0, 0) == -1);
    CHECK(vx_file_error == -2);
    CHECK(read_all(short_file) == short_bytes);
    CHECK_FALSE(vxfl_is_opened(short_file.c_str()));
}

TEST_CASE("vx files: header and description through paths and handles")
{
    Folder dir;
    const std::wstring p = dir / L"desc.vx";
    make_vx_file(p, std::string(100, 'b'));
    VXFL_HDR_STRING text{};
    std::strcpy(text.text, "Opis pliku");
    CHECK(vxfl_set_vx_header_desc(p.c_str(), &text));
    CHECK(std::string(vxfl_get_vx_header_desc(p.c_str())) == "Opis pliku");
    CHECK(disk_count(p) == 0);

    VX_HEADER h;
    CHECK(get_vx_header(p.c_str(), &h, 7, 5) == -1); // the open itself tests, for version 0
    CHECK(vx_file_error == -4);
    CHECK(get_vx_header(p.c_str(), &h, 1, 5) == 0);

    const int f = mmsm_open_vx_file(p.c_str(), MMSM_DIRECT, 0, nullptr, 0, 0, 0);
    mmsm_lseek(f, 300, 0);
    CHECK(get_vx_header(f, &h, 1, 5) == 0);
    CHECK(mmsm_get_file_offset(f) == 300); // the position it found
    CHECK(set_vx_header_vers(f, 7) == 2);
    CHECK(mmsm_get_file_offset(f) == 300);
    CHECK(read_vx_header_desc(f, &h));
    CHECK(std::string(h.description[0]) == "Opis pliku");
    close_vx_file(f);
    CHECK(read_all(p)[3] == 7);
    CHECK(get_vx_header(-1, &h, 0, 0) == -1);
}

TEST_CASE("mmsm in memory: growth, positions, zero gaps, flags")
{
    Folder dir;
    const std::wstring p = dir / L"mem.bin";
    write_all(p, "");
    struct Case {
        std::uint64_t position, n, size, capacity;
    };
    const Case cases[] = {
        {0, 10, 10, 1048576},
        {8192, 10, 8202, 1056768},
        {0, 2097152, 2097152, 2097152},
        {5000000, 1, 5000001, 6053888},
    };
    for (const Case& c : cases) {
        CAPTURE(c.position);
        CAPTURE(c.n);
        const int h = mmsm_open(p.c_str(), MMSM_MEMORY, 0x8002, 384);
        REQUIRE(h >= 0);
        std::vector<char> bytes(c.n, 'z');
        CHECK(mmsm_lwrite(h, c.position, bytes.data(), c.n) == (long long)c.n);
        const VX_FH_str* f = mmsm_get_fh(h);
        CHECK(f->size == c.size);
        CHECK(f->capacity == c.capacity);
        CHECK(mmsm_is_dirty(h));
        // Bytes before the write were never written: zero.
        CHECK(std::vector<char>(f->data, f->data + c.position) == std::vector<char>(c.position, 0));
        mmsm_close(h);
    }

    const int h = mmsm_open(p.c_str(), MMSM_MEMORY, 0x8002, 384);
    CHECK(mmsm_is_clean(h));
    CHECK_FALSE(mmsm_was_changed(h));
    mmsm_write(h, std::string(100, '\xFF').data(), 100);
    CHECK(mmsm_chsize(h, 10) == 0);
    CHECK(mmsm_chsize(h, 40) == 0);
    mmsm_lseek(h, 60, 0);
    mmsm_write(h, "!", 1);
    CHECK(mmsm_lseek(h, 0xFFFFFFFF, 1) == 60);
    CHECK(mmsm_lseek(h, 0xFFFFFFFE, 2) == 59);
    std::string content(61, '\0');
    CHECK(mmsm_lread(h, 0, content.data(), 100) == 61);
    CHECK(content == std::string(10, '\xFF') + std::string(50, '\0') + "!");
    CHECK(mmsm_get_mem_buff(h, 2) == nullptr);
    mmsm_lseek(h, 59, 0);
    CHECK(mmsm_get_mem_buff(h, 2) == mmsm_get_file_buffer(h, 59));
    CHECK(mmsm_get_file_offset(h) == 61);
    CHECK(mmsm_save_file(h));
    CHECK(mmsm_is_clean(h));
    CHECK(mmsm_was_changed(h));
    unsigned sum = 1;
    CHECK(calc_file_checksum_uint32(h, 59, &sum));
    CHECK(sum == 1 + '!');
    mmsm_close(h);
    CHECK(read_all(p) == content);
    CHECK_FALSE(vxfl_is_opened(p.c_str()));
}

TEST_CASE("mmsm compressed: save, reopen, refusals, nothing lost on a failed save")
{
    Folder dir;
    const std::wstring p = dir / L"packed.vx";
    VX_HEADER h;
    h.ex_size = 3;
    int f = mmsm_create_vx_file(p.c_str(), MMSM_COMPRESSED, &h, 1, 5);
    REQUIRE(f >= 0);
    // After a save nothing is dirty and a second save does nothing.
    mmsm_write(f, "EXT", 3);
    std::string body;
    for (int i = 0; i < 200000; ++i)
        body += char('a' + i % 23);
    mmsm_write(f, body.data(), body.size());
    CHECK(mmsm_save_file(f));
    CHECK(mmsm_save_file(f));
    close_vx_file(f);
    const std::string saved = read_all(p);
    CHECK((static_cast<unsigned char>(saved.at(8)) & 0x80));
    CHECK(saved.size() < 10000);

    f = mmsm_open_vx_file(p.c_str(), MMSM_COMPRESSED, 0, nullptr, 0, 0, 0);
    REQUIRE(f >= 0);
    CHECK(mmsm_filelength(f) == 296 + 200000);
    CHECK(std::string(reinterpret_cast<char*>(mmsm_get_file_buffer(f, 296)), body.size()) == body);
    close_vx_file(f);

    // Never written since opening: a save does nothing at all.
    f = mmsm_open(p.c_str(), MMSM_COMPRESSED, 0x8000, 384);
    CHECK(mmsm_save_file(f));
    CHECK_FALSE(mmsm_was_changed(f));
    mmsm_close(f);

    // A compressed file is no plain in-memory file.
    CHECK(mmsm_open(p.c_str(), MMSM_MEMORY, 0x8000, 384) == -1);
    CHECK_FALSE(vxfl_is_opened(p.c_str()));

    // Truncated: refused, not opened as a shorter file.
    const std::wstring cut = dir / L"cut.vx";
    write_all(cut, saved.substr(0, saved.size() - 10));
    CHECK(mmsm_open(cut.c_str(), MMSM_COMPRESSED, 0x8000, 384) == -1);
    CHECK_FALSE(vxfl_is_opened(cut.c_str()));

    // A handle that cannot write (a failing disk): the save fails, the file on disk is as it
    // was and the content stays dirty in memory for another try.
    f = mmsm_open(p.c_str(), MMSM_COMPRESSED, 0x8000, 384);
    REQUIRE(f >= 0);
    mmsm_lwrite(f, 296, "CHANGED", 7);
    CHECK_FALSE(mmsm_save_file(f));
    CHECK(mmsm_is_dirty(f));
    CHECK(std::string(reinterpret_cast<char*>(mmsm_get_file_buffer(f, 296)), 7) == "CHANGED");
    mmsm_close(f);
    CHECK(read_all(p) == saved);

    const std::wstring plain = dir / L"plain.bin";
    write_all(plain, "0123456789");
    f = mmsm_open(plain.c_str(), MMSM_MEMORY, 0x8000, 384);
    mmsm_lwrite(f, 0, "X", 1);
    CHECK_FALSE(mmsm_save_file(f));
    CHECK(mmsm_is_dirty(f));

    // Content shorter than header and extension: refused without writing anything.
    const int dst = vxfl_open((dir / L"dst.vx").c_str(), 0x8302, 384);
    CHECK_FALSE(mmsm_zip(dst, f));
    CHECK(vxfl_filelength(dst) == 0);
    mmsm_close(f);
    vxfl_close(dst);
    CHECK(read_all(plain) == "0123456789");
}

TEST_CASE("Copies: a failed read is a failure, a cancel is 4")
{
    Folder dir;
    const std::wstring src = dir / L"src.bin", dst = dir / L"dst.bin";
    write_all(src, std::string(200000, 's'));
    // Opened for writing only: every read fails.
    int s = mmsm_open(src.c_str(), MMSM_DIRECT, 0x8001, 384);
    int d = mmsm_open(dst.c_str(), MMSM_DIRECT, 0x8302, 384);
    CHECK(mmsm_copy_file_h_h(d, s, nullptr, nullptr) == 2);
    CHECK(vxfl_copy_file_h_h(d, s) == 2);
    mmsm_close(s);

    s = mmsm_open(src.c_str(), MMSM_DIRECT, 0x8000, 384);
    CHECK(mmsm_copy_file_h_h(d, s, nullptr, nullptr) == 0);
    CHECK(mmsm_filelength(d) == 200000);
    unsigned calls = 0;
    auto stop = [](unsigned written, void* data) {
        ++*static_cast<unsigned*>(data);
        return written < 65536;
    };
    CHECK(mmsm_copy_file_h_h(d, s, stop, &calls) == 4);
    CHECK(calls == 1);
    mmsm_close(d);

    const std::wstring empty = dir / L"empty.bin";
    write_all(empty, "");
    const int e = vxfl_open(empty.c_str(), 0x8000, 384);
    CHECK(vxfl_copy_file_n_h((dir / L"copy.bin").c_str(), e) == 0);
    CHECK(read_all(dir / L"copy.bin").empty());
    vxfl_close(e);
    CHECK(vxfl_copy_file_n_h((dir / L"no\\such\\copy.bin").c_str(), s) == 3);
    mmsm_close(s);
}

TEST_CASE("mmsm seek: a position before the start is a failed seek that moves nothing")
{
    Folder dir;
    const std::wstring p = dir / L"seek.bin";
    write_all(p, "0123456789");
    const int h = mmsm_open(p.c_str(), MMSM_MEMORY, 0x8002, 384);
    REQUIRE(h >= 0);
    struct Case {
        std::uint64_t start, offset;
        int whence;
        long long result; // -1: refused, the position stays at `start`
    };
    const Case cases[] = {
        {3, 0xFFFFFFFD, 1, 0},  // back to the first byte exactly
        {3, 0xFFFFFFFC, 1, -1}, // one before it
        {3, 0x80000000, 1, -1}, // the farthest back a 32-bit offset reaches
        {0, 0xFFFFFFF6, 2, 0},  // from the end back to the start
        {0, 0xFFFFFFF5, 2, -1},
        {4, 0x7FFFFFFF, 1, 4 + 0x7FFFFFFFLL}, // forward past the end is allowed
    };
    for (const Case& c : cases) {
        CAPTURE(c.offset);
        CAPTURE(c.whence);
        REQUIRE(mmsm_lseek(h, c.start, 0) == (long long)c.start);
        CHECK(mmsm_lseek(h, c.offset, c.whence) == c.result);
        CHECK(mmsm_get_file_offset(h) == (c.result < 0 ? c.start : std::uint64_t(c.result)));
    }
    // A refused seek leaves nothing to clear: the next write lands where the position was.
    mmsm_lseek(h, 2, 0);
    CHECK(mmsm_lseek__(h, 0xFFFFFF00, 1) == -1);
    mmsm_write(h, "ab", 2);
    CHECK(mmsm_filelength(h) == 10);
    std::string content(10, '\0');
    mmsm_lread(h, 0, content.data(), 10);
    CHECK(content == "01ab456789");
    mmsm_close(h);
}

namespace {

// A sound zlib stream that inflates to far more than an in-memory file may hold: full-flushed
// blocks of 1 MiB of zeros (each byte-aligned and independent) repeated, a few MB in all, then an
// empty final block and the checksum of all those zeros.
std::string deflate_bomb(size_t inflated_mib)
{
    z_stream s{};
    REQUIRE(deflateInit(&s, 9) == Z_OK);
    const std::vector<unsigned char> zeros(1 << 20, 0);
    std::vector<unsigned char> out(1 << 16);
    auto squeeze = [&]() {
        s.next_in = const_cast<unsigned char*>(zeros.data());
        s.avail_in = uInt(zeros.size());
        s.next_out = out.data();
        s.avail_out = uInt(out.size());
        REQUIRE(deflate(&s, Z_FULL_FLUSH) == Z_OK);
        REQUIRE(s.avail_in == 0);
        return std::string(reinterpret_cast<char*>(out.data()), out.size() - s.avail_out);
    };
    std::string stream = squeeze(); // the zlib header and the first block
    const std::string block = squeeze();
    deflateEnd(&s);
    for (size_t i = 1; i < inflated_mib; ++i)
        stream += block;
    stream += std::string("\x03\x00", 2); // final fixed-code block holding only its end code
    const std::uint64_t zeros_total = std::uint64_t(inflated_mib) << 20;
    const unsigned adler = unsigned(zeros_total % 65521) << 16 | 1u;
    for (int shift = 24; shift >= 0; shift -= 8)
        stream += char(adler >> shift);
    return stream;
}

} // namespace

TEST_CASE("mmsm compressed: a body that would inflate past 2 GiB is refused, the process goes on")
{
    Folder dir;
    const std::wstring p = dir / L"bomb.vx";
    VX_HEADER h;
    h.flags |= VXFL_FLAG_COMPRESSED;
    std::string stream = deflate_bomb(3 * 1024);
    INFO("compressed bytes: " << stream.size());
    CHECK(stream.size() < 8u << 20);
    for (int i = 0; i < 4; ++i)
        stream[size_t(i)] ^= char(mmsm_zip_xor >> (8 * i));
    write_all(p, std::string(reinterpret_cast<const char*>(&h), sizeof h) + stream);

    // Inflating up to the bound takes seconds: one open, through the vx file operations that
    // call mmsm_open, shows both layers' answers.
    CHECK(mmsm_open_vx_file(p.c_str(), MMSM_COMPRESSED, 0, nullptr, 0, 0, 0) == -1);
    CHECK(errno == EFBIG);
    CHECK(vx_file_error == VXFL_ERR_OPEN);
    CHECK_FALSE(vxfl_is_opened(p.c_str()));

    // The same layer still opens a sound file afterwards.
    const std::wstring good = dir / L"good.vx";
    const int f = mmsm_create_vx_file(good.c_str(), MMSM_COMPRESSED, nullptr, 1, 5);
    REQUIRE(f >= 0);
    mmsm_write(f, "body", 4);
    CHECK(mmsm_save_file(f));
    close_vx_file(f);
    const int g = mmsm_open(good.c_str(), MMSM_COMPRESSED, 0x8000, 384);
    CHECK(g >= 0);
    CHECK(mmsm_filelength(g) == 293 + 4);
    mmsm_close(g);
}
