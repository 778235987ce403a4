// The investment menu and the upgrade screen: the upgrade rows' caps, the
// payment sequence while select is held, the messages, leaving, and the
// upgrade screen's change of the stats on its fifth frame.
#include "actors/core/actor.h"
#include "game/flow/invest_screens.h"
#include "game/flow/upgrade_levels.h"
#include "tests/menus/menu_fixture.h"
#include "tests/support/empty_scene.h"

namespace dkv::test {
namespace {

class UpgradeRows : public ::testing::Test {
protected:
    void SetUp() override {
        initGameStatics();
        initActorStatics();
    }
};

TEST_F(UpgradeRows, CapsAndTheFirstSlotThatCanStillGoUp) {
    // A new game: row 1 of weapon 0 starts at 1 and shows level 0 at 500.
    EXPECT_EQ(getUpgradeLevel(1, 0), 0);
    EXPECT_EQ(Game::s_upgradeCosts[getUpgradeLevel(1, 0) + 3], 500);
    struct Case {
        int row, weapon, value;
        bool can;
    };
    const Case cases[] = {
        {0, 0, 2, true}, {0, 0, 3, false}, {1, 0, 3, true}, {1, 0, 4, false}, {1, 1, 3, false},
        {2, 1, 2, true}, {2, 1, 3, false}, {3, 0, 1, true}, {3, 0, 2, false},
    };
    Arr<int32_t>* arrays[] = {&Actor::s_weaponLevel, &Actor::s_upgradeTrack1, &Actor::s_upgradeTrack3,
                              &Actor::s_upgradeTrack2};
    for (const Case& c : cases) {
        (*arrays[c.row])[c.weapon] = c.value;
        EXPECT_EQ(canUpgrade(c.row, c.weapon), c.can) << c.row << "/" << c.weapon << "=" << c.value;
    }
    EXPECT_FALSE(canUpgrade(4, 0));
    EXPECT_FALSE(canUpgrade(-1, 0));

    // Every row of weapon 0 capped: the slot is on weapon 1.
    for (int w = 0; w < 2; ++w) {
        Actor::s_weaponLevel[w] = 3;
        Actor::s_upgradeTrack1[w] = w == 0 ? 4 : 3;
        Actor::s_upgradeTrack3[w] = 3;
        Actor::s_upgradeTrack2[w] = 2;
    }
    Actor::s_upgradeTrack2[1] = 1;
    Game::s_investWeapon = 0;
    EXPECT_TRUE(findUpgradeSlot());
    EXPECT_EQ(Game::s_investWeapon, 1);
    Actor::s_upgradeTrack2[1] = 2;
    EXPECT_FALSE(findUpgradeSlot());

    Game::s_investWeapon = 1;
    incrementUpgradeLevel(0);
    EXPECT_EQ(Actor::s_weaponLevel[1], 4);
    incrementUpgradeLevel(7);  // no such row: nothing
}

class InvestGame : public MenuGame {
protected:
    void enterInvestMenu(int points) {
        bootToMenu(false);
        stageEmptyScene();
        Game::s_points = points;
        Game::s_investRow = 0;
        for (int w = 0; w < 2; ++w) {
            Actor::s_weaponLevel[w] = 0;
            Game::s_investedPoints[w * 4] = 0;
        }
        Game::s_investMessageOpen = false;
        setGameState(GS_INVEST_MENU);
        ASSERT_EQ(Game::state, GS_INVEST_MENU);
        tickGame();
    }
};

TEST_F(InvestGame, HoldingSelectPaysFasterAndFaster) {
    enterInvestMenu(5000);
    gameKeyPressed(kKeyFire);
    std::vector<int> spent;
    int before = Game::s_points;
    for (int i = 0; i < 16; ++i) {
        tickGame();
        spent.push_back(before - Game::s_points);
        before = Game::s_points;
    }
    gameKeyReleased(kKeyFire);
    // The step grows by one on every frame whose menu frame count is a
    // multiple of 5; every frame pays the current step.
    int total = 0;
    for (size_t i = 1; i < spent.size(); ++i) {
        EXPECT_GE(spent[i], spent[i - 1]) << i;
        EXPECT_LE(spent[i] - spent[i - 1], 1) << i;
        total += spent[i];
    }
    total += spent[0];
    EXPECT_GT(spent.back(), 1);
    EXPECT_EQ(Game::s_investedPoints[0], total);
    EXPECT_EQ(Game::s_points, 5000 - total);
    tickGame();
    EXPECT_EQ(Game::s_investPayStep, 0);  // released: the step starts again
}

TEST_F(InvestGame, ExactlyEnoughPointsBuysTheRow) {
    enterInvestMenu(1);
    Game::s_investedPoints[0] = 499;
    gameKeyPressed(kKeyFire);
    for (int i = 0; i < 12 && !Game::s_investMessageOpen; ++i) tickGame();
    gameKeyReleased(kKeyFire);
    ASSERT_TRUE(Game::s_investMessageOpen);
    EXPECT_EQ(Game::s_confirmKind, 0);  // row 0 bought
    EXPECT_EQ(Actor::s_weaponLevel[0], 1);
    EXPECT_EQ(Game::s_points, 0);
    EXPECT_EQ(Game::s_investedPoints[0], 0);  // the row can still go up
    // Select closes the message.
    tap(kKeyFire);
    EXPECT_FALSE(Game::s_investMessageOpen);
}

TEST_F(InvestGame, NoPointsAndCappedRowsOpenTheirMessages) {
    enterInvestMenu(0);
    gameKeyPressed(kKeyFire);
    tickGame();
    tickGame();
    EXPECT_TRUE(Game::s_investMessageOpen);
    EXPECT_EQ(Game::s_confirmKind, 4);
    gameKeyReleased(kKeyFire);
    tap(kKeyFire);
    ASSERT_FALSE(Game::s_investMessageOpen);

    Game::s_points = 900;
    Actor::s_weaponLevel[0] = 3;
    gameKeyPressed(kKeyFire);
    tickGame();
    tickGame();
    gameKeyReleased(kKeyFire);
    EXPECT_TRUE(Game::s_investMessageOpen);
    EXPECT_EQ(Game::s_confirmKind, 5);
    EXPECT_EQ(Game::s_points, 900);  // nothing taken
}

TEST_F(InvestGame, TheLastPointsArePaidInBeforeTheMessage) {
    enterInvestMenu(3);
    gameKeyPressed(kKeyFire);
    for (int i = 0; i < 12 && !Game::s_investMessageOpen; ++i) tickGame();
    gameKeyReleased(kKeyFire);
    EXPECT_TRUE(Game::s_investMessageOpen);
    EXPECT_EQ(Game::s_confirmKind, 4);
    EXPECT_EQ(Game::s_points, 0);
    EXPECT_EQ(Game::s_investedPoints[0], 3);
}

TEST_F(InvestGame, RightSoftkeyReturnsToPlayWithTheShownWeapon) {
    enterInvestMenu(100);
    Actor::s_secondWeaponOwned = true;
    tap(kKeyRight);
    EXPECT_EQ(Game::s_investWeapon, 1);
    tap(kKeyDown);
    EXPECT_EQ(Game::s_investRow, 1);
    tap(kKeyUp);
    tap(kKeyUp);
    EXPECT_EQ(Game::s_investRow, 2);  // wraps to the last row (no regeneration row)
    tap(kKeyRightSoftkey);
    for (int i = 0; i < 8 && Game::state == GS_INVEST_MENU; ++i) tickGame();
    EXPECT_EQ(Game::state, GS_PLAYING);
    EXPECT_EQ(Actor::s_currentWeapon, 1);
}

struct UpgradeCase {
    int kind, pieces, maxStat, stat;
    bool regen;
    int maxAfter, statAfter, piecesAfter;
};

class UpgradeGame : public MenuGame {};

TEST_F(UpgradeGame, TheFifthFrameChangesTheStats) {
    const UpgradeCase cases[] = {
        {0, 4, 120, 30, false, 120, 120, 0},  // a fourth piece at 120 stays 120, refilled
        {0, 4, 60, 30, false, 70, 70, 0},
        {0, 2, 60, 55, false, 60, 60, 2},     // fewer pieces: +10 health, capped
        {0, 5, 60, 30, false, 70, 70, 1},     // past four: four become the raise, the rest stay
        {1, 9, 80, 10, true, 90, 90, 5},
        {1, 4, 80, 10, false, 90, 90, 0},
        {1, 3, 80, 10, false, 80, 10, 3},     // no regeneration: magic unchanged
        {1, 3, 80, 75, true, 80, 80, 3},
    };
    bootToMenu(false);
    stageEmptyScene();
    for (const UpgradeCase& c : cases) {
        Game::s_upgradeScreenKind = c.kind;
        Game::s_upgradeScreenFrame = 0;
        Game::s_upgradeApplied = false;
        Actor::s_magicRegenOwned = c.regen;
        int& maxStat = c.kind == 0 ? Game::maxHealth : Game::maxMagic;
        int& stat = c.kind == 0 ? Game::health : Game::magic;
        int& pieces = c.kind == 0 ? Game::s_healthPieces : Game::s_magicPieces;
        maxStat = c.maxStat;
        stat = c.stat;
        pieces = c.pieces;
        Game::state = GS_UPGRADE;
        ticks(4);
        EXPECT_EQ(stat, c.stat) << "before the fifth frame";
        tickGame();
        EXPECT_EQ(maxStat, c.maxAfter) << c.kind << "/" << c.pieces;
        EXPECT_EQ(stat, c.statAfter) << c.kind << "/" << c.pieces;
        EXPECT_EQ(pieces, c.piecesAfter) << c.kind << "/" << c.pieces;
        ticks(3);
        EXPECT_EQ(maxStat, c.maxAfter) << "applied once";
        // From the eleventh frame on a key returns to play.
        ticks(3);
        tap(kKeyFire);
        EXPECT_EQ(Game::state, GS_PLAYING);
        EXPECT_FALSE(Game::s_upgradeApplied);
    }
}

}  // namespace
}  // namespace dkv::test
