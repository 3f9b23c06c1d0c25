/*
 * Routes every global new and delete form through malloc and free, gated by one shared counter: -1
 * passes all, a positive value counts down successes, and 0 refuses each request and sets refused.
 * Throwing forms turn a refusal into std::bad_alloc, nothrow forms return null.
 */
#include "failing_allocation.h"

#include <cstdlib>
#include <new>

namespace {

long remaining = -1; // -1: never fail
bool refused = false;

void* allocate(std::size_t n) noexcept
{
    if (remaining == 0) {
        refused = true;
        return nullptr;
    }
    if (remaining > 0)
        --remaining;
    // A zero-byte request asks malloc for one byte, since malloc(0) may return null and would look
    // like a refusal.
    return std::malloc(n ? n : 1);
}

void* allocate_or_throw(std::size_t n)
{
    if (void* p = allocate(n))
        return p;
    throw std::bad_alloc();
}

} // namespace

void fail_allocation_after(long n)
{
    refused = false;
    // A negative count arms the seam at 0, refusing the very next allocation.
    remaining = n < 0 ? 0 : n;
}

void allow_allocations() { remaining = -1; }

bool allocation_was_refused() { return refused; }

void* operator new(std::size_t n) { return allocate_or_throw(n); }
void* operator new[](std::size_t n) { return allocate_or_throw(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return allocate(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return allocate(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
