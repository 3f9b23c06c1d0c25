// The compressed form of a vx file: header and extension plain, the body one zlib stream
// (compress2, level 1) whose first four bytes are XOR-ed with mmsm_zip_xor.
#include "mmsm.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <zlib.h>

namespace {

void xor_stream_start(unsigned char* bytes, size_t n, size_t stream_offset)
{
    for (size_t i = 0; i < n && stream_offset + i < 4; ++i)
        bytes[i] ^= static_cast<unsigned char>(mmsm_zip_xor >> (8 * (stream_offset + i)));
}

// The packed body as the file gives it, block by block, its first four bytes XOR-ed back.
struct Packed_Input {
    int h;
    unsigned char* block;
    unsigned block_size;
    size_t stream_offset; // bytes of the stream read so far
    bool ended;

    // Gives `z` the next block once it has used up its input.
    void feed(z_stream& z)
    {
        if (z.avail_in != 0 || ended)
            return;
        const int got = vxfl_read(h, block, block_size);
        if (got <= 0) {
            ended = true;
            return;
        }
        xor_stream_start(block, size_t(got), stream_offset);
        stream_offset += size_t(got);
        z.next_in = block;
        z.avail_in = unsigned(got);
    }
};

// Whether inflate's answer ends the loop: an error, or no progress with the file at its end.
bool inflate_stops(int status, const z_stream& z, bool input_ended)
{
    return status == Z_BUF_ERROR ? input_ended && z.avail_in == 0 : status != Z_OK && status != Z_STREAM_END;
}

// The size that the rest of `stream` inflates to, found on a copy of the stream that reads the
// file on from its position and inflates into a window that is thrown away; the file is put back
// where it was. Stops counting once the size passes `limit`. False when zlib rejects the stream.
bool size_of_rest(const Packed_Input& from, const z_stream& stream, std::uint64_t limit, std::uint64_t* size)
{
    z_stream copy;
    if (inflateCopy(&copy, const_cast<z_stream*>(&stream)) != Z_OK)
        return false;
    constexpr unsigned block = 1 << 20;
    const std::unique_ptr<unsigned char[]> in(new (std::nothrow) unsigned char[block]);
    const std::unique_ptr<unsigned char[]> out(new (std::nothrow) unsigned char[block]);
    Packed_Input input{from.h, in.get(), block, from.stream_offset, from.ended};
    const long resume_at = vxfl_tell(from.h);
    std::uint64_t total = 0;
    int status = Z_OK;
    while (in && out && status != Z_STREAM_END && total <= limit) {
        input.feed(copy);
        copy.next_out = out.get();
        copy.avail_out = block;
        status = inflate(&copy, Z_NO_FLUSH);
        total += block - copy.avail_out;
        if (inflate_stops(status, copy, input.ended))
            break;
    }
    inflateEnd(&copy);
    vxfl_lseek(from.h, resume_at, 0);
    *size = total;
    return in && out;
}

// An inflate stream ended on every exit, also when growing the block throws.
struct Inflate_Stream {
    z_stream z{};
    const bool started = inflateInit(&z) == Z_OK;
    Inflate_Stream() = default;
    Inflate_Stream(const Inflate_Stream&) = delete;
    Inflate_Stream& operator=(const Inflate_Stream&) = delete;
    ~Inflate_Stream()
    {
        if (started)
            inflateEnd(&z);
    }
};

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
    if (size < body_at || size > static_cast<long long>(mmsm_max_content))
        return false;

    // Compressed into memory first: the file is touched only once all of it is ready.
    const uLong body = uLong(size - body_at);
    uLongf packed_size = compressBound(body);
    // Not a vector: compress2 fills what it uses, clearing the rest first would cost a pass.
    const std::unique_ptr<unsigned char[]> packed(new (std::nothrow) unsigned char[packed_size]);
    if (!packed || compress2(packed.get(), &packed_size, content + body_at, body, 1) != Z_OK)
        return false;
    xor_stream_start(packed.get(), packed_size, 0);

    unsigned char* block = mmsm_get_file_buffer(src, 0);
    block[8] |= VXFL_FLAG_COMPRESSED;
    return vxfl_lwrite(dst, 0, block, unsigned(body_at)) == body_at &&
           vxfl_write(dst, packed.get(), unsigned(packed_size)) == long(packed_size) &&
           vxfl_chsize(dst, long(body_at + static_cast<long long>(packed_size))) == 0 &&
           (vxfl_commit_file(dst), true);
}

bool mmsm_unzip(int h)
{
    VX_FH_str* const f = mmsm_get_fh(h);
    VX_HEADER header;
    if (!f || vxfl_lread(h, 0, &header, sizeof header) != int(sizeof header))
        return false;
    const std::uint64_t body_at = std::uint64_t(header.size_of_ex());
    const long file_size = vxfl_filelength(h);
    const std::uint64_t packed = file_size > long(body_at) ? std::uint64_t(file_size) - body_at : 0;

    // Neither the header nor a zlib stream tells the inflated size: the block starts at 8 times
    // the packed body (text shrinks 4 to 6 times at level 1; pages never written cost no memory)
    // and doubles from there. Bytes are inflated straight into the block.
    mmsm_realoc__(f, std::min(body_at + 8 * packed + 65536, mmsm_max_content + 1));
    std::memcpy(f->data, &header, sizeof header);
    if (header.ex_size && vxfl_read(h, f->data + sizeof header, header.ex_size) != int(header.ex_size))
        return false;
    f->size = body_at;
    f->position = body_at;

    constexpr unsigned input_block = 1 << 20;
    // Up to this size the block doubles (a copy costs less than inflating the rest twice).
    constexpr std::uint64_t measure_from = std::uint64_t(256) << 20;
    const std::unique_ptr<unsigned char[]> in(new unsigned char[input_block]);
    Inflate_Stream inflater;
    if (!inflater.started)
        return false;
    z_stream& stream = inflater.z;
    Packed_Input input{h, in.get(), input_block, 0, false};
    int status = Z_OK;
    bool too_large = false;
    while (status != Z_STREAM_END) {
        input.feed(stream);
        // The writer refuses content over mmsm_max_content: a body inflating past it is no file
        // of ours (a crafted stream of a few MB can grow towards many GB) and is refused before
        // the block grows further.
        const std::uint64_t room_end = std::min(f->capacity, mmsm_max_content + 1);
        if (f->size == room_end) {
            if (room_end > mmsm_max_content) {
                too_large = true;
                break;
            }
            // Past a large block the rest is measured first: the block then grows once to the
            // body's size, and a body past the limit is refused without taking its memory.
            std::uint64_t rest = 0;
            if (f->capacity >= measure_from &&
                size_of_rest(input, stream, mmsm_max_content - f->size, &rest)) {
                if (rest > mmsm_max_content - f->size) {
                    too_large = true;
                    break;
                }
                mmsm_realoc__(f, f->size + std::max<std::uint64_t>(rest, 1));
            } else {
                mmsm_realoc__(f, std::min(2 * f->capacity, mmsm_max_content + 1));
            }
            continue;
        }
        const std::uint64_t room = std::min<std::uint64_t>(room_end - f->size, 1u << 30);
        stream.next_out = f->data + f->size;
        stream.avail_out = unsigned(room);
        status = inflate(&stream, Z_NO_FLUSH);
        f->size += room - stream.avail_out;
        // No progress with the file at its end: a file that ends before its stream does.
        if (inflate_stops(status, stream, input.ended))
            break;
    }
    f->position = f->size;
    if (too_large)
        errno = EFBIG;
    // A file that ends before its stream does is damaged, not a shorter file.
    return status == Z_STREAM_END;
}
