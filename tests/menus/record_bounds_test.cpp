// From a progress record at each edge of what the game's check takes
// (tests/support/record_bounds.h), the game's writers played through the
// bridge on the generated levels: a health piece's and a magic piece's
// pickup with the upgrade screen after each, the large coins of a chest, the
// investment menu with fire held on every row of both weapons, the death
// screen's No, level 2's save point, the death screen's Yes and the level's
// end. Every record stored on the way is one the check takes: no writer
// carries a field out of its bounds (the points stop at the largest int, a
// pieces count past 4 loses four at the upgrade screen), and no frame
// fails.
#include <string>
#include <vector>

#include "game/flow/damaged_data_watch.h"
#include "game/flow/progress_record.h"
#include "game/flow/saved_progress_check.h"
#include "game/world/level_finish.h"
#include "tests/menus/level_game.h"
#include "tests/support/record_bounds.h"

namespace dkv::test {
namespace {

constexpr int kHealthChestX = 180;  // the data kit's chests near level 3's start
constexpr int kMagicChestX = 204;
constexpr int kCoinChestX = 228;
constexpr int kPayFrames = 60;  // fire held on each row of the investment menu

class RecordBounds : public LevelGame, public ::testing::WithParamInterface<bounds::BoundRecord> {
protected:
    static Ref<Actor> chestAt(int x) {
        for (int32_t i = 0; i < Game::actorCount; ++i) {
            const Ref<Actor>& a = Game::actors[i];
            if (a && a->type == 52 && a->positionX == x) return a;
        }
        return nullptr;
    }

    // Right to the chest until it offers to open, then fire.
    static void openChest(int x) {
        const Ref<Actor> chest = chestAt(x);
        ASSERT_TRUE(chest) << "no chest at x " << x;
        gameKeyPressed(kKeyRight);
        for (int i = 0; i < 200 && chest->state != 106; ++i) tickGame();
        gameKeyReleased(kKeyRight);
        ASSERT_EQ(chest->state, 106) << "the chest at x " << x << " never offered to open";
        tap(kKeyFire);
    }

    // A piece's chest: the pickup event, the upgrade screen, back to play.
    static void takePiece(int x, int event) {
        openChest(x);
        tickUntil("the piece's pickup event", [] { return Game::modalActive; });
        ASSERT_EQ(Game::s_modalType, event);
        tickUntil("the upgrade screen", [] { return Game::state == GS_UPGRADE; });
        ticks(12);
        tap(kKeyFire);
        tickUntil("play after the upgrade screen", [] { return Game::state == GS_PLAYING; }, 20);
    }

    // The stored record, read back through the game's check.
    static std::string faultOfStored() {
        const std::vector<uint8_t> stored = savedRecord();
        if (stored.size() != static_cast<size_t>(kRecordLength)) return "no record stored";
        Arr<int8_t> r = newByteArray(kRecordLength);
        for (int32_t i = 0; i < kRecordLength; ++i) r[i] = static_cast<int8_t>(stored[static_cast<size_t>(i)]);
        return savedProgressFault(r);
    }

