// Shared set-up of the boot tests: fresh Game statics, no open pack, and the
// generated sample data set served through the fake host.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/flow/game_statics.h"
#include "runtime/object.h"
#include "tests/support/fake_host.h"

namespace dkv::test {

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

inline bool sampleDataPresent() {
    return std::filesystem::exists(std::filesystem::path(DKV_SAMPLE_DATA_DIR) / "20");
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

inline std::vector<uint8_t> bytesOf(const Arr<int8_t>& a) {
    std::vector<uint8_t> out;
    if (a.isNull()) return out;
    for (int32_t i = 0; i < a->length; ++i) out.push_back(static_cast<uint8_t>(a[i]));
    return out;
}

class BootDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetFakeHost();
        initGameStatics();
        resetPackState();
        if (!sampleDataPresent()) GTEST_SKIP() << "generated sample data missing: build target sample_data";
        fakeHost().resourceDir = DKV_SAMPLE_DATA_DIR;
    }
};

}  // namespace dkv::test
