// The harness program when every frame fails (--fail-frames-from): after five
// seconds of failed frames it reports, once, that the game cannot go on with
// the exception, naming the save when the level was continued from it; the
// game stands still from there, the run ends normally, and the save goes out
// as it came in. That last check cannot tell a hold of the saves from none:
// a frame failed on request throws before the game's own step, so nothing
// runs that could reach a save point, and the harness does not save at the
// end of a run. GameStopTest holds the saves with frames that fail after the
// game's step, over a save point, and lets them recover.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/checkpoint_record.h"
#include "tests/support/harness_process.h"

namespace dkv::test {
namespace {

namespace fs = std::filesystem;

class GameStopHarness : public HarnessProcessTest {};

std::vector<char> readBytes(const fs::path& f) {
    std::ifstream in(f, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int countOf(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST_F(GameStopHarness, FailingFramesStopTheGameWithTheExceptionAndTheSave) {
    const std::vector<char> record = level2CheckpointRecord();
    std::ofstream(dir_ / "in.sav", std::ios::binary).write(record.data(), static_cast<std::streamsize>(record.size()));
    int levelSelectPlay = 0;
    const std::string levelSelect = levelSelectScript(1, &levelSelectPlay);
    const struct {
        const char* name;
        std::string script;
        int failFrom;  // in play
        const char* save;
    } cases[] = {
        // Continue (the cursor starts on it), then a key when loaded.
        {"continued from the save", std::string(kToMenu) + tapAt(64, -5) + tapAt(160, -5), 170,
         "; the level was continued from the save kestrel.sav, which is kept as it was"},
        {"a level of the level select", levelSelect, levelSelectPlay + 10, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(dir_ / "out.sav");
        const int stopAt = c.failFrom + 99;  // the hundredth failed frame
        const int ticks = stopAt + 40;
        const HarnessResult r = runScript(c.script, ticks,
                                          {"--save-in", "in.sav", "--save-out", "out.sav", "--fail-frames-from",
                                           std::to_string(c.failFrom)});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        ASSERT_EQ(r.states.size(), static_cast<size_t>(ticks));
        EXPECT_EQ(r.states[static_cast<size_t>(c.failFrom) - 1], 8) << "in play before the frames fail";
        const std::string report = "[harness] tick " + std::to_string(stopAt) +
                                   ": the game cannot go on, every frame fails: java.lang.IllegalStateException: "
                                   "frame fault on request" +
                                   c.save + "\n";
        EXPECT_NE(r.err.find(report), std::string::npos) << r.err;
        EXPECT_EQ(countOf(r.err, "cannot go on"), 1) << r.err;
        // Standing still: the same state hash on every tick after the stop.
        const std::vector<std::string> trace = splitLines(readTextFile(dir_ / "trace.txt"));
        ASSERT_EQ(trace.size(), static_cast<size_t>(ticks));
        auto hashOf = [](const std::string& line) { return line.substr(line.find(' '), line.rfind(' ') - line.find(' ')); };
        for (size_t t = static_cast<size_t>(stopAt) + 1; t < trace.size(); ++t)
            EXPECT_EQ(hashOf(trace[t]), hashOf(trace[static_cast<size_t>(stopAt)])) << t;
        EXPECT_EQ(readBytes(dir_ / "out.sav"), record);
    }
}

// --fail-frames-until ends the failing: frames fail from the first tick up
// to the second (not included), then the game draws again. Fewer than the
// stop's hundred failed frames leave the game going; the stop still comes
// when the failing lasts longer.
TEST_F(GameStopHarness, FramesFailOnlyUntilTheTickGiven) {
    int playAt = 0;
    const std::string script = levelSelectScript(1, &playAt);
    const int failFrom = playAt + 10;
    const int ticks = failFrom + 200;
    const struct {
        int failUntil;
        bool stops;
    } cases[] = {{failFrom + 50, false}, {failFrom + 150, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.failUntil - failFrom);
        const HarnessResult r = runScript(script, ticks,
                                          {"--fail-frames-from", std::to_string(failFrom), "--fail-frames-until",
                                           std::to_string(c.failUntil)});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(countOf(r.err, "cannot go on"), c.stops ? 1 : 0) << r.err;
        if (c.stops) {
            EXPECT_NE(r.err.find("[harness] tick " + std::to_string(failFrom + 99) + ": the game cannot go on"),
                      std::string::npos)
                << r.err;
        }
        // After the failing ends the game moves on unless it stopped: the
        // state hash of the last tick differs from that of the tick it ended.
        const std::vector<std::string> trace = splitLines(readTextFile(dir_ / "trace.txt"));
        ASSERT_EQ(trace.size(), static_cast<size_t>(ticks));
        auto hashOf = [](const std::string& line) { return line.substr(line.find(' '), line.rfind(' ') - line.find(' ')); };
        const std::string atEnd = hashOf(trace[static_cast<size_t>(c.failUntil)]);
        EXPECT_EQ(hashOf(trace.back()) == atEnd, c.stops);
    }
}

}  // namespace
}  // namespace dkv::test
