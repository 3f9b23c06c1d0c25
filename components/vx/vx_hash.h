// The library's FNV-1 hashes over Windows-1250 texts, UTF-16 texts and single values. Each step
// is h = (h * 16777619) xor c with wrap-around. The 64-bit members keep the 32-bit offset basis and
// prime: stored hashes were made that way, so they must not change to the 64-bit FNV constants.
// A null text contributes nothing: the seed (or the value given) comes back.
#pragma once

#include <cstdint>

// The 32-bit FNV-1 offset basis: the hash of every empty, null or all-blank text.
extern const unsigned empty_hash;

// Only the bytes 0x21-0x7F count (bytes are signed here, so blanks, control bytes and every byte
// from 0x80 up are skipped). The wide forms skip units up to U+0020 and the middle dot U+00B7.
unsigned calc_hash(const char* s);
unsigned calc_hash(const wchar_t* s);
unsigned calc_hash__(unsigned seed, const char* s);
unsigned calc_hash__(unsigned seed, const wchar_t* s);
unsigned calc_hash_hash(const char* a, const char* b);
// As calc_hash, with case folded (Windows-1250 lower-case table, or the wide lower case).
unsigned calc_ihash(const char* s);
unsigned calc_ihash(const wchar_t* s);
unsigned calc_ihash__(unsigned seed, const char* s);
unsigned calc_ihash__(unsigned seed, const wchar_t* s);

// Every character counts: bytes sign-extended to 32 bits, wide units as they are.
unsigned calc_add_hash(unsigned seed, const char* s);
unsigned calc_add_hash(unsigned seed, const wchar_t* s);
unsigned calc_add_hash(unsigned seed, unsigned value);
// Every character through the lower case (bytes 0-255, no sign extension).
unsigned calc_add_ihash(unsigned seed, const char* s);
unsigned calc_add_ihash(unsigned seed, const wchar_t* s);

// 64-bit, seed 0x811c9dc5, every character (bytes sign-extended to 64 bits).
uint64_t calc_hash64(const char* s);
uint64_t calc_hash64(const wchar_t* s);
uint64_t calc_hash64_lower(const char* s);
uint64_t calc_hash64_lower(const wchar_t* s);
uint64_t calc_hash_hash64(const char* a, const char* b);
uint64_t calc_hash_hash64(const wchar_t* a, const wchar_t* b);
uint64_t calc_add_hash64(uint64_t seed, const char* s);
uint64_t calc_add_hash64(uint64_t seed, const wchar_t* s);
// One step with the bit pattern of `x`; both zeros first become 4.384203838394297e120, so that
// +0.0 and -0.0 hash alike.
uint64_t calc_add_hash64(uint64_t seed, double x);
// One step with 0x4D26D3A99A4DA800 for true, 0x762F4E5DEC5E9C00 for false.
uint64_t calc_add_hash64(uint64_t seed, bool b);
