// Java arrays: JArray<T> is a counted object with a fixed length whose
// elements are zero (or null) at creation; every element access tests for a
// null array and an index out of range. Arr<T> is the counted reference to a
// JArray<T>; multi-dimensional arrays are arrays of Arr rows.
//
//   Arr<int32_t> a = newIntArray(3);
//   a[1] = 7;                 // null test, index test (unsigned compare)
//   int32_t n = a->length;    // null test
//   Arr<Arr<int16_t>> m = newShortMatrix(4, 8);
//   m[2][3] = 1;
//
// Element types: int8_t byte, int16_t short, int32_t int, int64_t long,
// char16_t char, bool boolean, Ref<X> object references, Arr<E> rows.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>

#include "runtime/object.h"

namespace dkv {

class Image;
class Actor;
class Vector;
class FrameSheet;

template <class T>
class JArray;

template <class T>
using Arr = Ref<JArray<T>>;

// Largest array the runtime allocates (elements plus header). Larger requests
// raise the game's OutOfMemoryError instead of exhausting the host.
inline constexpr uint64_t kMaxArrayBytes = uint64_t(256) << 20;

template <class T>
class JArray final : public Object {
    static_assert(alignof(T) <= alignof(void*), "element alignment");

public:
    using value_type = T;

    // New array of n zero/null elements. Negative n raises
    // NegativeArraySizeException before anything is allocated; a size beyond
    // kMaxArrayBytes (or an allocation failure) raises OutOfMemoryError.
    static Arr<T> make(int32_t n) {
        if (n < 0) throwNegativeArraySize();
        const uint64_t bytes = uint64_t(sizeof(JArray)) + uint64_t(uint32_t(n)) * sizeof(T);
        if (bytes > kMaxArrayBytes) throwOutOfMemory();
        void* mem = ::operator new(static_cast<std::size_t>(bytes), std::nothrow);
        if (mem == nullptr) throwOutOfMemory();
        return Arr<T>(kAdopt, ::new (mem) JArray(n));
    }

    // Checked element access: index < 0 or >= length raises
    // ArrayIndexOutOfBoundsException "<index> (length <length>)".
    T& at(int32_t index) {
        if (static_cast<uint32_t>(index) >= static_cast<uint32_t>(length)) [[unlikely]]
            throwArrayIndexOutOfBounds(index, length);
        return data_[index];
    }
    T& operator[](int32_t index) { return at(index); }

    // Checked access through a possibly null array pointer/reference.
    static T& at(JArray* array, int32_t index) {
        if (array == nullptr) [[unlikely]]
            throwNullPointer();
        return array->at(index);
    }
    static T& at(const Arr<T>& array, int32_t index) { return at(array.get(), index); }

    // Unchecked bulk access for runtime code that has tested its bounds.
    T* data() noexcept { return data_; }
    const T* data() const noexcept { return data_; }
    T* begin() noexcept { return data_; }
    T* end() noexcept { return data_ + length; }

    // Releases reference elements from the last to the first, then the
    // storage (freed together with the object).
    ~JArray() override {
        if constexpr (!std::is_trivially_destructible_v<T>) {
            for (int32_t i = length; i > 0; --i) data_[i - 1].~T();
        }
    }

    // The object and its elements are one block from ::operator new.
    static void operator delete(void* p) noexcept { ::operator delete(p); }

    const int32_t length;

private:
    explicit JArray(int32_t n) noexcept
        : length(n),
          data_(reinterpret_cast<T*>(reinterpret_cast<unsigned char*>(this) + sizeof(JArray))) {
        if constexpr (std::is_trivially_default_constructible_v<T>) {
            if (n > 0) std::memset(static_cast<void*>(data_), 0, sizeof(T) * std::size_t(n));
        } else {
            std::uninitialized_value_construct_n(data_, n);
        }
    }

    T* const data_;
};

// Length of an array; null raises NullPointerException.
template <class T>
inline int32_t arrayLength(const Arr<T>& array) {
    return array.checked()->length;
}

// New array of n elements of type T (zero or null).
template <class T>
inline Arr<T> newArray(int32_t n) {
    return JArray<T>::make(n);
}

inline Arr<int8_t> newByteArray(int32_t n) { return JArray<int8_t>::make(n); }
inline Arr<int16_t> newShortArray(int32_t n) { return JArray<int16_t>::make(n); }
inline Arr<int32_t> newIntArray(int32_t n) { return JArray<int32_t>::make(n); }
// Templates so that String / Image / Actor need only be complete where these
// are used.
template <class S = String>
inline Arr<Ref<S>> newStringArray(int32_t n) {
    return JArray<Ref<S>>::make(n);
}
template <class I = Image>
inline Arr<Ref<I>> newImageArray(int32_t n) {
    return JArray<Ref<I>>::make(n);
}
template <class A = Actor>
inline Arr<Ref<A>> newActorArray(int32_t n) {
    return JArray<Ref<A>>::make(n);
}
// Image[n][]: n null rows.
template <class I = Image>
inline Arr<Arr<Ref<I>>> newImageArray2D(int32_t n) {
    return JArray<Arr<Ref<I>>>::make(n);
}
// int[n][]: n null rows.
inline Arr<Arr<int32_t>> newIntArray2D(int32_t n) { return JArray<Arr<int32_t>>::make(n); }
// int[n][m][]: n arrays of m null rows each. m is tested when the first inner
// array is made, so newIntArray3D(0, -1) succeeds.
Arr<Arr<Arr<int32_t>>> newIntArray3D(int32_t n, int32_t m);
// short[count][length], every row made by newShortArray(length).
Arr<Arr<int16_t>> newShortMatrix(int32_t count, int32_t length);

// System.arraycopy. Null arrays raise NullPointerException; a negative length
// or position, or a range beyond either array, raises
// ArrayIndexOutOfBoundsException with the length as index and the source
// length as length. Overlapping copies within one array behave as if through
// a temporary buffer.
template <class T>
void arraycopy(const Arr<T>& src, int32_t srcPos, const Arr<T>& dst, int32_t dstPos, int32_t length) {
    JArray<T>* s = src.checked();
    JArray<T>* d = dst.checked();
    if (length < 0 || srcPos < 0 || dstPos < 0 || int64_t(srcPos) > int64_t(s->length) - length ||
        int64_t(dstPos) > int64_t(d->length) - length)
        throwArrayIndexOutOfBounds(length, s->length);
    if (length == 0) return;
    T* from = s->data() + srcPos;
    T* to = d->data() + dstPos;
    if constexpr (std::is_trivially_copyable_v<T>) {
        std::memmove(static_cast<void*>(to), static_cast<const void*>(from), sizeof(T) * std::size_t(length));
    } else if (s == d && srcPos < dstPos) {
        for (int32_t i = length; i > 0; --i) to[i - 1] = from[i - 1];
    } else {
        for (int32_t i = 0; i < length; ++i) to[i] = from[i];
    }
}

}  // namespace dkv