    // Nothing failed: no frame ended in an exception and what is stored is
    // taken back.
    static void expectSound(const char* after) {
        SCOPED_TRACE(after);
        EXPECT_EQ(failedFrameRun(), 0);
        EXPECT_EQ(gameStop(), GameStop::None) << gameStopReport();
        for (const std::string& line : fakeHost().logLines)
            EXPECT_EQ(line.find("xception"), std::string::npos) << line;
        EXPECT_EQ(faultOfStored(), "");
        EXPECT_GE(Game::s_points, 0);
        EXPECT_GE(Game::magic, 0);
        EXPECT_LE(Game::magic, Game::maxMagic);
    }
};

TEST_P(RecordBounds, WritersStoreOnlyRecordsTheCheckTakes) {
    const std::vector<uint8_t> record = bounds::recordOf(GetParam());
    startAfresh();
    fakeHost().saves[kSaveName] = record;
    bootToMenu(false);
    ASSERT_EQ(faultOfStored(), "") << "the check refuses the record it starts from";
    enterFromTheMainMenuMap(3);
    if (HasFatalFailure()) return;
    expectSound("entering level 3");

    takePiece(kHealthChestX, 10);
    if (HasFatalFailure()) return;
    expectSound("a health piece");
    takePiece(kMagicChestX, 11);
    if (HasFatalFailure()) return;
    expectSound("a magic piece");

    // Coins only add, and stop at the largest int.
    const int32_t pointsBefore = Game::s_points;
    openChest(kCoinChestX);
    if (HasFatalFailure()) return;
    ticks(80);
    ASSERT_EQ(Game::state, GS_PLAYING);
    if (pointsBefore == bounds::kMostPoints) {
        EXPECT_EQ(Game::s_points, bounds::kMostPoints);
    } else {
        EXPECT_GT(Game::s_points, pointsBefore) << "no coin reached the player";
    }
    expectSound("the coins");

    // The investment menu: fire held on each row of each weapon. Paying
    // never raises the points.
    tap(kKeyRightSoftkey);
    tickUntil("the investment menu", [] { return Game::state == GS_INVEST_MENU; }, 20);
    for (int w = 0; w < 2; ++w) {
        for (int row = 0; row < 4; ++row) {
            SCOPED_TRACE("weapon " + std::to_string(Game::s_investWeapon) + " row " + std::to_string(Game::s_investRow));
            int32_t last = Game::s_points;
            gameKeyPressed(kKeyFire);
            for (int f = 0; f < kPayFrames; ++f) {
                tickGame();
                ASSERT_LE(Game::s_points, last) << "paying raised the points";
                ASSERT_GE(Game::s_points, 0);
                last = Game::s_points;
            }
            gameKeyReleased(kKeyFire);
            ticks(2);
            if (Game::s_investMessageOpen) tap(kKeyFire);
            ASSERT_FALSE(Game::s_investMessageOpen);
            tap(kKeyDown);
        }
        tap(kKeyRight);  // the other weapon
    }
    tap(kKeyRightSoftkey);
    tickUntil("play after the investment menu", [] { return Game::state == GS_PLAYING; }, 20);
    expectSound("the investment menu");

    // The death screen's No stores the record as it stands.
    dieAndOpenTheMap();
    if (HasFatalFailure()) return;
    expectSound("the death screen's No");

    // Level 2's save point, at the player's start.
    chooseOnTheMap(2);
    if (HasFatalFailure()) return;
    playWhenLoaded();
    if (HasFatalFailure()) return;
    ticks(5);
    ASSERT_EQ(savedRecord().at(14), 2);
    ASSERT_NE(getLE16(savedRecord(), 16), 0) << "no save point stored the record";
    expectSound("level 2's save point");

    // The death screen's Yes: the level again from the save point.
    Game::health = 0;
    tickUntil("the death screen", [] { return Game::state == GS_DEATH; });
    ticks(2);
    tap(kKeyLeftSoftkey);
    tickUntil("play after Yes", [] { return Game::state == GS_PLAYING; }, 12);
    ticks(10);
    expectSound("the death screen's Yes");

    // The level's end, to the world map.
    finishLevel(true);
    ticks(5);
    EXPECT_EQ(getLE16(savedRecord(), 24), 1);
    expectSound("the level's end");
}

// Free mode's quick pay (a second press of fire within a few frames pays a
// row at once) with the points at the largest int and part of the price
// already paid in: the row is bought, for what was left of its price.
TEST_F(RecordBounds, FreeModeQuickPayAtTheLargestPointsBuysTheRow) {
    constexpr int32_t kPaidIn = 100;  // of the first weapon level's 500
    bounds::BoundRecord b{"", {{76, 4, bounds::kMostPoints}, {48, 2, kPaidIn}}};
    startAfresh();
    fakeHost().saves[kSaveName] = bounds::recordOf(b);
    bootToMenu(false);
    enterFromTheMainMenuMap(3);
    if (HasFatalFailure()) return;
    // Free mode on (the hidden mode open; it gives its own points), then
    // the record's points back: the pause menu's restart.
    Game::s_hiddenMode = true;
    tap(kKeyStar);
    ASSERT_TRUE(Actor::s_freeMode);
    tap(kKeyLeftSoftkey);
    tickUntil("the pause menu", [] { return Game::state == GS_PAUSE_MENU; }, 20);
    for (int i = 0; i < 8 && currentItem() != MenuItem::kRestart; ++i) tap(kKeyDown);
    ASSERT_EQ(currentItem(), MenuItem::kRestart);
    select();
    answer(true);
    tickUntil("play after the restart", [] { return Game::state == GS_PLAYING; }, 20);
    ASSERT_TRUE(Actor::s_freeMode);
    ASSERT_EQ(Game::s_points, bounds::kMostPoints);

    tap(kKeyRightSoftkey);
    tickUntil("the investment menu", [] { return Game::state == GS_INVEST_MENU; }, 20);
    for (int i = 0; i < 4 && Game::s_investRow != 0; ++i) tap(kKeyUp);
    ASSERT_EQ(Game::s_investRow, 0);
    ASSERT_EQ(Game::s_investWeapon, 0);
    // Two presses of fire, each seen as new while it is held.
    for (int press = 0; press < 2; ++press) {
        gameKeyPressed(kKeyFire);
        ticks(2);
        gameKeyReleased(kKeyFire);
        tickGame();
    }
    ticks(2);
    EXPECT_EQ(Actor::s_weaponLevel[0], 1);
    EXPECT_EQ(Game::s_points, bounds::kMostPoints - (500 - kPaidIn));
    EXPECT_EQ(Game::s_investedPoints[0], 0);
}

// The investment menu with fire held buys every row of both weapons up to
// its cap, where it leaves the last upgrade's full price: the record a save
// point stores then is one the check takes.
TEST_F(RecordBounds, TheInvestmentMenuPaysEveryRowToItsCap) {
    bounds::BoundRecord b{"", {{76, 4, bounds::kMostPoints}}};
    startAfresh();
    fakeHost().saves[kSaveName] = bounds::recordOf(b);
    bootToMenu(false);
    enterFromTheMainMenuMap(3);
    if (HasFatalFailure()) return;
    tap(kKeyRightSoftkey);
    tickUntil("the investment menu", [] { return Game::state == GS_INVEST_MENU; }, 20);
    for (int w = 0; w < 2; ++w) {
        for (int row = 0; row < 4; ++row) {
            SCOPED_TRACE("weapon " + std::to_string(w) + " row " + std::to_string(row));
            ASSERT_EQ(Game::s_investWeapon, w);
            ASSERT_EQ(Game::s_investRow, row);
            for (int f = 0; f < 2000 && !Game::s_investMessageOpen; ++f) {
                gameKeyPressed(kKeyFire);
                tickGame();
                if (!Game::s_investMessageOpen) continue;
                // Bought (or capped): the message closed, fire again.
                gameKeyReleased(kKeyFire);
                ticks(2);
                const bool capped = Game::s_confirmKind == 5;  // the capped message
                tap(kKeyFire);
                ASSERT_FALSE(Game::s_investMessageOpen);
                if (capped) break;
            }
            gameKeyReleased(kKeyFire);
            ticks(2);
            ASSERT_FALSE(Game::s_investMessageOpen);
            tap(kKeyDown);
        }
        tap(kKeyRight);  // the other weapon, from its first row
    }
    tap(kKeyRightSoftkey);
    tickUntil("play after the investment menu", [] { return Game::state == GS_PLAYING; }, 20);
    dieAndOpenTheMap();
    if (HasFatalFailure()) return;
    chooseOnTheMap(2);
    if (HasFatalFailure()) return;
    playWhenLoaded();
    if (HasFatalFailure()) return;
    ticks(5);
    const std::vector<uint8_t> stored = savedRecord();
    ASSERT_EQ(stored.at(14), 2);
    // Each row at its cap, with its last price paid in: the level 3 (2500),
    // track 1 4 for the first weapon and 3 for the second (3000), track 3
    // 3 (2500), track 2 2 (2500).
    const int caps[8] = {3, 3, 4, 3, 2, 2, 3, 3};  // 32..46
    for (int i = 0; i < 8; ++i) EXPECT_EQ(getLE16(stored, 32 + 2 * static_cast<size_t>(i)), caps[i]) << 32 + 2 * i;
    const int lastPrices[8] = {2500, 3000, 2500, 2500, 2500, 3000, 2500, 2500};  // 48..62
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(getLE16(stored, 48 + 2 * static_cast<size_t>(i)), lastPrices[i]) << 48 + 2 * i;
    EXPECT_EQ(faultOfStored(), "");
}

// The sanitizer tree, many times slower in play, takes the records of every
// field at its low and at its high bounds through the writers; its harness
// test plays those and the records of the points, the magic, the pieces and
// the invested points.
std::vector<bounds::BoundRecord> recordsOfThisTree() {
    std::vector<bounds::BoundRecord> all = bounds::boundRecords();
#if defined(__SANITIZE_ADDRESS__)
    std::erase_if(all, [](const bounds::BoundRecord& b) { return b.name != "AllLow" && b.name != "AllHigh"; });
#endif
    return all;
}

INSTANTIATE_TEST_SUITE_P(Bounds, RecordBounds, ::testing::ValuesIn(recordsOfThisTree()),
                         [](const ::testing::TestParamInfo<bounds::BoundRecord>& i) { return i.param.name; });

}  // namespace
}  // namespace dkv::test
