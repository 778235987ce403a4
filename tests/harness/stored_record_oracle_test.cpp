// The harness's check of the records the game stores: only a record the
// main menu would offer Continue and the world map for (a checkpoint, field
// 16 not 0; a finished level without one is never offered) is checked, with
// the game's own Continue check, on its bytes as the game reads them; the
// first refused one is reported with its tick and fails the run. A run given
// a record that the check refuses passes over stored records refused for the
// same field (the writers carry it on) and reports one refused for any
// other.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/flow/saved_progress_check.h"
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
    {"FinishedWithoutCheckpointWeapon5", 0, 1, 5, kRecordLength, ""},
    {"FinishedWithCheckpointWeapon5", 5, 1, 5, kRecordLength, kWeapon5},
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

// A record with a fault in one field, the other fields playable.
struct FieldFault {
    const char* field;  // as the check's text names it
    size_t offset;
    int value;
    bool isByte;
};
const FieldFault kFieldFaults[] = {
    {"the level", 14, 12, true},
    {"the highest level reached", 15, 40, true},
    {"the current weapon", 30, 5, false},
    {"the first weapon's upgrade track 1", 36, -1, false},
    {"the health pieces", 68, -2, false},
    {"the maximum health", 64, 0, false},
    {"the health", 66, 61, false},
};

std::vector<uint8_t> withFault(const FieldFault& f, int value) {
    std::vector<uint8_t> r = playableRecord();
    if (f.isByte) {
        r.at(f.offset) = static_cast<uint8_t>(value);
    } else {
        putLE16(r, f.offset, value);
    }
    return r;
}

TEST_F(StoredRecordOracleTest, AFaultNamesItsField) {
    for (const FieldFault& f : kFieldFaults) {
        const std::string fault = refusedStoredRecord(withFault(f, f.value));
        ASSERT_FALSE(fault.empty()) << f.field;
        EXPECT_EQ(savedProgressFaultField(fault), f.field) << fault;
    }
    EXPECT_EQ(savedProgressFaultField(""), "");
}

// Given a record refused for one field, the run passes over stored records
// refused for that field (whatever its value), and reports the first one
// refused for another: a record stored from nothing after Continue, the world
// map or a new game cleared the given one.
TEST_F(StoredRecordOracleTest, AGivenRecordSilencesOnlyItsOwnField) {
    const FieldFault& weapon = kFieldFaults[2];
    const FieldFault& maxHealth = kFieldFaults[5];
    std::vector<uint8_t> givenWithoutCheckpoint = withFault(weapon, 5);
    putLE16(givenWithoutCheckpoint, 16, 0);
    // From nothing: a zeroed record with a checkpoint (no maximum health).
    std::vector<uint8_t> fromNothing(kRecordLength, 0);
    putLE16(fromNothing, 16, 201);
    for (const std::vector<uint8_t>& given : {withFault(weapon, 5), givenWithoutCheckpoint}) {
        StoredRecordOracle oracle;
        oracle.setGivenRecord(given);
        EXPECT_EQ(oracle.onStored(withFault(weapon, 5), 3), "");
        EXPECT_EQ(oracle.onStored(withFault(weapon, 7), 4), "");
        EXPECT_FALSE(oracle.failed());
        EXPECT_EQ(oracle.onStored(fromNothing, 9),
                  "[harness] tick 9: the game stored a record it refuses: the maximum health is 0 (60 to 120 "
                  "expected)\n");
        EXPECT_TRUE(oracle.failed());
    }
    // Each other field is reported after a given record refused for one.
    for (const FieldFault& f : kFieldFaults) {
        const FieldFault& given = &f == &weapon ? maxHealth : weapon;
        StoredRecordOracle oracle;
        oracle.setGivenRecord(withFault(given, given.value));
        EXPECT_NE(oracle.onStored(withFault(f, f.value), 5), "") << f.field;
    }

    StoredRecordOracle watching;
    watching.setGivenRecord(playableRecord());
    EXPECT_NE(watching.onStored(withFault(weapon, 5), 7), "");
    EXPECT_TRUE(watching.failed());
}

}  // namespace
}  // namespace dkv::test
