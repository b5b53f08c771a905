// The counting allocator: the global operator new of the benchmark program, over malloc.
#include "Allocations.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
// Each operator new below goes through Allocate or AllocateAligned to Counted, and each operator
// delete through Release, so the three counters stay in step with malloc and free. They are atomic
// because threads may allocate at once; relaxed order is enough, as they guard no other data.
std::atomic<uint64_t> allocations{0};
std::atomic<int64_t> held{0};
std::atomic<int64_t> mostHeld{0};

void* Counted(void* p) {
    if (!p) throw std::bad_alloc();
    allocations.fetch_add(1, std::memory_order_relaxed);
    // fetch_add returns the total before this block, so the size is added again.
    const int64_t now = held.fetch_add(static_cast<int64_t>(malloc_usable_size(p)), std::memory_order_relaxed) +
                        static_cast<int64_t>(malloc_usable_size(p));
    // A failed exchange reloads most, so the loop ends once this total is stored or another
    // thread's is as high.
    for (int64_t most = mostHeld.load(std::memory_order_relaxed);
         now > most && !mostHeld.compare_exchange_weak(most, now, std::memory_order_relaxed);) {
    }
    return p;
}

void Release(void* p) {
    if (!p) return;
    // The size must be read before free, while the block is still valid.
    held.fetch_sub(static_cast<int64_t>(malloc_usable_size(p)), std::memory_order_relaxed);
    std::free(p);
}

void* Allocate(std::size_t size) {
    // malloc(0) may return null, which Counted would take for exhausted memory.
    return Counted(std::malloc(size ? size : 1));
}

void* AllocateAligned(std::size_t size, std::align_val_t align) {
    const auto a = static_cast<std::size_t>(align);
    // Rounded up to a multiple of the alignment: 100 bytes at 64 become 128.
    return Counted(std::aligned_alloc(a, (size + a - 1) / a * a));
}
}  // namespace

uint64_t AllocationsSoFar() {
    return allocations.load(std::memory_order_relaxed);
}

int64_t BytesHeld() {
    return held.load(std::memory_order_relaxed);
}

int64_t MostBytesHeldSinceLastAsked() {
    // With a peak of 900 and 300 held, this returns 900 and restarts from 300.
    return mostHeld.exchange(held.load(std::memory_order_relaxed), std::memory_order_relaxed);
}

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void* operator new(std::size_t size, std::align_val_t align) {
    return AllocateAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return AllocateAligned(size, align);
}
void operator delete(void* p) noexcept {
    Release(p);
}
void operator delete[](void* p) noexcept {
    Release(p);
}
void operator delete(void* p, std::size_t) noexcept {
    Release(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    Release(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    Release(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    Release(p);
}
// Size and alignment go unused: free takes aligned_alloc's blocks too.
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    Release(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    Release(p);
}
