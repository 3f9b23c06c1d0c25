// TList (a list of untyped pointers) and TBits (a growable array of bits).
#pragma once

#include "vcl/System.h"

#include <cstdint>
#include <vector>

namespace vcl {

VCL_EXCEPTION(EBitsError, Exception);

// Indexes are 0-based; one outside the list raises EListError "List index out of bounds (i)".
class TList : public TObject {
public:
    using TListSortCompare = int (*)(void* item1, void* item2);

    int Count() const { return int(items_.size()); }
    void* Items(int index) const;
    void SetItems(int index, void* item);
    void* operator[](int index) const { return Items(index); }
    // Appends and answers the new item's index.
    int Add(void* item);
    // index may be Count (append).
    void Insert(int index, void* item);
    void Delete(int index);
    // Deletes the first occurrence and answers its former index, -1 when absent.
    int Remove(void* item);
    // Deletes the first occurrence and answers it, null when absent.
    void* Extract(void* item);
    int IndexOf(void* item) const;
    void Clear() { items_.clear(); }
    void* First() const { return Items(0); }
    void* Last() const { return Items(Count() - 1); }
    void Exchange(int index1, int index2);
    // Takes the item at currentIndex out and puts it in at newIndex.
    void Move(int currentIndex, int newIndex);
    // Orders the items by compare (negative: item1 first); items that compare equal keep their order.
    void Sort(TListSortCompare compare);

private:
    void checkIndex(int index) const;
    std::vector<void*> items_;
};

// Reading a bit at or past Size raises EBitsError "Bits index out of range"; writing one past
// Size grows the array to hold it. A negative index or size raises the same error.
class TBits : public TObject {
public:
    int Size() const { return int(bits_.size()); }
    // New bits are false.
    void SetSize(int size);
    bool Bits(int index) const;
    void SetBits(int index, bool value);
    bool operator[](int index) const { return Bits(index); }
    // The index of the first false bit; Size when every bit is set.
    int OpenBit() const;

private:
    std::vector<bool> bits_;
};

} // namespace vcl
