// Vx_Circular_Buffer: a fixed-size ring of untyped pointers. Built with `locked`, every operation
// runs inside the ring's own critical section, so that one producer and one consumer thread can
// share it; without, it takes no lock. The ring never owns the objects it points to.
#pragma once

#include <windows.h>

class Vx_Circular_Buffer {
public:
    Vx_Circular_Buffer(unsigned capacity, bool locked);
    Vx_Circular_Buffer(Vx_Circular_Buffer const&) = delete;
    Vx_Circular_Buffer& operator=(Vx_Circular_Buffer const&) = delete;
    ~Vx_Circular_Buffer();          // frees the slots, not the pointed-to objects

    bool is_empty();
    bool is_full();                 // count equals capacity
    bool push_head(void* p);        // false when full
    void* pop_tail();               // the oldest pointer; null when empty
    // A one-way mark by which a producer tells the consumer that nothing more will come.
    void set_end_of_buffer();
    bool get_end_of_buffer();

    const unsigned capacity;
    void** items;
    unsigned count = 0;
    unsigned tail = 0;              // slot of the oldest pointer
    unsigned head;                  // slot of the newest pointer (capacity - 1 when new)
    const bool locked;
    bool end_of_buffer = false;
    CRITICAL_SECTION lock;

private:
    struct Guard;
};
