// The vxfl layer: small integer handles (slots of one process-wide table) over the system's file
// handles, and the vx file operations that open files with a VX_HEADER and count their opens.
// A vxfl handle and an mmsm handle are the same number. Negative handles mean failure; every
// function tolerates one (answering 0, false or -1). One thread at a time.
#pragma once

#include "vcl/SysUtils.h"
#include "vx_header.h"

#include <windows.h>

// Last error of the vx file operations: 0 or one of the VXFL_ERR_* codes.
extern int vx_file_error;

// Flags of vxfl_open and vxfl_sopen (the run time's open flags).
enum : int {
    VXFL_O_READ = 0, VXFL_O_WRITE = 1, VXFL_O_RDWR = 2, VXFL_O_READ_DATA = 3, // bits 0-1
    VXFL_O_OPEN_ALWAYS = 0x100, VXFL_O_TRUNCATE = 0x200, VXFL_O_CREATE_ALWAYS = 0x300,
    VXFL_O_CREATE_NEW = 0x500,                                               // bits 8-10
    VXFL_O_TEXT = 0x4000, VXFL_O_BINARY = 0x8000,                            // no effect
    VXFL_O_TEMPORARY = 0x10000000,                                           // deleted on close
};
// Sharing of vxfl_sopen (masked with 0x70): none, others read, others write, others both.
enum : int { VXFL_SH_NONE = 0x10, VXFL_SH_READ = 0x20, VXFL_SH_WRITE = 0x30, VXFL_SH_ALL = 0x40 };

// The system's CreateFileW arguments for the flags above.
DWORD get_desired_access(int flags);
DWORD get_creation_disposition(int flags);
DWORD get_flags_and_attributes(int flags);
DWORD get_share_mode(int share);

// Opens without sharing (`perm` is ignored); -1 on failure with errno set from the system's error
// (5 access denied or sharing violation, 4 too many open files, 2 otherwise).
int vxfl_open(const wchar_t* path, int flags, unsigned perm);
int vxfl_sopen(const wchar_t* path, int flags, int share, unsigned perm);
// Puts an open handle into a slot; returns its index.
int register_file(HANDLE handle, const wchar_t* name);
bool vxfl_close(int h);
long vxfl_filelength(int h);
// whence 0 from the start, 1 from the position, 2 from the end; the new position.
long vxfl_lseek(int h, long offset, int whence);
long vxfl_tell(int h);
// One system read or write: the byte count, -1 when the call fails.
int vxfl_read(int h, void* buffer, unsigned count);
int vxfl_write(int h, const void* buffer, unsigned count);
int vxfl_lread(int h, long offset, void* buffer, unsigned count);
int vxfl_lwrite(int h, long offset, const void* buffer, unsigned count);
// Flushes unless the slot was opened by a read-only vx mode.
void vxfl_commit_file(int h);
// Ends the file at `size` (the position stays there); 0 or -1.
int vxfl_chsize(int h, long size);
// The creation time as a TDateTime of the file time as it is (no conversion to local time).
vcl::TDateTime vxfl_get_creation_time(int h);
bool vxfl_set_creation_time(int h, vcl::TDateTime t);
bool vxfl_is_opened(const wchar_t* path);      // case-insensitive
int vxfl_get_handle(const wchar_t* path);      // -1 when not open
const wchar_t* vxfl_get_file_name(int h);
int vxfl_get_access(int h);                    // low two bits of the vx open flags; 3 outside
// Lengthens the file by `size` bytes; the old length. The fatal error box when that fails.
long vxfl_expand_file(int h, long size);

// The slot's vx open flags and vx error (set by the vx file operations).
void vxfl_set_vx_state(int h, unsigned flags, int error);
unsigned vxfl_get_vx_flags(int h);
int vxfl_get_vx_error(int h);
// Rewinds both and copies src into dst in blocks of 65,536 bytes, then commits dst: 0 done,
// 1 a write fell short, 2 a read failed.
int vxfl_copy_file_h_h(int dst, int src);
// vxfl_copy_file_h_h into a new file `path`; 3 when it cannot be opened.
int vxfl_copy_file_n_h(const wchar_t* path, int src);

// ---- vx files ---------------------------------------------------------------------------------

// In-memory and compressed kinds: see mmsm.h.
enum MMSM_FILE_type : int { MMSM_FREE = 0, MMSM_DIRECT = 1, MMSM_MEMORY = 2, MMSM_COMPRESSED = 3 };

// Creates (truncates) the file, writes `h` with the type, version and open_count 1; type 2 makes
// a temporary file deleted on close. -1 with vx_file_error -1 on failure.
int mmsm_create_vx_file(const wchar_t* path, MMSM_FILE_type type, VX_HEADER* h, int version, VXFL_type file_type);
// Opens an existing vx file in `mode` (0 read-write shared, 1 read-write exclusive, 2 read shared
// for reading, 3 read shared for everything and not counted; bit 3 also stops counting), reads
// and tests its header. The handle, or -1 with vx_file_error set.
int mmsm_open_vx_file(const wchar_t* path, MMSM_FILE_type type, unsigned mode, VX_HEADER* h, int tests, int version,
                      VXFL_type file_type);
// Uncounts a counted open (on disk too for in-memory kinds) and closes without saving. 0.
int close_vx_file(int h);
// Opens (mode 3) and closes; vx_file_error.
int vxfl_check_file(const wchar_t* path, int tests, VXFL_type file_type);

// The header of a file (through its open handle when it has one, restoring the position) tested
// with `flags` and version 0; the code is also left in vx_file_error. -1 when it cannot be read.
int get_vx_header(const wchar_t* path, VX_HEADER* h, int flags, VXFL_type type);
int get_vx_header(int handle, VX_HEADER* h, int flags, VXFL_type type);
// Writes the version at offset 3, keeping the position; the byte count.
int set_vx_header_vers(int handle, int version);
bool vxfl_get_vx_header_desc(const wchar_t* path, VXFL_HDR_STRING* out);
// The description in one process-wide text, or null.
const char* vxfl_get_vx_header_desc(const wchar_t* path);
bool vxfl_set_vx_header_desc(const wchar_t* path, VXFL_HDR_STRING* text);
bool read_vx_header_desc(int handle, VX_HEADER* h);
bool write_vx_header_desc(int handle, VX_HEADER* h);
