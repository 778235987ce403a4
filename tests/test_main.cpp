// The main of every test program: GoogleTest's own, except that a run in
// which nothing failed but some test was skipped exits with kSkippedExit,
// which ctest reports as a skipped test (SKIP_RETURN_CODE) instead of a pass.
// A run with a failure still exits with 1, whatever else was skipped.
#include <gtest/gtest.h>

namespace {
constexpr int kSkippedExit = 77;
}

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    if (result == 0 && ::testing::UnitTest::GetInstance()->skipped_test_count() > 0) return kSkippedExit;
    return result;
}
