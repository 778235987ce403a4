// Java integer arithmetic for the game core: wrapping operations, division and
// remainder that raise the game's ArithmeticException ("/ by zero") on a zero
// divisor and never fault (INT_MIN / -1 == INT_MIN, x % -1 == 0), masked
// shifts, Java narrowing conversions. Nothing here has undefined behaviour,
// with or without -fwrapv.
//
// Use these for EVERY division, remainder and shift of game values.
// Note: call the long forms qualified (dkv::ldiv) when a C library `ldiv`
// could be visible through a using-directive.
#pragma once

#include <cstdint>

#include "runtime/object.h"

namespace dkv {

// ---- wrapping int / long operations ---------------------------------------

inline constexpr int32_t iadd(int32_t a, int32_t b) noexcept {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
inline constexpr int32_t isub(int32_t a, int32_t b) noexcept {
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
inline constexpr int32_t imul(int32_t a, int32_t b) noexcept {
    return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}
inline constexpr int32_t ineg(int32_t a) noexcept {
    return static_cast<int32_t>(0u - static_cast<uint32_t>(a));
}
inline constexpr int64_t ladd(int64_t a, int64_t b) noexcept {
    return static_cast<int64_t>(static_cast<uint64_t>(a) + static_cast<uint64_t>(b));
}
inline constexpr int64_t lsub(int64_t a, int64_t b) noexcept {
    return static_cast<int64_t>(static_cast<uint64_t>(a) - static_cast<uint64_t>(b));
}
inline constexpr int64_t lmul(int64_t a, int64_t b) noexcept {
    return static_cast<int64_t>(static_cast<uint64_t>(a) * static_cast<uint64_t>(b));
}
inline constexpr int64_t lneg(int64_t a) noexcept {
    return static_cast<int64_t>(0ull - static_cast<uint64_t>(a));
}

// Java Math.abs: the smallest value stays itself (no fault).
inline constexpr int32_t javaAbs(int32_t a) noexcept { return a < 0 ? ineg(a) : a; }
inline constexpr int64_t javaAbs(int64_t a) noexcept { return a < 0 ? lneg(a) : a; }

// ---- division and remainder -------------------------------------------------

// int division: zero divisor raises ArithmeticException; -1 negates
// (INT_MIN / -1 == INT_MIN); otherwise truncates toward zero.
inline int32_t idiv(int32_t a, int32_t b) {
    if (b == 0) [[unlikely]]
        throwArithmetic();
    if (b == -1) return ineg(a);
    return a / b;
}
// int remainder (sign of a): zero divisor raises; x % -1 == 0.
inline int32_t irem(int32_t a, int32_t b) {
    if (b == 0) [[unlikely]]
        throwArithmetic();
    if (b == -1) return 0;
    return a % b;
}
inline int64_t ldiv(int64_t a, int64_t b) {
    if (b == 0) [[unlikely]]
        throwArithmetic();
    if (b == -1) return lneg(a);
    return a / b;
}
inline int64_t lrem(int64_t a, int64_t b) {
    if (b == 0) [[unlikely]]
        throwArithmetic();
    if (b == -1) return 0;
    return a % b;
}

// r = a rem b; r + b when r is negative. b == 0 raises, b == -1 gives 0.
// positiveMod(-1, 5) == 4, positiveMod(5, -1) == 0, positiveMod(-7, -3) == -4.
inline int32_t positiveMod(int32_t a, int32_t b) {
    int32_t r = irem(a, b);
    return r < 0 ? iadd(r, b) : r;
}

// ---- shifts (count masked like the JVM) ---------------------------------------

// int << n, n taken modulo 32.
inline constexpr int32_t shl(int32_t a, int32_t n) noexcept {
    return static_cast<int32_t>(static_cast<uint32_t>(a) << (n & 31));
}
// int >> n (arithmetic), n taken modulo 32.
inline constexpr int32_t shr(int32_t a, int32_t n) noexcept { return a >> (n & 31); }
// int >>> n (logical), n taken modulo 32.
inline constexpr int32_t ushr(int32_t a, int32_t n) noexcept {
    return static_cast<int32_t>(static_cast<uint32_t>(a) >> (n & 31));
}
// long shifts, count taken modulo 64.
inline constexpr int64_t lshl(int64_t a, int32_t n) noexcept {
    return static_cast<int64_t>(static_cast<uint64_t>(a) << (n & 63));
}
inline constexpr int64_t lshr(int64_t a, int32_t n) noexcept { return a >> (n & 63); }
inline constexpr int64_t lushr(int64_t a, int32_t n) noexcept {
    return static_cast<int64_t>(static_cast<uint64_t>(a) >> (n & 63));
}

// ---- narrowing conversions (Java i2b, i2s, i2c, l2i) ---------------------------

inline constexpr int8_t i2b(int32_t a) noexcept { return static_cast<int8_t>(a); }
inline constexpr int16_t i2s(int32_t a) noexcept { return static_cast<int16_t>(a); }
inline constexpr char16_t i2c(int32_t a) noexcept { return static_cast<char16_t>(a); }
inline constexpr int32_t l2i(int64_t a) noexcept { return static_cast<int32_t>(a); }

}  // namespace dkv
