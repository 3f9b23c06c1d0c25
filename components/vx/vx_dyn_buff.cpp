/*
 * Frees the scratch block, or grows it with realloc; growth keeps the existing bytes, a smaller
 * request leaves the block as it is, and a failed allocation ends the process.
 */
#include "vx_dyn_buff.h"

#include "vx_error.h"

#include <cstdlib>

void Vx_Dyn_Buff::reset()
{
    std::free(data);
    data = nullptr;
    size = 0;
}

char* Vx_Dyn_Buff::make_space(unsigned n)
{
    if (size < n) {
        void* block = std::realloc(data, n);
        if (!block)
            dispaly_out_of_memory_and_exit();
        data = static_cast<char*>(block);
        size = n;
    }
    return data;
}
