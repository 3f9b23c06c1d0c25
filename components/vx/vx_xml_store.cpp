/*
 * Two allocators for the XML reader. Xml_Node_Pool carves fixed-size slots out of 64 KiB slabs
 * from VirtualAlloc and keeps the slabs that have a free slot on a doubly linked list. release
 * finds a slot's slab by masking its address. When a slab empties, it becomes the one spare or
 * goes back to the system. Xml_Text_Store bumps a pointer through 1 MiB blocks, and only its last
 * allocation can be resized.
 */
#include "vx_xml_store.h"

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <mutex>
#include <new>

// ---- Node pool ------------------------------------------------------------------------------------

namespace {

// The system hands out address space in 64 KiB steps, aligned to them: a slot finds its slab by
// masking its address.
constexpr std::size_t slab_bytes = 65536;

// One mutex for every pool, since the slab lists are changed under it.
std::mutex pool_lock;

} // namespace

struct Xml_Node_Pool::Slab {
    Slab* prev;
    Slab* next;
    void* free_slots; // linked through their first bytes
    std::size_t live;
    // Slots below fresh have been handed out at least once; those above were never touched and
    // need no free-list entry.
    std::size_t fresh; // slots never handed out start at this index
    bool linked;
};

namespace {

constexpr std::size_t first_slot = 64; // room for the slab's header, keeping slots aligned

} // namespace

// Slots are rounded up to 8 bytes: size 20 gives 24, so (65536-64)/24 = 2728 slots per slab.
Xml_Node_Pool::Xml_Node_Pool(std::size_t size)
    : slot_size((size < sizeof(void*) ? sizeof(void*) : size + 7) / 8 * 8),
      slots_per_slab((slab_bytes - first_slot) / slot_size)
{
    static_assert(sizeof(Slab) <= first_slot);
}

Xml_Node_Pool::Slab* Xml_Node_Pool::take_slab()
{
    // The kept empty slab is reused before the system is asked again.
    if (Slab* s = spare) {
        spare = nullptr;
        return s;
    }
    void* memory = VirtualAlloc(nullptr, slab_bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    if (!memory)
        throw std::bad_alloc();
    Slab* s = static_cast<Slab*>(memory);
    *s = Slab{nullptr, nullptr, nullptr, 0, 0, false};
    return s;
}

void Xml_Node_Pool::link(Slab* s)
{
    s->prev = nullptr;
    s->next = with_room;
    if (with_room)
        with_room->prev = s;
    with_room = s;
    s->linked = true;
}

void Xml_Node_Pool::unlink(Slab* s)
{
    if (s->prev)
        s->prev->next = s->next;
    else
        with_room = s->next;
    if (s->next)
        s->next->prev = s->prev;
    s->prev = s->next = nullptr;
    s->linked = false;
}

void* Xml_Node_Pool::allocate()
{
    std::lock_guard<std::mutex> hold(pool_lock);
    Slab* s = with_room;
    if (!s) {
        s = take_slab();
        link(s);
    }
    void* slot;
    // Released slots are reused before untouched ones, keeping used memory compact.
    if (s->free_slots) {
        slot = s->free_slots;
        s->free_slots = *static_cast<void**>(slot);
    } else {
        slot = reinterpret_cast<char*>(s) + first_slot + s->fresh * slot_size;
        ++s->fresh;
    }
    ++s->live;
    // A slab with no free and no fresh slot leaves the list, so allocate never finds a full slab
    // at its head.
    if (!s->free_slots && s->fresh == slots_per_slab)
        unlink(s);
    return slot;
}

void Xml_Node_Pool::release(void* slot)
{
    if (!slot)
        return;
    std::lock_guard<std::mutex> hold(pool_lock);
    // Slabs are 64 KiB-aligned, so clearing the low 16 bits of any slot's address gives its slab
    // header.
    Slab* s = reinterpret_cast<Slab*>(reinterpret_cast<std::uintptr_t>(slot) & ~std::uintptr_t(slab_bytes - 1));
    *static_cast<void**>(slot) = s->free_slots;
    s->free_slots = slot;
    --s->live;
    if (s->live > 0) {
        // A slab that was full gets a free slot back and returns to the list.
        if (!s->linked)
            link(s);
        return;
    }
    if (s->linked)
        unlink(s);
    // Only one empty slab is kept; a second empty one goes back to the system.
    if (!spare) {
        *s = Slab{nullptr, nullptr, nullptr, 0, 0, false};
        spare = s;
    } else {
        VirtualFree(s, 0, MEM_RELEASE);
    }
}

// ---- Text store -----------------------------------------------------------------------------------

struct Xml_Text_Store::Block {
    Block* next;
    std::size_t size;
};

namespace {

constexpr std::size_t block_bytes = 1 << 20;
constexpr std::size_t block_header = 16; // keeps the block's bytes 16-aligned

} // namespace

Xml_Text_Store::~Xml_Text_Store()
{
    while (Block* b = blocks) {
        blocks = b->next;
        ::operator delete(b);
    }
}

void* Xml_Text_Store::allocate(std::size_t n, std::size_t align)
{
    static_assert(sizeof(Block) <= block_header);
    char* at = reinterpret_cast<char*>((reinterpret_cast<std::uintptr_t>(next) + align - 1) & ~std::uintptr_t(align - 1));
    // next is null before the first block. A request that does not fit in the rest of the block
    // starts a new block, and the old block's remainder is left unused.
    if (!next || at > limit || std::size_t(limit - at) < n) {
        // A request larger than a block gets a block of its own size plus the header.
        const std::size_t size = n + block_header > block_bytes ? n + block_header : block_bytes;
        Block* b = static_cast<Block*>(::operator new(size));
        b->next = blocks;
        b->size = size;
        blocks = b;
        at = reinterpret_cast<char*>(b) + block_header;
        limit = reinterpret_cast<char*>(b) + size;
    }
    next = at + n;
    return at;
}

char* Xml_Text_Store::copy(const char* text, std::size_t n)
{
    char* out = static_cast<char*>(allocate(n + 1));
    if (n)
        std::memcpy(out, text, n);
    out[n] = 0;
    return out;
}

bool Xml_Text_Store::is_last(const void* p, std::size_t n) const
{
    return p && static_cast<const char*>(p) + n == next;
}

bool Xml_Text_Store::resize_last(void* p, std::size_t old_n, std::size_t n)
{
    // Shrinking always succeeds for the last allocation; growing needs room between p and the
    // block's limit.
    if (!is_last(p, old_n) || (n > old_n && std::size_t(limit - static_cast<char*>(p)) < n))
        return false;
    next = static_cast<char*>(p) + n;
    return true;
}
