/*
 * Keeps one VX_FH_str record per vxfl handle number in a table at file scope, which grows on
 * demand and whose destructor frees every block at program end. Each mmsm call goes either to the
 * vxfl calls, for direct handles and for numbers without an in-memory record, or to the record's
 * block. For the memory kinds, opening loads the whole file (a compressed body through
 * mmsm_unzip). Reads, writes and seeks then move a position over the block, and mmsm_save_file
 * writes it back. dirty marks unsaved changes and changed marks a save since opening; both are
 * read by the status calls below.
 */
#include "mmsm.h"

#include "vx_error.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

struct mmsm_table {
    VX_FH_str* records = nullptr;
    int count = 0;
    ~mmsm_table()
    {
        for (int i = 0; i < count; ++i)
            std::free(records[i].data);
        std::free(records);
    }
} files;

// Blocks are sized in multiples of this granule.
constexpr std::uint64_t granule = 8192;
// A write that must grow the block reserves 1 MiB past the position, so a run of small writes does
// not reallocate each time.
constexpr std::uint64_t headroom = 1048576;

// Examples: 1 becomes 8192, 8192 stays 8192, and 8193 becomes 16384.
std::uint64_t round_up(std::uint64_t n) { return (n + granule - 1) / granule * granule; }

VX_FH_str* record(int h) { return h >= 0 && h < files.count ? &files.records[h] : nullptr; }

bool in_memory(const VX_FH_str* f) { return f && (f->type == MMSM_MEMORY || f->type == MMSM_COMPRESSED); }

// The table is reallocated and may move, so callers take a record's address only after this call;
// new records are all zero.
void ensure_record(int h)
{
    if (h < files.count)
        return;
    auto* grown = static_cast<VX_FH_str*>(std::realloc(files.records, sizeof(VX_FH_str) * size_t(h + 1)));
    if (!grown)
        dispaly_out_of_memory_and_exit();
    std::memset(static_cast<void*>(grown + files.count), 0, sizeof(VX_FH_str) * size_t(h + 1 - files.count));
    files.records = grown;
    files.count = h + 1;
}

void clear_record(VX_FH_str* f)
{
    std::free(f->data);
    std::memset(static_cast<void*>(f), 0, sizeof *f);
}

// Grows (or shrinks) the block to `capacity` bytes. Bytes gained are left as the heap gives them:
// every caller either fills them at once (writes, loading, inflating) or clears what becomes content
// without being written (a gap after a seek past the end, a size grown by mmsm_chsize).
void resize_block(VX_FH_str* f, std::uint64_t capacity)
{
    if (capacity > SIZE_MAX)
        throw std::bad_alloc();
    // A capacity of zero still allocates one granule, so data is never null after this call, while
    // the capacity field stays 0.
    void* grown = std::realloc(f->data, size_t(capacity ? capacity : granule));
    if (!grown)
        throw std::bad_alloc();
    f->data = static_cast<unsigned char*>(grown);
    f->capacity = capacity;
}

// Loads the whole file into the block; false when it cannot be read whole.
bool load_plain(int h, VX_FH_str* f)
{
    const long length = vxfl_filelength(h);
    f->size = std::uint64_t(length);
    resize_block(f, round_up(f->size));
    if (length == 0)
        return true;
    // The whole file is read in one call from offset 0; a short read fails the load.
    return vxfl_lread(h, 0, f->data, unsigned(length)) == length;
}

} // namespace

VX_FH_str* mmsm_get_fh(int h) { return record(h); }

MMSM_FILE_type mmsm_get_type(int h)
{
    const VX_FH_str* f = record(h);
    return f ? f->type : MMSM_FREE;
}

