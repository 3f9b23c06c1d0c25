// Dptr_vct: a growable array of untyped pointers. When full it grows by twice its count (by the
// initial step of 1 when empty), so capacities run 1, 3, 9, 27 ...; new slots are zero. Running
// out of memory ends the process through the library's out-of-memory report.
#pragma once

class Dptr_vct {
public:
    void** items = nullptr;
    unsigned count = 0;
    unsigned capacity = 0;
    unsigned step = 1;

    Dptr_vct() = default;
    Dptr_vct(Dptr_vct const&) = delete;
    Dptr_vct& operator=(Dptr_vct const&) = delete;
    ~Dptr_vct();

    void add(void* p);
    void clear() { count = 0; }                  // the block stays
    void* get(unsigned i) const { return i < count ? items[i] : nullptr; }
};
