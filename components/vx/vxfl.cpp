/*
 * Keeps a process-wide table of slots that turns small integer handles into the system's file
 * handles, and maps the run time's open and share flags onto CreateFileW arguments. Opening takes
 * the first free slot, or grows the table. Closing frees the slot, so a later open may get the
 * same number back. The read, write, seek, size and time functions look the slot up on each call,
 * and most of them answer 0, -1 or false for an index that is out of range or free. Each slot also
 * holds the vx flags and vx error, which the vx file operations set after opening.
 */
#include "vxfl.h"

#include "mmsm.h"
#include "strfunct.h"
#include "vx_error.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

int vx_file_error = 0;

namespace {

// A slot is free exactly when name is null; handle, vx_flags and vx_error mean nothing in a free
// slot.
struct vxfl_slot {
    wchar_t* name;   // null: a free slot
    unsigned vx_flags;
    int vx_error;
    HANDLE handle;
};

struct vxfl_table {
    vxfl_slot* slots = nullptr;
    int count = 0;
    int capacity = 0;
    // Runs at process exit and frees only the memory of the table; it does not close the system
    // handles left in it.
    ~vxfl_table()
    {
        for (int i = 0; i < count; ++i)
            std::free(slots[i].name);
        std::free(slots);
    }
} vxfl_dsc;

bool valid(int h) { return h >= 0 && h < vxfl_dsc.count && vxfl_dsc.slots[h].name; }

HANDLE handle_of(int h) { return valid(h) ? vxfl_dsc.slots[h].handle : INVALID_HANDLE_VALUE; }

int take_slot(HANDLE handle, const wchar_t* name)
{
    // The first free slot is reused before the table grows, so handles stay small and dense.
    int index = 0;
    while (index < vxfl_dsc.count && vxfl_dsc.slots[index].name)
        ++index;
    if (index == vxfl_dsc.count) {
        if (vxfl_dsc.count == vxfl_dsc.capacity) {
            // Capacity grows from 0 to 1, then to 3, then to 9 (capacity plus twice the count).
            const int grown = vxfl_dsc.capacity + (vxfl_dsc.count ? 2 * vxfl_dsc.count : 1);
            auto* slots = static_cast<vxfl_slot*>(std::realloc(vxfl_dsc.slots, sizeof(vxfl_slot) * size_t(grown)));
            if (!slots)
                dispaly_out_of_memory_and_exit();
            // The new slots are zeroed so their null names mark them free and valid() rejects
            // them.
            std::memset(slots + vxfl_dsc.capacity, 0, sizeof(vxfl_slot) * size_t(grown - vxfl_dsc.capacity));
            vxfl_dsc.slots = slots;
            vxfl_dsc.capacity = grown;
        }
        ++vxfl_dsc.count;
    }
    vxfl_slot& slot = vxfl_dsc.slots[index];
    // A null name is stored as an empty string, so the slot still counts as taken.
    slot.name = wcs_dup(name ? name : L"");
    if (!slot.name)
        dispaly_out_of_memory_and_exit();
    slot.vx_flags = 0;
    slot.vx_error = 0;
    slot.handle = handle;
    return index;
}

// The run time's error numbers for the system's open errors.
int errno_of(DWORD error)
{
    switch (error) {
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return EACCES; // 13 in the run time; the vx layer's own number follows
    case ERROR_TOO_MANY_OPEN_FILES:
        return EMFILE;
    default:
        return ENOENT;
    }
}

int open_with(const wchar_t* path, int flags, DWORD share)
{
    const HANDLE handle = CreateFileW(path, get_desired_access(flags), share, nullptr, get_creation_disposition(flags),
                                      get_flags_and_attributes(flags), nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        // The Part's own numbers: 5 access denied, 4 too many open files, 2 otherwise.
        const int e = errno_of(GetLastError());
        errno = e == EACCES ? 5 : e == EMFILE ? 4 : 2;
        return -1;
    }
    return take_slot(handle, path);
}

// 100-ns ticks from 1601-01-01 to 1899-12-30.
constexpr long long epoch_ticks = 94353120000000000LL;
constexpr double ticks_per_day = 864000000000.0;

} // namespace

