#include "support/AllocationCount.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace
{
    std::atomic<size_t> gAllocations{0};
}

size_t AllocationCount::now()
{
    return gAllocations.load();
}

void* operator new(std::size_t size)
{
    ++gAllocations;
    if(void* memory = std::malloc(size ? size : 1))
        return memory;
    throw std::bad_alloc();
}

// The sanitizers' run-time replaces whatever form is not replaced here: without
// this one, a buffer from the nothrow form (std::stable_sort's) went to free().
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    ++gAllocations;
    return std::malloc(size ? size : 1);
}

void operator delete(void* memory) noexcept
{
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}

void operator delete(void* memory, const std::nothrow_t&) noexcept
{
    std::free(memory);
}
