// Restarting a level, from the pause menu and by trying again after a death,
// on every way into the level: the generated levels 0, 5, 6 and 9 played
// through the bridge. A restart puts the player at the record's checkpoint
// when that checkpoint is one of this level (its save point reached, the
// level not finished) and the level was not entered from the main menu's
// world map since a save point was last touched (Continue counts as such a
// touch); otherwise at the level's start, as it spawned. So Continue, the
// hidden level select and the death screen's world map back into the level
// restart at the checkpoint; the main menu's world map, a new game, the
// level after a finished one, another level than the checkpoint's and a
// finished record's older checkpoint restart at the start. Either way the
// player is in view. The camera limits of a level's regions go with the
// level: the next level opens without them, and a restart at a checkpoint
// inside a region has that region's limits from its first frame, with no
// jump of the view.
#include <string>
#include <vector>

#include "game/flow/damaged_data_watch.h"
#include "game/flow/progress_record.h"
#include "tests/menus/level_game.h"

namespace dkv::test {
namespace {

// Where the data kit places the player in every level.
constexpr int32_t kStartX = 40;
constexpr int32_t kStartY = 319;
// The record's checkpoint: the place stored by a save point.
constexpr int32_t kCheckpointX = 200;
constexpr int32_t kCheckpointY = 319;
// A save point of level 2 elsewhere in that level.
constexpr int32_t kOtherLevelX = 300;
constexpr int32_t kOtherLevelY = 200;

enum class Route {
    NewGame,              // new game, the story, the world map
    WorldMapFromASave,    // the main menu's world map over a checkpoint of the level
    Continue,             // Continue at the checkpoint
    ContinueAfterTheMap,  // the world map opened and left, then Continue
    NextAfterAFinished,   // Continue over a record whose previous level is finished
    HiddenLevelSelect,    // the hidden level select over a checkpoint of the level
    SavePointElsewhere,   // the world map over a record whose save point is on level 2
};

enum class Restart { PauseMenu, TryAgain };

struct RouteCase {
    const char* name;
    Route route;
    int level;
    bool entersAtCheckpoint;    // the level was entered by Continue
    bool restartsAtCheckpoint;  // the checkpoint is this level's and the world map item did not run
};

// A record saved at a save point of `level` (checkpoint 5) with the player
// at (x, y), `finished` or not, every level up to 10 open; with
// `objectsRemoved` the first object records of the level are marked as
// removed (a restart from the checkpoint leaves them out, a fresh spawn does
// not).
std::vector<uint8_t> savePointRecord(int level, int x, int y, bool finished, bool objectsRemoved = true) {
    std::vector<uint8_t> r(kRecordLength, 0);
    r[14] = static_cast<uint8_t>(level);
    r[15] = 10;
    putLE16(r, 16, 5);
    putLE16(r, 18, x);
    putLE16(r, 20, y);
    putLE16(r, 24, finished ? 1 : 0);
    putLE16(r, 36, 1);
    for (size_t at : {64, 66, 70, 72}) putLE16(r, at, 60);
    for (size_t at : {792, 794, 796, 859}) putLE16(r, at, -1);  // level 6: nothing tracked, no zone
    if (objectsRemoved) {
        for (size_t i = 0; i < 3; ++i) r[1127 + i] = static_cast<uint8_t>(-99);
    }
    return r;
}

// A game booted to the main menu, with the ways into a level and out of it.
class LevelEntry : public LevelGame {
protected:
    void enter(const RouteCase& c) {
        const int level = c.level;
        switch (c.route) {
            case Route::NewGame:
                break;
            case Route::WorldMapFromASave:
                fakeHost().saves[kSaveName] = savePointRecord(level, kCheckpointX, kCheckpointY, false);
                break;
            case Route::Continue:
            case Route::ContinueAfterTheMap:
            case Route::HiddenLevelSelect:
                // Continue and the level select spawn every object the kill
                // lists keep, and a restart from the checkpoint honours the
                // removed marks: a record without marks has both stand alike.
                fakeHost().saves[kSaveName] = savePointRecord(level, kCheckpointX, kCheckpointY, false, false);
                break;
            case Route::NextAfterAFinished:
                fakeHost().saves[kSaveName] = savePointRecord(level - 1, kCheckpointX, kCheckpointY, true);
                break;
            case Route::SavePointElsewhere:
                fakeHost().saves[kSaveName] = savePointRecord(2, kOtherLevelX, kOtherLevelY, false);
                break;
        }
        bootToMenu(false);
        switch (c.route) {
            case Route::NewGame:
                goTo(1);
                select();
                ASSERT_EQ(Game::state, GS_STORY);
                tap(kKeyLeftSoftkey);
                tickUntil("the world map", [] { return Game::state == GS_WORLD_MAP; });
                chooseOnTheMap(level);
                break;
            case Route::WorldMapFromASave:
            case Route::SavePointElsewhere:
                goTo(3);
                select();
                ASSERT_EQ(Game::state, GS_WORLD_MAP);
                chooseOnTheMap(level);
                break;
            case Route::Continue:
            case Route::NextAfterAFinished:
                goTo(2);
                select();
                break;
            case Route::ContinueAfterTheMap:
                goTo(3);
                select();
                ASSERT_EQ(Game::state, GS_WORLD_MAP);
                waitForTheMap();
                tap(kKeyRightSoftkey);
                tickUntil("the main menu", [] { return Game::state == GS_MAIN_MENU; });
                goTo(2);
                select();
                break;
            case Route::HiddenLevelSelect:
                for (char d : std::string("3224")) tap(digitKey(d - '0'));
                ASSERT_TRUE(Game::s_hiddenMode);
                for (int i = 0; i < 12 && Game::levelIndex != level; ++i) tap(digitKey(0));
                tap(kKeyStar);
                break;
        }
        ASSERT_EQ(Game::state, GS_LOADING);
        ASSERT_EQ(Game::levelIndex, level);
        playWhenLoaded();
    }

