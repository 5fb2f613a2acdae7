#include "platform/base/MappedMemory.h"

#include <cstdlib>

#include <sys/mman.h>

#include "platform/base/MemoryPrefault.h"

void* AllocateMapped(std::size_t bytes)
{
    if (bytes < MappedMemoryBytes) {
        void* memory = std::malloc(bytes == 0 ? 1 : bytes);
        if (memory == nullptr) {
            throw std::bad_alloc();
        }
        return memory;
    }
    // Ordinary pages: huge ones would be taken from free 2 MB blocks, which a virtual machine may have handed back to
    // its host, and the first filling of a store then cost several times what every later one did.
    void* mapping = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapping == MAP_FAILED) {
        throw std::bad_alloc();
    }
    // A store is filled as soon as it is made (rows read one after another, an array that grows): its pages mapped in
    // one call cost a fraction of the fault each page would take as it is first written, the larger part of a long
    // read on a virtual machine.
    PrefaultForWriting(mapping, bytes);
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
