// The game that cannot go on: when every frame has ended in an exception for
// five seconds (100 ticks) with no damaged data noted, the game stops, stands
// still and names the exception; nothing is saved while the frames fail or
// after the stop: not at a save point, not on the quit path, not at exit.
#include <string>

#include "game/flow/damaged_data_watch.h"
#include "game/flow/progress_record.h"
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

}  // namespace
}  // namespace dkv::test
