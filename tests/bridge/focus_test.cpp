// Focus loss and return of the Game canvas, and the long-gap rule of its frame.
#include <string>

#include "game/flow/damaged_data_watch.h"
#include "game/flow/sound_control.h"
#include "game/world/cinematics.h"
#include "runtime/midp/player.h"
#include "runtime/system.h"
#include "tests/bridge/bridge_fixture.h"
#include "tests/support/cinematic_table.h"

namespace dkv::test {
namespace {

class FocusTest : public BridgeTest {
protected:
    static Game& game() { return *s_gameInstance; }
    // One frame straight through the canvas, without the bridge's tick (which
    // clears lastPaintMs around the frame).
    static void paintDirectly() {
        Ref<Game> g = s_gameInstance;
        g->paint(s_screenGraphics);
    }
    static void startForegroundCinematic() {
        Game::s_cinematicFrames = newShortArray(2);
        Game::s_cinematicFrames[0] = 0;
        Game::s_cinematicFrames[1] = -1;
    }
    static void setAllKeyMasks(int32_t v) {
        Game::s_keysPressed = v;
        Game::s_pendingPresses = v;
        Game::s_keysDown = v;
        Game::s_keysHeld = v;
        Game::s_keysReleased = v;
        Game::s_pendingReleases = v;
    }
    static void expectKeyMasksClear() {
        for (int32_t m : {Game::s_keysPressed, Game::s_pendingPresses, Game::s_keysDown, Game::s_keysHeld,
                          Game::s_keysReleased, Game::s_pendingReleases})
            EXPECT_EQ(m, 0);
    }
};

TEST_F(FocusTest, HideNotifyRemembersOnlyMusicThatIsStillPlaying) {
    enum Sound { kMusicPlaying, kMusicEnded, kMusicStopped, kMusicOnce, kEffectOnly, kEffectAfterMusic, kNoPlayer };
    struct Case {
        Sound sound;
        int32_t resumeBefore;
        int32_t resumeAfter;
        int32_t hostStops;
    } cases[] = {
        {kMusicPlaying, -1, 0, 1},  // remembered
        {kMusicPlaying, 6, 0, 1},
        {kMusicEnded, 6, 6, 0},     // the host finished it: not STARTED any more
        {kMusicStopped, -1, -1, 0},
        {kMusicOnce, -1, -1, 1},    // a track played once is not the looping music
        {kEffectOnly, 6, 6, 1},     // no music id: the effect is stopped, nothing remembered
        {kEffectAfterMusic, -1, -1, 1},  // the track was cut off by the effect
        {kEffectAfterMusic, 6, 6, 1},
        {kNoPlayer, -1, -1, 0},
        {kNoPlayer, 6, 6, 0},       // an earlier memory is kept, not reset
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.sound));
        resetFakeHost();
        giveSound(0);
        giveSound(4);
        enterDirectly(GS_TITLE);
        stopSound();
        Game::s_musicId = -1;
        switch (c.sound) {
            case kMusicPlaying: playSound(0, -1); break;
            case kMusicEnded:
                playSound(0, -1);
                fakeHost().soundPlaying = false;
                break;
            case kMusicStopped:
                playSound(0, -1);
                Game::s_soundPlayer->stop();
                break;
            case kMusicOnce: playSound(0, 1); break;
            case kEffectOnly: playSound(4, 1); break;
            case kEffectAfterMusic:
                playSound(0, -1);
                playSound(4, 1);
                break;
            case kNoPlayer: Game::s_musicId = 0; break;
        }
        Game::resumeSoundId = c.resumeBefore;
        const int32_t stopsBefore = fakeHost().stopCount;
        Game::suspended = false;

        game().hideNotify();
        EXPECT_EQ(Game::resumeSoundId, c.resumeAfter);
        EXPECT_EQ(fakeHost().stopCount - stopsBefore, c.hostStops);
        EXPECT_TRUE(Game::s_soundPlayer.isNull());  // stopSound closes and drops it
        EXPECT_FALSE(fakeHost().soundPlaying);
        EXPECT_TRUE(Game::suspended);
    }
}

