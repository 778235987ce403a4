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
#include "tests/support/java_test_helpers.h"

namespace dkv::test {

inline bool sampleDataPresent() {
    return std::filesystem::exists(std::filesystem::path(DKV_SAMPLE_DATA_DIR) / "20");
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
