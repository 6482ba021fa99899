#include "AllocationCounter.h"

#include <cstddef>
#include <cstdlib>
#include <new>

#if defined(_WIN32)
 #include <windows.h>
#endif

namespace
{
    // Only the thread that switches it on is counted: the framework's own threads may
    // allocate. Per thread, then; MinGW's thread_local allocates its storage with malloc
    // on a thread's first use, which would count itself without end, so Windows keeps
    // the two numbers in the system's own thread slots.
#if defined(_WIN32)
    // (allocations during the program's start-up come before the slots exist: the slot
    // number is kept plus one, and 0 means "not yet")
    struct ThreadSlot
    {
        DWORD indexPlusOne = TlsAlloc() + 1;
        long get() const noexcept { return indexPlusOne == 0 ? 0 : (long) (INT_PTR) TlsGetValue (indexPlusOne - 1); }
        void set (long value) noexcept
        {
            if (indexPlusOne != 0) TlsSetValue (indexPlusOne - 1, (void*) (INT_PTR) value);
        }
    };

    ThreadSlot counting, allocations;
#else
    struct ThreadSlot
    {
        long value = 0;
        long get() const noexcept { return value; }
        void set (long v) noexcept { value = v; }
    };

    thread_local ThreadSlot counting, allocations;
#endif

    inline void noteAllocation() noexcept
    {
        if (counting.get() != 0)
            allocations.set (allocations.get() + 1);
    }
}

void zirod::test::startCountingAllocations() noexcept
{
    allocations.set (0);
    counting.set (1);
}

long zirod::test::stopCountingAllocations() noexcept
{
    counting.set (0);
    return allocations.get();
}

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)

// The sanitizer's allocator serves malloc and operator new alike and reports each
// allocation to this hook; replacing malloc would take the memory away from the
// sanitizer. (GCC ships the runtime's function without its header.)
extern "C" int __sanitizer_install_malloc_and_free_hooks (void (*) (const volatile void*, std::size_t),
                                                          void (*) (const volatile void*));

namespace
{
    void onAllocation (const volatile void*, std::size_t) { noteAllocation(); }
    void onRelease (const volatile void*) {}

    [[maybe_unused]] const int hooksInstalled = __sanitizer_install_malloc_and_free_hooks (onAllocation, onRelease);
}

#else

 #if defined(_WIN32)

// Windows' C runtime is a DLL whose malloc cannot be replaced. The linker instead sends
// this program's own calls of malloc, calloc and realloc (the framework's included) to
// the __wrap_ functions here (-Wl,--wrap in the tests' build file), which count and pass
// them on; allocations made inside the runtime DLL itself are not seen.
extern "C" void* __real_malloc (std::size_t);
extern "C" void* __real_calloc (std::size_t, std::size_t);
extern "C" void* __real_realloc (void*, std::size_t);

extern "C" void* __wrap_malloc (std::size_t size)
{
    noteAllocation();
    return __real_malloc (size);
}

extern "C" void* __wrap_calloc (std::size_t count, std::size_t size)
{
    noteAllocation();
    return __real_calloc (count, size);
}

extern "C" void* __wrap_realloc (void* p, std::size_t size)
{
    noteAllocation();
    return __real_realloc (p, size);
}

  #include <malloc.h>

namespace
{
    void* allocate (std::size_t size)
    {
        noteAllocation();

        if (void* p = __real_malloc (size == 0 ? 1 : size))
            return p;

        throw std::bad_alloc();
    }

    // the runtime has no aligned_alloc; its aligned blocks need their own release
    void* allocateAligned (std::size_t size, std::align_val_t alignment)
    {
        noteAllocation();

        if (void* p = _aligned_malloc (size == 0 ? 1 : size, (std::size_t) alignment))
            return p;

        throw std::bad_alloc();
    }

    void releaseAligned (void* p) noexcept { _aligned_free (p); }
}

 #else

// glibc's own allocator, under the C library's names that this file replaces
extern "C" void* __libc_malloc (std::size_t);
extern "C" void* __libc_calloc (std::size_t, std::size_t);
extern "C" void* __libc_realloc (void*, std::size_t);

namespace
{
    void* allocate (std::size_t size)
    {
        noteAllocation();

        if (void* p = __libc_malloc (size == 0 ? 1 : size))
            return p;

        throw std::bad_alloc();
    }

    void* allocateAligned (std::size_t size, std::align_val_t alignment)
    {
        noteAllocation();

        const auto a = (std::size_t) alignment;

        if (void* p = std::aligned_alloc (a, (size + a - 1) / a * a))
            return p;

        throw std::bad_alloc();
    }

    void releaseAligned (void* p) noexcept { std::free (p); }
}

extern "C" void* malloc (std::size_t size)
{
    noteAllocation();
    return __libc_malloc (size);
}

extern "C" void* calloc (std::size_t count, std::size_t size)
{
    noteAllocation();
    return __libc_calloc (count, size);
}

extern "C" void* realloc (void* p, std::size_t size)
{
    noteAllocation();
    return __libc_realloc (p, size);
}

 #endif

void* operator new (std::size_t size)
{
    return allocate (size);
}
void* operator new[] (std::size_t size) { return allocate (size); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    try
    {
        return allocate (size);
    }
    catch (...)
    {
        return nullptr;
    }
}
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept
{
    try
    {
        return allocate (size);
    }
    catch (...)
    {
        return nullptr;
    }
}
void* operator new (std::size_t size, std::align_val_t a) { return allocateAligned (size, a); }
void* operator new[] (std::size_t size, std::align_val_t a) { return allocateAligned (size, a); }
void operator delete (void* p) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept { std::free (p); }
void operator delete (void* p, std::align_val_t) noexcept { releaseAligned (p); }
void operator delete[] (void* p, std::align_val_t) noexcept { releaseAligned (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept { releaseAligned (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept { releaseAligned (p); }

#endif
