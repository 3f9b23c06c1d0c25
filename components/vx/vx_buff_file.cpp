// VxBuff and files: whole buffers to and from mmsm and vxfl handles and named files.
#include "vx_buff.h"

#include "mmsm.h"
#include "std_fields.h"
#include "vxfl.h"

#include <cstring>

namespace {

// Bytes from the position of a vxfl handle to the end of its file (0 when unknown).
std::uint64_t left_in_vxfl(int h)
{
    const long size = vxfl_filelength(h);
    const long at = vxfl_tell(h);
    return size > 0 && at >= 0 && size > at ? std::uint64_t(size - at) : 0;
}

std::uint64_t left_in_mmsm(int h)
{
    const long long size = mmsm_filelength(h);
    const std::uint64_t at = mmsm_get_file_offset(h);
    return size > 0 && std::uint64_t(size) > at ? std::uint64_t(size) - at : 0;
}

} // namespace

bool VxBuff::std_write_len_buff(int h)
{
    if (!std_write_uint32(h, length))
        return false;
    // An empty buffer has nothing more to write: that is success, not a null block's failure.
    return length == 0 || std_write_buffer(h, data, length);
}

int VxBuff::vxfl_write_len_buff(int h)
{
    vxfl_write(h, &length, 4);
    return length ? vxfl_write(h, data, length) : 0;
}

bool VxBuff::std_read_len_buff(int h)
{
    bool ok = true;
    const unsigned n = std_read_uint32(h, &ok);
    // A count beyond what the file still holds is refused before any block is made for it.
    if (!ok || n > left_in_mmsm(h))
        return false;
    length = 0;
    if (n >= capacity)
        reallocate(capacity + n);
    const bool read = n == 0 || std_read_buffer(h, data, n);
    if (read)
        length = n;
    cursor = 0;
    return read;
}

bool VxBuff::vxfl_read_len_buff(int h)
{
    unsigned n = 0;
    if (vxfl_read(h, &n, 4) != 4 || n > left_in_vxfl(h))
        return false;
    length = 0;
    if (n >= capacity)
        reallocate(capacity + n);
    const bool read = n == 0 || vxfl_read(h, data, n) == int(n);
    if (read)
        length = n;
    cursor = 0;
    return read;
}

bool VxBuff::std_read_mem_len_buff(int h)
{
    const std::uint64_t at = mmsm_get_file_offset(h);
    const unsigned char* count = mmsm_get_mem_buff(h, 4);
    if (!count)
        return false;
    unsigned n;
    std::memcpy(&n, count, 4);
    unsigned char* bytes = mmsm_get_mem_buff(h, n);
    if (!bytes) {
        mmsm_lseek(h, at, 0);
        return false;
    }
    set_ext_buffer(reinterpret_cast<char*>(bytes), n);
    return n != 0;
}

void VxBuff::add_file_name(vcl::UnicodeString const& path)
{
    if (!owns)
        throw VxReadException();
    const int h = vxfl_open(path.c_str(), VXFL_O_READ, 0);
    if (h < 0)
        return;
    const long n = vxfl_filelength(h);
    if (n > 0) {
        grow_by(std::uint64_t(n));
        const int got = vxfl_read(h, data + length, unsigned(n));
        if (got > 0)
            length += unsigned(got);
    }
    vxfl_close(h);
}

void VxBuff::get_file_name(vcl::UnicodeString const& path)
{
    // Created or truncated: writing over an older, longer file used to leave its tail behind.
    const int h = vxfl_open(path.c_str(), VXFL_O_WRITE | VXFL_O_CREATE_ALWAYS, 0);
    if (h < 0)
        return;
    if (length)
        vxfl_write(h, data, length);
    vxfl_close(h);
}
