// Continue from a record with a checkpoint in the harness program: the level
// loads with the player at the saved place and the saved health, and the
// record goes out as it came in.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/harness_process.h"

namespace dkv::test {
namespace {

namespace fs = std::filesystem;


class ContinueHarness : public HarnessProcessTest {
protected:
    static std::vector<char> readFile(const fs::path& f) {
        std::ifstream in(f, std::ios::binary);
        return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
};

void put16(std::vector<char>& r, int at, int v) {
    r[static_cast<size_t>(at)] = static_cast<char>(v & 0xFF);
    r[static_cast<size_t>(at) + 1] = static_cast<char>((v >> 8) & 0xFF);
}

std::vector<char> checkpointRecord() {
    std::vector<char> record(1741, 0);
    record[14] = 2;  // level 2
    record[15] = 3;
    put16(record, 16, 5);  // a save point was reached
    put16(record, 18, 300);
    put16(record, 20, 200);
    put16(record, 22, 1);
    put16(record, 64, 60);
    put16(record, 66, 45);
    put16(record, 70, 60);
    put16(record, 72, 60);
    record[1127 + 3] = -99;
    return record;
}

TEST_F(ContinueHarness, CheckpointPlacesThePlayerAndTheRecordRoundTrips) {
    const std::vector<char> record = checkpointRecord();
    {
        std::ofstream out(dir_ / "in.sav", std::ios::binary);
        out.write(record.data(), static_cast<std::streamsize>(record.size()));
    }
    // The cursor starts on continue: select, then a key when the level is loaded.
    const std::string script = std::string(kToMenu) + tapAt(64, -5) + tapAt(160, -5);
    HarnessResult r = runScript(script, 180, {"--save-in", "in.sav", "--save-out", "out.sav", "--describe"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_EQ(r.states.size(), 180u);
    EXPECT_EQ(r.states.back(), 8);
    const std::string text = r.out + r.err;
    EXPECT_NE(text.find("level=2"), std::string::npos) << text;
    EXPECT_NE(text.find("player=300,200"), std::string::npos) << text;
    EXPECT_NE(text.find("hp=45/60"), std::string::npos) << text;
    EXPECT_EQ(text.find("exception"), std::string::npos) << text;
    ASSERT_TRUE(fs::exists(dir_ / "out.sav"));
    EXPECT_EQ(readFile(dir_ / "out.sav"), record);
}

// Restart from the pause menu: back to play at the checkpoint with full health,
// without passing through the loading state.
TEST_F(ContinueHarness, RestartFromThePauseMenu) {
    const std::vector<char> record = checkpointRecord();
    {
        std::ofstream out(dir_ / "in.sav", std::ios::binary);
        out.write(record.data(), static_cast<std::streamsize>(record.size()));
    }
    // Play from tick 170; the left softkey pauses, down to restart, select, yes.
    const std::string script = std::string(kToMenu) + tapAt(64, -5) + tapAt(160, -5) + tapAt(175, -6) +
                               tapAt(180, -2) + tapAt(185, -5) + tapAt(195, -6);
    HarnessResult r = runScript(script, 220, {"--save-in", "in.sav", "--describe"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_EQ(r.states.size(), 220u);
    EXPECT_EQ(r.states[172], 8);
    EXPECT_EQ(r.states[190], 14);
    EXPECT_EQ(r.states.back(), 8);
    for (size_t i = 170; i < r.states.size(); ++i) EXPECT_NE(r.states[i], 9) << i;
    const std::string text = r.out + r.err;
    EXPECT_NE(text.find("player=300,200 anim=0 hp=45/60"), std::string::npos) << text;  // before
    const size_t last = text.find("\n219 state=8 ");
    ASSERT_NE(last, std::string::npos) << text;
    const std::string lastLine = text.substr(last + 1, text.find('\n', last + 1) - last - 1);
    // Back at the checkpoint's x; the live player has since dropped to the
    // ground below it.
    EXPECT_NE(lastLine.find("player=300,"), std::string::npos) << lastLine;
    EXPECT_NE(lastLine.find("hp=60/60"), std::string::npos) << lastLine;
    EXPECT_EQ(text.find("exception"), std::string::npos) << text;
}

}  // namespace
}  // namespace dkv::test
