// Health and magic pieces past four, played through the bridge on the
// generated level 3 (a chest of each kind near its start) and level 2 (a
// save point at its start). A piece's pickup event ends while the frame
// paints the scene and opens the upgrade screen; a softkey newly pressed on
// that frame is seen by play right after and opens the pause menu (left) or
// the investment menu (right) in its place. The piece is counted, but the
// screen that turns four pieces into a raise never runs: back in play the
// count stays at 4 with no raise, the next piece makes it 5 (the screen,
// which raises only at exactly four, gives 10 points back), and a save
// point stores 5. Continue plays that record like any other.
#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include "game/flow/saved_progress_check.h"
#include "tests/menus/level_game.h"

namespace dkv::test {
namespace {

constexpr int kHealthChestX = 180;  // the data kit's chests near level 3's start
constexpr int kMagicChestX = 204;
constexpr int kStartingPieces = 3;
constexpr int kStartingMax = 60;

struct PieceCase {
    const char* name;
    int chestX;
    int pieceType;     // the pickup event
    size_t piecesAt;   // the count's field of the record
    size_t maxAt;      // the maximum's field
    int32_t softkey;
    int32_t menuState;  // what the softkey opens
};

void PrintTo(const PieceCase& c, std::ostream* os) { *os << c.name; }

const PieceCase kCases[] = {
    {"HealthPieceLeftSoftkey", kHealthChestX, 10, 68, 64, kKeyLeftSoftkey, GS_PAUSE_MENU},
    {"HealthPieceRightSoftkey", kHealthChestX, 10, 68, 64, kKeyRightSoftkey, GS_INVEST_MENU},
    {"MagicPieceLeftSoftkey", kMagicChestX, 11, 74, 70, kKeyLeftSoftkey, GS_PAUSE_MENU},
    {"MagicPieceRightSoftkey", kMagicChestX, 11, 74, 70, kKeyRightSoftkey, GS_INVEST_MENU},
};

// Level 3 saved at its start, every level up to 10 open, three pieces of
// each kind; the first-time messages of the small pickups already shown.
std::vector<uint8_t> threePiecesRecord() {
    std::vector<uint8_t> r(kRecordLength, 0);
    r[14] = 3;
    r[15] = 10;
    putLE16(r, 16, 5);
    putLE16(r, 18, 40);
    putLE16(r, 20, 319);
    putLE16(r, 36, 1);
    for (size_t at : {64, 66, 70, 72}) putLE16(r, at, kStartingMax);
    putLE16(r, 68, kStartingPieces);
    putLE16(r, 74, kStartingPieces);
    for (size_t at : {781, 782, 783}) r[at] = 1;
    return r;
}

class PiecesPastFour : public LevelGame, public ::testing::WithParamInterface<PieceCase> {
protected:
    static int pieces() { return GetParam().pieceType == 10 ? Game::s_healthPieces : Game::s_magicPieces; }
    static int maximum() { return GetParam().pieceType == 10 ? Game::maxHealth : Game::maxMagic; }

    static Ref<Actor> chestAt(int x) {
        for (int32_t i = 0; i < Game::actorCount; ++i) {
            const Ref<Actor>& a = Game::actors[i];
            if (a && a->type == 52 && a->positionX == x) return a;
        }
        return nullptr;
    }

    // A new run on the three-piece record, from the main menu's map into
    // level 3, with the case's chest opened.
    void startAtTheChest() {
        startAfresh();
        fakeHost().saves[kSaveName] = threePiecesRecord();
        bootToMenu(false);
        if (HasFatalFailure()) return;
        enterFromTheMainMenuMap(3);
        if (HasFatalFailure()) return;
        openTheChest();
    }