DWORD get_desired_access(int flags)
{
    // Access 3 opens for FILE_READ_DATA only.
    switch (flags & 3) {
    case 0: return GENERIC_READ;
    case 1: return GENERIC_WRITE;
    case 2: return GENERIC_READ | GENERIC_WRITE;
    default: return FILE_READ_DATA;
    }
}

DWORD get_creation_disposition(int flags)
{
    // Only bits 8-10 count: 0x600 truncates like 0x200, and 0x700 creates new like 0x500. Any
    // other value, 0x400 included, opens an existing file.
    switch (flags & 0x700) {
    case 0x100: return OPEN_ALWAYS;
    case 0x200:
    case 0x600: return TRUNCATE_EXISTING;
    case 0x300: return CREATE_ALWAYS;
    case 0x500:
    case 0x700: return CREATE_NEW;
    default: return OPEN_EXISTING;
    }
}

DWORD get_flags_and_attributes(int flags)
{
    if (flags & VXFL_O_TEMPORARY)
        return FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE;
    return FILE_ATTRIBUTE_NORMAL;
}

DWORD get_share_mode(int share)
{
    // Both 0x40 and no share bits give full sharing.
    switch (share & 0x70) {
    case 0x10: return 0;
    case 0x20: return FILE_SHARE_READ;
    case 0x30: return FILE_SHARE_WRITE;
    default: return FILE_SHARE_READ | FILE_SHARE_WRITE;
    }
}

// A share mode of 0 opens the file exclusively.
int vxfl_open(const wchar_t* path, int flags, unsigned) { return open_with(path, flags, 0); }

int vxfl_sopen(const wchar_t* path, int flags, int share, unsigned)
{
    return open_with(path, flags, get_share_mode(share));
}

int register_file(HANDLE handle, const wchar_t* name) { return take_slot(handle, name); }

bool vxfl_close(int h)
{
    if (!valid(h))
        return false;
    vxfl_slot& slot = vxfl_dsc.slots[h];
    // The index stays in the table as a free slot, and the next take_slot may reuse it.
    CloseHandle(slot.handle);
    std::free(slot.name);
    slot.name = nullptr;
    slot.handle = INVALID_HANDLE_VALUE;
    slot.vx_flags = 0;
    slot.vx_error = 0;
    return true;
}

long vxfl_filelength(int h)
{
    if (!valid(h))
        return 0;
    return long(GetFileSize(handle_of(h), nullptr));
}

long vxfl_lseek(int h, long offset, int whence)
{
    if (!valid(h))
        return -1;
    // Any whence other than 1 or 2 seeks from the start.
    const DWORD method = whence == 1 ? FILE_CURRENT : whence == 2 ? FILE_END : FILE_BEGIN;
    const DWORD at = SetFilePointer(handle_of(h), offset, nullptr, method);
    return at == INVALID_SET_FILE_POINTER ? -1 : long(at);
}

long vxfl_tell(int h) { return vxfl_lseek(h, 0, 1); }

int vxfl_read(int h, void* buffer, unsigned count)
{
    if (!valid(h))
        return 0;
    DWORD done = 0;
    if (!ReadFile(handle_of(h), buffer, count, &done, nullptr))
        return -1;
    return int(done);
}

int vxfl_write(int h, const void* buffer, unsigned count)
{
    if (!valid(h))
        return 0;
    DWORD done = 0;
    if (!WriteFile(handle_of(h), buffer, count, &done, nullptr))
        return -1;
    return int(done);
}

int vxfl_lread(int h, long offset, void* buffer, unsigned count)
{
    if (vxfl_lseek(h, offset, 0) < 0)
        return valid(h) ? -1 : 0;
    return vxfl_read(h, buffer, count);
}

int vxfl_lwrite(int h, long offset, const void* buffer, unsigned count)
{
    if (vxfl_lseek(h, offset, 0) < 0)
        return valid(h) ? -1 : 0;
    return vxfl_write(h, buffer, count);
}

void vxfl_commit_file(int h)
{
    // Bit 2 of the vx flags, set by the vx open, skips the flush.
    if (!valid(h) || (vxfl_dsc.slots[h].vx_flags & 2))
        return;
    FlushFileBuffers(handle_of(h));
}

int vxfl_chsize(int h, long size)
{
    // The seek must land exactly at `size` before SetEndOfFile cuts the file there.
    if (!valid(h) || vxfl_lseek(h, size, 0) != size)
        return -1;
    return SetEndOfFile(handle_of(h)) ? 0 : -1;
}

