// The progress records at the edges of what the game's check takes
// (tests/support/record_bounds.h) of the points, the magic and its maximum,
// the pieces and the invested points, and the records of every field at its
// low and at its high bounds, each continued in the harness program and
// played for 2000 ticks (the in-process test runs every bound record through
// the writers, in the sanitizer tree too): the chests near level 3's start (a
// health and a magic piece with their upgrade screens, large coins), the
// investment menu with fire held on rows of both weapons, then walking,
// jumping and striking both ways. No frame may fail (the harness reports a
// game that cannot go on and still exits 0, so its log is read), no record
// stored may be one the check refuses, and in the sanitizer tree no
// sanitizer may report.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/harness_process.h"
#include "tests/support/parallel_jobs.h"
#include "tests/support/record_bounds.h"

namespace dkv::test {
namespace {

namespace fs = std::filesystem;

constexpr unsigned kRunsAtOnce = 3;
constexpr int kTicks = 2000;
constexpr int kPlayAt = 170;  // Continue at 64, a key once the level has loaded at 160
constexpr int kInvestMenu = 31;
constexpr int kUpgradeScreen = 32;
constexpr int kDeathScreen = 12;

std::string holdAt(int from, int until, int key) {
    return std::to_string(from) + " + " + std::to_string(key) + "\n" + std::to_string(until) + " - " +
           std::to_string(key) + "\n";
}

std::string boundsScript() {
    std::string s = kToMenu;
    s += tapAt(64, phone::Fire) + tapAt(160, phone::Fire);
    const int p = kPlayAt;
    // A record of a health of 0 or below arrives dead, and play can kill:
    // the death screen's Yes, wherever it shows.
    for (int t = p + 30; t < kTicks; t += 100)
        s += std::to_string(t) + " " + std::to_string(kDeathScreen) + "+ " + std::to_string(phone::SoftLeft) + "\n" +
             std::to_string(t + 1) + " - " + std::to_string(phone::SoftLeft) + "\n";
    // Right to the chests, fire to open them and to leave the upgrade
    // screens.
    s += holdAt(p + 5, p + 400, phone::Right);
    for (int t = p + 7; t < p + 400; t += 6) s += tapAt(t, phone::Fire);
    // The investment menu: fire held on the first row, the second, and the
    // other weapon's second row; then back to play.
    s += tapAt(p + 420, phone::SoftRight);
    s += holdAt(p + 430, p + 530, phone::Fire);
    s += tapAt(p + 540, phone::Down);
    s += holdAt(p + 550, p + 650, phone::Fire);
    s += tapAt(p + 660, phone::Right);
    s += holdAt(p + 670, p + 770, phone::Fire);
    s += tapAt(p + 790, phone::SoftRight);
    // Then both ways, jumping and striking.
    for (int t = p + 830; t + 120 < kTicks; t += 120) {
        s += holdAt(t, t + 70, phone::Right);
        s += holdAt(t + 75, t + 115, phone::Left);
        s += tapAt(t + 20, phone::Up) + tapAt(t + 50, phone::Fire) + tapAt(t + 90, phone::Fire);
    }
    return s;
}

struct BoundRun {
    const bounds::BoundRecord* record;
    int exitCode = -1;
    std::string log;
    std::vector<int> states;
};

class RecordBoundsHarness : public HarnessProcessTest {};

TEST_F(RecordBoundsHarness, EveryBoundRecordPlaysOn) {
    const std::vector<bounds::BoundRecord> records = bounds::boundRecords();
    std::vector<BoundRun> runs;
    for (const bounds::BoundRecord& r : records)
        if (r.playedLong) runs.push_back({&r});
    ASSERT_GE(runs.size(), 8u);
    const std::string script = boundsScript();
    forEachJobOnThreads(runs.size(), kRunsAtOnce, [&](size_t j) {
        BoundRun& run = runs[j];
        const fs::path folder = dir_ / run.record->name;
        fs::create_directories(folder);
        std::ofstream(folder / "script.txt") << script;
        const std::vector<uint8_t> bytes = bounds::recordOf(*run.record);
        std::ofstream(folder / "in.sav", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        std::string cmd = "cd " + shellQuote(folder.string()) + " && " + shellQuote(program_.string());
        for (const std::string& a :
             withData({"--quiet", "--ticks", std::to_string(kTicks), "--script", "script.txt", "--trace", "trace.txt",
                       "--save-in", "in.sav", "--save-out", "out.sav"}))
            cmd += " " + shellQuote(a);
        const ShellResult done = runShell(cmd + " >stdout.txt 2>stderr.txt");
        run.exitCode = WIFEXITED(done.code) ? WEXITSTATUS(done.code) : -1;
        run.log = readTextFile(folder / "stdout.txt") + readTextFile(folder / "stderr.txt");
        for (const std::string& line : splitLines(readTextFile(folder / "trace.txt")))
            run.states.push_back(std::stoi(line.substr(line.rfind(' ') + 1)));
    });

    for (const BoundRun& run : runs) {
        SCOPED_TRACE(run.record->name);
        const std::string head = run.log.substr(0, 3000);
        EXPECT_EQ(run.exitCode, 0) << head;
        for (const char* fault : {"cannot go on", "stored a record it refuses", "runtime error", "Sanitizer",
                                  "xception", "save file is damaged"})
            EXPECT_EQ(run.log.find(fault), std::string::npos) << fault << ": " << head;
        EXPECT_EQ(run.states.size(), static_cast<size_t>(kTicks));
        // Continued into play; on level 3 the writers were met.
        EXPECT_NE(std::find(run.states.begin(), run.states.end(), 8), run.states.end()) << "never in play";
        if (bounds::recordOf(*run.record)[14] == 3) {
            EXPECT_NE(std::find(run.states.begin(), run.states.end(), kUpgradeScreen), run.states.end())
                << "no upgrade screen";
            EXPECT_NE(std::find(run.states.begin(), run.states.end(), kInvestMenu), run.states.end())
                << "no investment menu";
        }
    }
}

}  // namespace
}  // namespace dkv::test
