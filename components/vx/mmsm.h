// The mmsm layer: one set of file operations over three kinds of handle (MMSM_FILE_type in
// vxfl.h): direct (every call goes to the file), in memory (the whole file in one block, written
// back by mmsm_save_file), and compressed (a vx file in memory whose body is stored on disk as one
// zlib stream after the plain header and extension, its first four bytes XOR-ed with
// mmsm_zip_xor). An mmsm handle is the file's vxfl slot index. One thread at a time.
#pragma once

#include "vxfl.h"

#include <cstdint>

// The value the first four bytes of the compressed stream are XOR-ed with (little-endian).
constexpr std::uint32_t mmsm_zip_xor = 0x5A3CC3A5u;
// The most content an in-memory handle can save (the system's file calls take 32-bit counts); a
// compressed body that inflates past it is refused at open.
constexpr std::uint64_t mmsm_max_content = 0x7FFFFFFF;

struct VX_FH_str {
    MMSM_FILE_type type;
    std::uint64_t position;
    unsigned char* data;    // the whole file (in-memory kinds)
    std::uint64_t size;     // length of the content
    std::uint64_t capacity; // allocated, a multiple of 8192
    bool dirty;             // something to save
    bool changed;           // saved since opening
};

// Opens through vxfl_open (no sharing) and loads the in-memory kinds; -1 when the file cannot be
// opened or loaded (a compressed file as type 2, a damaged or truncated compressed body), with
// errno ENOMEM when the content does not fit in memory and EFBIG when a compressed body inflates
// past mmsm_max_content.
int mmsm_open(const wchar_t* path, MMSM_FILE_type type, int flags, unsigned perm);
// Type 1 with the given sharing; the in-memory kinds through mmsm_open (never shared).
int mmsm_sopen(const wchar_t* path, MMSM_FILE_type type, int flags, int share, unsigned perm);
// Frees the block and closes the slot; nothing is saved.
bool mmsm_close(int h);
// Writes a dirty in-memory handle back (compressed for type 3) and flushes. On any failure the
// handle stays dirty and false comes back; nothing is written before the data is ready.
bool mmsm_save_file(int h);
// Writes the in-memory vx file `src` compressed into the file of handle `dst`: compresses first,
// then writes header, extension and stream, checking every count. False (nothing written) for
// content shorter than header and extension, or when any step fails.
bool mmsm_zip(int dst, int src);
// Loads the compressed file of `h` into its memory; false when zlib rejects the stream, the file
// ends before the stream does, or the body inflates past mmsm_max_content (errno EFBIG).
bool mmsm_unzip(int h);

long long mmsm_read(int h, void* p, std::uint64_t n);
long long mmsm_lread(int h, std::uint64_t offset, void* p, std::uint64_t n);
long long mmsm_write(int h, const void* p, std::uint64_t n);
long long mmsm_lwrite(int h, std::uint64_t offset, const void* p, std::uint64_t n);
// whence 0: `offset` as it is; 1 and 2: the offset as a signed 32-bit number from the position or
// the end. The new position, or -1 (the position unchanged) for one before the start.
long long mmsm_lseek(int h, std::uint64_t offset, int whence);
long long mmsm_lseek__(int h, std::uint64_t offset, int whence);
std::uint64_t mmsm_get_file_offset(int h);
unsigned char* mmsm_get_file_buffer(int h, std::uint64_t offset);
// The next `n` bytes of an in-memory handle (the position moves past them), or null.
unsigned char* mmsm_get_mem_buff(int h, std::uint64_t n);
long long mmsm_read__(VX_FH_str* f, void* p, std::uint64_t n);
long long mmsm_write__(VX_FH_str* f, const void* p, std::uint64_t n);
long long mmsm_filelength(int h);
// Sets the content length (in memory: bytes gained are zero); 0, or -1 when a direct file fails.
int mmsm_chsize(int h, std::uint64_t n);
void mmsm_realoc(int h, std::uint64_t n);
void mmsm_realoc__(VX_FH_str* f, std::uint64_t n);
void mmsm_commit_file(int h);
MMSM_FILE_type mmsm_get_type(int h);
// The handle's record (null outside the table), for mmsm_read__ and mmsm_write__.
VX_FH_str* mmsm_get_fh(int h);

void mmsm_set_dirty(int h);
void mmsm_set_clean(int h);
bool mmsm_is_dirty(int h);
bool mmsm_changed_lastly(int h);
bool mmsm_is_clean(int h);
bool mmsm_was_changed(int h);
void mmsm_set_changed(int h, bool v);

// Copies src's content into dst: 0 done, 1 a write fell short, 2 a read failed, 4 `progress`
// (given the bytes written so far) answered false.
int mmsm_copy_file_h_h(int dst, int src, bool (*progress)(unsigned, void*), void* data);
// Moves src's record to dst (dst's block freed); the vxfl slots stay as they are.
void mmsm_change_file_handle(int dst, int src);
// Adds every byte from `offset` to the end to *sum (modulo 2^32).
bool calc_file_checksum_uint32(int h, std::uint64_t offset, unsigned* sum);
