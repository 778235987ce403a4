// Continue and the world map on a progress record whose global fields hold
// values the game never writes: the record is refused (the host is asked to
// keep the file aside, naming the fault), the main menu shows without
// Continue and nothing is saved; records at the edges of what the game
// writes still play.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "game/flow/progress_record.h"
#include "tests/menus/menu_fixture.h"

namespace dkv::test {
namespace {

void putLE32(std::vector<uint8_t>& r, size_t off, int32_t v) {
    putLE16(r, off, v & 0xFFFF);
    putLE16(r, off + 2, (v >> 16) & 0xFFFF);
}

struct RecordCase {
    const char* name;
    size_t offset;
    int width;      // 1: a byte, 2: s16, 4: s32
    int32_t value;
    const char* fault;  // empty: the record plays
    // A second s16 field set first, when not 0 (what the first is judged by).
    size_t withOffset = 0;
    int32_t withValue = 0;
};

const RecordCase kCases[] = {
    {"Weapon5", 30, 2, 5, "the current weapon is 5 (0 or 1 expected)"},
    {"WeaponMinus1", 30, 2, -1, "the current weapon is -1 (0 or 1 expected)"},
    {"Points-5", 76, 4, -5, "the points are -5 (0 or more expected)"},
    {"FirstTrackMinus5", 36, 2, -5, "the first weapon's upgrade track 1 is -5 (0 to 4 expected)"},
    {"WeaponLevelAboveCap", 34, 2, 4, "the second weapon's level is 4 (0 to 3 expected)"},
    {"SecondWeaponTrack1AboveCap", 38, 2, 4, "the second weapon's upgrade track 1 is 4 (0 to 3 expected)"},
    {"Track2AboveCap", 40, 2, 3, "the first weapon's upgrade track 2 is 3 (0 to 2 expected)"},
    {"Track3AboveCap", 46, 2, 4, "the second weapon's upgrade track 3 is 4 (0 to 3 expected)"},
    {"HealthPiecesMinus1", 68, 2, -1, "the health pieces are -1 (0 or more expected)"},
    {"MagicPiecesMinus1", 74, 2, -1, "the magic pieces are -1 (0 or more expected)"},
    {"Level50", 14, 1, 50, "the level is 50 (0 to 10 or 16 expected)"},
    {"LevelMinus1", 14, 1, -1, "the level is -1 (0 to 10 or 16 expected)"},
    {"Level11", 14, 1, 11, "the level is 11 (0 to 10 or 16 expected)"},
    {"Level12", 14, 1, 12, "the level is 12 (0 to 10 or 16 expected)"},
    {"HighestLevel12", 15, 1, 12, "the highest level reached is 12 (0 to 11 or 17 expected)"},
    {"HighestLevel18", 15, 1, 18, "the highest level reached is 18 (0 to 11 or 17 expected)"},
    {"MaxHealth0", 64, 2, 0, "the maximum health is 0 (60 to 120 expected)"},
    {"MaxHealthMinus5", 64, 2, -5, "the maximum health is -5 (60 to 120 expected)"},
    {"MaxHealth59", 64, 2, 59, "the maximum health is 59 (60 to 120 expected)"},
    {"MaxHealth121", 64, 2, 121, "the maximum health is 121 (60 to 120 expected)"},
    // Above the maximum no writer stores the health.
    {"Health61", 66, 2, 61, "the health is 61 (at most 60 expected)"},
    // The maximum magic rises from 60 by 10 up to 120, as the health's; the
    // magic is spent down to 0 and capped at its maximum (60 here).
    {"MaxMagic59", 70, 2, 59, "the maximum magic is 59 (60 to 120 expected)"},
    {"MaxMagic121", 70, 2, 121, "the maximum magic is 121 (60 to 120 expected)"},
    {"MaxMagic0", 70, 2, 0, "the maximum magic is 0 (60 to 120 expected)"},
    {"MaxMagic32767", 70, 2, 32767, "the maximum magic is 32767 (60 to 120 expected)"},
    {"MagicMinus1", 72, 2, -1, "the magic is -1 (0 to 60 expected)"},
    {"Magic61", 72, 2, 61, "the magic is 61 (0 to 60 expected)"},
    {"Magic32767", 72, 2, 32767, "the magic is 32767 (0 to 60 expected)"},
    // Invested points: 0 up to the row's next price. The prices by upgrade
    // level, the same for both weapons: level 500, 1000, 2500; track 1 500,
    // 1000, 3000 (the first weapon's track 1 starts at 1, its level 0);
    // track 3 500, 1000, 2500; track 2 800, 2500. The record holds the first
    // upgrade of each row to buy.
    {"InvestedLevelMinus1", 48, 2, -1, "the points invested in the first weapon's level are -1 (0 to 500 expected)"},
    {"InvestedLevel501", 48, 2, 501, "the points invested in the first weapon's level are 501 (0 to 500 expected)"},
    {"InvestedTrack1Of501", 50, 2, 501,
     "the points invested in the first weapon's upgrade track 1 are 501 (0 to 500 expected)"},
    {"InvestedTrack3At32767", 52, 2, 32767,
     "the points invested in the first weapon's upgrade track 3 are 32767 (0 to 500 expected)"},
    {"InvestedTrack2Of801", 54, 2, 801,
     "the points invested in the first weapon's upgrade track 2 are 801 (0 to 800 expected)"},
    {"SecondWeaponInvestedLevel501", 56, 2, 501,
     "the points invested in the second weapon's level are 501 (0 to 500 expected)"},
    {"SecondWeaponInvestedTrack1Minus5", 58, 2, -5,
     "the points invested in the second weapon's upgrade track 1 are -5 (0 to 500 expected)"},
    {"SecondWeaponInvestedTrack3Of501", 60, 2, 501,
     "the points invested in the second weapon's upgrade track 3 are 501 (0 to 500 expected)"},
    {"SecondWeaponInvestedTrack2Of801", 62, 2, 801,
     "the points invested in the second weapon's upgrade track 2 are 801 (0 to 800 expected)"},
    // The edges of what the game writes: a health of 0 or below (the hidden
    // free mode at an exit or a save point, or a blow on that tick; -100
    // after an auto-scroll death), and the highest level reached after an
    // exit of the final level.
    {"Health0", 66, 2, 0, ""},
    {"HealthMinus5", 66, 2, -5, ""},
    {"HealthMinus100", 66, 2, -100, ""},
    {"HighestLevel17", 15, 1, 17, ""},
    {"Health1", 66, 2, 1, ""},
    {"Weapon1", 30, 2, 1, ""},
    {"Level16", 14, 1, 16, ""},
    {"HighestLevel11", 15, 1, 11, ""},
    {"FirstTrackAtItsCap", 36, 2, 4, ""},
    {"WeaponLevelAtItsCap", 32, 2, 3, ""},
    {"HealthPieces4", 68, 2, 4, ""},
    // Counts past 4, as earlier builds stored them (a pause on the frame a
    // piece's pickup ended skipped the upgrade screen), up to the most a
    // count holds (the next piece's upgrade screen takes four off).
    {"HealthPieces5", 68, 2, 5, ""},
    {"MagicPieces9", 74, 2, 9, ""},
    {"HealthPieces32767", 68, 2, 32767, ""},
    {"MaxHealth120", 64, 2, 120, ""},
    {"Points2Billion", 76, 4, 2000000000, ""},
    // A coin stops the points at the largest int.
    {"PointsAtTheLargestInt", 76, 4, 2147483647, ""},
    {"MaxMagic60", 70, 2, 60, ""},
    {"Magic0", 72, 2, 0, ""},
    {"Magic60", 72, 2, 60, ""},
    {"InvestedLevel500", 48, 2, 500, ""},
    {"InvestedTrack1Of500", 50, 2, 500, ""},
    {"InvestedTrack2Of800", 54, 2, 800, ""},
    {"SecondWeaponInvestedTrack2Of800", 62, 2, 800, ""},
    // At the cap a row holds the full price of its last upgrade.
    {"CappedLevelHoldsItsLastPrice", 48, 2, 2500, "", 32, 3},
    {"CappedLevelAboveItsLastPrice", 48, 2, 2501,
     "the points invested in the first weapon's level are 2501 (0 to 2500 expected)", 32, 3},
    {"CappedSecondWeaponTrack2HoldsItsLastPrice", 62, 2, 2500, "", 42, 2},
    {"CappedSecondWeaponTrack2AboveItsLastPrice", 62, 2, 2501,
     "the points invested in the second weapon's upgrade track 2 are 2501 (0 to 2500 expected)", 42, 2},
    // Past the first upgrade: the next price.
    {"Track1At3Holds3000", 50, 2, 3000, "", 36, 3},
    {"Track1At3Above3000", 50, 2, 3001,
     "the points invested in the first weapon's upgrade track 1 are 3001 (0 to 3000 expected)", 36, 3},
    {"MaxMagic120Magic120", 72, 2, 120, "", 70, 120},
    {"MaxMagic90Magic91", 72, 2, 91, "the magic is 91 (0 to 90 expected)", 70, 90},
};

class DamagedSave : public MenuGame,
                    public ::testing::WithParamInterface<std::pair<RecordCase, int>> {};

TEST_P(DamagedSave, IsRefusedOrPlays) {
    const RecordCase& c = GetParam().first;
    const int item = GetParam().second;  // 2 continue, 3 world map
    std::vector<uint8_t> record = playableRecord();
    if (c.withOffset != 0) putLE16(record, c.withOffset, c.withValue);
    if (c.width == 1) record[c.offset] = static_cast<uint8_t>(c.value);
    if (c.width == 2) putLE16(record, c.offset, c.value);
    if (c.width == 4) putLE32(record, c.offset, c.value);
    fakeHost().saves[kSaveName] = record;
    // What a new process starts with, so that the checks below see whether
    // the refused record restored anything (an earlier case may have played
    // an accepted one).
    Actor::s_currentWeapon = 0;
    Game::s_points = 0;
    bootToMenu(false);
    goTo(item);
    select();
    if (*c.fault == '\0') {
        EXPECT_EQ(Game::state, item == 2 ? GS_LOADING : GS_WORLD_MAP);
        EXPECT_TRUE(fakeHost().damagedSaves.empty());
        return;
    }
    // Told, with the file kept aside by the host.
    ASSERT_EQ(fakeHost().damagedSaves.size(), 1u);
    EXPECT_EQ(fakeHost().damagedSaves[0].first, kSaveName);
    EXPECT_EQ(fakeHost().damagedSaves[0].second, c.fault);
    EXPECT_NE(std::find(fakeHost().logLines.begin(), fakeHost().logLines.end(),
                        std::string("save record: refused, ") + c.fault),
              fakeHost().logLines.end());
    // As with no save: the main menu without Continue, nothing restored.
    ticks(5);
    EXPECT_EQ(Game::state, GS_MAIN_MENU);
    EXPECT_EQ(currentItem(), 1);  // new game
    for (int i = 0; i < 12; ++i) {
        tap(kKeyRight);
        EXPECT_NE(currentItem(), 2);
        EXPECT_NE(currentItem(), 3);
    }
    EXPECT_FALSE(Game::saveLoaded);
    EXPECT_EQ(Actor::s_currentWeapon, 0);
    EXPECT_EQ(Game::s_points, 0);
    // Nothing written, at exit neither: the file stays as it was.
    goTo(9);
    select();
    answer(true);
    for (int i = 0; i < 10 && !isGameFinished(); ++i) tickGame();
    EXPECT_TRUE(isGameFinished());
    EXPECT_TRUE(fakeHost().saveWrites.empty());
    EXPECT_EQ(fakeHost().saves[kSaveName], record);
}

std::vector<std::pair<RecordCase, int>> allCases() {
    std::vector<std::pair<RecordCase, int>> all;
    for (const RecordCase& c : kCases)
        for (int item : {2, 3}) all.emplace_back(c, item);
    return all;
}

INSTANTIATE_TEST_SUITE_P(Records, DamagedSave, ::testing::ValuesIn(allCases()),
                         [](const ::testing::TestParamInfo<std::pair<RecordCase, int>>& i) {
                             std::string name = i.param.first.name;
                             for (char& ch : name)
                                 if (ch == '-') ch = 'M';
                             return name + (i.param.second == 2 ? "Continue" : "WorldMap");
                         });

}  // namespace
}  // namespace dkv::test