vcl::TDateTime vxfl_get_creation_time(int h)
{
    FILETIME created{};
    if (!valid(h) || !GetFileTime(handle_of(h), &created, nullptr, nullptr))
        return 0;
    const long long ticks = (static_cast<long long>(created.dwHighDateTime) << 32) | created.dwLowDateTime;
    // A TDateTime counts days from 1899-12-30. A creation time equal to epoch_ticks gives 0.0, and
    // 864000000000 ticks later gives 1.0.
    return double(ticks - epoch_ticks) / ticks_per_day;
}

bool vxfl_set_creation_time(int h, vcl::TDateTime t)
{
    if (!valid(h))
        return false;
    // Rounds half away from zero. For example t = 1.5 gives 1296000000000 ticks, plus epoch_ticks.
    const long long ticks = static_cast<long long>(t * ticks_per_day + (t >= 0 ? 0.5 : -0.5)) + epoch_ticks;
    FILETIME created;
    created.dwLowDateTime = DWORD(ticks & 0xFFFFFFFF);
    created.dwHighDateTime = DWORD(ticks >> 32);
    return SetFileTime(handle_of(h), &created, nullptr, nullptr) != 0;
}

int vxfl_get_handle(const wchar_t* path)
{
    if (!path)
        return -1;
    // A linear scan that returns the first taken slot whose name matches without regard to case.
    for (int i = 0; i < vxfl_dsc.count; ++i)
        if (vxfl_dsc.slots[i].name && lstrcmpiW(vxfl_dsc.slots[i].name, path) == 0)
            return i;
    return -1;
}

bool vxfl_is_opened(const wchar_t* path) { return vxfl_get_handle(path) >= 0; }

const wchar_t* vxfl_get_file_name(int h) { return valid(h) ? vxfl_dsc.slots[h].name : nullptr; }

int vxfl_get_access(int h)
{
    // Only the range is checked, so a free slot answers its zeroed flags, 0.
    if (h < 0 || h >= vxfl_dsc.count)
        return 3;
    return int(vxfl_dsc.slots[h].vx_flags & 3);
}

long vxfl_expand_file(int h, long size)
{
    // Uses the mmsm functions on the same number, because a vxfl handle and an mmsm handle are one
    // number.
    const long old = long(mmsm_filelength(h));
    if (mmsm_chsize(h, (unsigned long long)(old + size)) != 0)
        error_exit(L"expand_file");
    return old;
}

void vxfl_set_vx_state(int h, unsigned flags, int error)
{
    if (!valid(h))
        return;
    vxfl_dsc.slots[h].vx_flags = flags;
    vxfl_dsc.slots[h].vx_error = error;
}

unsigned vxfl_get_vx_flags(int h) { return valid(h) ? vxfl_dsc.slots[h].vx_flags : 0; }
int vxfl_get_vx_error(int h) { return valid(h) ? vxfl_dsc.slots[h].vx_error : -1; }

int vxfl_copy_file_h_h(int dst, int src)
{
    vxfl_lseek(dst, 0, 0);
    vxfl_lseek(src, 0, 0);
    constexpr unsigned block = 65536;
    char* buffer = static_cast<char*>(std::malloc(block));
    if (!buffer)
        dispaly_out_of_memory_and_exit();
    int result = 0;
    for (;;) {
        const int got = vxfl_read(src, buffer, block);
        // A read of 0 ends the copy; an invalid src therefore also reads 0 and counts as a
        // finished copy.
        if (got == 0)
            break;
        // A failed read is no end of the file: the copy would be short.
        if (got < 0) {
            result = 2;
            break;
        }
        if (vxfl_write(dst, buffer, unsigned(got)) != got) {
            result = 1;
            break;
        }
    }
    std::free(buffer);
    // dst is committed even after a failed read or write.
    vxfl_commit_file(dst);
    return result;
}

int vxfl_copy_file_n_h(const wchar_t* path, int src)
{
    // Write access, create-always and binary (0x8301), with full sharing (0x40); the permission
    // argument is ignored.
    const int dst = vxfl_sopen(path, 0x8301, 0x40, 384);
    if (dst < 0)
        return 3;
    const int result = vxfl_copy_file_h_h(dst, src);
    vxfl_close(dst);
    return result;
}
