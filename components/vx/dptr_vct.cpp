/*
 * Frees and grows Dptr_vct's block; add is the only call that allocates.
 */
#include "dptr_vct.h"

#include "vx_error.h"

#include <cstdlib>
#include <cstring>

Dptr_vct::~Dptr_vct() { std::free(items); }

void Dptr_vct::add(void* p)
{
    if (count == capacity) {
        const unsigned long long grown = capacity + (count ? 2ull * count : step);
        // Capacities past 0x3FFFFFFF count as out of memory, which keeps the size of the block in
        // range.
        if (grown > 0x3FFFFFFFull)
            dispaly_out_of_memory_and_exit();
        void* block = std::realloc(items, size_t(grown) * sizeof(void*));
        if (!block)
            dispaly_out_of_memory_and_exit();
        items = static_cast<void**>(block);
        std::memset(items + capacity, 0, size_t(grown - capacity) * sizeof(void*));
        capacity = unsigned(grown);
    }
    items[count++] = p;
}
