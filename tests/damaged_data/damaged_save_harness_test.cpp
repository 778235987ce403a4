// Every damaged progress record of the data kit, continued in the harness
// program at each logical width (240, 427, 569, 747): a record whose global
// fields the game never writes is refused, naming its fault, and the game
// goes on as with no save (the main menu without Continue, New game straight
// into the story) with the record as it came in; a checkpoint whose
// level block does not fit plays its level with that block left aside, the
// log naming it, and no frame fails. A file too short for the global
// progress is refused as the game starts, before the menu offers Continue.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/damaged_save_kinds.h"
#include "tests/support/harness_process.h"
#include "tests/support/parallel_jobs.h"

namespace dkv::test {
namespace {

namespace fs = std::filesystem;

constexpr int kWidths[] = {240, 427, 569, 747};
constexpr unsigned kRunsAtOnce = 3;
constexpr int kTicks = 220;
constexpr int kSecondKeyAt = 160;  // fire: a key on the loading screen, or the menu's item
constexpr int kMainMenu = 2;
constexpr int kPlaying = 8;
constexpr int kStory = 20;

struct SaveRun {
    int exitCode = -1;
    std::string log;      // stdout and stderr
    std::vector<int> states;  // after each tick
    std::string savedIn, savedOut;
};

class DamagedSaveHarness : public HarnessProcessTest {
protected:
    // Boot, Continue (the menu's cursor starts on it), a key when the level
    // has loaded; in a folder of its own.
    SaveRun continueFrom(const fs::path& save, const fs::path& folder, int width) {
        fs::create_directories(folder);
        std::ofstream(folder / "script.txt") << std::string(kToMenu) + tapAt(64, -5) + tapAt(kSecondKeyAt, -5);
        std::string cmd = "cd " + shellQuote(folder.string()) + " && " + shellQuote(program_.string());
        for (const std::string& a :
             {std::string("--data"), std::string(DKV_SAMPLE_DATA_DIR), std::string("--width"), std::to_string(width),
              std::string("--ticks"), std::to_string(kTicks), std::string("--script"), std::string("script.txt"),
              std::string("--trace"), std::string("trace.txt"), std::string("--save-in"), save.string(),
              std::string("--save-out"), std::string("out.sav")})
            cmd += " " + shellQuote(a);
        const ShellResult done = runShell(cmd + " >stdout.txt 2>stderr.txt");
        SaveRun r;
        r.exitCode = WIFEXITED(done.code) ? WEXITSTATUS(done.code) : -1;
        r.log = readTextFile(folder / "stdout.txt") + readTextFile(folder / "stderr.txt");
        const std::vector<std::string> lines = splitLines(readTextFile(folder / "trace.txt"));
        for (const std::string& line : lines) r.states.push_back(std::stoi(line.substr(line.rfind(' ') + 1)));
        r.savedIn = readTextFile(save);
        r.savedOut = readTextFile(folder / "out.sav");
        return r;
    }
};

TEST_F(DamagedSaveHarness, EachSaveKindAtEveryWidthIsRefusedOrPlaysWithoutTheDamagedBlock) {
    const std::vector<DamagedSaveKind>& kinds = damagedSaveKinds();
    for (const DamagedSaveKind& k : kinds) {
        const std::string made = makeDamagedSave(k, dir_ / (std::string(k.kind) + ".sav"));
        ASSERT_TRUE(made.empty()) << k.kind << ": " << made;
    }
    struct Job {
        const DamagedSaveKind* kind;
        int width;
        SaveRun run;
    };
    std::vector<Job> jobs;
    for (const DamagedSaveKind& k : kinds)
        for (int width : kWidths) jobs.push_back({&k, width, {}});
    forEachJobOnThreads(jobs.size(), kRunsAtOnce, [&](size_t j) {
        Job& job = jobs[j];
        const std::string name = std::string(job.kind->kind) + "-" + std::to_string(job.width);
        job.run = continueFrom(dir_ / (std::string(job.kind->kind) + ".sav"), dir_ / "run" / name, job.width);
    });

    for (const Job& job : jobs) {
        const DamagedSaveKind& k = *job.kind;
        const SaveRun& r = job.run;
        SCOPED_TRACE(std::string(k.kind) + " at width " + std::to_string(job.width));
        ASSERT_EQ(r.exitCode, 0) << r.log.substr(0, 2000);
        EXPECT_EQ(r.log.find("xception"), std::string::npos) << r.log.substr(0, 2000);
        EXPECT_EQ(r.log.find("cannot go on"), std::string::npos) << r.log.substr(0, 2000);
        if (k.toldAtStart) {
            // Told at the start, with no Continue in the menu: the first
            // select is New game, straight into the story (which has not
            // saved yet).
            EXPECT_NE(r.log.find(std::string("[harness] the save file is damaged: ") + k.fault + "\n"),
                      std::string::npos)
                << r.log.substr(0, 2000);
            ASSERT_EQ(r.states.size(), static_cast<size_t>(kTicks));
            EXPECT_EQ(r.states[63], kMainMenu);
            EXPECT_EQ(r.states[kSecondKeyAt - 1], kStory);
            EXPECT_EQ(r.savedOut, r.savedIn);
        } else if (*k.fault != '\0') {
            EXPECT_NE(r.log.find(std::string("[harness] the save file is damaged: ") + k.fault + "\n"),
                      std::string::npos)
                << r.log.substr(0, 2000);
            // The main menu again, without Continue: the next select is
            // New game, which goes straight to the story as with no save.
            ASSERT_EQ(r.states.size(), static_cast<size_t>(kTicks));
            EXPECT_EQ(r.states[kSecondKeyAt - 1], kMainMenu);
            EXPECT_EQ(r.states.back(), kStory);
            // Nothing replaced the record.
            EXPECT_EQ(r.savedOut, r.savedIn);
        } else {
            EXPECT_EQ(r.log.find("save file is damaged"), std::string::npos) << r.log.substr(0, 2000);
            EXPECT_NE(r.log.find(std::string("[game] save record: ") + k.note), std::string::npos)
                << k.note << "\n" << r.log.substr(0, 3000);
            ASSERT_FALSE(r.states.empty());
            EXPECT_EQ(r.states.back(), kPlaying);
        }
    }
}

// The table holds every save kind the data kit writes, once.
TEST(DamagedSaveKinds, ListEverySaveKindOfTheKit) {
    const ShellResult kit =
        runShell("cd " + shellQuote(std::string(DKV_SOURCE_DIR) + "/tools/gendata") +
                 " && python3 -B -c 'import breaks; print(\"\\n\".join(sorted(breaks.SAVE_KINDS)))'");
    ASSERT_EQ(kit.code, 0) << kit.out;
    std::vector<std::string> listed;
    for (const DamagedSaveKind& k : damagedSaveKinds()) listed.emplace_back(k.kind);
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, splitLines(kit.out));
}

}  // namespace
}  // namespace dkv::test