int mmsm_open(const wchar_t* path, MMSM_FILE_type type, int flags, unsigned perm)
{
    const int h = vxfl_open(path, flags, perm);
    if (h < 0)
        return -1;
    ensure_record(h);
    VX_FH_str* f = &files.records[h];
    // Any block left from an earlier use of the same slot number is freed before the new file is
    // loaded.
    clear_record(f);
    f->type = type;
    bool loaded = true;
    try {
        if (type == MMSM_MEMORY) {
            loaded = load_plain(h, f);
            // A compressed file read as plain memory would be saved back as garbage.
            if (loaded && f->size >= sizeof(VX_HEADER) && (f->data[8] & VXFL_FLAG_COMPRESSED))
                loaded = false;
        } else if (type == MMSM_COMPRESSED) {
            VX_HEADER header;
            const int got = vxfl_lread(h, 0, &header, sizeof header);
            // The body is inflated only when the whole header reads, the file reaches
            // header.size_of_ex() and the compressed flag is set; otherwise the file is loaded
            // plain, and mmsm_save_file will write it back compressed.
            if (got == int(sizeof header) && vxfl_filelength(h) >= header.size_of_ex() &&
                (header.flags & VXFL_FLAG_COMPRESSED))
                loaded = mmsm_unzip(h);
            else
                loaded = load_plain(h, f);
        }
    } catch (const std::bad_alloc&) {
        // A file too large for this process's memory is a failed open, never the end of the process.
        errno = ENOMEM;
        loaded = false;
    }
    // On any failed load the record is cleared and the slot closed, so no half-loaded handle stays
    // open.
    if (!loaded) {
        clear_record(f);
        vxfl_close(h);
        return -1;
    }
    f->position = 0;
    f->dirty = false;
    f->changed = false;
    return h;
}

int mmsm_sopen(const wchar_t* path, MMSM_FILE_type type, int flags, int share, unsigned perm)
{
    // For the memory kinds, the share bits within 0x70 are OR-ed into the flags and the open goes
    // through mmsm_open.
    if (type != MMSM_DIRECT)
        return mmsm_open(path, type, flags | (share & 0x70), perm);
    const int h = vxfl_sopen(path, flags, share, perm);
    if (h < 0)
        return -1;
    ensure_record(h);
    clear_record(&files.records[h]);
    files.records[h].type = MMSM_DIRECT;
    return h;
}

bool mmsm_close(int h)
{
    if (VX_FH_str* f = record(h))
        clear_record(f);
    return vxfl_close(h);
}

bool mmsm_save_file(int h)
{
    VX_FH_str* f = record(h);
    // With no record, or nothing to save, this succeeds without writing; a dirty direct handle is
    // only flushed.
    if (!f || !f->dirty)
        return true;
    bool saved = true;
    if (f->type == MMSM_MEMORY) {
        // The content is written from offset 0 and the file is then cut to its size, so no old
        // tail stays behind shorter content.
        saved = f->size <= mmsm_max_content && vxfl_lwrite(h, 0, f->data, unsigned(f->size)) == long(f->size) &&
                vxfl_chsize(h, long(f->size)) == 0;
    } else if (f->type == MMSM_COMPRESSED) {
        saved = mmsm_zip(h, h);
    }
    if (!saved)
        return false; // still dirty: the content in memory is all there is
    vxfl_commit_file(h);
    f->dirty = false;
    f->changed = true;
    return true;
}

long long mmsm_read__(VX_FH_str* f, void* p, std::uint64_t n)
{
    if (f->position >= f->size)
        return 0;
    // With position 10, size 14 and n 10, four bytes are copied and the position ends at 14.
    const std::uint64_t count = std::min(n, f->size - f->position);
    std::memcpy(p, f->data + f->position, size_t(count));
    f->position += count;
    return (long long)count;
}

long long mmsm_write__(VX_FH_str* f, const void* p, std::uint64_t n)
{
    f->dirty = true;
    const std::uint64_t end = f->position + n;
    // Example: at position 0 with capacity 0, a 100-byte write reserves round_up(1048576) bytes; a
    // write of 1 MiB or more reserves just round_up(end).
    if (end > f->size && end > f->capacity)
        resize_block(f, n < headroom ? round_up(f->position + headroom) : round_up(end));
    // A gap left by a seek past the end reads as zeros.
    if (f->position > f->size)
        std::memset(f->data + f->size, 0, size_t(f->position - f->size));
    if (n > 0)
        std::memcpy(f->data + f->position, p, size_t(n));
    f->position = end;
    if (end > f->size)
        f->size = end;
    return (long long)n;
}

long long mmsm_read(int h, void* p, std::uint64_t n)
{
    VX_FH_str* f = record(h);
    // A number without a record, or a direct handle, goes straight to vxfl.
    if (!in_memory(f))
        return vxfl_read(h, p, unsigned(n));
    return mmsm_read__(f, p, n);
}

