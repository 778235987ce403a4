// The harness's --seed reaches the game: after the harness's own start-up
// (command line, start of the game core, no tick), the game's generator
// gives the draws of java.util.Random for that seed. The state hash holds the
// generator only as a reference, so the trace alone would not show a seed
// that was dropped on the way.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "game/flow/game_statics.h"
#include "harness/harness_driver.h"
#include "harness/harness_host.h"
#include "runtime/random.h"
#include "tests/random_jdk/jdk_random.h"

namespace dkv {
namespace {

constexpr int kDraws = 4;
const std::vector<int32_t> kBounds = {100, 7};

// Runs the harness start-up with `--seed seed --ticks 0` in a child process
// (the game core starts once per process) and returns the first draws of
// Game::random there, in the oracle's order: nextInt(), nextInt(bound), ...
std::vector<int64_t> drawsAfterHarnessStart(int64_t seed, std::string& error) {
    int fds[2];
    if (pipe(fds) != 0) {
        error = "pipe failed";
        return {};
    }
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0) {
        error = "fork failed";
        return {};
    }
    if (pid == 0) {
        close(fds[0]);
        const std::string seedText = std::to_string(seed);
        const char* const argv[] = {"dusk_veil_harness", "--seed", seedText.c_str(), "--ticks", "0", "--quiet"};
        harness::HarnessHost host;
        const int rc = harness::runHarness(6, argv, host);
        std::vector<int32_t> draws;
        if (rc == 0 && Game::random) {
            for (int i = 0; i < kDraws; ++i) {
                draws.push_back(Game::random->nextInt());
                draws.push_back(Game::random->nextInt(kBounds[static_cast<size_t>(i) % kBounds.size()]));
            }
        }
        const ssize_t bytes = static_cast<ssize_t>(draws.size() * sizeof(int32_t));
        const bool written = write(fds[1], draws.data(), static_cast<size_t>(bytes)) == bytes;
        _exit(rc != 0 ? 10 + rc : !Game::random ? 3 : written ? 0 : 4);
    }
    close(fds[1]);
    std::vector<int64_t> values;
    int32_t v = 0;
    while (read(fds[0], &v, sizeof v) == static_cast<ssize_t>(sizeof v)) values.push_back(v);
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        error = "harness start-up in the child failed (status " + std::to_string(status) + ")";
    return values;
}

TEST(HarnessSeed, SeedReachesTheGamesGenerator) {
    if (!test::haveJava()) GTEST_SKIP() << "java (JDK 11+) not found on PATH; the java.util.Random oracle is unavailable";
    // Neither is the harness's default seed (12345).
    const std::vector<int64_t> seeds = {777, -3};
    std::string error;
    const std::vector<int64_t> expected = test::jdkRandomDraws(kDraws, kBounds, seeds, error);
    ASSERT_TRUE(error.empty()) << error;
    ASSERT_EQ(expected.size(), seeds.size() * kDraws * 2);
    for (size_t s = 0; s < seeds.size(); ++s) {
        const std::vector<int64_t> got = drawsAfterHarnessStart(seeds[s], error);
        ASSERT_TRUE(error.empty()) << error;
        const std::vector<int64_t> want(expected.begin() + static_cast<std::ptrdiff_t>(s * kDraws * 2),
                                        expected.begin() + static_cast<std::ptrdiff_t>((s + 1) * kDraws * 2));
        EXPECT_EQ(got, want) << "seed " << seeds[s];
    }
}

}  // namespace
}  // namespace dkv
