// Every generated level played by the same key script in the native harness
// and in the Windows harness under Wine: the traces (tick, state hash, game
// state), the summary lines and the final state dump are the same bytes, and
// neither build logs an exception.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/harness_process.h"
#include "tests/support/object_runs.h"

namespace dkv::test {
namespace {

namespace fs = std::filesystem;

class LevelsWine : public HarnessProcessTest {};

// Running right with jumps and attacks, then back left with a crouch and the
// weapon keys: enough to wake the actors placed along a generated level.
std::string playScript(int playAt, int* ticks) {
    std::string s;
    s += std::to_string(playAt) + " + -4\n";
    for (int t = playAt + 7; t < playAt + 160; t += 23) s += tapAt(t, -1);
    for (int t = playAt + 12; t < playAt + 160; t += 17) s += tapAt(t, -5);
    s += std::to_string(playAt + 160) + " - -4\n";
    s += std::to_string(playAt + 162) + " + -3\n";
    for (int t = playAt + 170; t < playAt + 240; t += 19) s += tapAt(t, -1);
    s += std::to_string(playAt + 240) + " - -3\n";
    s += tapAt(playAt + 245, -2);
    s += tapAt(playAt + 250, 49);
    s += tapAt(playAt + 255, -5);
    s += tapAt(playAt + 260, 51);
    s += tapAt(playAt + 265, -5);
    *ticks = playAt + 290;
    return s;
}

TEST_F(LevelsWine, EveryGeneratedLevelPlaysTheSameNativelyAndUnderWine) {
    const fs::path exe = windowsHarness();
    if (exe.empty()) GTEST_SKIP() << "no Windows harness under Wine (set DKV_WINDOWS_BUILD_DIR)";
    const KeptWineServer server(*this);
    for (int level = 0; level <= 10; ++level) {
        int playAt = 0;
        int ticks = 0;
        std::string script = levelSelectScript(level, &playAt);
        script += playScript(playAt, &ticks);
        std::ofstream(dir_ / "script.txt") << script;
        auto args = [&](const std::string& tag) {
            return withData({"--seed", std::to_string(7 + level), "--ticks", std::to_string(ticks), "--script",
                             "script.txt", "--describe", "--trace", "trace-" + tag + ".txt", "--dump",
                             std::to_string(ticks - 1), "dump-" + tag + ".txt"});
        };
        HarnessResult native = run(args("native"));
        ASSERT_EQ(native.exitCode, 0) << level << "\n" << native.err;
        HarnessResult windows = runUnderWine(exe, args("windows"));
        ASSERT_EQ(windows.exitCode, 0) << level << "\n" << windows.err;

        const std::string trace = readTextFile(dir_ / "trace-native.txt");
        EXPECT_EQ(splitLines(trace).size(), static_cast<size_t>(ticks)) << level;
        EXPECT_EQ(readTextFile(dir_ / "trace-windows.txt"), trace) << level;
        EXPECT_EQ(readTextFile(dir_ / "dump-windows.txt"), readTextFile(dir_ / "dump-native.txt")) << level;
        EXPECT_EQ(windows.out, native.out) << level;
        EXPECT_NE(native.out.find("level=" + std::to_string(level)), std::string::npos) << level << native.out;
        // No exception reaches the game's log: one thrown on every tick
        // would freeze the level.
        for (const HarnessResult* r : {&native, &windows}) {
            EXPECT_EQ((r->out + r->err).find("uncaught"), std::string::npos) << level << "\n" << r->err;
            EXPECT_EQ((r->out + r->err).find("exception"), std::string::npos) << level << "\n" << r->err;
        }
    }
}

// The runs that bring the level objects into play (the raft of level 6, the
// breakable wall of level 1, the auto-scroll of level 4, the scroll zone
// that stops the view in level 9, the form ring of level 2) trace the same
// natively and under Wine.
TEST_F(LevelsWine, LevelObjectRunsTraceTheSameUnderWine) {
    if (windowsHarness().empty()) GTEST_SKIP() << "no Windows harness under Wine (set DKV_WINDOWS_BUILD_DIR)";
    // The form-ring run continues from a checkpoint record of level 2 that
    // owns the second form and magic regeneration.
    std::ofstream(dir_ / "select.txt") << levelTwoSaveScript();
    HarnessResult first = run(withData({"--quiet", "--ticks", "200", "--script", "select.txt", "--save-out", "saved.sav"}));
    ASSERT_EQ(first.exitCode, 0) << first.err;
    ASSERT_TRUE(writeFormsSave(dir_ / "saved.sav", dir_ / "forms.sav"));
    std::vector<ObjectRun> runs = {raftRun(), wallRun(), autoScrollRun(), edgeClampRun(),
                                   formRingRun("forms.sav")};
    for (const ObjectRun& r : runs) {
        SCOPED_TRACE(r.name);
        expectSameTraceUnderWine(r.script, r.ticks, r.extra);
    }
}

}  // namespace
}  // namespace dkv::test