TEST_F(FocusTest, SecondFocusLossKeepsTheMusicToResume) {
    giveSound(0);
    enterDirectly(GS_TITLE);
    playSound(0, -1);
    game().hideNotify();
    game().hideNotify();  // the player is gone now
    EXPECT_EQ(Game::resumeSoundId, 0);
    game().showNotify();
    EXPECT_FALSE(Game::suspended);
    EXPECT_EQ(Game::soundResumeFrames, 3);
}

// What a focus loss on each screen keeps for the return, by the sound held
// when focus goes: only the screen's own looping music track.
TEST_F(FocusTest, FocusLossKeepsOnlyTheScreensLoopingTrack) {
    enum Held { kScreenSound, kEffectAfterIt, kEnded };
    struct Case {
        int32_t screen;
        Held held;
        int32_t resumeAfter;
    } cases[] = {
        {GS_MAIN_MENU, kScreenSound, 0},  {GS_MAIN_MENU, kEffectAfterIt, -1}, {GS_MAIN_MENU, kEnded, -1},
        {GS_PLAYING, kScreenSound, 1},    {GS_PLAYING, kEffectAfterIt, -1},   {GS_PLAYING, kEnded, -1},
        {GS_DEATH, kScreenSound, -1},     {GS_DEATH, kEffectAfterIt, -1},     // the jingle after the level music
        {GS_TRANSITION, kScreenSound, -1}, {GS_TRANSITION, kEffectAfterIt, -1},
        {GS_ABOUT, kScreenSound, -1},     {GS_ABOUT, kEffectAfterIt, -1},     // its track plays once
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "screen " << c.screen << " held " << c.held);
        resetFakeHost();
        for (int32_t id = 0; id < 10; ++id) giveSound(id);
        enterDirectly(GS_TITLE);
        stopSound();
        Game::s_musicId = -1;
        Game::levelIndex = 1;
        Game::s_texts = newArray<Arr<Ref<String>>>(1);  // About's version text
        Game::s_texts[0] = newStringArray(29);
        Game::s_texts[0][28] = String::fromWide(u"Version X.X.X");
        switch (c.screen) {
            case GS_MAIN_MENU: setGameState(GS_MAIN_MENU); break;
            case GS_ABOUT:
                setGameState(GS_MAIN_MENU);
                setGameState(GS_ABOUT);
                break;
            default:  // play with the level's music, then the screen
                Game::state = GS_LOADING;
                setGameState(GS_PLAYING);
                if (c.screen != GS_PLAYING) setGameState(c.screen);
                break;
        }
        ASSERT_EQ(Game::state, c.screen);
        if (c.held == kEffectAfterIt) playSound(9, 1);
        if (c.held == kEnded) fakeHost().soundPlaying = false;
        Game::resumeSoundId = -1;

        game().hideNotify();
        EXPECT_EQ(Game::resumeSoundId, c.resumeAfter);
    }
    Game::s_texts = nullptr;
}

TEST_F(FocusTest, ShowNotifyRestartsTheFrameCountExceptWhileStartingLoadingOrInTransition) {
    struct Case {
        int32_t state;
        int32_t frameAfter;
    } cases[] = {{GS_INIT, 7},  {GS_BOOT, 7},       {GS_LOADING, 7},   {GS_TRANSITION, 7},
                 {GS_MAIN_MENU, 0}, {3, 0},         {GS_HELP, 0},      {GS_DEATH, 0},
                 {GS_PAUSE_MENU, 0}, {GS_TITLE, 0}, {GS_WORLD_MAP, 0}, {GS_OPTIONS, 0}};
    for (const Case& c : cases) {
        Game::state = c.state;
        Game::stateFrame = 7;
        Game::suspended = true;
        setAllKeyMasks(0x10020);
        game().showNotify();
        EXPECT_EQ(Game::state, c.state);
        EXPECT_EQ(Game::stateFrame, c.frameAfter) << "state " << c.state;
        EXPECT_FALSE(Game::suspended);
        expectKeyMasksClear();
    }
}

