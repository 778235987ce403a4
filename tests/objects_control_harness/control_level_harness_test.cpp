// The control objects of the generated levels in the harness program. Level
// 2: its level objects (and its bad configurations: links to nothing, a
// controller naming itself, a missing cinematic, a text bank past the table)
// run 300 ticks without a throw; the save point where the player starts
// writes the checkpoint record, and Continue from that record places the
// player there; its trigger zone starts a camera pan, its transformation
// point opens the form ring. Level 4: the auto-scroll starter. Level 9: a
// scroll zone that stops the view.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/harness_process.h"
#include "tests/support/level_run_checks.h"
#include "tests/support/object_runs.h"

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
    // The x of "key=x,y" in a summary line of the harness (-1 when absent).
    static int describedX(const std::string& line, const std::string& key) {
        const size_t at = line.find(" " + key + "=");
        return at == std::string::npos ? -1 : std::stoi(line.substr(at + key.size() + 2));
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

// Level 4 (kind 3): the player walks onto the auto-scroll starter, takes
// state 2 and is carried along while the view scrolls right by itself.
TEST_F(ControlLevelHarness, AutoScrollStarterScrollsTheViewAndCarriesThePlayer) {
    const ObjectRun run = autoScrollRun();
    const int walkEnd = run.playAt + kAutoScrollWalk;
    HarnessResult r = runScript(run.script, run.ticks,
                                {"--describe", "--trace-throws", "5", "--dump", std::to_string(walkEnd - 1),
                                 "start.txt", "--dump", std::to_string(run.ticks - 1), "d.txt"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ((r.out + r.err).find("[throw]"), std::string::npos) << r.err;
    const std::vector<std::string> lines = splitLines(r.out);
    ASSERT_FALSE(lines.empty());
    const std::string& last = lines.back();
    EXPECT_NE(last.find(" level=4 "), std::string::npos) << last;
    EXPECT_NE(last.find(" pstate=2"), std::string::npos) << last;
    // From where it stood when the walk ended, 2 px a tick for 100 ticks, the
    // player kept inside the view.
    const std::string start = dumpValue(readTextFile(dir_ / "start.txt"), "e.cameraX");
    ASSERT_FALSE(start.empty());
    const int cameraX = describedX(last, "camera");
    const int playerX = describedX(last, "player");
    EXPECT_GE(cameraX, std::stoi(start) + 190) << last;
    EXPECT_GT(playerX, cameraX) << last;
    EXPECT_LT(playerX, cameraX + 240) << last;
    EXPECT_NE(readTextFile(dir_ / "d.txt").find("\nb.bM=1\n"), std::string::npos);  // auto-scroll on
}

// Level 9, beyond the wall right of the boss's arena: a camera region from
// x 540 to the level's end, and a scroll zone (edge clamp on the right) from
// x 540 to the face of the right wall. Once the player is over the wall the
// view leaves the arena and stands with the zone's edge at its right edge,
// 20 px short of the region's own limit (800 - 240), while the player walks
// on to the wall.
TEST_F(ControlLevelHarness, ScrollZoneStopsTheViewWhileThePlayerWalksOnToTheWall) {
    const ObjectRun run = edgeClampRun();
    constexpr int kViewStop = kEdgeClampRight - 240;
    constexpr int kMidWalk = 105;  // ticks of play

    // Mid-walk: the view stands at the zone's limit, the player still short
    // of the wall and well right of where a view following it would stand.
    HarnessResult mid = runScript(run.script, run.playAt + kMidWalk, {"--describe", "--trace-throws", "5"});
    ASSERT_NO_FATAL_FAILURE(expectCleanLevelRun(mid, 9, run.playAt + kMidWalk));
    const std::string midLine = splitLines(mid.out).back();
    EXPECT_EQ(describedX(midLine, "camera"), kViewStop) << midLine;
    const int midX = describedX(midLine, "player");
    EXPECT_GT(midX, kViewStop + 100) << midLine;
    EXPECT_LT(midX, kEdgeClampRight - 40) << midLine;

    // At the end: the player stands against the wall, inside the view, and
    // the view has not moved; the zone holds the camera's right limit.
    HarnessResult end = runScript(run.script, run.ticks,
                                  {"--describe", "--trace-throws", "5", "--dump", std::to_string(run.ticks - 1),
                                   "end.txt"});
    ASSERT_NO_FATAL_FAILURE(expectCleanLevelRun(end, 9, run.ticks));
    const std::string last = splitLines(end.out).back();
    EXPECT_NE(last.find("camera=" + std::to_string(kViewStop) + ",40 "), std::string::npos) << last;
    const int endX = describedX(last, "player");
    EXPECT_GT(endX, kEdgeClampRight - 20) << last;
    EXPECT_LT(endX, kEdgeClampRight) << last;
    EXPECT_NE(last.find("hp=60/60"), std::string::npos) << last;
    const std::string dump = readTextFile(dir_ / "end.txt");
    EXPECT_NE(dump.find("\ne.regionRight=" + std::to_string(kEdgeClampRight) + "\n"), std::string::npos);
    EXPECT_NE(dump.find("\ne.ay=1\n"), std::string::npos);  // a scroll zone holds the camera
}

// Continue into level 2 with the second form owned and magic regeneration:
// the player stands on the transformation point, fire opens the form ring
// there and fire again takes the form.
TEST_F(ControlLevelHarness, TransformationPointOpensTheRingAndTheFormIsTaken) {
    HarnessResult first = runScript(levelTwoScript(), 200, {"--save-out", "saved.sav"});
    ASSERT_EQ(first.exitCode, 0) << first.err;
    ASSERT_TRUE(writeFormsSave(dir_ / "saved.sav", dir_ / "forms.sav"));
    const ObjectRun run = formRingRun("forms.sav");

    HarnessResult open = runScript(run.script, kRingOpenTick + 10,
                                   {"--describe", "--dump", std::to_string(kRingOpenTick + 9), "open.txt", "--save-in",
                                    "forms.sav"});
    ASSERT_EQ(open.exitCode, 0) << open.err;
    EXPECT_NE(splitLines(open.out).back().find("player=40,319 anim=34 "), std::string::npos) << open.out;
    const std::string openDump = readTextFile(dir_ / "open.txt");
    EXPECT_NE(openDump.find("\ne.modalActive=1\n"), std::string::npos);
    EXPECT_NE(openDump.find("\nb.cv=18446744073709551615\n"), std::string::npos);  // nothing chosen yet

    HarnessResult taken = runScript(run.script, run.ticks,
                                    {"--describe", "--trace-throws", "5", "--dump", std::to_string(run.ticks - 1),
                                     "taken.txt", "--save-in", "forms.sav"});
    ASSERT_EQ(taken.exitCode, 0) << taken.err;
    EXPECT_EQ((taken.out + taken.err).find("[throw]"), std::string::npos) << taken.err;
    EXPECT_NE(splitLines(taken.out).back().find(" pstate=1"), std::string::npos) << taken.out;
    const std::string takenDump = readTextFile(dir_ / "taken.txt");
    EXPECT_NE(takenDump.find("\nb.cv=14\n"), std::string::npos);  // the chosen form
    EXPECT_NE(takenDump.find("\ne.modalActive=0\n"), std::string::npos);
}

// The same with the form of type 70 owned: once taken, the form stands on the
// floor at the transformation point (its sheet is loaded with the level) and
// walks right along it, at 5 px a tick, until the trigger zone at x 180
// holds it.
TEST_F(ControlLevelHarness, TheFormOfType70StandsOnTheFloorAndWalks) {
    HarnessResult first = runScript(levelTwoScript(), 200, {"--save-out", "saved.sav"});
    ASSERT_EQ(first.exitCode, 0) << first.err;
    ASSERT_TRUE(writeFormsSave(dir_ / "saved.sav", dir_ / "form70.sav", kFormOfType70));
    const ObjectRun ring = formRingRun("form70.sav");
    const int walkFrom = ring.ticks + 30;
    const std::string script = ring.script + holdKey(walkFrom, walkFrom + 40, kKeyRight);

    struct Case {
        int ticks;
        std::string expected;  // in the last summary line
    };
    const Case cases[] = {
        {ring.ticks + 30, "player=40,311 anim=0 "},      // 30 ticks in the form: still on the floor
        {walkFrom + 10, "player=85,311 "},               // 9 ticks of walking
        {walkFrom + 60, "camera=100,40 player=175,311 "},  // held at the trigger zone
    };
    for (const Case& c : cases) {
        HarnessResult r = runScript(script, c.ticks,
                                    {"--describe", "--trace-throws", "5", "--dump", std::to_string(c.ticks - 1),
                                     "d.txt", "--save-in", "form70.sav"});
        ASSERT_NO_FATAL_FAILURE(expectCleanLevelRun(r, 2, c.ticks));
        const std::string last = splitLines(r.out).back();
        EXPECT_NE(last.find(c.expected), std::string::npos) << c.ticks << ": " << last;
        EXPECT_NE(last.find(" pstate=1"), std::string::npos) << last;
        EXPECT_NE(readTextFile(dir_ / "d.txt").find("\nb.cv=70\n"), std::string::npos) << c.ticks;
    }
}

}  // namespace
}  // namespace dkv::test
