// Pixel storage of images: a vector of 0xAARRGGBB values whose new elements
// are left uninitialised instead of zeroed. Every maker of an image writes
// each pixel before anything reads it (a fill colour, copied values, or the
// decoded rows), so zeroing first would only write the memory twice.
#pragma once

#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace dkv {

// std::allocator whose construct() default-initialises: for trivial types
// resize(n) and vector(n) leave the new elements unwritten. Values given
// explicitly (assign(n, v), push_back(v)) are constructed as usual.
template <typename T>
class DefaultInitAllocator : public std::allocator<T> {
public:
    template <typename U>
    struct rebind {
        using other = DefaultInitAllocator<U>;
    };
    DefaultInitAllocator() noexcept = default;
    template <typename U>
    DefaultInitAllocator(const DefaultInitAllocator<U>&) noexcept {}

    template <typename U>
    void construct(U* p) noexcept(std::is_nothrow_default_constructible_v<U>) {
        ::new (static_cast<void*>(p)) U;
    }
    template <typename U, typename... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

using PixelArray = std::vector<uint32_t, DefaultInitAllocator<uint32_t>>;

}  // namespace dkv
