// The compressed form of a vx file: header and extension plain, the body one zlib stream
// (compress2, level 1) whose first four bytes are XOR-ed with mmsm_zip_xor.
#include "mmsm.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>
#include <zlib.h>

namespace {

void xor_stream_start(unsigned char* bytes, size_t n, size_t stream_offset)
{
    for (size_t i = 0; i < n && stream_offset + i < 4; ++i)
        bytes[i] ^= static_cast<unsigned char>(mmsm_zip_xor >> (8 * (stream_offset + i)));
}

} // namespace

bool mmsm_zip(int dst, int src)
{
    const unsigned char* content = mmsm_get_file_buffer(src, 0);
    const long long size = mmsm_filelength(src);
    // Content shorter than its header and extension has no body to compress.
    if (!content || size < static_cast<long long>(sizeof(VX_HEADER)))
        return false;
    VX_HEADER header;
    std::memcpy(&header, content, sizeof header);
    const long long body_at = header.size_of_ex();
    if (size < body_at || size > 0x7FFFFFFF)
        return false;

    // Compressed into memory first: the file is touched only once all of it is ready.
    const uLong body = uLong(size - body_at);
    uLongf packed_size = compressBound(body);
    std::vector<unsigned char> packed(packed_size);
    if (compress2(packed.data(), &packed_size, content + body_at, body, 1) != Z_OK)
        return false;
    xor_stream_start(packed.data(), packed_size, 0);

    unsigned char* block = mmsm_get_file_buffer(src, 0);
    block[8] |= VXFL_FLAG_COMPRESSED;
    return vxfl_lwrite(dst, 0, block, unsigned(body_at)) == body_at &&
           vxfl_write(dst, packed.data(), unsigned(packed_size)) == long(packed_size) &&
           vxfl_chsize(dst, long(body_at + static_cast<long long>(packed_size))) == 0 &&
           (vxfl_commit_file(dst), true);
}

bool mmsm_unzip(int h)
{
    VX_HEADER header;
    if (vxfl_lread(h, 0, &header, sizeof header) != int(sizeof header))
        return false;
    std::vector<unsigned char> extension(header.ex_size);
    if (header.ex_size && vxfl_read(h, extension.data(), header.ex_size) != int(header.ex_size))
        return false;

    // Into the handle's memory (its record is already of the compressed kind).
    mmsm_lwrite(h, 0, &header, sizeof header);
    if (header.ex_size)
        mmsm_write(h, extension.data(), header.ex_size);

    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return false;
    constexpr unsigned window = 32768;
    std::vector<unsigned char> in(window), out(window);
    size_t stream_offset = 0;
    int status = Z_OK;
    while (status != Z_STREAM_END) {
        const int got = vxfl_read(h, in.data(), window);
        if (got <= 0)
            break;
        xor_stream_start(in.data(), size_t(got), stream_offset);
        stream_offset += size_t(got);
        stream.next_in = in.data();
        stream.avail_in = unsigned(got);
        do {
            stream.next_out = out.data();
            stream.avail_out = window;
            status = inflate(&stream, Z_NO_FLUSH);
            if (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR) {
                inflateEnd(&stream);
                return false;
            }
            const unsigned produced = window - stream.avail_out;
            // The inflated size is unknown beforehand: double the block instead of adding the
            // write rule's 1 MiB each time, which would copy a large body over and over.
            const VX_FH_str* f = mmsm_get_fh(h);
            if (f->size + produced > f->capacity)
                mmsm_realoc(h, std::max<std::uint64_t>(2 * f->capacity, f->size + produced));
            if (produced)
                mmsm_write(h, out.data(), produced);
            if (status == Z_BUF_ERROR && produced == 0)
                break;
        } while (status != Z_STREAM_END && (stream.avail_in > 0 || stream.avail_out == 0));
    }
    inflateEnd(&stream);
    // A file that ends before its stream does is damaged, not a shorter file.
    return status == Z_STREAM_END;
}
