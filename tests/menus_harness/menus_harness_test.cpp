// The harness program in the main menu: exit with a loaded save, and the
// hidden level select.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/harness_process.h"

namespace {

using dkv::test::HarnessResult;
using dkv::test::kToMenu;
using dkv::test::tapAt;

namespace fs = std::filesystem;

class MenusHarness : public dkv::test::HarnessProcessTest {
protected:
    static std::vector<char> readFile(const fs::path& f) {
        std::ifstream in(f, std::ios::binary);
        return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
};

TEST_F(MenusHarness, ExitYesSavesTheLoadedRecordAndEnds) {
    // A record with a checkpoint on level 2: the cursor starts on continue.
    std::vector<char> record(1741, 0);
    record[14] = 2;
    record[15] = 3;
    record[16] = 5;
    record[64] = 60;
    record[66] = 60;
    record[1000] = 42;
    {
        std::ofstream out(dir_ / "in.sav", std::ios::binary);
        out.write(record.data(), static_cast<std::streamsize>(record.size()));
    }
    // Left twice (continue -> new game -> exit), select, then yes.
    const std::string script = std::string(kToMenu) + tapAt(64, -3) + tapAt(68, -3) + tapAt(72, -5) + tapAt(82, -6);
    HarnessResult r = runScript(script, 120, {"--save-in", "in.sav", "--save-out", "out.sav"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_GT(r.states.size(), 70u) << r.err;
    EXPECT_EQ(r.states[61], 2);
    EXPECT_EQ(r.states.back(), 11);
    EXPECT_LT(r.states.size(), 120u);  // the game ended before the last tick
    for (size_t i = 61; i + 1 < r.states.size(); ++i) EXPECT_EQ(r.states[i], 2) << i;
    ASSERT_TRUE(fs::exists(dir_ / "out.sav"));
    EXPECT_EQ(readFile(dir_ / "out.sav"), record);
    EXPECT_EQ((r.out + r.err).find("exception"), std::string::npos) << r.out << r.err;
}

TEST_F(MenusHarness, HiddenSequenceThenStarLoadsTheChosenLevel) {
    // 3, 2, 2, 4 unlock; 0 twice chooses level 2; * loads it.
    std::string script = kToMenu;
    int t = 64;
    for (int key : {51, 50, 50, 52, 48, 48, 42}) {
        script += tapAt(t, key);
        t += 4;
    }
    HarnessResult r = runScript(script, 100, {"--dump", "99", "dump.txt"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_EQ(r.states.size(), 100u);
    // The * tap begins before tick 88: the key is seen as pressed in tick 89.
    for (int i = 61; i <= 88; ++i) EXPECT_EQ(r.states[static_cast<size_t>(i)], 2) << i;
    EXPECT_EQ(r.states[89], 9);
    std::ifstream dump(dir_ / "dump.txt");
    const std::string text((std::istreambuf_iterator<char>(dump)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("e.levelIndex=2\n"), std::string::npos);
    EXPECT_NE(text.find("e.dG=1\n"), std::string::npos);
}

}  // namespace