    // Walks right to the case's chest until it offers to open, opens it with
    // fire and waits for the piece it releases to start its pickup event.
    static void openTheChest() {
        const Ref<Actor> chest = chestAt(GetParam().chestX);
        ASSERT_TRUE(chest) << "no chest at x " << GetParam().chestX;
        gameKeyPressed(kKeyRight);
        for (int i = 0; i < 200 && chest->state != 106; ++i) tickGame();
        gameKeyReleased(kKeyRight);
        ASSERT_EQ(chest->state, 106) << "the chest never offered to open";
        tap(kKeyFire);
        tickUntil("the piece's pickup event", [] { return Game::modalActive; });
        ASSERT_EQ(Game::s_modalType, GetParam().pieceType);
    }
};

TEST_P(PiecesPastFour, ASoftkeyOnTheFrameThePickupEndsSkipsTheRaiseAndASavePointStoresFive) {
    const PieceCase& c = GetParam();

    // Without the softkey: the event ends into the upgrade screen, whose
    // fifth frame turns the fourth piece into a raise. The frames from the
    // event's start to its end time the softkey below. The game starts as a
    // new process would, whatever the tests before left.
    startAtTheChest();
    if (HasFatalFailure()) return;
    int eventFrames = 0;
    while (eventFrames < 400 && Game::state == GS_PLAYING) {
        tickGame();
        ++eventFrames;
    }
    ASSERT_EQ(Game::state, GS_UPGRADE);
    ticks(6);
    EXPECT_EQ(pieces(), 0);
    EXPECT_EQ(maximum(), kStartingMax + 10);

    // The same from the start, with the softkey pressed so that play sees it
    // as new on the frame the event ends (a key is new in the frame after the
    // one it went down before).
    startAtTheChest();
    if (HasFatalFailure()) return;
    for (int f = 1; f < eventFrames - 1; ++f) tickGame();
    ASSERT_TRUE(Game::modalActive);
    gameKeyPressed(c.softkey);
    tickGame();
    gameKeyReleased(c.softkey);
    ASSERT_TRUE(Game::modalActive) << "the event ended a frame early";
    tickGame();
    EXPECT_FALSE(Game::modalActive);
    ASSERT_EQ(Game::state, c.menuState) << "the softkey did not open its menu over the upgrade screen";
    EXPECT_EQ(pieces(), kStartingPieces + 1);
    EXPECT_EQ(Game::s_upgradeScreenFrame, 0);

    // Back to play: the pause menu's Resume, the investment menu's back key.
    if (c.softkey == kKeyLeftSoftkey) {
        ASSERT_EQ(currentItem(), 12);
        select();
    } else {
        tap(kKeyRightSoftkey);
        ticks(5);
    }
    ASSERT_EQ(Game::state, GS_PLAYING);
    ticks(20);
    EXPECT_EQ(Game::state, GS_PLAYING);
    EXPECT_EQ(pieces(), 4);
    EXPECT_EQ(maximum(), kStartingMax) << "four pieces raised the maximum after all";

    // The next piece: the level again (its chest is back, the record keeps
    // no kill of it), the upgrade screen at five pieces, no raise.
    dieAndOpenTheMap();
    chooseOnTheMap(3);
    playWhenLoaded();
    ASSERT_EQ(pieces(), 4) << "the run's count did not reach the level";
    openTheChest();
    if (HasFatalFailure()) return;
    tickUntil("the upgrade screen", [] { return Game::state == GS_UPGRADE; });
    ticks(12);
    EXPECT_EQ(pieces(), 5);
    EXPECT_EQ(maximum(), kStartingMax);
    tap(kKeyFire);
    ASSERT_EQ(Game::state, GS_PLAYING);

    // Level 2's save point at the player's start stores the run.
    dieAndOpenTheMap();
    chooseOnTheMap(2);
    playWhenLoaded();
    ticks(5);
    const std::vector<uint8_t> stored = savedRecord();
    ASSERT_EQ(stored.size(), static_cast<size_t>(kRecordLength));
    ASSERT_EQ(stored[14], 2);
    ASSERT_NE(getLE16(stored, 16), 0) << "no save point stored the record";
    EXPECT_EQ(getLE16(stored, c.piecesAt), 5);
    EXPECT_EQ(getLE16(stored, c.maxAt), kStartingMax);
    EXPECT_EQ(savedProgressFault(), "");

    // Continue on that record after a new start: played, not set aside.
    startAfresh();
    fakeHost().saves[kSaveName] = stored;
    bootToMenu(false);
    goTo(2);
    select();
    EXPECT_TRUE(fakeHost().damagedSaves.empty());
    ASSERT_EQ(Game::state, GS_LOADING);
    playWhenLoaded();
    EXPECT_EQ(Game::levelIndex, 2);
    EXPECT_EQ(pieces(), 5);
}

INSTANTIATE_TEST_SUITE_P(Pieces, PiecesPastFour, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<PieceCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace dkv::test
