// A seam for allocation failures: this test executable replaces the global operator new, which
// then fails (std::bad_alloc, or null for the nothrow forms) once `fail_allocation_after` more
// allocations have succeeded. malloc is not affected.
#pragma once

// Arms the seam: the allocation after the next `n` fails, and every one after it too until
// `allow_allocations`.
void fail_allocation_after(long n);
void allow_allocations();
// Whether the armed seam has refused an allocation since it was armed.
bool allocation_was_refused();

// Arms the seam for one scope.
struct Failing_Allocations {
    explicit Failing_Allocations(long n) { fail_allocation_after(n); }
    ~Failing_Allocations() { allow_allocations(); }
    Failing_Allocations(const Failing_Allocations&) = delete;
    Failing_Allocations& operator=(const Failing_Allocations&) = delete;
};
