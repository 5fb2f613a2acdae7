#include "platform/base/MemoryPrefault.h"

#include <cstdint>

#include <sys/mman.h>
#include <unistd.h>

void PrefaultForWriting(void* block, std::size_t bytes)
{
#ifdef MADV_POPULATE_WRITE
    static const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto first = reinterpret_cast<std::uintptr_t>(block);
    const std::uintptr_t start = (first + page - 1) & ~(page - 1);
    const std::uintptr_t end = (first + bytes) & ~(page - 1);
    if (end > start) {
        // A refusal (a kernel without it) leaves the pages to be mapped as they are written.
        madvise(reinterpret_cast<void*>(start), end - start, MADV_POPULATE_WRITE);
    }
#else
    (void)block;
    (void)bytes;
#endif
}
