// What every harness run of a generated level must show: a clean exit, one
// game state a tick, the level it loaded, and no Java throw traced nor
// exception logged (runs with --describe and --trace-throws).
//
//   ASSERT_NO_FATAL_FAILURE(expectCleanLevelRun(r, 7, ticks));
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "tests/support/harness_process.h"

namespace dkv::test {

inline void expectCleanLevelRun(const HarnessResult& r, int level, int ticks) {
    const std::string log = r.out + r.err;
    ASSERT_EQ(r.exitCode, 0) << log;
    ASSERT_EQ(r.states.size(), static_cast<size_t>(ticks)) << log;
    EXPECT_NE(log.find("level=" + std::to_string(level)), std::string::npos) << log;
    EXPECT_EQ(log.find("[throw]"), std::string::npos) << log;
    EXPECT_EQ(log.find("xception"), std::string::npos) << log;  // "exception" and "Exception"
}

}  // namespace dkv::test
