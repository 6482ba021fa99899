#pragma once

/** Counts the heap allocations that one thread makes while it has counting switched on.

    A program that links AllocationCounter.cpp counts every allocation of that thread:
    operator new in all its forms, malloc, calloc and realloc (the framework's HeapBlock
    uses those). In a normal build the file replaces those functions (on Windows, whose C
    runtime is a DLL, the linker wraps the C ones instead); in a build with the
    address or thread sanitizer, which own the allocator, it listens to the sanitizer's
    allocation hook instead. Either way it cannot share a program with tests that expect
    the ordinary allocator, so each program that counts is a test program of its own.
*/
namespace zirod::test
{
    /** Resets the calling thread's count and starts counting on it. */
    void startCountingAllocations() noexcept;

    /** Stops counting on the calling thread; returns what it counted since the start. */
    long stopCountingAllocations() noexcept;
}
