// vx files: files that begin with a VX_HEADER, opened through the mmsm layer with their opens
// counted in the header's open_count.
#include "mmsm.h"
#include "vxfl.h"

#include <cerrno>
#include <cstring>
#include <io.h>

namespace {

// With offsetof, the counter, version and description writes touch only their own bytes of the
// header.
constexpr long count_offset = offsetof(VX_HEADER, open_count);
constexpr long description_offset = offsetof(VX_HEADER, description);
constexpr unsigned description_bytes = sizeof(VX_HEADER::description);

struct Mode {
    int access;
    int share;
};
// Access and sharing of the four vx open modes.
constexpr Mode modes[4] = {
    {VXFL_O_RDWR, VXFL_SH_ALL}, {VXFL_O_RDWR, VXFL_SH_NONE}, {VXFL_O_READ, VXFL_SH_READ}, {VXFL_O_READ, VXFL_SH_ALL}};

// Mode 3 (read-only, full sharing) and any mode with bit 8 set leave the counter alone;
// vxfl_check_file and get_vx_header open with mode 3, so reading a header never changes the count.
bool counted(unsigned mode) { return (mode & 3) != 3 && !(mode & 8); }

// Writes the use counter. An in-memory handle gets it in memory without becoming dirty and on
// disk as well: the disk copy must not claim the file is in use after it has been closed.
void write_open_count(int h, unsigned char count)
{
    if (mmsm_get_type(h) == MMSM_DIRECT) {
        mmsm_lwrite(h, count_offset, &count, 1);
        mmsm_commit_file(h);
        return;
    }
    // Position and dirty state are saved so that the counter write leaves the caller's view of the
    // handle as it was.
    const std::uint64_t position = mmsm_get_file_offset(h);
    const bool dirty = mmsm_is_dirty(h);
    mmsm_lwrite(h, count_offset, &count, 1);
    if (!dirty)
        mmsm_set_clean(h);
    mmsm_lseek(h, position, 0);
    // The disk copy gets the counter only when the file on disk already holds a whole header.
    if (vxfl_filelength(h) >= long(sizeof(VX_HEADER))) {
        vxfl_lwrite(h, count_offset, &count, 1);
        vxfl_commit_file(h);
    }
}

int error_of_errno(int e)
{
    // The errno values listed here map to the library's specific codes; any other value becomes
    // the general open error.
    switch (e) {
    case 2:
    case 3:
    case 44: return VXFL_ERR_NO_PATH;
    case 4: return VXFL_ERR_TOO_MANY;
    case 5: return VXFL_ERR_ACCESS;
    default: return VXFL_ERR_OPEN;
    }
}

// The 293 header bytes at offset 0, the handle's position kept; false when the file is shorter.
bool read_header(int h, VX_HEADER* out)
{
    const std::uint64_t position = mmsm_get_file_offset(h);
    const long long got = mmsm_lread(h, 0, out, sizeof(VX_HEADER));
    mmsm_lseek(h, position, 0);
    return got == static_cast<long long>(sizeof(VX_HEADER));
}

VXFL_HDR_STRING shared_description;

} // namespace

int mmsm_create_vx_file(const wchar_t* path, MMSM_FILE_type type, VX_HEADER* h, int version, VXFL_type file_type)
{
    // A file of memory type is also opened as temporary.
    const int flags = 0x8302 | (type == MMSM_MEMORY ? VXFL_O_TEMPORARY : 0);
    const int handle = mmsm_open(path, type, flags, 384);
    if (handle < 0) {
        vx_file_error = VXFL_ERR_OPEN;
        return -1;
    }
    vxfl_set_vx_state(handle, 1, 0);
    VX_HEADER local;
    // With h given, the caller's header is finished and written whole; its file_type, vers and
    // open_count are overwritten.
    VX_HEADER* header = h ? h : &local;
    header->file_type = file_type;
    header->vers = short(version);
    // A new file starts with a count of 1, since this handle holds it open.
    header->open_count = 1;
    mmsm_lwrite(handle, 0, header, sizeof(VX_HEADER));
    vx_file_error = 0;
    return handle;
}