long long mmsm_lread(int h, std::uint64_t offset, void* p, std::uint64_t n)
{
    VX_FH_str* f = record(h);
    if (!in_memory(f))
        return vxfl_lread(h, long(offset), p, unsigned(n));
    f->position = offset;
    return mmsm_read__(f, p, n);
}

long long mmsm_write(int h, const void* p, std::uint64_t n)
{
    VX_FH_str* f = record(h);
    if (!in_memory(f)) {
        // Writes to a direct handle still mark it dirty, so mmsm_save_file flushes it and sets
        // changed.
        if (f)
            f->dirty = true;
        return vxfl_write(h, p, unsigned(n));
    }
    return mmsm_write__(f, p, n);
}

long long mmsm_lwrite(int h, std::uint64_t offset, const void* p, std::uint64_t n)
{
    VX_FH_str* f = record(h);
    if (!in_memory(f)) {
        if (f)
            f->dirty = true;
        return vxfl_lwrite(h, long(offset), p, unsigned(n));
    }
    f->position = offset;
    return mmsm_write__(f, p, n);
}

long long mmsm_lseek__(int h, std::uint64_t offset, int whence)
{
    VX_FH_str* f = record(h);
    if (!f)
        return -1;
    // Any absolute position is accepted, even past the end; a later write fills the gap with
    // zeros.
    if (whence == 0) {
        f->position = offset;
        return (long long)f->position;
    }
    // Only the low 32 bits count, read as signed: with whence 2, size 100 and offset 0xFFFFFFF6
    // (that is -10), the position becomes 90.
    const std::int64_t delta = std::int32_t(std::uint32_t(offset));
    const std::uint64_t base = whence == 1 ? f->position : f->size;
    // A position before the start would wrap to near 2^64 and the next write would clear memory
    // far outside the block: refused, the position stays.
    if (delta < 0 && std::uint64_t(-delta) > base)
        return -1;
    f->position = base + std::uint64_t(delta);
    return (long long)f->position;
}

long long mmsm_lseek(int h, std::uint64_t offset, int whence)
{
    VX_FH_str* f = record(h);
    if (!in_memory(f))
        return vxfl_lseek(h, whence == 0 ? long(offset) : long(std::int32_t(std::uint32_t(offset))), whence);
    return mmsm_lseek__(h, offset, whence);
}

std::uint64_t mmsm_get_file_offset(int h)
{
    VX_FH_str* f = record(h);
    if (!in_memory(f))
        return std::uint64_t(vxfl_tell(h));
    return f->position;
}

unsigned char* mmsm_get_file_buffer(int h, std::uint64_t offset)
{
    VX_FH_str* f = record(h);
    // The pointer is into the block, so any later call that reallocates it (a growing write,
    // mmsm_chsize, mmsm_realoc) leaves it dangling.
    return in_memory(f) ? f->data + offset : nullptr;
}

unsigned char* mmsm_get_mem_buff(int h, std::uint64_t n)
{
    VX_FH_str* f = record(h);
    // Null also when fewer than n bytes remain after the position.
    if (!in_memory(f) || f->position > f->size || f->size - f->position < n)
        return nullptr;
    unsigned char* at = f->data + f->position;
    f->position += n;
    return at;
}

long long mmsm_filelength(int h)
{
    VX_FH_str* f = record(h);
    return in_memory(f) ? (long long)f->size : vxfl_filelength(h);
}

int mmsm_chsize(int h, std::uint64_t n)
{
    VX_FH_str* f = record(h);
    if (!in_memory(f)) {
        if (f)
            f->dirty = true;
        return vxfl_chsize(h, long(n));
    }
    f->dirty = true;
    // Only growth reallocates; a shrink keeps the block and just lowers the size.
    if (f->capacity < n)
        resize_block(f, round_up(n));
    // Bytes gained read as zeros, also where a shrink left old content behind.
    if (n > f->size)
        std::memset(f->data + f->size, 0, size_t(n - f->size));
    f->size = n;
    return 0;
}

