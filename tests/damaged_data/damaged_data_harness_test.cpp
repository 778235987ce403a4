// Every broken variant of the game data's files that the data kit writes,
// played in the harness program from boot through the hidden level select
// into level 1 at each logical width (240, 427, 569, 747): where the game
// cannot go on, the harness reports it naming the damaged resource; where it
// can, it reaches play, nothing fails frame after frame, and the player is
// drawn where it stands. The undamaged sample data notes no fault.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/damaged_data_kinds.h"
#include "tests/support/harness_process.h"
#include "tests/support/parallel_jobs.h"
#include "tests/support/ppm_image.h"

namespace dkv::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kStallReport = "the game cannot go on, its data is damaged: ";
constexpr int kWidths[] = {240, 427, 569, 747};
// Pixels of the player's colours that show it drawn.
constexpr int kPlayerPixelsDrawn = 30;
// Harness programs at once (the sanitizer build is slow; CI has two cores).
constexpr unsigned kRunsAtOnce = 3;

int countOf(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// The camera and the player's position in the last summary line that shows
// them ("... camera=X,Y player=PX,PY ...").
bool lastPlace(const std::string& out, int* cx, int* cy, int* px, int* py) {
    const size_t at = out.rfind(" camera=");
    return at != std::string::npos &&
           std::sscanf(out.c_str() + at, " camera=%d,%d player=%d,%d", cx, cy, px, py) == 4;
}

// One harness run on a data folder at one width, in a folder of its own.
struct LevelRun {
    HarnessResult result;
    std::string log;        // stdout and stderr: the game's log lines stay on
    int lastState = -1;     // the game state after the last tick
    PpmImage shot;          // the frame after the last tick
};

// Player-coloured pixels in the frame where the player stands: its
// sprite (a 16 x 16 box centred on its position, a few pixels of step)
// at the player's place in the view, which a wide screen shows up to
// `width` - 240 px further right.
int playerPixels(const LevelRun& r, int width, const std::vector<uint32_t>& colours) {
    int cx = 0, cy = 0, px = 0, py = 0;
    if (!lastPlace(r.result.out, &cx, &cy, &px, &py)) return -1;
    int n = 0;
    for (int y = py - cy - 12; y <= py - cy + 12; ++y) {
        for (int x = px - cx - 12; x <= px - cx + (width - 240) + 16; ++x) {
            if (x < 0 || y < 0 || x >= r.shot.width || y >= r.shot.height) continue;
            n += std::find(colours.begin(), colours.end(), r.shot.at(x, y)) != colours.end();
        }
    }
    return n;
}

class DamagedDataHarness : public HarnessProcessTest {
protected:
    // Boot, the level select and `level` at `width`, 40 ticks into play; the
    // shot and the summary line of the last tick.
    LevelRun playLevel(const fs::path& data, const fs::path& folder, int width, int level = 1) {
        fs::create_directories(folder);
        int playAt = 0;
        const fs::path script = folder / "script.txt";
        std::ofstream(script) << levelSelectScript(level, &playAt);
        const int last = playAt + 39;
        std::string cmd = "cd " + shellQuote(folder.string()) + " && " + shellQuote(program_.string());
        for (const std::string& a :
             {std::string("--data"), data.string(), std::string("--width"), std::to_string(width), std::string("--ticks"),
              std::to_string(last + 1), std::string("--script"), script.string(), std::string("--trace"),
              std::string("trace.txt"), std::string("--shot"), std::to_string(last), std::string("shot.ppm"),
              std::string("--describe")})
            cmd += " " + shellQuote(a);
        const ShellResult done = runShell(cmd + " >stdout.txt 2>stderr.txt");
        LevelRun r;
        r.result.exitCode = WIFEXITED(done.code) ? WEXITSTATUS(done.code) : -1;
        r.result.out = readTextFile(folder / "stdout.txt");
        r.result.err = readTextFile(folder / "stderr.txt");
        r.log = r.result.out + r.result.err;
        const std::vector<std::string> lines = splitLines(readTextFile(folder / "trace.txt"));
        if (!lines.empty()) r.lastState = std::stoi(lines.back().substr(lines.back().rfind(' ') + 1));
        r.shot = readPpm(folder / "shot.ppm");
        return r;
    }
};

// What a run of a kind that reaches play must show.
void expectPlayWithThePlayerDrawn(const DamagedDataKind& k, const LevelRun& r, int width,
                                  const std::vector<uint32_t>& playerColours) {
    EXPECT_EQ(countOf(r.log, kStallReport), 0) << r.log.substr(0, 2000);
    EXPECT_EQ(r.lastState, 8);  // playing the level
    EXPECT_LE(countOf(r.log, "[game] exception: "), 3) << r.log.substr(0, 2000);
    ASSERT_EQ(r.shot.width, width);
    // Standing at its start, the player's 16 x 16 box shows 74 pixels of its
    // colours around the weapon aura drawn over it (43 on a 17-row map,
    // where the bottom bar covers its lower part).
    EXPECT_GE(playerPixels(r, width, playerColours), kPlayerPixelsDrawn) << "the player is not drawn";
    if (k.effect != DamageEffect::PlaysLevel) return;
    // The log names the damaged record or layer (where the width draws it);
    // a crowded level, not damaged, logs nothing.
    if (*k.note != '\0' && (width > 240 || !k.noteOnWideScreensOnly))
        EXPECT_NE(r.log.find(k.note), std::string::npos) << k.note << "\n" << r.log.substr(0, 3000);
    // Nothing else of note: no exception, no failed step, no other refusal.
    for (const std::string& line : splitLines(r.log)) {
        if (*k.note != '\0' && line.find(k.note) != std::string::npos) continue;
        for (const char* never : {"damaged game data", "xception", "failed", "not spawned", "list full"})
            EXPECT_EQ(line.find(never), std::string::npos) << line;
    }
}

TEST_F(DamagedDataHarness, EachBreakKindAtEveryWidthNamesItsResourceOrPlaysWithThePlayerDrawn) {
    // The harness reads data folders only: the JAR kinds are the game
    // program's (tests/damaged_data_wine).
    std::vector<DamagedDataKind> kinds;
    for (const DamagedDataKind& k : damagedDataKinds()) {
        if (k.effect != DamageEffect::JarRefused) kinds.push_back(k);
    }
    const std::vector<std::string> made = makeAllDamagedData(dir_ / "data", kinds);
    for (size_t i = 0; i < kinds.size(); ++i) ASSERT_TRUE(made[i].empty()) << kinds[i].kind << ": " << made[i];
    const std::vector<uint32_t> playerColours = playerSpriteColours();
    ASSERT_FALSE(playerColours.empty());

    // Every kind at every width, a few harness programs at once.
    struct Job {
        const DamagedDataKind* kind;
        int width;
        LevelRun run;
    };
    std::vector<Job> jobs;
    for (const DamagedDataKind& k : kinds)
        for (int width : kWidths) jobs.push_back({&k, width, {}});
    forEachJobOnThreads(jobs.size(), kRunsAtOnce, [&](size_t j) {
        Job& job = jobs[j];
        job.run = playLevel(dir_ / "data" / job.kind->kind,
                            dir_ / "run" / (std::string(job.kind->kind) + "-" + std::to_string(job.width)), job.width,
                            job.kind->level);
    });

    for (const Job& job : jobs) {
        const DamagedDataKind& k = *job.kind;
        const LevelRun& r = job.run;
        SCOPED_TRACE(std::string(k.kind) + " at width " + std::to_string(job.width));
        ASSERT_EQ(r.result.exitCode, 0) << r.result.err;
        // The reader noted the fault first, whatever followed from it.
        const size_t firstNote = r.log.find("[game] damaged game data: ");
        if (*k.fault == '\0') {
            EXPECT_EQ(firstNote, std::string::npos) << r.log.substr(0, 2000);
        } else {
            ASSERT_NE(firstNote, std::string::npos) << r.log.substr(0, 2000);
            EXPECT_EQ(r.log.substr(firstNote, r.log.find('\n', firstNote) - firstNote),
                      std::string("[game] damaged game data: ") + k.fault);
        }
        if (k.effect == DamageEffect::Stalls) {
            EXPECT_EQ(countOf(r.log, kStallReport), 1) << r.log.substr(0, 2000);
            EXPECT_NE(r.log.find(std::string(kStallReport) + k.fault + "\n"), std::string::npos)
                << r.log.substr(0, 2000);
        } else {
            expectPlayWithThePlayerDrawn(k, r, job.width, playerColours);
        }
    }
}

// The table holds every kind the data kit writes, once.
TEST(DamagedDataKinds, ListEveryKindOfTheKit) {
    const ShellResult kit = runShell("cd " + shellQuote(std::string(DKV_SOURCE_DIR) + "/tools/gendata") +
                                     " && python3 -B -c 'import breaks; print(\"\\n\".join(sorted(breaks.KINDS)))'");
    ASSERT_EQ(kit.code, 0) << kit.out;
    std::vector<std::string> listed;
    for (const DamagedDataKind& k : damagedDataKinds()) listed.emplace_back(k.kind);
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, splitLines(kit.out));
}

TEST_F(DamagedDataHarness, IntactDataNotesNoFaultAndDrawsThePlayer) {
    const std::vector<uint32_t> playerColours = playerSpriteColours();
    for (int width : {240, 747}) {
        SCOPED_TRACE(width);
        const LevelRun r = playLevel(DKV_SAMPLE_DATA_DIR, dir_ / ("intact-" + std::to_string(width)), width);
        ASSERT_EQ(r.result.exitCode, 0) << r.result.err;
        EXPECT_EQ(r.lastState, 8);
        EXPECT_EQ(r.log.find("damaged"), std::string::npos) << r.log;
        EXPECT_GE(playerPixels(r, width, playerColours), kPlayerPixelsDrawn);
    }
}

}  // namespace
}  // namespace dkv::test
