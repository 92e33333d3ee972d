// Memory for the large buffers that start-up fills in one go: the sheets, the
// back buffer and the pictures read ahead. Each is mapped on its own and the
// kernel is asked to back it with huge pages where it can, so that filling
// a picture of a few megabytes costs a handful of page faults rather than a
// thousand (on a virtual machine each fault is dear). Small buffers come from
// malloc as usual. Where huge pages are not to be had this is plain memory.
#pragma once

#include <cstddef>
#include <new>

namespace sirelle {

// `bytes` of memory (uninitialised), or null when none is left. Aligned for
// any type. Free it with BigPagesFree only.
void* BigPagesAllocate(std::size_t bytes);
void BigPagesFree(void* memory);

template <typename T> struct BigPageAllocator {
    using value_type = T;
    BigPageAllocator() = default;
    template <typename U> BigPageAllocator(const BigPageAllocator<U>&) {}
    T* allocate(std::size_t n) {
        if (n > std::size_t(-1) / sizeof(T)) throw std::bad_alloc();
        void* memory = BigPagesAllocate(n * sizeof(T));
        if (!memory) throw std::bad_alloc();
        return static_cast<T*>(memory);
    }
    void deallocate(T* memory, std::size_t) { BigPagesFree(memory); }
    template <typename U> bool operator==(const BigPageAllocator<U>&) const { return true; }
};

} // namespace sirelle
