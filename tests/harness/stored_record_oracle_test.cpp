// The harness's check of the records the game stores: only a record the
// main menu would offer (a checkpoint, or a finished level) is checked, with
// the game's own Continue check, on its bytes as the game reads them; the
// first refused one is reported with its tick and fails the run; a run given
// a record that the check refuses reports nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness/stored_record_oracle.h"
#include "tests/menus/menu_fixture.h"

namespace dkv::test {
namespace {

using harness::refusedStoredRecord;
using harness::StoredRecordOracle;

constexpr const char* kWeapon5 = "the current weapon is 5 (0 or 1 expected)";

struct StoredCase {
    const char* name;
    int checkpoint;
    int finished;
    int weapon;
    size_t length;  // bytes stored
    const char* fault;  // empty: not refused
};

const StoredCase kStoredCases[] = {
    {"CheckpointPlayable", 5, 0, 0, kRecordLength, ""},
    {"CheckpointWeapon5", 5, 0, 5, kRecordLength, kWeapon5},
    {"NegativeCheckpointWeapon5", -1, 0, 5, kRecordLength, kWeapon5},
    {"FinishedWithoutCheckpointWeapon5", 0, 1, 5, kRecordLength, kWeapon5},
    {"NotOfferedWeapon5", 0, 0, 5, kRecordLength, ""},
    {"ShortRecordReadAsFarAsItGoes", 5, 0, 0, 80, ""},
    {"ShortRecordWithoutMaximumHealth", 5, 0, 0, 64, "the maximum health is 0 (60 to 120 expected)"},
};

// The check reads a record of the game's length: a game started to its menu.
class StoredRecordOracleTest : public MenuGame {
protected:
    void SetUp() override {
        MenuGame::SetUp();
        if (IsSkipped()) return;
        bootToMenu(false);
    }
};

TEST_F(StoredRecordOracleTest, ChecksOnlyWhatTheMenuOffersAsTheGameReadsIt) {
    for (const StoredCase& c : kStoredCases) {
        std::vector<uint8_t> r = playableRecord();
        putLE16(r, 16, c.checkpoint);
        putLE16(r, 24, c.finished);
        putLE16(r, 30, c.weapon);
        r.resize(c.length);
        EXPECT_EQ(refusedStoredRecord(r), c.fault) << c.name;
    }
}

TEST_F(StoredRecordOracleTest, ReportsTheFirstRefusedRecordOnce) {
    std::vector<uint8_t> refused = playableRecord();
    putLE16(refused, 30, 5);
    StoredRecordOracle oracle;
    EXPECT_EQ(oracle.onStored(playableRecord(), 3), "");
    EXPECT_FALSE(oracle.failed());
    EXPECT_EQ(oracle.onStored(refused, 7),
              std::string("[harness] tick 7: the game stored a record it refuses: ") + kWeapon5 + "\n");
    EXPECT_TRUE(oracle.failed());
    EXPECT_EQ(oracle.onStored(refused, 9), "");
    EXPECT_TRUE(oracle.failed());
}

TEST_F(StoredRecordOracleTest, AGivenRecordThatTheCheckRefusesSilencesIt) {
    std::vector<uint8_t> refused = playableRecord();
    putLE16(refused, 30, 5);
    // Refused even where the menu would not offer it (no checkpoint).
    std::vector<uint8_t> givenRefused = refused;
    putLE16(givenRefused, 16, 0);
    StoredRecordOracle silent;
    silent.setGivenRecord(givenRefused);
    EXPECT_EQ(silent.onStored(refused, 7), "");
    EXPECT_FALSE(silent.failed());

    StoredRecordOracle watching;
    watching.setGivenRecord(playableRecord());
    EXPECT_NE(watching.onStored(refused, 7), "");
    EXPECT_TRUE(watching.failed());
}

}  // namespace
}  // namespace dkv::test
