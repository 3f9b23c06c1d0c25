/*
 * Implements TList over a vector of untyped pointers, where every indexed access goes through
 * checkIndex and raises EListError, and TBits over a vector of bool that raises EBitsError on
 * negative or out-of-range reads and grows on writes past the end.
 */
#include "vcl/ClassesLists.h"

#include "vcl/ClassesErrors.h"

#include <algorithm>

namespace vcl {

// ---- TList

void TList::checkIndex(int index) const
{
    if (index < 0 || index >= Count())
        RaiseListIndexError(index);
}

void* TList::Items(int index) const
{
    checkIndex(index);
    return items_[size_t(index)];
}

void TList::SetItems(int index, void* item)
{
    checkIndex(index);
    items_[size_t(index)] = item;
}

int TList::Add(void* item)
{
    items_.push_back(item);
    return Count() - 1;
}

void TList::Insert(int index, void* item)
{
    if (index < 0 || index > Count())
        RaiseListIndexError(index);
    // Index Count inserts at the end, like Add.
    items_.insert(items_.begin() + index, item);
}

void TList::Delete(int index)
{
    checkIndex(index);
    items_.erase(items_.begin() + index);
}

int TList::Remove(void* item)
{
    // Only the first occurrence is found, so later duplicates stay in the list.
    const int index = IndexOf(item);
    if (index >= 0)
        Delete(index);
    return index;
}

void* TList::Extract(void* item) { return Remove(item) >= 0 ? item : nullptr; }

int TList::IndexOf(void* item) const
{
    const auto at = std::find(items_.begin(), items_.end(), item);
    return at == items_.end() ? -1 : int(at - items_.begin());
}

void TList::Exchange(int index1, int index2)
{
    checkIndex(index1);
    checkIndex(index2);
    std::swap(items_[size_t(index1)], items_[size_t(index2)]);
}

void TList::Move(int currentIndex, int newIndex)
{
    // Equal indexes return before the checks, so Move(7, 7) on an empty list raises nothing.
    if (currentIndex == newIndex)
        return;
    checkIndex(currentIndex);
    checkIndex(newIndex);
    void* item = items_[size_t(currentIndex)];
    // After the erase, newIndex counts in the shortened list: [a,b,c] with Move(0, 2) becomes
    // [b,c], then [b,c,a].
    items_.erase(items_.begin() + currentIndex);
    items_.insert(items_.begin() + newIndex, item);
}

void TList::Sort(TListSortCompare compare)
{
    // compare < 0 is used as the strict "less than" that stable_sort needs, so items that compare
    // equal keep their order.
    std::stable_sort(items_.begin(), items_.end(), [compare](void* a, void* b) { return compare(a, b) < 0; });
}

// ---- TBits

namespace {
[[noreturn]] void bits_error() { throw EBitsError(L"Bits index out of range"); }
} // namespace

void TBits::SetSize(int size)
{
    if (size < 0)
        bits_error();
    // Growing fills with false; shrinking drops the bits from size on.
    bits_.resize(size_t(size), false);
}

bool TBits::Bits(int index) const
{
    if (index < 0 || index >= Size())
        bits_error();
    return bits_[size_t(index)];
}

void TBits::SetBits(int index, bool value)
{
    if (index < 0)
        bits_error();
    // SetBits(10, true) on three bits grows the array to 11, with bits 3 to 9 false.
    if (index >= Size())
        SetSize(index + 1);
    bits_[size_t(index)] = value;
}

int TBits::OpenBit() const
{
    const auto at = std::find(bits_.begin(), bits_.end(), false);
    // When no bit is false, the search ends at the end, giving Size.
    return int(at - bits_.begin());
}

} // namespace vcl
