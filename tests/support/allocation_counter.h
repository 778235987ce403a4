// Counts the bytes a test program holds through operator new, for tests
// that bound the memory an operation takes at its peak. Exactly one source
// file of a test program includes this header with
// DKV_ALLOCATION_COUNTER_DEFINE defined: that file replaces the global
// operator new and delete (the C library's block size gives the sizes).
//
//   allocation_counter::Peak peak;       // measures from here
//   doTheWork();
//   EXPECT_LT(peak.bytesAbove(), 8 << 20);
#pragma once

#include <atomic>
#include <cstddef>

namespace allocation_counter {

inline std::atomic<long long> liveBytes{0};
inline std::atomic<long long> peakBytes{0};

// The most bytes held, beyond those held at its construction, while it lives.
class Peak {
public:
    Peak() : base_(liveBytes.load()) { peakBytes.store(base_); }
    long long bytesAbove() const { return peakBytes.load() - base_; }

private:
    long long base_;
};

}  // namespace allocation_counter

#ifdef DKV_ALLOCATION_COUNTER_DEFINE
#include <malloc.h>

#include <cstdlib>
#include <new>

namespace allocation_counter {
inline long long blockBytes(void* p) {
#ifdef _WIN32
    return static_cast<long long>(_msize(p));
#else
    return static_cast<long long>(malloc_usable_size(p));
#endif
}
}  // namespace allocation_counter

void* operator new(std::size_t size) {
    void* p = std::malloc(size == 0 ? 1 : size);
    if (p == nullptr) throw std::bad_alloc();
    const long long held = allocation_counter::blockBytes(p);
    const long long now = allocation_counter::liveBytes.fetch_add(held) + held;
    long long seen = allocation_counter::peakBytes.load();
    while (now > seen && !allocation_counter::peakBytes.compare_exchange_weak(seen, now)) {
    }
    return p;
}

void operator delete(void* p) noexcept {
    if (p == nullptr) return;
    allocation_counter::liveBytes.fetch_sub(allocation_counter::blockBytes(p));
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept { operator delete(p); }
#endif
