// A health or magic piece's raise, played through the bridge on the
// generated level 3 (a chest of each kind near its start) and stored by
// level 2's save point (at its start). A piece's pickup event ends while the
// frame paints the scene and opens the upgrade screen; a softkey newly
// pressed on that frame or the ones around it opens no menu over the screen,
// so its fifth frame turns the fourth piece into the raise and its exit
// shows the HUD again. A count already at four or more (earlier builds
// stored such counts) gets its raise at the next piece and keeps the rest.
#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include "game/flow/saved_progress_check.h"
#include "tests/menus/level_game.h"

namespace dkv::test {
namespace {

constexpr int kStartingMax = 60;
constexpr int kRaisedMax = 70;

struct PieceKind {
    const char* name;
    int chestX;        // the data kit's chest of this piece near level 3's start
    int pieceType;     // the pickup event
    size_t piecesAt;   // the count's field of the record
    size_t maxAt;      // the maximum's field
};

const PieceKind kHealth{"Health", 180, 10, 68, 64};
const PieceKind kMagic{"Magic", 204, 11, 74, 70};

// Level 3 saved at its start, every level up to 10 open, `pieces` of each
// kind with no raise yet (maximum and current stats at 60); the first-time
// messages of the small pickups already shown.
std::vector<uint8_t> piecesRecord(int pieces) {
    std::vector<uint8_t> r(kRecordLength, 0);
    r[14] = 3;
    r[15] = 10;
    putLE16(r, 16, 5);
    putLE16(r, 18, 40);
    putLE16(r, 20, 319);
    putLE16(r, 36, 1);
    for (size_t at : {64, 66, 70, 72}) putLE16(r, at, kStartingMax);
    putLE16(r, 68, pieces);
    putLE16(r, 74, pieces);
    for (size_t at : {781, 782, 783}) r[at] = 1;
    return r;
}

class PieceRaise : public LevelGame {
protected:
    static bool health(const PieceKind& k) { return k.pieceType == 10; }
    static int pieces(const PieceKind& k) { return health(k) ? Game::s_healthPieces : Game::s_magicPieces; }
    static int maximum(const PieceKind& k) { return health(k) ? Game::maxHealth : Game::maxMagic; }
    static int stat(const PieceKind& k) { return health(k) ? Game::health : Game::magic; }

    static Ref<Actor> chestAt(int x) {
        for (int32_t i = 0; i < Game::actorCount; ++i) {
            const Ref<Actor>& a = Game::actors[i];
            if (a && a->type == 52 && a->positionX == x) return a;
        }
        return nullptr;
    }

    // A new run on a record with `count` pieces, from the main menu's map
    // into level 3, with the kind's chest opened: the first tick of the
    // piece's pickup event has run. The game starts as a new process would,
    // whatever the runs before left.
    void startAtTheChest(const PieceKind& k, int count) {
        startAfresh();
        fakeHost().saves[kSaveName] = piecesRecord(count);
        bootToMenu(false);
        if (HasFatalFailure()) return;
        enterFromTheMainMenuMap(3);
        if (HasFatalFailure()) return;
        const Ref<Actor> chest = chestAt(k.chestX);
        ASSERT_TRUE(chest) << "no chest at x " << k.chestX;
        gameKeyPressed(kKeyRight);
        for (int i = 0; i < 200 && chest->state != 106; ++i) tickGame();
        gameKeyReleased(kKeyRight);
        ASSERT_EQ(chest->state, 106) << "the chest never offered to open";
        tap(kKeyFire);
        tickUntil("the piece's pickup event", [] { return Game::modalActive; });
        ASSERT_EQ(Game::s_modalType, k.pieceType);
    }

    // From the upgrade screen: any key once it takes keys, back to play.
    static void leaveTheUpgradeScreen() {
        tickUntil("the upgrade screen taking keys", [] { return Game::s_upgradeScreenFrame > 10; }, 20);
        ASSERT_EQ(Game::state, GS_UPGRADE);
        tap(kKeyFire);
        ASSERT_EQ(Game::state, GS_PLAYING);
    }

