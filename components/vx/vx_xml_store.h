// Where the XML reader keeps what it reads: nodes in a process-wide pool of fixed-size slots, and a
// tree's texts and attribute arrays packed in blocks that the tree owns and frees with itself. A
// large document then costs about its nodes' and texts' own bytes instead of several heap blocks
// per element.
#pragma once

#include <cstddef>

// Fixed-size slots in 64 KiB slabs from the system; a slab goes back to the system when its last
// slot is released. Safe to use from several threads.
class Xml_Node_Pool {
public:
    explicit Xml_Node_Pool(std::size_t slot_size);
    Xml_Node_Pool(const Xml_Node_Pool&) = delete;
    Xml_Node_Pool& operator=(const Xml_Node_Pool&) = delete;
    // A slot of the pool's size; throws std::bad_alloc when the system gives no memory.
    void* allocate();
    // Gives back a slot from allocate (null is ignored).
    void release(void* slot);

private:
    struct Slab;
    Slab* take_slab();
    void link(Slab* s);
    void unlink(Slab* s);

    std::size_t slot_size;
    std::size_t slots_per_slab;
    Slab* with_room = nullptr; // slabs with a free slot, most recent first
    Slab* spare = nullptr;     // one empty slab kept, so that a node made and freed in turn costs no system call
};

// A bump allocator over blocks of 1 MiB (larger for a larger request), freed all together.
class Xml_Text_Store {
public:
    Xml_Text_Store() = default;
    ~Xml_Text_Store();
    Xml_Text_Store(const Xml_Text_Store&) = delete;
    Xml_Text_Store& operator=(const Xml_Text_Store&) = delete;
    // `n` bytes aligned to `align` (a power of two up to 16); throws std::bad_alloc.
    void* allocate(std::size_t n, std::size_t align = 1);
    // A NUL-terminated copy of `n` bytes of `text`.
    char* copy(const char* text, std::size_t n);
    // Whether `p`, of `n` bytes, was the last allocation: then it can grow or shrink in place.
    bool is_last(const void* p, std::size_t n) const;
    // Grows or shrinks the last allocation `p` to `n` bytes in place; false when it is not the
    // last one or the block has no room.
    bool resize_last(void* p, std::size_t old_n, std::size_t n);

private:
    struct Block;
    Block* blocks = nullptr;
    char* next = nullptr;
    char* limit = nullptr;
};
