// Builds cinematic tables (level pack entry 1) byte by byte for tests.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "runtime/array.h"

namespace dkv::test {

struct CineTable {
    std::vector<uint8_t> bytes;
    std::vector<std::vector<uint8_t>> cinematics;

    void u8(std::vector<uint8_t>& b, int32_t v) { b.push_back(static_cast<uint8_t>(v)); }
    void s16(std::vector<uint8_t>& b, int32_t v) {
        b.push_back(static_cast<uint8_t>(v));
        b.push_back(static_cast<uint8_t>(v >> 8));
    }

    // Starts a cinematic record with `tracks` tracks.
    CineTable& cinematic(int32_t id, int32_t tracks) {
        std::vector<uint8_t> c;
        s16(c, id);
        u8(c, tracks);
        s16(c, 0);
        cinematics.push_back(c);
        return *this;
    }
    // Starts a track of `kind` (uidOrSheet written for kinds 2 and 3).
    CineTable& track(int32_t kind, int32_t keyframes, int32_t uidOrSheet = 0) {
        auto& c = cinematics.back();
        u8(c, kind);
        u8(c, 0);
        if (kind == 2 || kind == 3) s16(c, uidOrSheet);
        s16(c, keyframes);
        return *this;
    }
    CineTable& keyframe(int32_t frame, int32_t commands) {
        auto& c = cinematics.back();
        s16(c, frame);
        u8(c, commands);
        return *this;
    }
    // A command: opcode then raw bytes.
    CineTable& op(int32_t opcode, std::initializer_list<int32_t> argBytes = {}) {
        auto& c = cinematics.back();
        u8(c, opcode);
        for (int32_t b : argBytes) u8(c, b);
        return *this;
    }
    // A move-style command: opcode, s16 x, s16 y.
    CineTable& move(int32_t opcode, int32_t x, int32_t y) {
        auto& c = cinematics.back();
        u8(c, opcode);
        s16(c, x);
        s16(c, y);
        return *this;
    }
    Arr<int8_t> build() const {
        std::vector<uint8_t> all;
        all.push_back(static_cast<uint8_t>(cinematics.size()));
        for (const auto& c : cinematics) all.insert(all.end(), c.begin(), c.end());
        Arr<int8_t> a = newByteArray(static_cast<int32_t>(all.size()));
        for (size_t i = 0; i < all.size(); ++i) a[static_cast<int32_t>(i)] = static_cast<int8_t>(all[i]);
        return a;
    }
};

}  // namespace dkv::test