    static void restart(Restart how) {
        if (how == Restart::PauseMenu) {
            tap(kKeyLeftSoftkey);
            ASSERT_EQ(Game::state, GS_PAUSE_MENU);
            tap(kKeyDown);
            ASSERT_EQ(currentItem(), 13);
            select();
            ASSERT_TRUE(Game::s_confirmOpen);
            tap(kKeyLeftSoftkey);
        } else {
            Game::health = 0;
            tickUntil("the death screen", [] { return Game::state == GS_DEATH; });
            ticks(2);
            tap(kKeyLeftSoftkey);
        }
        tickUntil("play again", [] { return Game::state == GS_PLAYING; }, 12);
    }

    // The objects of the level's list that stand (run-time actors aside).
    static int levelObjects() {
        int n = 0;
        for (int32_t i = 0; i < Game::actorCount; ++i) {
            const Ref<Actor>& a = Game::actors[i];
            if (a && a->uid != -1) ++n;
        }
        return n;
    }
    static bool playerInView() {
        const Ref<Actor>& p = Game::player;
        return p && p->positionX >= Game::cameraX && p->positionX < Game::cameraX + 240 &&
               p->positionY >= Game::cameraY && p->positionY <= Game::cameraY + 320;
    }
};

class RestartRoutes : public LevelEntry, public ::testing::WithParamInterface<RouteCase> {};

TEST_P(RestartRoutes, PlayerAtTheStartOrTheCheckpointAndTheObjectsAsThere) {
    const RouteCase& c = GetParam();
    // Levels 6 and 9 put a restored player 20 px above the stored place (it
    // drops to the floor).
    const int32_t expectedX = c.restartsAtCheckpoint ? kCheckpointX : kStartX;
    const int32_t expectedY = !c.restartsAtCheckpoint         ? kStartY
                              : (c.level == 6 || c.level == 9) ? kCheckpointY - 20
                                                               : kCheckpointY;
    for (Restart how : {Restart::PauseMenu, Restart::TryAgain}) {
        SCOPED_TRACE(how == Restart::PauseMenu ? "restart from the pause menu" : "try again after a death");
        startAfresh();
        enter(c);
        if (HasFatalFailure()) return;
        ASSERT_TRUE(Game::player);
        const int onEntry = levelObjects();
        EXPECT_EQ(Game::player->positionX, c.entersAtCheckpoint ? kCheckpointX : kStartX) << "on entry";
        restart(how);
        if (HasFatalFailure()) return;
        ASSERT_TRUE(Game::player);
        EXPECT_EQ(Game::levelIndex, c.level);
        EXPECT_EQ(Game::player->positionX, expectedX);
        EXPECT_EQ(Game::player->positionY, expectedY);
        EXPECT_EQ(Game::health, Game::maxHealth);
        EXPECT_EQ(levelObjects(), onEntry);
        EXPECT_TRUE(playerInView()) << "camera " << Game::cameraX << "," << Game::cameraY;
        ticks(20);
        EXPECT_EQ(Game::state, GS_PLAYING);
        EXPECT_EQ(Game::player->positionX, expectedX);
        EXPECT_TRUE(playerInView()) << "camera " << Game::cameraX << "," << Game::cameraY << " player "
                                    << Game::player->positionX << "," << Game::player->positionY;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Levels, RestartRoutes,
    ::testing::Values(RouteCase{"NewGame0", Route::NewGame, 0, false, false},
                      RouteCase{"WorldMapFromASave0", Route::WorldMapFromASave, 0, false, false},
                      RouteCase{"WorldMapFromASave6", Route::WorldMapFromASave, 6, false, false},
                      RouteCase{"WorldMapFromASave9", Route::WorldMapFromASave, 9, false, false},
                      RouteCase{"Continue0", Route::Continue, 0, true, true},
                      RouteCase{"Continue6", Route::Continue, 6, true, true},
                      RouteCase{"Continue9", Route::Continue, 9, true, true},
                      RouteCase{"ContinueAfterTheMap0", Route::ContinueAfterTheMap, 0, true, true},
                      RouteCase{"ContinueAfterTheMap6", Route::ContinueAfterTheMap, 6, true, true},
                      RouteCase{"ContinueAfterTheMap9", Route::ContinueAfterTheMap, 9, true, true},
                      RouteCase{"NextAfterAFinished6", Route::NextAfterAFinished, 6, false, false},
                      RouteCase{"NextAfterAFinished9", Route::NextAfterAFinished, 9, false, false},
                      // The level select leaves the flag alone: the record's
                      // checkpoint of the level is where it restarts.
                      RouteCase{"HiddenLevelSelect0", Route::HiddenLevelSelect, 0, false, true},
                      RouteCase{"HiddenLevelSelect6", Route::HiddenLevelSelect, 6, false, true},
                      RouteCase{"HiddenLevelSelect9", Route::HiddenLevelSelect, 9, false, true},
                      RouteCase{"SavePointElsewhere0", Route::SavePointElsewhere, 0, false, false},
                      RouteCase{"SavePointElsewhere6", Route::SavePointElsewhere, 6, false, false},
                      RouteCase{"SavePointElsewhere9", Route::SavePointElsewhere, 9, false, false}),
    [](const ::testing::TestParamInfo<RouteCase>& i) { return std::string(i.param.name); });

// Level 5's save point, midway through the level (the data kit's, x 420..460):
// touched in play, it stores the player's place there.
constexpr int32_t kMidwaySaveX = 440;
constexpr int32_t kMidwaySaveCheckpoint = 281;  // its UID + 1
constexpr int kMidwayLevel = 5;

enum class PlayRoute {
    Continue,              // Continue over a record of the midway save point
    DeathMapSameLevel,     // the main menu's map into the level, the save point touched, a death, No, the map, the level again
    DeathMapOtherLevel,    // the same, but level 3 from the map
    MainMenuMap,           // the main menu's map over a record of the midway save point
    MainMenuMapThenSave,   // the main menu's map into the level, then the save point touched
    LevelSelect,           // the hidden level select over a record of the midway save point
    FinishedRecord,        // "level 5 finished, checkpoint of level 2": Continue, a death, No, level 5 from the map
};

struct PlayRouteCase {
    const char* name;
    PlayRoute route;
    int level;            // the level restarted
    bool atCheckpoint;    // it restarts at the midway save point; else at its start
};

class RestartsAfterPlay : public LevelEntry, public ::testing::WithParamInterface<PlayRouteCase> {
protected:
    // A record of the midway save point as the game stores it.
    static std::vector<uint8_t> midwayRecord() {
        std::vector<uint8_t> r = savePointRecord(kMidwayLevel, kMidwaySaveX, kCheckpointY, false, false);
        putLE16(r, 16, kMidwaySaveCheckpoint);
        return r;
    }
    // Past the soldiers of the first screens, then walks right into the save
    // point (kept at full health) until it stores its checkpoint: the camera
    // follows a walking player, and the save point acts once near the view.
    static void touchTheMidwaySavePoint() {
        ASSERT_EQ(Game::levelIndex, kMidwayLevel);
        Game::player->positionX = kMidwaySaveX - 100;
        gameKeyPressed(kKeyRight);
        for (int i = 0; i < 400 && savedCheckpoint() != kMidwaySaveCheckpoint; ++i) {
            Game::health = Game::maxHealth;
            tickGame();
        }
        gameKeyReleased(kKeyRight);
        tickGame();
        ASSERT_EQ(savedCheckpoint(), kMidwaySaveCheckpoint) << "the player walked to x " << Game::player->positionX;
        const int storedX = getLE16(fakeHost().saves[kSaveName], 18);
        EXPECT_GE(storedX, kMidwaySaveX - 30);
        EXPECT_LE(storedX, kMidwaySaveX + 30);
        ASSERT_FALSE(Game::s_skipPlayerRestore);
    }

    void play(const PlayRouteCase& c) {
        switch (c.route) {
            case PlayRoute::Continue:
            case PlayRoute::MainMenuMap:
            case PlayRoute::LevelSelect:
                fakeHost().saves[kSaveName] = midwayRecord();
                break;
            case PlayRoute::DeathMapSameLevel:
            case PlayRoute::DeathMapOtherLevel:
            case PlayRoute::MainMenuMapThenSave:
                // Levels open, the checkpoint on level 2.
                fakeHost().saves[kSaveName] = savePointRecord(2, kOtherLevelX, kOtherLevelY, false, false);
                break;
            case PlayRoute::FinishedRecord: {
                std::vector<uint8_t> r = savePointRecord(2, kOtherLevelX, kOtherLevelY, false, false);
                r[14] = kMidwayLevel;
                putLE16(r, 24, 1);
                fakeHost().saves[kSaveName] = r;
                break;
            }
        }
        bootToMenu(false);
        switch (c.route) {
            case PlayRoute::Continue:
                goTo(2);
                select();
                playWhenLoaded();
                break;
            case PlayRoute::MainMenuMap:
                enterFromTheMainMenuMap(c.level);
                break;
            case PlayRoute::LevelSelect:
                for (char d : std::string("3224")) tap(digitKey(d - '0'));
                for (int i = 0; i < 12 && Game::levelIndex != c.level; ++i) tap(digitKey(0));
                tap(kKeyStar);
                playWhenLoaded();
                break;
            case PlayRoute::MainMenuMapThenSave:
                enterFromTheMainMenuMap(kMidwayLevel);
                if (HasFatalFailure()) return;
                touchTheMidwaySavePoint();
                break;
            case PlayRoute::DeathMapSameLevel:
            case PlayRoute::DeathMapOtherLevel:
                enterFromTheMainMenuMap(kMidwayLevel);
                if (HasFatalFailure()) return;
                touchTheMidwaySavePoint();
                if (HasFatalFailure()) return;
                dieAndOpenTheMap();
                if (HasFatalFailure()) return;
                chooseOnTheMap(c.level);
                playWhenLoaded();
                break;
            case PlayRoute::FinishedRecord:
                goTo(2);
                select();
                playWhenLoaded();
                if (HasFatalFailure()) return;
                ASSERT_EQ(Game::levelIndex, kMidwayLevel + 1);
                dieAndOpenTheMap();
                if (HasFatalFailure()) return;
                chooseOnTheMap(c.level);
                playWhenLoaded();
                break;
        }
    }
};

TEST_P(RestartsAfterPlay, AtThePlaceTheRouteDemands) {
    const PlayRouteCase& c = GetParam();
    for (Restart how : {Restart::PauseMenu, Restart::TryAgain}) {
        SCOPED_TRACE(how == Restart::PauseMenu ? "restart from the pause menu" : "try again after a death");
        startAfresh();
        play(c);
        if (HasFatalFailure()) return;
        ASSERT_EQ(Game::state, GS_PLAYING);
        ASSERT_EQ(Game::levelIndex, c.level);
        // The save point's place, as the stored record holds it: where the
        // player touched it (or the record's, where none was touched).
        const int32_t savedX = getLE16(fakeHost().saves[kSaveName], 18);
        if (c.atCheckpoint) ASSERT_GE(savedX, kMidwaySaveX - 30);
        const int32_t expectedX = c.atCheckpoint ? savedX : kStartX;
        restart(how);
        if (HasFatalFailure()) return;
        ASSERT_TRUE(Game::player);
        EXPECT_EQ(Game::levelIndex, c.level);
        EXPECT_EQ(Game::player->positionX, expectedX);
        EXPECT_EQ(Game::player->positionY, kCheckpointY);
        EXPECT_EQ(Game::health, Game::maxHealth);
        EXPECT_TRUE(playerInView()) << "camera " << Game::cameraX << "," << Game::cameraY;
        EXPECT_TRUE(fakeHost().damagedSaves.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Level5, RestartsAfterPlay,
    ::testing::Values(PlayRouteCase{"Continue", PlayRoute::Continue, kMidwayLevel, true},
                      PlayRouteCase{"DeathMapSameLevel", PlayRoute::DeathMapSameLevel, kMidwayLevel, true},
                      PlayRouteCase{"DeathMapOtherLevel", PlayRoute::DeathMapOtherLevel, 3, false},
                      PlayRouteCase{"MainMenuMap", PlayRoute::MainMenuMap, kMidwayLevel, false},
                      PlayRouteCase{"MainMenuMapThenSave", PlayRoute::MainMenuMapThenSave, kMidwayLevel, true},
                      PlayRouteCase{"LevelSelect", PlayRoute::LevelSelect, kMidwayLevel, true},
                      PlayRouteCase{"FinishedRecord", PlayRoute::FinishedRecord, kMidwayLevel, false}),
    [](const ::testing::TestParamInfo<PlayRouteCase>& i) { return std::string(i.param.name); });

// Quit from level 10's second arena (its region holds the camera at x 400
// and over), then level 0 from the hidden level select: the level opens with
// the camera on the player at its start, no limit left from level 10, and
// the player walks on past the arena's width.
TEST_F(LevelEntry, TheNextLevelOpensWithoutTheLastLevelsCameraLimits) {
    startAfresh();
    fakeHost().saves[kSaveName] = savePointRecord(10, 500, kCheckpointY, false, false);
    bootToMenu(false);
    goTo(2);
    select();
    playWhenLoaded();
    ticks(5);
    ASSERT_EQ(Game::regionLeft, 400);  // the arena's region holds the camera
    tap(kKeyLeftSoftkey);
    ASSERT_EQ(Game::state, GS_PAUSE_MENU);
    for (int i = 0; i < 12 && currentItem() != 0; ++i) tap(kKeyDown);
    ASSERT_EQ(currentItem(), 0);
    select();
    tap(kKeyLeftSoftkey);
    tickUntil("the main menu", [] { return Game::state == GS_MAIN_MENU; });
    EXPECT_FALSE(Game::s_previousFocusActor);
    for (char d : std::string("3224")) tap(digitKey(d - '0'));
    for (int i = 0; i < 12 && Game::levelIndex != 0; ++i) tap(digitKey(0));
    tap(kKeyStar);
    ASSERT_EQ(Game::levelIndex, 0);
    playWhenLoaded();
    ASSERT_TRUE(Game::player);
    EXPECT_EQ(Game::player->positionX, kStartX);
    EXPECT_EQ(Game::cameraX, 0);
    EXPECT_TRUE(playerInView()) << "camera " << Game::cameraX << "," << Game::cameraY;
    EXPECT_EQ(Game::regionLeft, 0);
    EXPECT_EQ(Game::regionRight, 0);
    EXPECT_EQ(Game::s_cameraZoneTop, 0);
    EXPECT_EQ(Game::s_cameraZoneBottom, 0);
    gameKeyPressed(kKeyRight);
    ticks(40);
    gameKeyReleased(kKeyRight);
    ticks(2);
    EXPECT_GT(Game::player->positionX, 200);
    EXPECT_TRUE(playerInView()) << "camera " << Game::cameraX << "," << Game::cameraY << " player "
                                << Game::player->positionX << "," << Game::player->positionY;
}

// Continue over a record whose level is not followed by another (level 10,
// the last of the world map, or the final level 16) plays that level again.
// The record stored at the end of level 10 is finished and keeps the
// checkpoint of whichever save point was touched last: level 0's, at its right
// end (the kit's save point, UID 1200), or one of level 10 itself in other
// data. Such a record starts the level at its beginning, facing as spawned,
// with the finished flag cleared for play; only an unfinished checkpoint of
// the level puts the player back at its place. A restart then goes to the
// same place.
struct EndCase {
    const char* name;
    int recordLevel;   // byte 14
    int checkpoint;    // the checkpoint field (the save point's UID + 1)
    int x, y;          // the record's place
    bool finished;
    bool atCheckpoint;  // play begins at the record's place; else at the level's start
};

class ContinueAfterTheEnd : public LevelEntry, public ::testing::WithParamInterface<EndCase> {};

TEST_P(ContinueAfterTheEnd, StartsAtTheBeginningUnlessTheCheckpointIsTheLevels) {
    const EndCase& c = GetParam();
    startAfresh();
    std::vector<uint8_t> r = savePointRecord(c.recordLevel, c.x, c.y, c.finished, false);
    r[15] = 11;
    putLE16(r, 16, c.checkpoint);
    putLE16(r, 22, 1);  // facing left
    fakeHost().saves[kSaveName] = r;
    bootToMenu(false);
    goTo(2);
    select();
    ASSERT_EQ(Game::state, GS_LOADING);
    ASSERT_EQ(Game::levelIndex, c.recordLevel);
    playWhenLoaded();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(Game::player);
    const int32_t expectedX = c.atCheckpoint ? c.x : kStartX;
    const int32_t expectedY = c.atCheckpoint ? c.y : kStartY;
    EXPECT_EQ(Game::levelIndex, c.recordLevel);
    EXPECT_EQ(Game::player->positionX, expectedX);
    EXPECT_EQ(Game::player->positionY, expectedY);
    EXPECT_EQ(Game::player->facingLeft, c.atCheckpoint);
    EXPECT_FALSE(Game::s_levelFinished);
    EXPECT_EQ(isLevelFromSave(), c.atCheckpoint);
    EXPECT_TRUE(playerInView()) << "camera " << Game::cameraX << "," << Game::cameraY;
    // The record's progress comes back either way.
    EXPECT_EQ(Game::maxHealth, 60);
    EXPECT_EQ(Game::maxUnlockedLevel, 11);
    if (c.recordLevel == 16) return;  // the closing card holds the player: no pause menu
    restart(Restart::PauseMenu);
    if (HasFatalFailure()) return;
    EXPECT_EQ(Game::player->positionX, expectedX);
    EXPECT_FALSE(Game::s_levelFinished);
}

INSTANTIATE_TEST_SUITE_P(
    Records, ContinueAfterTheEnd,
    ::testing::Values(EndCase{"Level10FinishedOverLevel0sSavePoint", 10, 1201, 703, 237, true, false},
                      EndCase{"Level10FinishedAtItsOwnCheckpoint", 10, 5, 500, kCheckpointY, true, false},
                      EndCase{"Level16Finished", 16, 1201, 703, 237, true, false},
                      EndCase{"Level10Unfinished", 10, 5, 500, kCheckpointY, false, true}),
    [](const ::testing::TestParamInfo<EndCase>& i) { return std::string(i.param.name); });

struct ZoneCase {
    const char* name;
    int level;
    int x;             // the checkpoint, inside the region
    int regionLeft;    // the region's box in the data kit
    int regionRight;
};

class RestartInAZone : public LevelEntry, public ::testing::WithParamInterface<ZoneCase> {};

// Restarting at a checkpoint inside a camera region: the region's limits are
// back from the first frame, and the camera, placed within them, does not
// jump on the frames after.
TEST_P(RestartInAZone, TheRegionHoldsTheCameraFromTheFirstFrame) {
    const ZoneCase& c = GetParam();
    startAfresh();
    fakeHost().saves[kSaveName] = savePointRecord(c.level, c.x, kCheckpointY, false, false);
    bootToMenu(false);
    goTo(2);
    select();
    playWhenLoaded();
    ticks(10);
    ASSERT_EQ(Game::regionLeft, c.regionLeft);
    ASSERT_EQ(Game::regionRight, c.regionRight);
    const int32_t before = Game::cameraX;
    restart(Restart::PauseMenu);
    ASSERT_EQ(Game::player->positionX, c.x);
    EXPECT_EQ(Game::regionLeft, c.regionLeft);
    EXPECT_EQ(Game::regionRight, c.regionRight);
    EXPECT_EQ(Game::cameraX, before);
    int32_t last = Game::cameraX;
    for (int t = 1; t <= 10; ++t) {
        tickGame();
        EXPECT_GE(Game::cameraX, c.regionLeft) << "tick " << t;
        EXPECT_LE(Game::cameraX + 240, c.regionRight) << "tick " << t;
        EXPECT_EQ(Game::cameraX, last) << "tick " << t;
        EXPECT_TRUE(playerInView()) << "tick " << t;
        last = Game::cameraX;
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, RestartInAZone,
                         ::testing::Values(ZoneCase{"Level6", 6, 700, 0, 800},
                                           ZoneCase{"Level9", 9, 400, 0, 540},
                                           ZoneCase{"Level10ArenaB", 10, 700, 400, 800}),
                         [](const ::testing::TestParamInfo<ZoneCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace dkv::test