    // A death answered No, then level 2, whose save point at the player's
    // start stores the run: the record it stored.
    static std::vector<uint8_t> storedAtTheSavePoint() {
        dieAndOpenTheMap();
        chooseOnTheMap(2);
        playWhenLoaded();
        ticks(5);
        const std::vector<uint8_t> stored = savedRecord();
        EXPECT_EQ(stored.size(), static_cast<size_t>(kRecordLength));
        if (stored.size() != static_cast<size_t>(kRecordLength)) return stored;
        EXPECT_EQ(stored[14], 2);
        EXPECT_NE(getLE16(stored, 16), 0) << "no save point stored the record";
        EXPECT_EQ(savedProgressFault(), "") << "the game stored a record it refuses";
        return stored;
    }

    // The upgrade screen's black box (slots, rings and text; the key prompt
    // below it left out) as drawn in the last frame.
    static std::vector<uint32_t> upgradeBox() {
        const FrameView f = currentFrame();
        std::vector<uint32_t> box;
        if (f.width < 240 || f.height < 320) {
            ADD_FAILURE() << "a frame of " << f.width << " x " << f.height;
            return box;
        }
        const int left = (f.width - 240) / 2;
        for (int y = 30; y < 258; ++y)
            for (int x = 19; x < 221; ++x)
                box.push_back(f.pixels[static_cast<size_t>(y) * static_cast<size_t>(f.width) +
                                       static_cast<size_t>(left + x)]);
        return box;
    }
};

// ---------------------------------------------------------------------------
// A softkey on the ticks around the pickup's end.

struct SoftkeyCase {
    const char* name;
    const PieceKind* kind;
    int32_t softkey;  // left: the pause menu, right: the investment menu
};

void PrintTo(const SoftkeyCase& c, std::ostream* os) { *os << c.name; }

const SoftkeyCase kSoftkeyCases[] = {
    {"HealthPieceLeftSoftkey", &kHealth, kKeyLeftSoftkey},
    {"HealthPieceRightSoftkey", &kHealth, kKeyRightSoftkey},
    {"MagicPieceLeftSoftkey", &kMagic, kKeyLeftSoftkey},
    {"MagicPieceRightSoftkey", &kMagic, kKeyRightSoftkey},
};

class SoftkeyAtThePickupsEnd : public PieceRaise, public ::testing::WithParamInterface<SoftkeyCase> {};

TEST_P(SoftkeyAtThePickupsEnd, TheFourthPieceIsRaisedShownInPlayAndStored) {
    const SoftkeyCase& c = GetParam();
    const PieceKind& k = *c.kind;

    // Without a key: the tick (counted from the event's first) at whose end
    // the upgrade screen is open.
    startAtTheChest(k, 3);
    if (HasFatalFailure()) return;
    int endTick = 0;
    while (endTick < 400 && Game::state == GS_PLAYING) {
        tickGame();
        ++endTick;
    }
    ASSERT_EQ(Game::state, GS_UPGRADE);
    ASSERT_GT(endTick, 3);

    // The softkey goes down before the tick `pressTick` and up after it, so
    // the game sees it as new on the tick after: the two ticks before the
    // pickup's end, the end itself and the tick after it.
    for (int pressTick = endTick - 2; pressTick <= endTick + 1; ++pressTick) {
        SCOPED_TRACE("softkey down for tick " + std::to_string(pressTick) + ", the pickup ending on tick " +
                     std::to_string(endTick));
        startAtTheChest(k, 3);
        if (HasFatalFailure()) return;
        for (int t = 1; t <= endTick + 2; ++t) {
            if (t == pressTick) gameKeyPressed(c.softkey);
            tickGame();
            if (t == pressTick) gameKeyReleased(c.softkey);
            if (t >= endTick) {
                ASSERT_EQ(Game::state, GS_UPGRADE) << "tick " << t << ": the softkey took the upgrade screen's place";
            }
        }
        EXPECT_FALSE(Game::s_hudVisible) << "the HUD over the upgrade screen";
        leaveTheUpgradeScreen();
        if (HasFatalFailure()) return;

        EXPECT_TRUE(Game::s_hudVisible) << "the HUD stays hidden back in play";
        EXPECT_EQ(pieces(k), 0);
        EXPECT_EQ(maximum(k), kRaisedMax);
        EXPECT_EQ(stat(k), kRaisedMax) << "the raise refills";
        // (The fire that opens the magic chest opens the health chest beside
        // it too, and that piece's event starts right after: it hides the
        // HUD again, so the HUD is looked at on the first frames of play.)
        tickGame();
        EXPECT_EQ(Game::state, GS_PLAYING);
        EXPECT_TRUE(Game::s_hudVisible);

        const std::vector<uint8_t> stored = storedAtTheSavePoint();
        if (HasFatalFailure() || stored.size() != static_cast<size_t>(kRecordLength)) return;
        EXPECT_EQ(getLE16(stored, k.piecesAt), 0);
        EXPECT_EQ(getLE16(stored, k.maxAt), kRaisedMax);
    }
}

INSTANTIATE_TEST_SUITE_P(Pieces, SoftkeyAtThePickupsEnd, ::testing::ValuesIn(kSoftkeyCases),
                         [](const ::testing::TestParamInfo<SoftkeyCase>& i) { return std::string(i.param.name); });

// ---------------------------------------------------------------------------
// The next piece on a record's count: four pieces of a count of four or more
// become the raise, the rest stay; below four nothing is raised.

void PrintTo(const PieceKind& k, std::ostream* os) { *os << k.name; }

class CountAtTheNextPiece : public PieceRaise, public ::testing::WithParamInterface<PieceKind> {};

TEST_P(CountAtTheNextPiece, FourOrMoreGiveTheRaiseAndKeepTheRest) {
    const PieceKind& k = GetParam();
    struct Row {
        int before;      // the record's count
        int after;       // the count after the next piece's screen
        int maxAfter;
        bool raised;     // the screen shows four full slots and the raise's text
    };
    const Row rows[] = {
        {3, 0, kRaisedMax, true},  // the fourth piece: the screen every other row is held against
        {2, 3, kStartingMax, false},
        {4, 1, kRaisedMax, true},  // a fourth piece whose screen was skipped
        {5, 2, kRaisedMax, true},
        {7, 4, kRaisedMax, true},  // the next screen raises again
        {32767, 32764, kRaisedMax, true},  // the largest count a record holds
    };
    std::vector<uint32_t> fourBefore, fourAfter;  // the fourth piece's box, before and after its raise
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(k.name) + " pieces " + std::to_string(row.before));
        startAtTheChest(k, row.before);
        if (HasFatalFailure()) return;
        tickUntil("the upgrade screen", [] { return Game::state == GS_UPGRADE; });
        if (HasFatalFailure()) return;
        EXPECT_EQ(pieces(k), row.before + 1);
        tickUntil("the screen's third frame", [] { return Game::s_upgradeScreenFrame == 3; }, 10);
        const std::vector<uint32_t> before = upgradeBox();
        EXPECT_EQ(maximum(k), kStartingMax) << "raised before the fifth frame";
        tickUntil("the screen's eighth frame", [] { return Game::s_upgradeScreenFrame == 8; }, 10);
        const std::vector<uint32_t> after = upgradeBox();
        EXPECT_EQ(pieces(k), row.after);
        EXPECT_EQ(maximum(k), row.maxAfter);
        if (row.raised) {
            EXPECT_EQ(stat(k), kRaisedMax) << "the raise refills";
        }

        if (fourBefore.empty()) {
            fourBefore = before;
            fourAfter = after;
        } else if (row.raised) {
            EXPECT_TRUE(before == fourBefore) << "the screen before the raise does not show four pieces";
            EXPECT_TRUE(after == fourAfter) << "the screen after the raise does not show it";
        } else {
            EXPECT_FALSE(before == fourBefore) << "fewer than four pieces shown as a raise";
            EXPECT_FALSE(after == fourAfter) << "fewer than four pieces shown as a raise";
        }

        leaveTheUpgradeScreen();
        if (HasFatalFailure()) return;
        EXPECT_TRUE(Game::s_hudVisible);
        const std::vector<uint8_t> stored = storedAtTheSavePoint();
        if (HasFatalFailure() || stored.size() != static_cast<size_t>(kRecordLength)) return;
        EXPECT_EQ(getLE16(stored, k.piecesAt), row.after);
        EXPECT_EQ(getLE16(stored, k.maxAt), row.maxAfter);
    }
}

INSTANTIATE_TEST_SUITE_P(Pieces, CountAtTheNextPiece, ::testing::Values(kHealth, kMagic),
                         [](const ::testing::TestParamInfo<PieceKind>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace dkv::test
