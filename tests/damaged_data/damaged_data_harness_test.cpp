// Every broken variant of the game data's files that the data kit writes,
// played in the harness program from boot through the hidden level select
// into level 1: where the game cannot go on, the harness reports it naming
// the damaged resource; where it can, it reaches play and nothing fails frame
// after frame. The undamaged sample data notes no fault.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "tests/support/damaged_data_kinds.h"
#include "tests/support/harness_process.h"

namespace dkv::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kStallReport = "the game cannot go on, its data is damaged: ";

int countOf(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

class DamagedDataHarness : public HarnessProcessTest {
protected:
    // Boot, the level select and level 1 on the data folder; `ticks` past the
    // first tick of play. The game's log lines stay on (no --quiet).
    HarnessResult playLevel1(const fs::path& data, int* playAt) {
        const std::string script = levelSelectScript(1, playAt);
        std::ofstream(dir_ / "script.txt") << script;
        return run({"--data", data.string(), "--ticks", std::to_string(*playAt + 40), "--script", "script.txt",
                    "--trace", "trace.txt"});
    }
    int lastState() {
        const std::vector<std::string> lines = splitLines(readTextFile(dir_ / "trace.txt"));
        if (lines.empty()) return -1;
        const std::string& last = lines.back();
        return std::stoi(last.substr(last.rfind(' ') + 1));
    }
};

TEST_F(DamagedDataHarness, EachBreakKindNamesItsResourceOrGoesOn) {
    // The harness reads data folders only: the JAR kinds are the game
    // program's (tests/damaged_data_wine).
    std::vector<DamagedDataKind> kinds;
    for (const DamagedDataKind& k : damagedDataKinds()) {
        if (k.effect != DamageEffect::JarRefused) kinds.push_back(k);
    }
    const std::vector<std::string> made = makeAllDamagedData(dir_ / "data", kinds);
    for (size_t i = 0; i < kinds.size(); ++i) {
        const DamagedDataKind& k = kinds[i];
        SCOPED_TRACE(k.kind);
        const fs::path data = dir_ / "data" / k.kind;
        ASSERT_TRUE(made[i].empty()) << made[i];
        int playAt = 0;
        const HarnessResult r = playLevel1(data, &playAt);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const std::string log = r.out + r.err;
        // The reader noted the fault first, whatever followed from it.
        const size_t firstNote = log.find("[game] damaged game data: ");
        if (*k.fault == '\0') {
            EXPECT_EQ(firstNote, std::string::npos) << log.substr(0, 2000);
        } else {
            ASSERT_NE(firstNote, std::string::npos) << log.substr(0, 2000);
            EXPECT_EQ(log.substr(firstNote, log.find('\n', firstNote) - firstNote),
                      std::string("[game] damaged game data: ") + k.fault);
        }
        if (k.effect == DamageEffect::Stalls) {
            EXPECT_EQ(countOf(log, kStallReport), 1) << log.substr(0, 2000);
            EXPECT_NE(log.find(std::string(kStallReport) + k.fault + "\n"), std::string::npos) << log.substr(0, 2000);
        } else {
            EXPECT_EQ(countOf(log, kStallReport), 0) << log.substr(0, 2000);
            EXPECT_EQ(lastState(), 8);  // playing level 1
            EXPECT_LE(countOf(log, "[game] exception: "), 3) << log.substr(0, 2000);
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

TEST_F(DamagedDataHarness, IntactDataNotesNoFault) {
    int playAt = 0;
    const HarnessResult r = playLevel1(DKV_SAMPLE_DATA_DIR, &playAt);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(lastState(), 8);
    EXPECT_EQ((r.out + r.err).find("damaged"), std::string::npos) << r.out + r.err;
}

}  // namespace
}  // namespace dkv::test