TEST_F(FocusTest, ShowNotifyInPlayPausesOnlyFreePlayAndOtherwiseCountsDownToTheMusic) {
    enum Play { kFree, kModal, kCinematic };
    struct Case {
        int32_t state;
        Play play;
        int32_t resumeId;
        int32_t stateAfter;
        int32_t resumeFramesAfter;  // -7: left as it was
    } cases[] = {
        {GS_PLAYING, kFree, 1, GS_PAUSE_MENU, -7},  // music waits for play to resume
        {GS_PLAYING, kFree, -1, GS_PAUSE_MENU, -7},
        {GS_PLAYING, kModal, 1, GS_PLAYING, 3},
        {GS_PLAYING, kCinematic, 1, GS_PLAYING, 3},
        {GS_PLAYING, kModal, -1, GS_PLAYING, -7},
        {GS_PAUSE_MENU, kFree, 1, GS_PAUSE_MENU, -7},  // already paused
        {GS_TITLE, kFree, 0, GS_TITLE, 3},
        {GS_TITLE, kFree, -1, GS_TITLE, -7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << c.state << " play " << c.play << " resume " << c.resumeId);
        enterDirectly(c.state);
        Game::previousState = 3;
        Game::modalActive = c.play == kModal;
        Game::s_cinematicFrames = nullptr;
        if (c.play == kCinematic) startForegroundCinematic();
        Game::resumeSoundId = c.resumeId;
        Game::soundResumeFrames = -7;
        Game::s_menuSelection = 3;
        Game::stateFrame = 9;

        game().showNotify();
        EXPECT_EQ(Game::state, c.stateAfter);
        EXPECT_EQ(Game::soundResumeFrames, c.resumeFramesAfter);
        EXPECT_EQ(Game::stateFrame, 0);
        if (c.state == GS_PLAYING && c.stateAfter == GS_PAUSE_MENU) {
            EXPECT_EQ(Game::previousState, GS_PLAYING);
            EXPECT_EQ(Game::s_menuSelection, 0);
        } else {
            EXPECT_EQ(Game::previousState, 3);  // no state change
        }
    }
    Game::modalActive = false;
    Game::s_cinematicFrames = nullptr;
}

// A focus return that opens no pause menu brings the level music back three
// ticks later, also in play: while the cinematic that held the pause menu
// back still plays, and after it has ended.
TEST_F(FocusTest, MusicComesBackInPlayWhenTheFocusReturnOpensNoPauseMenu) {
    enum Play { kFree, kLongCinematic, kCinematicEndingAtOnce };
    struct Case {
        Play play;
        int32_t stateAfter;
        size_t musicStarts;
    } cases[] = {
        {kFree, GS_PAUSE_MENU, 0},  // the pause menu brings it back when left
        {kLongCinematic, GS_PLAYING, 1},
        {kCinematicEndingAtOnce, GS_PLAYING, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.play));
        resetFakeHost();
        giveSound(1);
        enterDirectly(GS_LOADING);
        Game::levelIndex = 1;
        Game::s_musicId = -1;
        setGameState(GS_PLAYING);  // the level music
        ASSERT_EQ(soundCount(), 1u);
        if (c.play != kFree) {
            Game::s_font = uniformBodySheet(128, 4, 4);  // the softkey bar's, while the cinematic plays
            CineTable t;
            t.cinematic(1, 1).track(1, 1).keyframe(c.play == kLongCinematic ? 50 : 0, 0);
            loadCinematics(t.build());
            startCinematic(0);
        }

        game().hideNotify();
        game().showNotify();
        EXPECT_EQ(Game::state, c.stateAfter);
        for (int i = 0; i < 3; ++i) tickGame();
        EXPECT_EQ(isCinematicPlaying(), c.play == kLongCinematic);
        EXPECT_EQ(Game::state, c.stateAfter);
        ASSERT_EQ(soundCount(), 1u + c.musicStarts);
        if (c.musicStarts > 0) {
            EXPECT_EQ(lastSoundTag(), 1);
            EXPECT_EQ(lastSoundLoops(), -1);
        }
        // The frames of the cinematic run whole; the stage holds no player,
        // so free play after the cinematic's end fails its frames, which
        // come after the countdown.
        if (c.play == kLongCinematic) EXPECT_EQ(failedFrameRun(), 0);
        dropCinematicTables();
        Game::s_font = nullptr;
    }
}

