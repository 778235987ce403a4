// Generated level 2 in the harness program: its level objects (and its bad
// configurations: links to nothing, a controller naming itself, a missing
// cinematic, a text bank past the table) run 300 ticks without a throw; the
// save point where the player starts writes the checkpoint record, and
// Continue from that record places the player there.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/harness_process.h"

namespace dkv::test {
namespace {

namespace fs = std::filesystem;

constexpr int kSaveUid = 200;      // the first UID of the level-2 group
constexpr int kLoadedTick = 175;   // objects spawned, play not yet started
constexpr int kPlayTicks = 300;

class ControlLevelHarness : public HarnessProcessTest {
protected:
    static std::vector<uint8_t> readBytes(const fs::path& f) {
        std::ifstream in(f, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static int s16(const std::vector<uint8_t>& r, size_t at) {
        return static_cast<int16_t>(r.at(at) | (r.at(at + 1) << 8));
    }
    static bool dumpHasActorType(const fs::path& dump, int type) {
        return readTextFile(dump).find("].type=" + std::to_string(type) + "\n") != std::string::npos;
    }

    // The hidden level select loads level 2; a key starts play at tick 181.
    static std::string levelTwoScript() {
        std::string script = kToMenu;
        int t = 64;
        for (int key : {51, 50, 50, 52, 48, 48, 42}) {
            script += tapAt(t, key);
            t += 4;
        }
        return script + tapAt(179, -5);
    }
};

TEST_F(ControlLevelHarness, ThreeHundredTicksWithoutAThrowAndTheSavePointWritesTheCheckpoint) {
    const int ticks = 181 + kPlayTicks;
    HarnessResult r = runScript(levelTwoScript(), ticks,
                                {"--describe", "--trace-throws", "5", "--save-out", "out.sav", "--dump",
                                 std::to_string(kLoadedTick), "loaded.txt"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_EQ(r.states.size(), static_cast<size_t>(ticks));
    for (int i = 182; i < ticks; ++i) ASSERT_EQ(r.states[static_cast<size_t>(i)], 8) << i;
    const std::string text = r.out + r.err;
    EXPECT_EQ(text.find("[throw]"), std::string::npos) << text;
    EXPECT_EQ(text.find("exception"), std::string::npos) << text;
    EXPECT_TRUE(dumpHasActorType(dir_ / "loaded.txt", 23));

    const std::vector<uint8_t> record = readBytes(dir_ / "out.sav");
    ASSERT_EQ(record.size(), 1741u);
    EXPECT_EQ(record[14], 2);                  // the level
    EXPECT_EQ(s16(record, 16), kSaveUid + 1);  // the checkpoint
    EXPECT_EQ(s16(record, 18), 40);            // the player's start
    const int facing = s16(record, 22);
    EXPECT_TRUE(facing == 0 || facing == 1) << facing;
    // The save point is the level's first object record (slot 0).
    EXPECT_EQ(static_cast<int8_t>(record[1127]), -99);
}

TEST_F(ControlLevelHarness, ContinueRestoresTheCheckpoint) {
    HarnessResult first = runScript(levelTwoScript(), 200, {"--save-out", "saved.sav"});
    ASSERT_EQ(first.exitCode, 0) << first.err;
    const std::vector<uint8_t> saved = readBytes(dir_ / "saved.sav");
    ASSERT_EQ(saved.size(), 1741u);
    ASSERT_EQ(s16(saved, 16), kSaveUid + 1);

    // The cursor starts on continue: select, then a key when the level is loaded.
    const std::string script = std::string(kToMenu) + tapAt(64, -5) + tapAt(160, -5);
    HarnessResult r = runScript(script, 200,
                                {"--save-in", "saved.sav", "--save-out", "out.sav", "--describe", "--trace-throws", "5"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_EQ(r.states.size(), 200u);
    EXPECT_EQ(r.states.back(), 8);
    const std::string text = r.out + r.err;
    EXPECT_NE(text.find("level=2"), std::string::npos) << text;
    EXPECT_NE(text.find("player=" + std::to_string(s16(saved, 18)) + "," + std::to_string(s16(saved, 20))),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("[throw]"), std::string::npos) << text;
    // A continued level starts with all its objects: the save point at the
    // checkpoint is touched again and writes the same checkpoint.
    EXPECT_EQ(readBytes(dir_ / "out.sav"), saved);
}

TEST_F(ControlLevelHarness, TriggerZoneStartsTheCameraPanAtBothScreenWidths) {
    // The player walks right from tick 190 into the trigger zone at x 180..220,
    // which starts cinematic 2: a camera pan to x 100, the player held still.
    const std::string script = levelTwoScript() + "190 + -4\n260 - -4\n";
    for (int width : {240, 427}) {
        const std::string shot = "shot" + std::to_string(width) + ".ppm";
        HarnessResult r = runScript(script, 320,
                                    {"--describe", "--trace-throws", "5", "--width", std::to_string(width), "--shot",
                                     "300", shot});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const std::string text = r.out + r.err;
        EXPECT_EQ(text.find("[throw]"), std::string::npos) << text;
        const size_t last = text.find("\n319 state=8 ");
        ASSERT_NE(last, std::string::npos) << text;
        const std::string lastLine = text.substr(last + 1, text.find('\n', last + 1) - last - 1);
        EXPECT_NE(lastLine.find("camera=100,"), std::string::npos) << width << ": " << lastLine;
        // Held at the zone's left edge: the 20 px body (x - 10 .. x + 10,
        // shifted by up to 3 px in the walking pictures) just reached x 180.
        EXPECT_NE(lastLine.find("player=168,"), std::string::npos) << width << ": " << lastLine;
        const PpmImage img = readPpm(dir_ / shot);
        ASSERT_EQ(img.width, width);
        ASSERT_EQ(img.height, 320);
        bool varied = false;
        for (int x = 0; x < img.width && !varied; x += 7) varied = img.at(x, 160) != img.at(0, 160);
        EXPECT_TRUE(varied) << width;
    }
}

}  // namespace
}  // namespace dkv::test
