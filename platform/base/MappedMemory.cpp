#include "platform/base/MappedMemory.h"

#include <cstdint>
#include <cstdlib>

#include <sys/mman.h>

namespace
{
    // A mapping of whole huge pages starts on one: it is mapped with a huge page to spare, then cut to the pages it
    // holds whole.
    void* MapHugePages(std::size_t bytes)
    {
        const std::size_t mapped = bytes + HugePageBytes;
        void* mapping = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapping == MAP_FAILED) {
            throw std::bad_alloc();
        }
        char* start = static_cast<char*>(mapping);
        const std::size_t lead =
            (HugePageBytes - reinterpret_cast<std::uintptr_t>(start) % HugePageBytes) % HugePageBytes;
        if (lead > 0) {
            munmap(start, lead);
        }
        munmap(start + lead + bytes, mapped - lead - bytes);
#ifdef MADV_HUGEPAGE
        madvise(start + lead, bytes, MADV_HUGEPAGE);
#endif
        return start + lead;
    }
} // namespace

void* AllocateMapped(std::size_t bytes)
{
    if (bytes < MappedMemoryBytes) {
        void* memory = std::malloc(bytes == 0 ? 1 : bytes);
        if (memory == nullptr) {
            throw std::bad_alloc();
        }
        return memory;
    }
    if (bytes % HugePageBytes == 0) {
        return MapHugePages(bytes);
    }
    void* mapping = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapping == MAP_FAILED) {
        throw std::bad_alloc();
    }
    return mapping;
}

void FreeMapped(void* memory, std::size_t bytes) noexcept
{
    if (memory == nullptr) {
        return;
    }
    if (bytes < MappedMemoryBytes) {
        std::free(memory);
    } else {
        munmap(memory, bytes);
    }
}
