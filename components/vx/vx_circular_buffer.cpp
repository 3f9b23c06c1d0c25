/*
 * Implements the pointer ring. push_head moves head forward and stores there, and pop_tail reads
 * at tail and then moves it forward. head and tail line up both when the ring is empty and when it
 * is full, so count alone tells the two cases apart. Every member first builds a Guard, which
 * enters the critical section only when the ring was built locked.
 */
#include "vx_circular_buffer.h"

#include "vx_error.h"

#include <cstdlib>

// Holds the ring's lock for one member call when the ring is locked, and leaves it on every return
// path.
struct Vx_Circular_Buffer::Guard {
    Vx_Circular_Buffer& ring;
    explicit Guard(Vx_Circular_Buffer& r) : ring(r)
    {
        if (ring.locked)
            EnterCriticalSection(&ring.lock);
    }
    ~Guard()
    {
        if (ring.locked)
            LeaveCriticalSection(&ring.lock);
    }
};

// head starts one slot before 0, so the first push_head lands in slot 0, where tail already
// points. For capacity 0 it wraps to the largest unsigned value but is never used. A failed calloc
// ends the process through dispaly_out_of_memory_and_exit.
Vx_Circular_Buffer::Vx_Circular_Buffer(unsigned capacity_, bool locked_)
    : capacity(capacity_), items(nullptr), head(capacity_ - 1), locked(locked_)
{
    if (capacity) {
        items = static_cast<void**>(std::calloc(capacity, sizeof(void*)));
        if (!items)
            dispaly_out_of_memory_and_exit();
    }
    if (locked)
        InitializeCriticalSection(&lock);
}

Vx_Circular_Buffer::~Vx_Circular_Buffer()
{
    std::free(items);
    if (locked)
        DeleteCriticalSection(&lock);
}

bool Vx_Circular_Buffer::is_empty()
{
    Guard g(*this);
    return count == 0;
}

bool Vx_Circular_Buffer::is_full()
{
    Guard g(*this);
    return count == capacity;
}

bool Vx_Circular_Buffer::push_head(void* p)
{
    Guard g(*this);
    // A ring of no slots is always full (and never divides by its capacity).
    if (count == capacity)
        return false;
    head = (head + 1) % capacity;
    items[head] = p;
    ++count;
    return true;
}

void* Vx_Circular_Buffer::pop_tail()
{
    Guard g(*this);
    // Returning before the modulo keeps a ring of no slots from dividing by zero here too.
    if (count == 0)
        return nullptr;
    void* p = items[tail];
    tail = (tail + 1) % capacity;
    --count;
    return p;
}

void Vx_Circular_Buffer::set_end_of_buffer()
{
    Guard g(*this);
    end_of_buffer = true;
}

bool Vx_Circular_Buffer::get_end_of_buffer()
{
    Guard g(*this);
    return end_of_buffer;
}
