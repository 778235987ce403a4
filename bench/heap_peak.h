// Peak heap use of one call, for the benchmark program that includes this
// header (one program only: it replaces the C library's allocation functions
// of the whole process). Every block obtained through malloc and its kin,
// C++ new included and the outside libraries' allocations too, is counted at
// its usable size while it is held.
#pragma once

#include <malloc.h>

#include <cstddef>
#include <cstdint>

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* block, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
void __libc_free(void* block);
}

namespace dkv::bench {

struct HeapCount {
    int64_t inUse = 0;  // signed: a block from an allocator not counted here may be freed
    int64_t peak = 0;
};

inline HeapCount& heapCount() {
    static HeapCount count;
    return count;
}

inline void* noteAllocated(void* block) {
    if (block != nullptr) {
        HeapCount& c = heapCount();
        c.inUse += static_cast<int64_t>(malloc_usable_size(block));
        if (c.inUse > c.peak) c.peak = c.inUse;
    }
    return block;
}

inline void noteFreed(void* block) {
    if (block != nullptr) heapCount().inUse -= static_cast<int64_t>(malloc_usable_size(block));
}

// Bytes of heap the call of `f` held at its peak beyond what was held before.
template <typename F>
int64_t heapPeakOf(F f) {
    HeapCount& c = heapCount();
    const int64_t before = c.inUse;
    c.peak = before;
    f();
    return c.peak - before;
}

}  // namespace dkv::bench

// The benchmarks run on one thread; the counts are plain.
extern "C" {
void* malloc(size_t size) { return dkv::bench::noteAllocated(__libc_malloc(size)); }
void* calloc(size_t count, size_t size) { return dkv::bench::noteAllocated(__libc_calloc(count, size)); }
void* realloc(void* block, size_t size) {
    const size_t old = block != nullptr ? malloc_usable_size(block) : 0;
    void* moved = __libc_realloc(block, size);
    if (moved == nullptr && size != 0) return nullptr;  // the old block stays
    dkv::bench::heapCount().inUse -= static_cast<int64_t>(old);
    return dkv::bench::noteAllocated(moved);
}
void free(void* block) {
    dkv::bench::noteFreed(block);
    __libc_free(block);
}
void* memalign(size_t alignment, size_t size) {
    return dkv::bench::noteAllocated(__libc_memalign(alignment, size));
}
void* aligned_alloc(size_t alignment, size_t size) { return memalign(alignment, size); }
int posix_memalign(void** out, size_t alignment, size_t size) {
    void* block = memalign(alignment, size);
    if (block == nullptr) return 12;  // ENOMEM
    *out = block;
    return 0;
}
}