// The long-gap rule: a frame that starts 2.5 s or more after the previous
// directly painted one acts as a focus loss and return first.
TEST_F(FocusTest, LongGapBetweenFramesActsAsFocusLossAndReturn) {
    enum Last { kZero, kNegative, kRecent, kExactlyAtLimit, kLongAgo, kInTheFuture };
    struct Case {
        Last last;
        bool gap;
    } cases[] = {{kZero, false},          {kNegative, false}, {kRecent, false},
                 {kExactlyAtLimit, true}, {kLongAgo, true},   {kInTheFuture, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.last));
        resetFakeHost();
        giveSound(0);
        enterDirectly(3);  // a state without a handler
        playSound(0, -1);
        Game::resumeSoundId = -1;
        Game::soundResumeFrames = 0;
        Game::stateFrame = 5;
        gameKeyPressed(-5);  // pending until this frame's latch
        const int32_t stopsBefore = fakeHost().stopCount;

        const int64_t now = System::currentTimeMillis();
        switch (c.last) {
            case kZero: Game::lastPaintMs = 0; break;
            case kNegative: Game::lastPaintMs = -100000; break;
            case kRecent: Game::lastPaintMs = now - 1000; break;
            case kExactlyAtLimit: Game::lastPaintMs = now - 2500; break;
            case kLongAgo: Game::lastPaintMs = now - 600000; break;
            case kInTheFuture: Game::lastPaintMs = now + 600000; break;
        }
        paintDirectly();
        const int64_t after = System::currentTimeMillis();

        EXPECT_GE(Game::lastPaintMs, now);
        EXPECT_LE(Game::lastPaintMs, after);
        EXPECT_FALSE(Game::suspended);
        EXPECT_TRUE(Game::paintComplete);
        EXPECT_EQ(Game::state, 3);
        if (c.gap) {
            EXPECT_EQ(fakeHost().stopCount - stopsBefore, 1);
            EXPECT_TRUE(Game::s_soundPlayer.isNull());
            EXPECT_EQ(Game::resumeSoundId, 0);
            EXPECT_EQ(Game::soundResumeFrames, 3);
            EXPECT_EQ(Game::stateFrame, 1);       // restarted, then this frame
            EXPECT_EQ(Game::s_keysPressed, 0);    // the pending press was dropped
        } else {
            EXPECT_EQ(fakeHost().stopCount, stopsBefore);
            EXPECT_FALSE(Game::s_soundPlayer.isNull());
            EXPECT_EQ(Game::resumeSoundId, -1);
            EXPECT_EQ(Game::soundResumeFrames, 0);
            EXPECT_EQ(Game::stateFrame, 6);
            EXPECT_EQ(Game::s_keysPressed, GameKey::kFire);
        }
    }
}

TEST_F(FocusTest, LongGapInFreePlayOpensThePauseMenuBeforeTheFrame) {
    enterDirectly(GS_PLAYING);
    Game::lastPaintMs = System::currentTimeMillis() - 10000;
    paintDirectly();
    EXPECT_EQ(Game::state, GS_PAUSE_MENU);
    EXPECT_EQ(Game::previousState, GS_PLAYING);
    EXPECT_EQ(Game::stateFrame, 1);  // the pause menu's first frame ran
}

TEST_F(FocusTest, BridgeTickNeverSeesALongGap) {
    giveSound(0);
    enterDirectly(3);
    playSound(0, -1);
    Game::stateFrame = 5;
    const int32_t stopsBefore = fakeHost().stopCount;
    Game::lastPaintMs = System::currentTimeMillis() - 600000;
    tickGame();
    EXPECT_EQ(Game::stateFrame, 6);
    EXPECT_EQ(fakeHost().stopCount, stopsBefore);
    EXPECT_EQ(Game::resumeSoundId, -1);
    EXPECT_EQ(Game::lastPaintMs, 0);
}

}  // namespace
}  // namespace dkv::test
