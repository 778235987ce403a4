// The player on a generated level in the harness program: holding right and
// jumping gives the same trace on every run, and the game keeps changing
// (the player moves) without exceptions.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

#include "tests/support/harness_process.h"

namespace dkv::test {
namespace {

class PlayerHarness : public HarnessProcessTest {};

TEST_F(PlayerHarness, RunAndJumpTraceIsDeterministic) {
    int runFrom = 0;
    std::string script = levelSelectScript(0, &runFrom);
    script += std::to_string(runFrom) + " + -4\n";  // hold right
    for (int j = runFrom + 20; j < runFrom + 100; j += 25) script += tapAt(j, -1);  // jumps
    script += std::to_string(runFrom + 110) + " - -4\n";
    const int ticks = runFrom + 130;

    HarnessResult first = runScript(script, ticks, {"--describe"});
    ASSERT_EQ(first.exitCode, 0) << first.out + first.err;
    const std::string traceA = readTextFile(dir_ / "trace.txt");
    HarnessResult second = runScript(script, ticks, {"--describe"});
    ASSERT_EQ(second.exitCode, 0) << second.out + second.err;
    const std::string traceB = readTextFile(dir_ / "trace.txt");
    ASSERT_FALSE(traceA.empty());
    EXPECT_EQ(traceA, traceB);
    EXPECT_EQ(first.states.back(), 8);
    // The summary lines show the player well to the right of where play began.
    const std::string text = first.out + first.err;
    const size_t firstAt = text.find("player=");
    const size_t lastAt = text.rfind("player=");
    ASSERT_NE(firstAt, std::string::npos) << text;
    const int startX = std::stoi(text.substr(firstAt + 7));
    const int endX = std::stoi(text.substr(lastAt + 7));
    EXPECT_GT(endX - startX, 200) << text;
    EXPECT_EQ((first.out + first.err).find("exception"), std::string::npos) << first.out + first.err;

    // While the player runs and jumps the state hash changes from tick to tick.
    std::istringstream lines(traceA);
    std::string line;
    std::set<std::string> hashes;
    int n = 0;
    while (std::getline(lines, line)) {
        if (n >= runFrom && n < runFrom + 100) {
            std::istringstream fields(line);
            std::string tick, hash;
            fields >> tick >> hash;
            hashes.insert(hash);
        }
        ++n;
    }
    EXPECT_GT(hashes.size(), 80u);
}

}  // namespace
}  // namespace dkv::test