int mmsm_open_vx_file(const wchar_t* path, MMSM_FILE_type type, unsigned mode, VX_HEADER* h, int tests, int version,
                      VXFL_type file_type)
{
    vx_file_error = 0;
    errno = 0;
    const Mode& m = modes[mode & 3];
    // Modes 0 and 1 open for writing, so the file is checked for existence and then for read-write
    // access first; this lets a missing file and a read-only file report different errors.
    if ((mode & 3) < 2) {
        if (_waccess(path, 0) != 0) {
            vx_file_error = VXFL_ERR_OPEN;
            return -1;
        }
        if (_waccess(path, 6) != 0) {
            vx_file_error = VXFL_ERR_NOT_RW;
            return -1;
        }
    }
    const int handle = mmsm_sopen(path, type, m.access | VXFL_O_BINARY, m.share, 384);
    if (handle < 0) {
        vx_file_error = error_of_errno(errno);
        return -1;
    }
    vxfl_set_vx_state(handle, mode, vx_file_error);

    VX_HEADER local;
    VX_HEADER* header = h ? h : &local;
    // A file shorter than a header is no vx file, and nothing may be written into it.
    if (mmsm_lread(handle, 0, header, sizeof(VX_HEADER)) != static_cast<long long>(sizeof(VX_HEADER)))
        vx_file_error = VXFL_ERR_NOT_VX;
    else
        vx_file_error = test_vx_header(header, tests, version, file_type);
    // Closing with mmsm_close rather than close_vx_file leaves the counter of a rejected file
    // untouched.
    if (vx_file_error != 0) {
        mmsm_close(handle);
        return -1;
    }
    if (counted(mode))
        write_open_count(handle, static_cast<unsigned char>(header->open_count + 1));
    return handle;
}

int close_vx_file(int h)
{
    if (h < 0)
        return 0;
    // Only counted handles that opened without error lower the counter; a count of 0 wraps to 255.
    if (vxfl_get_vx_error(h) == 0 && counted(vxfl_get_vx_flags(h))) {
        unsigned char count = 0;
        const std::uint64_t position = mmsm_get_file_offset(h);
        if (mmsm_lread(h, count_offset, &count, 1) == 1)
            write_open_count(h, static_cast<unsigned char>(count - 1));
        mmsm_lseek(h, position, 0);
    }
    mmsm_close(h);
    return 0;
}

int vxfl_check_file(const wchar_t* path, int tests, VXFL_type file_type)
{
    // Mode 3 is not counted, so this check leaves the file's header unchanged; the result is the
    // error set by the open.
    const int h = mmsm_open_vx_file(path, MMSM_DIRECT, 3, nullptr, tests, 0, file_type);
    if (h >= 0)
        close_vx_file(h);
    return vx_file_error;
}

int get_vx_header(int handle, VX_HEADER* h, int flags, VXFL_type type)
{
    if (handle < 0)
        return -1;
    vx_file_error = read_header(handle, h) ? test_vx_header(h, flags, 0, type) : VXFL_ERR_NOT_VX;
    return vx_file_error;
}

int get_vx_header(const wchar_t* path, VX_HEADER* h, int flags, VXFL_type type)
{
    // A handle that is already open is reused, so the file is not opened a second time.
    const int open = vxfl_get_handle(path);
    if (open >= 0)
        return get_vx_header(open, h, flags, type);
    const int handle = mmsm_open_vx_file(path, MMSM_DIRECT, 3, h, flags, 0, type);
    if (handle < 0)
        return -1;
    close_vx_file(handle);
    vx_file_error = test_vx_header(h, flags, 0, type);
    return vx_file_error;
}

int set_vx_header_vers(int handle, int version)
{
    // The version is cut to a short, the width of the header field.
    const short v = short(version);
    const std::uint64_t position = mmsm_get_file_offset(handle);
    const long long written = mmsm_lwrite(handle, offsetof(VX_HEADER, vers), &v, sizeof v);
    mmsm_lseek(handle, position, 0);
    return int(written);
}

bool vxfl_get_vx_header_desc(const wchar_t* path, VXFL_HDR_STRING* out)
{
    VX_HEADER header;
    // The text is cleared first, so a failed read leaves an empty description.
    std::memset(out->text, 0, sizeof out->text);
    if (get_vx_header(path, &header, 0, 0) < 0)
        return false;
    vxfl_unpack_header_description(out, header.description);
    return true;
}

const char* vxfl_get_vx_header_desc(const wchar_t* path)
{
    // The pointer refers to one shared object, which the next call overwrites.
    return vxfl_get_vx_header_desc(path, &shared_description) ? shared_description.text : nullptr;
}

bool vxfl_set_vx_header_desc(const wchar_t* path, VXFL_HDR_STRING* text)
{
    char rows[4][56];
    vxfl_pack_header_description(rows, text);
    const int open = vxfl_get_handle(path);
    // The write through an already open handle does not change the counter.
    if (open >= 0)
        return mmsm_lwrite(open, description_offset, rows, description_bytes) == description_bytes;
    // Mode 0 is read-write and counted; no header tests are applied before the description is
    // written.
    const int handle = mmsm_open_vx_file(path, MMSM_DIRECT, 0, nullptr, 0, 0, 0);
    if (handle < 0)
        return false;
    const bool written = mmsm_lwrite(handle, description_offset, rows, description_bytes) == description_bytes;
    close_vx_file(handle);
    return written;
}

bool read_vx_header_desc(int handle, VX_HEADER* h)
{
    // Only the description bytes of h are filled; the other fields keep their values.
    return mmsm_lread(handle, description_offset, h->description, description_bytes) == description_bytes;
}

bool write_vx_header_desc(int handle, VX_HEADER* h)
{
    return mmsm_lwrite(handle, description_offset, h->description, description_bytes) == description_bytes;
}
