// Counts the heap allocations of the test and benchmark programs: its source
// replaces the global operator new (an atomic increment per allocation), so
// that a test can check that a step allocates nothing.
#pragma once

#include <cstddef>

namespace AllocationCount
{
    // Allocations through operator new since the program started.
    size_t now();
}