void mmsm_realoc__(VX_FH_str* f, std::uint64_t n)
{
    // The capacity becomes n rounded up, and the size is cut when it no longer fits; the position
    // is not touched.
    resize_block(f, round_up(n));
    if (f->size > f->capacity)
        f->size = f->capacity;
}

void mmsm_realoc(int h, std::uint64_t n)
{
    if (VX_FH_str* f = record(h))
        mmsm_realoc__(f, n);
}

void mmsm_commit_file(int h)
{
    if (!in_memory(record(h)))
        vxfl_commit_file(h);
}

void mmsm_set_dirty(int h)
{
    if (VX_FH_str* f = record(h))
        f->dirty = true;
}

void mmsm_set_clean(int h)
{
    if (VX_FH_str* f = record(h))
        f->dirty = false;
}

bool mmsm_is_dirty(int h)
{
    const VX_FH_str* f = record(h);
    return f && f->dirty;
}

bool mmsm_changed_lastly(int h) { return mmsm_is_dirty(h); }
bool mmsm_is_clean(int h) { return !mmsm_is_dirty(h); }

bool mmsm_was_changed(int h)
{
    const VX_FH_str* f = record(h);
    // True after a save since opening as well as with unsaved changes.
    return f && (f->changed || f->dirty);
}

void mmsm_set_changed(int h, bool v)
{
    if (VX_FH_str* f = record(h)) {
        // Sets both flags together, so false also drops the need to save.
        f->changed = v;
        f->dirty = v;
    }
}

int mmsm_copy_file_h_h(int dst, int src, bool (*progress)(unsigned, void*), void* data)
{
    // A compressed source is written into dst in compressed form by mmsm_zip, with only results 0
    // or 1.
    if (mmsm_get_type(src) == MMSM_COMPRESSED)
        return mmsm_zip(dst, src) ? 0 : 1;
    // Both handles are rewound first, so the copy always starts at the beginning of each.
    mmsm_lseek(dst, 0, 0);
    mmsm_lseek(src, 0, 0);
    constexpr unsigned block = 65536;
    unsigned char* buffer = static_cast<unsigned char*>(std::malloc(block));
    if (!buffer)
        dispaly_out_of_memory_and_exit();
    int result = 0;
    unsigned request = block;
    unsigned written = 0;
    for (;;) {
        const long long got = mmsm_read(src, buffer, request);
        if (got == 0)
            break;
        // A failed read is no end of the file: the copy would be short.
        if (got < 0) {
            result = 2;
            break;
        }
        // Each later read asks for no more than the last one returned.
        request = unsigned(got);
        const long long put = mmsm_write(dst, buffer, std::uint64_t(got));
        if (put > 0)
            written += unsigned(put);
        // Progress is reported before a short write is checked, so it also sees the bytes of the
        // last, short block.
        if (progress && !progress(written, data)) {
            result = 4;
            break;
        }
        if (put < got) {
            result = 1;
            break;
        }
    }
    std::free(buffer);
    // Only a direct destination is flushed here; an in-memory one is left dirty for
    // mmsm_save_file.
    if (mmsm_get_type(dst) == MMSM_DIRECT)
        vxfl_commit_file(dst);
    return result;
}

void mmsm_change_file_handle(int dst, int src)
{
    VX_FH_str* from = record(src);
    if (!from || dst < 0)
        return;
    // The record is copied and the source zeroed before ensure_record can move the table, so
    // `from` is not used after it and only dst owns the block.
    const VX_FH_str moved = *from;
    std::memset(static_cast<void*>(from), 0, sizeof *from);
    ensure_record(dst);
    std::free(files.records[dst].data);
    files.records[dst] = moved;
}

bool calc_file_checksum_uint32(int h, std::uint64_t offset, unsigned* sum)
{
    constexpr unsigned block = 32768;
    unsigned char* buffer = static_cast<unsigned char*>(std::malloc(block));
    if (!buffer)
        return false;
    mmsm_lseek(h, offset, 0);
    // The sum starts from *sum, so calls can add up over several ranges; a failed read ends the
    // loop and still returns true.
    unsigned total = *sum;
    for (long long got; (got = mmsm_read(h, buffer, block)) > 0;)
        for (long long i = 0; i < got; ++i)
            total += buffer[i];
    *sum = total;
    std::free(buffer);
    return true;
}
