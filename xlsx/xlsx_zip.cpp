/*
 * Builds a zip archive in memory with one deflated entry per add. Each add compresses a part as
 * raw deflate, appends its local header and data to out_, and keeps an Entry with its CRC, sizes
 * and offset. finish then writes the central directory from those entries and the end record, and
 * hands out the buffer. No Zip64 records are written, so sizes and offsets are checked against 4
 * GiB and the entry count against 65535 before their fields are filled.
 */
#include "xlsx/xlsx_zip.h"

#include "xlsx/XLSError.h"

#include <algorithm>
#include <windows.h>
#include <zlib.h>

namespace xlsx {

namespace {

constexpr std::uint32_t local_signature = 0x04034B50;
constexpr std::uint32_t central_signature = 0x02014B50;
constexpr std::uint32_t end_signature = 0x06054B50;
constexpr std::uint16_t version_needed = 20; // deflate
constexpr std::uint16_t method_deflate = 8;
// The largest value a 32-bit size or offset field holds.
constexpr std::uint64_t limit = 0xFFFFFFFFu;

// Zip fields are little-endian: put16 of 0x0814 appends 14 and then 08.
void put16(std::string& out, std::uint16_t v)
{
    out += char(v & 0xFF);
    out += char(v >> 8);
}

void put32(std::string& out, std::uint32_t v)
{
    put16(out, std::uint16_t(v & 0xFFFF));
    put16(out, std::uint16_t(v >> 16));
}

// The fields that the local header and the central directory's header share, from the version
// needed to extract to the name's length.
void put_common_fields(std::string& out, std::uint16_t time, std::uint16_t date, std::uint32_t crc,
                       std::uint32_t compressed, std::uint32_t size, size_t name_length)
{
    // Both headers hold these fields in this order; the local header has only its signature before
    // them and the extra field's length after.
    put16(out, version_needed);
    put16(out, 0); // flags
    put16(out, method_deflate);
    put16(out, time);
    put16(out, date);
    put32(out, crc);
    put32(out, compressed);
    put32(out, size);
    put16(out, std::uint16_t(name_length));
}

[[noreturn]] void too_large(const std::string& name)
{
    throw EXLSError(L"workbook: the part " + vcl::UnicodeString(name.c_str()) + L" makes the file larger than 4 GiB");
}

std::string raw_deflate(const std::string& data)
{
    // Zero-initialised, so zalloc, zfree and opaque are null and zlib uses its default allocator.
    z_stream z{};
    // Negative window bits: a raw deflate stream, without zlib's header and trailer.
    if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw EXLSError(L"workbook: zlib cannot start compressing");
    std::string out;
    char buffer[65536];
    size_t fed = 0;
    int status = Z_OK;
    // Each pass feeds up to 1 MiB when the input runs dry and drains up to 64 KiB, until deflate
    // reports the end of the stream.
    while (status != Z_STREAM_END) {
        if (z.avail_in == 0 && fed < data.size()) {
            // avail_in is a uInt, so the input goes in pieces of at most 1 MiB.
            const size_t chunk = std::min<size_t>(data.size() - fed, 1 << 20);
            z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data() + fed));
            z.avail_in = uInt(chunk);
            fed += chunk;
        }
        z.next_out = reinterpret_cast<Bytef*>(buffer);
        z.avail_out = sizeof buffer;
        // Z_FINISH only once every piece has been handed over, so the stream ends after the last
        // one; before that Z_NO_FLUSH lets deflate buffer.
        status = deflate(&z, fed == data.size() ? Z_FINISH : Z_NO_FLUSH);
        // Z_BUF_ERROR only means no progress on this pass, so the loop goes on.
        if (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR) {
            deflateEnd(&z);
            throw EXLSError(L"workbook: zlib failed to compress a part");
        }
        // Keeps whatever deflate put into the buffer on this pass.
        out.append(buffer, sizeof buffer - z.avail_out);
    }
    deflateEnd(&z);
    return out;
}

std::uint32_t crc_of(const std::string& data)
{
    // crc32 with a null buffer returns the starting value.
    uLong crc = crc32(0, Z_NULL, 0);
    for (size_t at = 0; at < data.size();) {
        const size_t chunk = std::min<size_t>(data.size() - at, 1 << 20);
        crc = crc32(crc, reinterpret_cast<const Bytef*>(data.data() + at), uInt(chunk));
        at += chunk;
    }
    return std::uint32_t(crc);
}

} // namespace

void Zip_Writer::add(const std::string& name, const std::string& data)
{
    // The time is taken once, at the first part, so every entry carries the same stamp.
    if (entries_.empty()) {
        // The parts carry the time of writing, in the DOS form of the container.
        SYSTEMTIME now;
        GetLocalTime(&now);
        // DOS time keeps seconds in 2-second steps: 14:35:27 gives (14 << 11) | (35 << 5) | 13.
        time_ = std::uint16_t((now.wHour << 11) | (now.wMinute << 5) | (now.wSecond / 2));
        // Years count from 1980; a clock set earlier gives year 0.
        date_ = std::uint16_t(((now.wYear < 1980 ? 0 : now.wYear - 1980) << 9) | (now.wMonth << 5) | now.wDay);
    }
    if (data.size() > limit)
        too_large(name);
    const std::string packed = raw_deflate(data);
    // 30 is the fixed size of a local header; checking before anything is appended keeps every
    // stored 32-bit offset exact.
    if (out_.size() + 30 + name.size() + packed.size() > limit)
        too_large(name);
    // The offset is taken before the header is appended, so it points at the local signature.
    const Entry e{name, crc_of(data), std::uint32_t(packed.size()), std::uint32_t(data.size()),
                  std::uint32_t(out_.size())};
    put32(out_, local_signature);
    put_common_fields(out_, time_, date_, e.crc, e.compressed, e.size, name.size());
    put16(out_, 0); // extra field
    out_ += name;
    out_ += packed;
    entries_.push_back(e);
}

std::string Zip_Writer::finish()
{
    if (entries_.size() > 0xFFFF)
        throw EXLSError(L"workbook: too many parts for the container");
    // The directory begins right after the last part's data; this offset and its size go into the
    // end record.
    const std::uint64_t directory_offset = out_.size();
    for (const Entry& e : entries_) {
        put32(out_, central_signature);
        put16(out_, version_needed); // made by: MS-DOS attributes, version 2.0
        put_common_fields(out_, time_, date_, e.crc, e.compressed, e.size, e.name.size());
        put16(out_, 0); // extra field
        put16(out_, 0); // comment
        put16(out_, 0); // disk
        put16(out_, 0); // internal attributes
        put32(out_, 0); // external attributes
        put32(out_, e.offset);
        out_ += e.name;
    }
    const std::uint64_t directory_size = out_.size() - directory_offset;
    // 22 is the end record's size with an empty comment.
    if (out_.size() + 22 > limit)
        too_large("central directory");
    put32(out_, end_signature);
    // Both disk numbers are 0, as the archive is a single file.
    put16(out_, 0);
    put16(out_, 0);
    put16(out_, std::uint16_t(entries_.size()));
    put16(out_, std::uint16_t(entries_.size()));
    put32(out_, std::uint32_t(directory_size));
    put32(out_, std::uint32_t(directory_offset));
    put16(out_, 0); // comment
    // Clearing entries_ makes the next add take a new time stamp.
    entries_.clear();
    return std::move(out_);
}

} // namespace xlsx
