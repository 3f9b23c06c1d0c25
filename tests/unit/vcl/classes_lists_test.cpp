/*
 * Checks TList's pointer operations and bounds errors, and TBits' growth and range errors. values
 * reads a TList of int pointers back as numbers, so whole orders can be compared.
 */
#include "vcl/Classes.h"
#include "vcl_test_print.h"

#include <doctest/doctest.h>

#include <vector>

using namespace vcl;

namespace {
std::vector<int> values(const TList& list)
{
    std::vector<int> result;
    for (int i = 0; i < list.Count(); ++i)
        result.push_back(*static_cast<int*>(list[i]));
    return result;
}
} // namespace

TEST_CASE("TList keeps pointers in order and refuses indexes outside the list")
{
    int v[5] = {0, 1, 2, 3, 4};
    TList list;
    CHECK(list.Add(&v[3]) == 0);
    CHECK(list.Add(&v[1]) == 1);
    // Index 2 equals the count, so this appends, giving 3, 1, 4; then 0 goes to the front.
    list.Insert(2, &v[4]);
    list.Insert(0, &v[0]);
    CHECK(values(list) == std::vector<int>{0, 3, 1, 4});
    list.Move(0, 3);
    CHECK(values(list) == std::vector<int>{3, 1, 4, 0});
    list.Exchange(0, 1);
    CHECK(values(list) == std::vector<int>{1, 3, 4, 0});
    list.Sort([](void* a, void* b) { return *static_cast<int*>(a) - *static_cast<int*>(b); });
    CHECK(values(list) == std::vector<int>{0, 1, 3, 4});
    // Remove returns the index the pointer had, or -1 when absent; Extract returns the pointer
    // itself or null.
    CHECK(list.Remove(&v[3]) == 2);
    CHECK(list.Remove(&v[2]) == -1);
    CHECK(list.Extract(&v[4]) == &v[4]);
    CHECK(list.Extract(&v[4]) == nullptr);
    CHECK(list.First() == &v[0]);
    CHECK(list.Last() == &v[1]);

    try {
        list.Items(2);
        FAIL("read past the end");
    } catch (const EListError& e) {
        CHECK(e.Message == L"List index out of bounds (2)");
    }
    // Count is 2, so 3 is past the end even for an insert.
    CHECK_THROWS_AS(list.Insert(3, &v[0]), EListError);
    CHECK_THROWS_AS(list.Delete(-1), EListError);
    list.Clear();
    CHECK_THROWS_AS(list.First(), EListError);
}

TEST_CASE("TBits grows when a bit past its size is set, and refuses to read past it")
{
    TBits bits;
    // Setting bit 9 grows the size to 10.
    bits.SetBits(9, true);
    CHECK(bits.Size() == 10);
    CHECK(bits.OpenBit() == 0);
    for (int i = 0; i < 9; ++i)
        bits.SetBits(i, true);
    // With every bit set, OpenBit returns the size.
    CHECK(bits.OpenBit() == 10);
    bits.SetSize(4);
    CHECK(bits[3]);
    // Bit 5 was set before the shrink to 4; growing again brings it back cleared.
    bits.SetSize(6);
    CHECK_FALSE(bits[5]);
    try {
        bits.Bits(6);
        FAIL("read past the size");
    } catch (const EBitsError& e) {
        CHECK(e.Message == L"Bits index out of range");
    }
    CHECK_THROWS_AS(bits.SetBits(-1, true), EBitsError);
    CHECK_THROWS_AS(bits.SetSize(-1), EBitsError);
}
