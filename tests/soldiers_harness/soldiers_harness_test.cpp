// Generated level 5 (soldiers, bomb throwers and flyers) in the harness
// program: the player walks in and fights a soldier with the keys while a
// second soldier, waiting in the air, starts its chase, falls through the
// update's motion and its own airborne step and lands on the floor. Two runs give the same
// trace, no exception is reported, and the Windows build under Wine gives
// the same trace and dump.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/harness_process.h"

namespace dkv::test {
namespace {

namespace fs = std::filesystem;

// Level 5 through the hidden level select, then: walk right into the first
// soldier and strike it again and again, walk on under the waiting soldier
// and strike again.
struct Fight {
    std::string script;
    int ticks = 0;
};

Fight fightScript() {
    Fight f;
    f.script = kToMenu;
    int t = 64;
    for (int key : {51, 50, 50, 52}) {  // 3, 2, 2, 4 unlock the hidden mode
        f.script += tapAt(t, key);
        t += 4;
    }
    for (int i = 0; i < 5; ++i) {  // 0 chooses the next level
        f.script += tapAt(t, 48);
        t += 4;
    }
    f.script += tapAt(t, 42);  // * loads level 5
    const int playAt = t + 1 + 90;
    f.script += tapAt(playAt, -5);
    int at = playAt + 10;
    f.script += std::to_string(at) + " + -4\n";  // walk right
    at += 25;
    f.script += std::to_string(at) + " - -4\n";
    for (int k = 0; k < 12; ++k) {  // strikes
        at += 6;
        f.script += tapAt(at, -5);
    }
    at += 10;
    f.script += std::to_string(at) + " + -4\n";  // on toward the ledge
    at += 25;
    f.script += std::to_string(at) + " - -4\n";
    for (int k = 0; k < 12; ++k) {
        at += 6;
        f.script += tapAt(at, -5);
    }
    f.ticks = at + 60;
    return f;
}

class SoldiersHarness : public HarnessProcessTest {};

TEST_F(SoldiersHarness, FightAndFallTraceIsDeterministic) {
    const Fight f = fightScript();
    const std::vector<std::string> dump = {"--dump", std::to_string(f.ticks - 1), "dump.txt", "--describe"};
    HarnessResult first = runScript(f.script, f.ticks, dump);
    ASSERT_EQ(first.exitCode, 0) << first.out + first.err;
    const std::string traceA = readTextFile(dir_ / "trace.txt");
    const std::string dumpA = readTextFile(dir_ / "dump.txt");
    HarnessResult second = runScript(f.script, f.ticks, dump);
    ASSERT_EQ(second.exitCode, 0) << second.out + second.err;
    ASSERT_FALSE(traceA.empty());
    EXPECT_EQ(traceA, readTextFile(dir_ / "trace.txt"));
    EXPECT_EQ(dumpA, readTextFile(dir_ / "dump.txt"));
    EXPECT_EQ(first.states.back(), 8);
    EXPECT_NE((first.out + first.err).find("level=5"), std::string::npos) << first.out + first.err;
    EXPECT_EQ((first.out + first.err).find("exception"), std::string::npos) << first.out + first.err;

    // The soldier the player fought was defeated: one of its reappearances
    // is used up.
    std::map<std::string, std::string> fought = dumpedActor(dumpA, 1, 400);
    ASSERT_FALSE(fought.empty()) << dumpA.substr(0, 2000);
    EXPECT_EQ(fought["fw"], "0") << "state " << fought["aq"];
    // The soldier placed in the air (y 219) fell and stands on the floor: the
    // generated sheets centre the 16 x 16 body on the position, so on the
    // floor at y 320 the position is 311.
    std::map<std::string, std::string> faller = dumpedActor(dumpA, 1, 401);
    ASSERT_FALSE(faller.empty());
    EXPECT_EQ(faller["positionY"], "311") << "state " << faller["aq"] << " x " << faller["positionX"];
    // Walking on the floor it carries at most the one tick of gravity that
    // its next landing clears; a fall would show more.
    EXPECT_TRUE(faller["H"] == "0" || faller["H"] == "320") << faller["H"];
}

// The Windows build of the harness (run under Wine) plays the same fight.
TEST_F(SoldiersHarness, WindowsBuildGivesTheSameTrace) {
    const auto f = fightScript();
    expectSameTraceUnderWine(f.script, f.ticks);
}

}  // namespace
}  // namespace dkv::test
