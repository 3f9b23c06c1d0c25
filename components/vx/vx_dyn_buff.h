// Vx_Dyn_Buff: a scratch block that only ever grows (the XML writer formats into it).
#pragma once

class Vx_Dyn_Buff {
public:
    unsigned size = 0;
    char* data = nullptr;

    Vx_Dyn_Buff() = default;
    Vx_Dyn_Buff(Vx_Dyn_Buff const&) = delete;
    Vx_Dyn_Buff& operator=(Vx_Dyn_Buff const&) = delete;
    ~Vx_Dyn_Buff() { reset(); }

    void reset();                   // frees the block; size 0
    // Grows the block to n bytes when it is smaller (the content stays); the block in every case.
    // Running out of memory ends the process through the library's out-of-memory report.
    char* make_space(unsigned n);
};
