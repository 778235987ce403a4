// The game that cannot go on: when every frame has ended in an exception for
// five seconds (100 ticks) with no damaged data noted, the game stops, stands
// still and names the exception; nothing is saved while the frames fail or
// after the stop: not at a save point, not on the quit path, not at exit.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "game/flow/damaged_data_watch.h"
#include "game/flow/progress_record.h"
#include "game/world/actor_tables.h"
#include "game/world/level_finish.h"
#include "game/world/level_loader.h"
#include "game/world/resource_pack.h"
#include "tests/bridge/bridge_fixture.h"

namespace dkv::test {
namespace {

class GameStopTest : public BridgeTest {
protected:
    // Play in which every frame throws: the free-mode banner needs the font,
    // which is missing.
    static void enterFailingPlay() {
        enterDirectly(GS_PLAYING);
        Game::saveLoaded = true;
        Actor::s_freeMode = true;
        Game::s_font = nullptr;
        Game::s_hudKeysReady = false;
    }
    void TearDown() override {
        Actor::s_freeMode = false;
        BridgeTest::TearDown();
    }
    static void ticks(int32_t n) {
        for (int32_t i = 0; i < n; ++i) tickGame();
    }
    static void tap(int32_t key) {
        gameKeyPressed(key);
        tickGame();
        gameKeyReleased(key);
        tickGame();
    }
    static std::string loggedLines() {
        std::string text;
        for (const std::string& line : fakeHost().logLines) text += line + "\n";
        return text;
    }
    // The record in memory, as bytes.
    static std::vector<uint8_t> recordInMemory() {
        std::vector<uint8_t> bytes;
        for (int32_t i = 0; i < Game::s_saveRecord->length; ++i) bytes.push_back(static_cast<uint8_t>(Game::s_saveRecord[i]));
        return bytes;
    }
    // A stored record: level 1 finished (Continue opens level 2 from its
    // start), full health.
    static std::vector<uint8_t> level1FinishedRecord() {
        std::vector<uint8_t> r(static_cast<size_t>(Game::s_saveRecordLength), 0);
        r[14] = 1;
        r[15] = 2;
        r[16] = 5;  // a checkpoint: Continue is offered
        r[24] = 1;  // level finished
        r[36] = 1;
        for (size_t at : {64, 66, 70, 72}) r[at] = 60;
        return r;
    }
    // Boots the generated sample data with `stored` as the save, continues
    // into level 2 and leaves its loading screen with a key: the player
    // stands on the save point that opens the level, which the first frame
    // of play touches.
    static bool sampleDataPresent() { return std::filesystem::exists(std::filesystem::path(DKV_SAMPLE_DATA_DIR) / "20"); }
    static void continueIntoLevel2(const std::vector<uint8_t>& stored) {
        const std::filesystem::path data(DKV_SAMPLE_DATA_DIR);
        resetBridge();
        resetFakeHost();
        fakeHost().resourceDir = data.string();
        fakeHost().saves[kSaveFileName] = stored;
        applyDisplayConfig(DisplayConfig{240, false, false});
        startGame(1234, true);
        setStaticsWithoutStartValue();
        clearKeys();  // no key left over from an earlier game of the program
        // Nor a pack an earlier game opened (from a host without data).
        closePack();
        Game::s_packName = nullptr;
        for (int32_t i = 0; i < 200 && Game::state != GS_SOUND_QUESTION; ++i) tickGame();
        tap(kKeyNo);
        for (int32_t i = 0; i < 12 && Game::state == GS_SOUND_QUESTION; ++i) tickGame();
        tap(kKeyOne);  // the title
        tap(kKeyFire);  // Continue, the first item with a save
        for (int32_t i = 0; i < 300 && !(Game::state == GS_LOADING && Game::stateFrame > kLevelLoadSteps + 5); ++i)
            tickGame();
        ASSERT_EQ(Game::state, GS_LOADING) << loggedLines();
        ASSERT_EQ(Game::levelIndex, 2);
        ASSERT_TRUE(Game::player);
        tap(kKeyFire);  // seen in the second of its two frames, which leaves the loading screen
        ASSERT_EQ(Game::state, GS_PLAYING);
    }
    static constexpr int32_t kKeyNo = -7;    // right softkey
    static constexpr int32_t kKeyOne = 49;
    static constexpr int32_t kKeyFire = -5;
    static constexpr int32_t kOpeningSavePointUid = 200;
};

TEST_F(GameStopTest, FiveSecondsOfFailedFramesStopTheGameWhichThenStandsStill) {
    enterFailingPlay();
    ticks(kFrozenFrameCount - 1);
    EXPECT_EQ(gameStop(), GameStop::None);
    EXPECT_EQ(gameStopReport(), "");
    tickGame();
    ASSERT_EQ(gameStop(), GameStop::Frozen);
    EXPECT_FALSE(isStalledOnDamagedData());
    EXPECT_EQ(gameStopReport(), "the game cannot go on, every frame fails: java.lang.NullPointerException");
    // Stopped: no frame runs any more, nothing more is logged.
    const int32_t frame = Game::stateFrame;
    const size_t logged = fakeHost().logLines.size();
    ticks(5);
    EXPECT_EQ(Game::stateFrame, frame);
    EXPECT_EQ(fakeHost().logLines.size(), logged);
    EXPECT_FALSE(isGameFinished());
}

TEST_F(GameStopTest, TheReportNamesTheSaveTheLevelCameFrom) {
    enterFailingPlay();
    noteLevelFromSave(true);
    ticks(kFrozenFrameCount);
    EXPECT_EQ(gameStopReport(),
              "the game cannot go on, every frame fails: java.lang.NullPointerException; the level was continued "
              "from the save kestrel.sav, which is kept as it was");
}

// Each way a record is written, after failed frames (`failed`, 0 for none)
// and with or without the stop.
TEST_F(GameStopTest, NothingIsSavedWhileFramesFailOrOnceStopped) {
    enum class Path { SavePoint, QuitPath, Exit };
    const struct {
        const char* name;
        Path path;
        int32_t failed;
        bool saved;
    } cases[] = {
        {"save point in good play", Path::SavePoint, 0, true},
        {"save point while frames fail", Path::SavePoint, 3, false},
        {"save point once stopped", Path::SavePoint, kFrozenFrameCount, false},
        {"quit path in good play", Path::QuitPath, 0, true},
        {"quit path while frames fail", Path::QuitPath, 3, false},
        {"exit in good play", Path::Exit, 0, true},
        {"exit while frames fail", Path::Exit, 3, false},
        {"exit once stopped", Path::Exit, kFrozenFrameCount, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        enterFailingPlay();
        ticks(c.failed);
        Actor::s_freeMode = false;  // a frame now would go through
        ASSERT_EQ(gameStop() == GameStop::Frozen, c.failed == kFrozenFrameCount);
        switch (c.path) {
            case Path::SavePoint:
                syncSaveRecord(true);  // what a save point does last
                break;
            case Path::QuitPath:
                Game::state = GS_EXIT;  // the menu's quit
                tickGame();
                EXPECT_TRUE(isGameFinished());
                break;
            case Path::Exit:
                stopGame();
                EXPECT_TRUE(isGameFinished());
                break;
        }
        EXPECT_EQ(fakeHost().saveWrites.size(), c.saved ? 1u : 0u);
    }
}

// A save point reached while saving is held counts for nothing: frames
// start failing just before level 2's opening save point (the player, moved
// off it for the first frame of play, is put back on it), so that a save
// point that let itself be taken then would put its checkpoint into the
// record and leave the level. What follows the recovery:
//   - the save point is still there and saves when touched again;
//   - the exit, with no save point touched since, stores the record as read;
//   - the death screen's world map choice does the same.
TEST_F(GameStopTest, SavePointReachedWhileFramesFailStaysForTheRecovery) {
    enum class After { TouchAgain, Exit, DeathScreenWorldMap };
    const struct {
        const char* name;
        After after;
    } cases[] = {
        {"touched again", After::TouchAgain},
        {"exit", After::Exit},
        {"death screen's world map", After::DeathScreenWorldMap},
    };
    const std::vector<uint8_t> stored = level1FinishedRecord();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!sampleDataPresent()) GTEST_SKIP() << "generated sample data missing: build target sample_data";
        continueIntoLevel2(stored);
        if (HasFatalFailure()) return;
        ASSERT_TRUE(Game::saveLoaded);
        const Ref<Actor> savePoint = findActorById(kOpeningSavePointUid);
        ASSERT_TRUE(savePoint);
        ASSERT_EQ(savePoint->type, 23);
        const std::vector<uint8_t> before = recordInMemory();
        ASSERT_EQ(before, stored);
        const Ref<Actor> player = Game::player;
        const int32_t startX = player->positionX;
        player->positionX = startX + 200;  // off the save point
        // Play, every frame failing from the first.
        const Ref<FrameSheet> font = Game::s_font;
        Actor::s_freeMode = true;
        Game::s_font = nullptr;
        tickGame();
        ASSERT_EQ(failedFrameRun(), 1);
        player->positionX = startX;  // back on it
        player->positionY = savePoint->positionY;
        player->updateCollisionBounds();
        ticks(3);
        ASSERT_EQ(failedFrameRun(), 4);
        EXPECT_TRUE(isInActorTable(savePoint)) << "the save point stays";
        EXPECT_EQ(recordInMemory(), before) << "the record keeps no checkpoint of the failing frames";
        EXPECT_TRUE(fakeHost().saveWrites.empty());
        // The frames recover: a frame goes through (off the save point).
        Actor::s_freeMode = false;
        Game::s_font = font;
        player->positionX = startX + 200;
        player->updateCollisionBounds();
        tickGame();
        ASSERT_EQ(failedFrameRun(), 0);
        EXPECT_TRUE(isInActorTable(savePoint));
        EXPECT_TRUE(fakeHost().saveWrites.empty());
        switch (c.after) {
            case After::TouchAgain:
                player->positionX = startX;
                player->updateCollisionBounds();
                tickGame();
                EXPECT_FALSE(isInActorTable(savePoint));
                ASSERT_EQ(fakeHost().saveWrites.size(), 1u);
                EXPECT_EQ(getSignedShortLE(Game::s_saveRecord, 16), kOpeningSavePointUid + 1);
                EXPECT_EQ(fakeHost().saves[kSaveFileName], recordInMemory());
                break;
            case After::Exit:
                stopGame();
                ASSERT_EQ(fakeHost().saveWrites.size(), 1u);
                EXPECT_EQ(fakeHost().saves[kSaveFileName], stored);
                break;
            case After::DeathScreenWorldMap:
                Game::state = GS_DEATH;
                Game::s_rightSoftkeyDone = true;
                tickGame();
                EXPECT_EQ(Game::state, GS_WORLD_MAP);
                ASSERT_EQ(fakeHost().saveWrites.size(), 1u);
                EXPECT_EQ(fakeHost().saves[kSaveFileName], stored);
                break;
        }
    }
}

// The other writes held while frames fail (a level's end, a new game) put
// the record in memory back to the bytes last read or written, so that a
// later write (the exit) does not store what they put there.
TEST_F(GameStopTest, HeldWritesPutTheRecordBackToTheStoredBytes) {
    enum class Path { LevelEnd, NewGame };
    const struct {
        const char* name;
        Path path;
        bool stored;  // a record was read at the start
    } cases[] = {
        {"level end", Path::LevelEnd, true},
        {"new game", Path::NewGame, true},
        {"new game with no save", Path::NewGame, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        std::vector<uint8_t> bytes(static_cast<size_t>(Game::s_saveRecordLength), 0);
        if (c.stored) {
            bytes = level1FinishedRecord();
            fakeHost().saves[kSaveFileName] = bytes;
            syncSaveRecord(false);
            ASSERT_EQ(recordInMemory(), bytes);
        }
        enterFailingPlay();
        ticks(3);
        Game::levelIndex = 1;
        Game::maxUnlockedLevel = 4;
        Game::s_points = 777;
        switch (c.path) {
            case Path::LevelEnd:
                finishLevel(true);
                break;
            case Path::NewGame:
                startNewGame();
                break;
        }
        EXPECT_EQ(recordInMemory(), bytes);
        Actor::s_freeMode = false;
        countFrameOutcome();  // a frame that went through: saving again
        ASSERT_FALSE(isSavingHeld());
        Game::saveLoaded = true;
        stopGame();
        ASSERT_EQ(fakeHost().saveWrites.size(), 1u);
        EXPECT_EQ(fakeHost().saves[kSaveFileName], bytes);
    }
}

}  // namespace
}  // namespace dkv::test
