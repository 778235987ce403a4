// The progress record: field writes and reads, the one-time flags, the
// record store transfer and its failures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actors/core/actor.h"
#include "game/flow/game_statics.h"
#include "game/flow/progress_record.h"
#include "game/world/resource_pack.h"
#include "tests/menus/menu_fixture.h"
#include "tests/support/fake_host.h"

namespace dkv::test {
namespace {

class ProgressRecord : public ::testing::Test {
protected:
    void SetUp() override {
        resetFakeHost();
        initGameStatics();
        initActorStatics();
        Game::saveLoaded = false;
        Game::player = nullptr;
        Game::levelIndex = 0;
        Game::maxUnlockedLevel = 0;
        Game::s_killedCount = 0;
    }
    static int rec16(int off) { return getSignedShortLE(Game::s_saveRecord, off); }
    static int logCount(const std::string& part) {
        int n = 0;
        for (const std::string& l : fakeHost().logLines) n += l.find(part) != std::string::npos;
        return n;
    }
};

TEST_F(ProgressRecord, ShortHelpersKeepTheirSignedness) {
    Arr<int8_t> b = newByteArray(4);
    EXPECT_EQ(putShortLE(b, 1, -2), 3);
    EXPECT_EQ(b[1], -2);
    EXPECT_EQ(b[2], -1);
    EXPECT_EQ(getSignedShortLE(b, 1), -2);
    EXPECT_EQ(getShortLE(b, 1), 65534);  // the pack reader's helper stays unsigned
    EXPECT_EQ(putByte(b, 0, 200), 1);
    EXPECT_EQ(getByte(b, 0), -56);
    EXPECT_EQ(putShortLE(b, 0, 0x12345), 2);
    EXPECT_EQ(getSignedShortLE(b, 0), 0x2345);
}

TEST_F(ProgressRecord, UnlockedLevelIsNeverLowered) {
    struct Case {
        int stored, maxUnlocked, expected;
    };
    for (Case c : {Case{5, 2, 5}, Case{5, 7, 7}, Case{0, 0, 0}, Case{-1, 0, 0}}) {
        Game::s_saveRecord[15] = static_cast<int8_t>(c.stored);
        Game::levelIndex = 2;
        Game::maxUnlockedLevel = c.maxUnlocked;
        writeSaveRecord();
        EXPECT_EQ(getByte(Game::s_saveRecord, 15), c.expected) << c.stored << " " << c.maxUnlocked;
        EXPECT_EQ(getByte(Game::s_saveRecord, 14), 2);
    }
}

TEST_F(ProgressRecord, EveryOneTimeFlagRoundTripsThroughItsOwnByte) {
    bool* flags[] = {&Actor::s_shownText56, &Actor::s_shownText58,      &Actor::s_shownText59,
                     &Actor::s_savedFlag784, &Actor::s_shownText64,     &Actor::s_shownText66,
                     &Actor::s_shownText65, &Actor::s_secondWeaponOwned, &Actor::s_shownText69,
                     &Actor::s_magicRegenOwned, &Actor::s_shownText68};
    for (int i = 0; i < 11; ++i) {
        for (bool* f : flags) *f = false;
        *flags[i] = true;
        writeSaveRecord();
        for (int j = 0; j < 11; ++j) EXPECT_EQ(getByte(Game::s_saveRecord, 781 + j), j == i ? 1 : 0) << i;
        for (bool* f : flags) *f = true;
        restoreProgress();
        for (int j = 0; j < 11; ++j) EXPECT_EQ(*flags[j], j == i) << i << " " << j;
    }
    // A stored value other than 1 reads as false.
    Game::s_saveRecord[781] = 2;
    restoreProgress();
    EXPECT_FALSE(Actor::s_shownText56);
}

TEST_F(ProgressRecord, GlobalProgressRoundTrips) {
    Actor::s_currentWeapon = 1;
    Actor::s_weaponLevel[1] = 2;
    Actor::s_upgradeTrack1[0] = 3;
    Actor::s_upgradeTrack2[1] = 1;
    Actor::s_upgradeTrack3[0] = 0x18002;  // stored as its low 16 bits
    Game::maxHealth = 90;
    Game::health = -4;
    Game::s_healthPieces = 3;
    Game::maxMagic = 70;
    Game::magic = 65;
    Game::s_magicPieces = 1;
    Game::s_points = 123456789;
    Game::s_investedPoints[7] = 2999;
    writeSaveRecord();
    EXPECT_EQ(rec16(30), 1);
    EXPECT_EQ(rec16(34), 2);
    EXPECT_EQ(rec16(36), 3);
    EXPECT_EQ(rec16(42), 1);
    EXPECT_EQ(rec16(44), -32766);
    EXPECT_EQ(rec16(66), -4);
    EXPECT_EQ(getIntLE(Game::s_saveRecord, 76), 123456789);
    EXPECT_EQ(rec16(62), 2999);

    initActorStatics();
    Game::maxHealth = Game::health = Game::s_points = 0;
    Game::s_investedPoints[7] = 0;
    restoreProgress();
    EXPECT_EQ(Actor::s_currentWeapon, 1);
    EXPECT_EQ(Actor::s_weaponLevel[1], 2);
    EXPECT_EQ(Actor::s_upgradeTrack1[0], 3);
    EXPECT_EQ(Actor::s_upgradeTrack2[1], 1);
    EXPECT_EQ(Actor::s_upgradeTrack3[0], -32766);  // sign-extended
    EXPECT_EQ(Game::maxHealth, 90);
    EXPECT_EQ(Game::health, -4);
    EXPECT_EQ(Game::s_healthPieces, 3);
    EXPECT_EQ(Game::maxMagic, 70);
    EXPECT_EQ(Game::magic, 65);
    EXPECT_EQ(Game::s_magicPieces, 1);
    EXPECT_EQ(Game::s_points, 123456789);
    EXPECT_EQ(Game::s_investedPoints[7], 2999);
}

TEST_F(ProgressRecord, KillCountComesFromTheCurrentLevelsCounter) {
    Game::levelIndex = 2;
    Game::s_killedCounts[2] = 9;
    Game::s_killedCounts[3] = 4;
    Game::s_killedCount = 3;
    Game::s_killedLists[10][29] = -7;
    writeSaveRecord();
    EXPECT_EQ(rec16(94), 3);
    EXPECT_EQ(rec16(96), 4);
    EXPECT_EQ(rec16(112 + 60 * 10 + 2 * 29), -7);

    // Read back for level 3; the final level 16 changes nothing.
    Game::s_killedCounts[3] = 0;
    Game::levelIndex = 3;
    loadLevelProgress();
    EXPECT_EQ(Game::s_killedCount, 4);
    EXPECT_EQ(Game::s_killedLists[10][29], -7);
    EXPECT_EQ(Game::s_levelKilledIds, Game::s_killedLists[3]);

    // On the final level the counts of levels 0..10 are written unchanged.
    Game::levelIndex = 16;
    Game::s_killedCount = 55;
    writeSaveRecord();
    EXPECT_EQ(getByte(Game::s_saveRecord, 14), 16);
    EXPECT_EQ(rec16(96), 4);
    Game::s_killedCount = 1;
    loadLevelProgress();
    EXPECT_EQ(Game::s_killedCount, 1);
}

// A level number that indexes no kill list (a damaged record) loads the
// stored lists and starts an empty list of its own.
TEST_F(ProgressRecord, LevelWithoutAKillListStartsAnEmptyOne) {
    for (int level : {11, 127, -1}) {
        SCOPED_TRACE(level);
        putShortLE(Game::s_saveRecord, 90 + 2 * 4, 6);
        Game::levelIndex = level;
        Game::s_killedCount = 9;
        loadLevelProgress();
        EXPECT_EQ(Game::s_killedCount, 0);
        EXPECT_EQ(Game::s_killedCounts[4], 6);
        ASSERT_TRUE(Game::s_levelKilledIds);
        EXPECT_EQ(Game::s_levelKilledIds->length, 30);
        for (int j = 0; j < 11; ++j) EXPECT_NE(Game::s_levelKilledIds, Game::s_killedLists[j]);
        writeSaveRecord();  // and saving there keeps the stored counts
        EXPECT_EQ(rec16(90 + 2 * 4), 6);
    }
    EXPECT_EQ(logCount("keeps no kill list"), 3);
}

TEST_F(ProgressRecord, NewGameRecordAndStatics) {
    for (int i = 0; i < kRecordLength; ++i) Game::s_saveRecord[i] = 0x55;
    Game::levelIndex = 7;
    Game::maxUnlockedLevel = 9;
    Actor::s_shownText56 = true;
    Actor::s_secondWeaponOwned = true;
    startNewGame();
    const std::vector<uint8_t>& r = fakeHost().saves.at(kSaveName);
    ASSERT_EQ(r.size(), static_cast<size_t>(kRecordLength));
    for (size_t i = 0; i < r.size(); ++i) {
        const int expected = i == 36 ? 1 : (i == 64 || i == 66 || i == 70 || i == 72) ? 60 : 0;
        ASSERT_EQ(r[i], expected) << "byte " << i;
    }
    EXPECT_EQ(Game::state, GS_STORY);
    EXPECT_EQ(Game::levelIndex, 0);
    EXPECT_EQ(Game::maxUnlockedLevel, 0);
    EXPECT_FALSE(Actor::s_shownText56);
    EXPECT_FALSE(Actor::s_secondWeaponOwned);  // read back from the fresh record
    EXPECT_EQ(Actor::s_upgradeTrack1[0], 1);
    EXPECT_EQ(Game::magic, 60);
}

// A record that holds the global progress (80 bytes) but not all of the
// rest is read as far as it goes.
TEST_F(ProgressRecord, ReadSetsSaveLoadedAndCopiesAShortRecord) {
    for (const int32_t length : {80, 1740}) {
        SCOPED_TRACE(length);
        SetUp();
        std::vector<uint8_t> shorter(static_cast<size_t>(length), 0);
        shorter[2] = 3;
        shorter[static_cast<size_t>(length) - 1] = 4;
        fakeHost().saves[kSaveName] = shorter;
        Game::s_saveRecord[length] = 9;
        syncSaveRecord(false);
        EXPECT_TRUE(Game::saveLoaded);
        EXPECT_EQ(Game::s_saveRecord[2], 3);
        EXPECT_EQ(Game::s_saveRecord[length - 1], 4);
        EXPECT_EQ(Game::s_saveRecord[length], 9);  // beyond the stored bytes: unchanged
        EXPECT_TRUE(fakeHost().damagedSaves.empty());
    }
}

TEST_F(ProgressRecord, NoStoredRecordLeavesTheRecord) {
    Game::s_saveRecord[20] = 4;
    syncSaveRecord(false);
    EXPECT_FALSE(Game::saveLoaded);
    EXPECT_EQ(Game::s_saveRecord[20], 4);
    EXPECT_TRUE(fakeHost().logLines.empty());
}

// The game never writes more than its record: a longer file is damaged. It
// is not read (no Continue) and is set aside, the player told, before the
// next save replaces it; it was replaced with a log line only.
// Nor does it write one that ends before the global progress (80 bytes):
// such a file was taken as no save (16 bytes or fewer: no checkpoint) or
// refused naming a field ("the maximum health is 0"), not its length.
TEST_F(ProgressRecord, LongerStoredRecordIsSetAsideAsDamagedBeforeItIsReplaced) {
    for (const size_t length : {size_t{1800}, size_t{1742}, size_t{79}, size_t{50}, size_t{17}, size_t{16}, size_t{0}}) {
        SCOPED_TRACE(length);
        SetUp();
        const std::vector<uint8_t> damaged(length, 7);
        fakeHost().saves[kSaveName] = damaged;
        syncSaveRecord(false);
        EXPECT_FALSE(Game::saveLoaded);
        EXPECT_EQ(Game::s_saveRecord[0], 0);
        EXPECT_EQ(savedCheckpoint(), 0);  // no Continue
        EXPECT_EQ(fakeHost().saves.at(kSaveName), damaged);
        ASSERT_EQ(fakeHost().damagedSaves.size(), 1u);
        EXPECT_EQ(fakeHost().damagedSaves[0].first, kSaveName);
        EXPECT_EQ(fakeHost().damagedSaves[0].second, "the file has " + std::to_string(length) + " bytes (" +
                                                         std::to_string(kRecordLength) + " expected)");
        EXPECT_EQ(logCount("read failed"), 0);

        syncSaveRecord(true);
        EXPECT_EQ(logCount("replacing the stored record of 1800 bytes"), length == 1800 ? 1 : 0);
        EXPECT_EQ(fakeHost().saves.at(kSaveName).size(), static_cast<size_t>(kRecordLength));
    }
}

TEST_F(ProgressRecord, FailedWriteIsLoggedAndSwallowed) {
    fakeHost().failWrites = true;
    Game::s_saveRecord[14] = 3;
    EXPECT_NO_THROW(syncSaveRecord(true));
    EXPECT_EQ(logCount("save record: write failed"), 1);
    EXPECT_EQ(Game::s_saveRecord[14], 3);
    EXPECT_EQ(fakeHost().saves.count(kSaveName), 0u);
}

TEST_F(ProgressRecord, RestoreLevelStatePlacesThePlayer) {
    Game::player = make<Actor>();
    Game::s_skipPlayerRestore = false;
    Game::levelIndex = 6;
    putShortLE(Game::s_saveRecord, 18, 300);
    putShortLE(Game::s_saveRecord, 20, -10);
    putShortLE(Game::s_saveRecord, 22, 1);
    putShortLE(Game::s_saveRecord, 24, 1);
    putShortLE(Game::s_saveRecord, 28, 2);
    Game::s_saveRecord[803] = 1;
    restoreLevelState();
    EXPECT_EQ(Game::player->positionX, 300);
    EXPECT_EQ(Game::player->positionY, -30);  // levels 6 and 9 place the player 20 px higher
    EXPECT_TRUE(Game::player->facingLeft);
    EXPECT_TRUE(Game::s_levelFinished);
    EXPECT_EQ(Actor::s_chosenFormType, 2);
    EXPECT_EQ(Actor::s_formOwned[1], 1);

    Game::s_skipPlayerRestore = true;
    putShortLE(Game::s_saveRecord, 18, 5);
    restoreLevelState();
    EXPECT_EQ(Game::player->positionX, 300);
    // Leave no finished level or chosen form to the tests that follow.
    Game::player = nullptr;
    Game::s_levelFinished = false;
    Game::levelIndex = 0;
    Actor::s_chosenFormType = 0;
    Actor::s_formOwned[1] = 0;
}

// Restarting a level restores the player's values from the record, unless
// the record never held them (maximum health 0).
TEST_F(ProgressRecord, RestoreLevelStateKeepsTheRunsValuesOverAnEmptyRecord) {
    struct Row {
        int16_t recordMax, recordHealth;
        int32_t max, health;
    } rows[] = {{0, 0, 90, 30}, {120, 100, 120, 100}};
    for (const Row& r : rows) {
        putShortLE(Game::s_saveRecord, 64, r.recordMax);
        putShortLE(Game::s_saveRecord, 66, r.recordHealth);
        Game::maxHealth = 90;
        Game::health = 30;
        restoreLevelState();
        EXPECT_EQ(Game::maxHealth, r.max) << r.recordMax;
        EXPECT_EQ(Game::health, r.health) << r.recordMax;
    }
    Game::maxHealth = 60;
    Game::health = 60;
    Game::maxMagic = 60;
    Game::magic = 60;
    Actor::s_chosenFormType = 0;
}

}  // namespace
}  // namespace dkv::test
