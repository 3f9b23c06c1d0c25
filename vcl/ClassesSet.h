// The VCL's small sets of enumeration values (component state, shift state, font styles ...):
// a bit per value of an enumeration whose values lie in 0..63.
#pragma once

#include <cstdint>
#include <initializer_list>

namespace vcl {

template <typename E> class Set {
public:
    using element_type = E;
    constexpr Set() = default;
    constexpr Set(std::initializer_list<E> values)
    {
        for (E value : values)
            bits_ |= bit(value);
    }

    constexpr bool Contains(E value) const { return (bits_ & bit(value)) != 0; }
    constexpr bool Empty() const { return bits_ == 0; }
    // Include / exclude one value, as the VCL's << and >> do.
    constexpr Set& operator<<(E value) { bits_ |= bit(value); return *this; }
    constexpr Set& operator>>(E value) { bits_ &= ~bit(value); return *this; }

    friend constexpr Set operator+(Set a, Set b) { a.bits_ |= b.bits_; return a; }
    friend constexpr Set operator*(Set a, Set b) { a.bits_ &= b.bits_; return a; }
    friend constexpr Set operator-(Set a, Set b) { a.bits_ &= ~b.bits_; return a; }
    friend constexpr bool operator==(Set a, Set b) { return a.bits_ == b.bits_; }

private:
    static constexpr std::uint64_t bit(E value) { return std::uint64_t(1) << unsigned(value); }
    std::uint64_t bits_ = 0;
};

} // namespace vcl
