// The FNV-1 hash family.
#include "strfunct.h"

#include "vx_codepage.h"

#include <cstring>
#include <windows.h>

// The 32-bit FNV offset basis. It is also the hash of an empty or null text.
const unsigned empty_hash = 0x811c9dc5u;

namespace {

constexpr unsigned prime = 16777619u;
// The 64-bit hashes start from the same 32-bit seed and use the same 32-bit prime, only in 64-bit
// arithmetic.
constexpr uint64_t seed64 = 0x811c9dc5u;

// Multiplies first and then mixes in the unit, which is the FNV-1 order. Unsigned arithmetic wraps
// on overflow.
unsigned step(unsigned h, unsigned c) { return (h * prime) ^ c; }
uint64_t step64(uint64_t h, uint64_t c) { return (h * prime) ^ c; }

// Bytes are signed here: everything from 0x80 up counts as negative, below the blank.
bool counts(char c) { return static_cast<signed char>(c) > 0x20; }
// Wide units up to and including the blank, and the unit 0x00B7, are left out.
bool counts(wchar_t c) { return c > 0x20 && c != 0x00B7; }

unsigned sign_extended(char c) { return static_cast<unsigned>(static_cast<int>(static_cast<signed char>(c))); }
uint64_t sign_extended64(char c) { return static_cast<uint64_t>(static_cast<int64_t>(static_cast<signed char>(c))); }

// The wide lower case of the run time: the system's Unicode mapping, as the string class uses.
wchar_t wide_lower(wchar_t c)
{
    // CharLowerBuffW works on buffers, so the single unit is passed as a one-unit buffer.
    wchar_t buffer[1] = {c};
    CharLowerBuffW(buffer, 1);
    return buffer[0];
}

unsigned lower_byte(char c) { return static_cast<unsigned>(w1250_to_l(c)); }

// Skips every unit that `counts` rejects, so "a b" and "ab" hash alike. In narrow text, bytes from
// 0x80 up are never hashed.
template <typename Char, typename Fold>
unsigned hash_counted(unsigned h, const Char* s, Fold fold)
{
    if (s) {
        for (; *s; ++s) {
            if (counts(*s))
                h = step(h, fold(*s));
        }
    }
    return h;
}

// Hashes every unit, blanks and control characters included.
template <typename Char, typename Mix>
unsigned hash_all(unsigned h, const Char* s, Mix mix)
{
    if (s) {
        for (; *s; ++s)
            h = step(h, mix(*s));
    }
    return h;
}

template <typename Char, typename Mix>
uint64_t hash_all64(uint64_t h, const Char* s, Mix mix)
{
    if (s) {
        for (; *s; ++s)
            h = step64(h, mix(*s));
    }
    return h;
}

auto byte_as_is = [](char c) { return static_cast<unsigned>(static_cast<unsigned char>(c)); };
auto unit_as_is = [](wchar_t c) { return static_cast<unsigned>(c); };
auto unit_lower = [](wchar_t c) { return static_cast<unsigned>(wide_lower(c)); };

} // namespace

unsigned calc_hash(const char* s) { return hash_counted(empty_hash, s, byte_as_is); }
unsigned calc_hash(const wchar_t* s) { return hash_counted(empty_hash, s, unit_as_is); }
unsigned calc_hash__(unsigned seed, const char* s) { return hash_counted(seed, s, byte_as_is); }
unsigned calc_hash__(unsigned seed, const wchar_t* s) { return hash_counted(seed, s, unit_as_is); }
// Hashing goes unit by unit, so seeding with the hash of `a` gives the same value as calc_hash of
// `a` followed by `b`.
unsigned calc_hash_hash(const char* a, const char* b) { return calc_hash__(calc_hash(a), b); }
unsigned calc_ihash(const char* s) { return hash_counted(empty_hash, s, lower_byte); }
unsigned calc_ihash(const wchar_t* s) { return hash_counted(empty_hash, s, unit_lower); }
unsigned calc_ihash__(unsigned seed, const char* s) { return hash_counted(seed, s, lower_byte); }
unsigned calc_ihash__(unsigned seed, const wchar_t* s) { return hash_counted(seed, s, unit_lower); }

// Narrow bytes are sign-extended here, so a byte from 0x80 up is mixed in with its high bits set.
// calc_hash drops such bytes instead.
unsigned calc_add_hash(unsigned seed, const char* s) { return hash_all(seed, s, sign_extended); }
unsigned calc_add_hash(unsigned seed, const wchar_t* s) { return hash_all(seed, s, unit_as_is); }
unsigned calc_add_hash(unsigned seed, unsigned value) { return step(seed, value); }
unsigned calc_add_ihash(unsigned seed, const char* s) { return hash_all(seed, s, lower_byte); }
unsigned calc_add_ihash(unsigned seed, const wchar_t* s) { return hash_all(seed, s, unit_lower); }

uint64_t calc_hash64(const char* s) { return hash_all64(seed64, s, sign_extended64); }
uint64_t calc_hash64(const wchar_t* s) { return hash_all64(seed64, s, unit_as_is); }
uint64_t calc_hash64_lower(const char* s) { return hash_all64(seed64, s, lower_byte); }
uint64_t calc_hash64_lower(const wchar_t* s) { return hash_all64(seed64, s, unit_lower); }
uint64_t calc_hash_hash64(const char* a, const char* b) { return calc_add_hash64(calc_hash64(a), b); }
uint64_t calc_hash_hash64(const wchar_t* a, const wchar_t* b) { return calc_add_hash64(calc_hash64(a), b); }
uint64_t calc_add_hash64(uint64_t seed, const char* s) { return hash_all64(seed, s, sign_extended64); }
uint64_t calc_add_hash64(uint64_t seed, const wchar_t* s) { return hash_all64(seed, s, unit_as_is); }

uint64_t calc_add_hash64(uint64_t seed, double x)
{
    // +0.0 and -0.0 both compare equal to 0.0, so this gives them one hash even though their bit
    // patterns differ.
    if (x == 0.0)
        x = 4.384203838394297e120;
    uint64_t bits;
    // memcpy reads the bit pattern of the double without breaking aliasing rules.
    std::memcpy(&bits, &x, sizeof bits);
    return step64(seed, bits);
}

// Each value of the flag mixes in its own fixed constant.
uint64_t calc_add_hash64(uint64_t seed, bool b) { return step64(seed, b ? 0x4D26D3A99A4DA800ull : 0x762F4E5DEC5E9C00ull); }
