// Small helpers shared by the tests of the Java-semantics code: catching the
// Java exception a call raises, moving bytes between std::vector and Java
// byte[], reading whole files and streams, and common fixture set-up.
//
//   EXPECT_EQ(test::raisedText([&] { a[3] = 1; }), "java.lang.ArrayIndexOutOfBoundsException: 3 (length 3)");
//   EXPECT_EQ(test::thrownClass([] { getText(5, 0); }), "java.lang.NullPointerException");
//   Arr<int8_t> data = test::toByteArray({1, 2, 0xFF});
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game/flow/game_statics.h"
#include "runtime/array.h"
#include "runtime/input_stream.h"
#include "runtime/object.h"
#include "runtime/random.h"
#include "runtime/string.h"
#include "tests/support/fake_host.h"

namespace dkv::test {

// toString() of the Java exception f raises, as UTF-8; `nothing` when f
// returns normally.
template <class F>
std::string raisedText(F&& f, const char* nothing = "<nothing raised>") {
    try {
        f();
    } catch (const JavaThrow& t) {
        return toUtf8(t.exception->toString());
    }
    return nothing;
}

// Class name of the Java exception f raises, or "none".
template <class F>
std::string thrownClass(F&& f) {
    try {
        f();
    } catch (const JavaThrow& t) {
        return t.exception->className;
    }
    return "none";
}

// A new Java byte[] holding `bytes` (values 0x80..0xFF become negative).
// The game's random range written out independently: one nextInt(), its
// Java absolute value (INT_MIN stays negative), the remainder by max - min
// with the dividend's sign; min itself, with no draw, when min == max.
inline int32_t expectedRandomRange(Random& r, int32_t min, int32_t max) {
    if (min == max) return min;
    const int64_t x = r.nextInt();
    const int32_t v = x == INT32_MIN ? INT32_MIN : static_cast<int32_t>(x < 0 ? -x : x);
    const int64_t span = static_cast<int64_t>(static_cast<int32_t>(static_cast<uint32_t>(max) - static_cast<uint32_t>(min)));
    return static_cast<int32_t>(static_cast<uint32_t>(min) + static_cast<uint32_t>(static_cast<int32_t>(v % span)));
}

inline Arr<int8_t> toByteArray(const std::vector<uint8_t>& bytes) {
    Arr<int8_t> a = newByteArray(static_cast<int32_t>(bytes.size()));
    for (size_t i = 0; i < bytes.size(); ++i) a[static_cast<int32_t>(i)] = static_cast<int8_t>(bytes[i]);
    return a;
}

// The bytes of a Java byte[]; empty for null.
inline std::vector<uint8_t> toBytes(const Arr<int8_t>& a) {
    std::vector<uint8_t> out;
    if (a.isNull()) return out;
    for (int32_t i = 0; i < a->length; ++i) out.push_back(static_cast<uint8_t>(a[i]));
    return out;
}

// Whole content of a file; empty when it cannot be read.
inline std::vector<uint8_t> readFileBytes(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// Everything written to f so far (flushes, then reads from the start).
inline std::string readAll(std::FILE* f) {
    std::fflush(f);
    std::rewind(f);
    std::string out;
    char buf[512];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    return out;
}

// Lines of text split at '\n' (the newline itself dropped; no empty last
// line for a closing newline).
inline std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// No pack open: the pack reader's statics as the class initialiser leaves them.
inline void resetPackState() {
    Game::s_packName = nullptr;
    Game::s_packStream = nullptr;
    Game::s_packPosition = 0;
    Game::s_packEntryCount = 0;
    Game::s_packSubFileCount = 0;
    Game::s_packSubFileFirst = nullptr;
    Game::s_packSubFile = 0;
    Game::s_packOffsets = nullptr;
}

// Fixture of tests that only need an empty fake host.
class FakeHostTest : public ::testing::Test {
protected:
    void SetUp() override { resetFakeHost(); }
};

}  // namespace dkv::test
