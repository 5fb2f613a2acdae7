#pragma once

#include <cstddef>

// Maps the whole pages of a block of memory that is about to be filled, in one call, instead of one page fault per
// page as each is first written: a fault costs far more than the write that causes it, most of all on a virtual
// machine. Where the system cannot (an older kernel), the pages come as they are written, as always.
void PrefaultForWriting(void* block, std::size_t bytes);
