// Cinematic tables, control and the runner on a staged level.
#include <gtest/gtest.h>

#include <string>

#include "runtime/midp/graphics.h"
#include "runtime/midp/image.h"
#include "tests/support/empty_scene.h"

#include "actors/core/actor.h"
#include "actors/core/actor_combat.h"
#include "game/flow/game_input.h"
#include "game/flow/game_states.h"
#include "game/flow/game_statics.h"
#include "game/world/cinematic_runner.h"
#include "game/world/cinematics.h"
#include "runtime/object.h"
#include "tests/support/cinematic_table.h"
#include "tests/support/body_sheet.h"
#include "tests/support/fake_host.h"
#include "tests/support/staging_level.h"

namespace dkv::test {
namespace {

// A staged level large enough for the camera examples, with no cinematic
// state left by an earlier test (plain statics keep their values).
struct CineLevel : StagingLevel {
    CineLevel() : StagingLevel(60, 60) {
        dropCinematicTables();
        Game::s_bgCinematicCount = 0;
        Game::s_cine_actors_num = 0;
        Game::s_cinematicForceEnd = false;
        Game::s_cinematicSkipRequested = false;
        Game::s_cinematicWaitsForDialog = false;
        Game::s_modalType = -1;
        Game::modalActive = false;
        Game::dialogText = nullptr;
        Game::s_shakeY = 0;
    }
};

int32_t frameOf(int32_t index) { return Game::s_cinematicFrames[index]; }

TEST(CinematicTable, CommandSizes) {
    CineLevel level;
    const struct {
        int32_t op;
        int32_t size;
    } cases[] = {{11, 5}, {12, 5}, {21, 5}, {23, 5}, {24, 5}, {31, 5}, {41, 5}, {43, 5}, {44, 5},
                 {22, 2}, {32, 2}, {42, 2}, {34, 5}, {35, 7}, {36, 9}, {37, 3}, {38, 5}, {39, 7},
                 {100, 7}, {101, 3}, {102, 4}, {103, 1}, {104, 3}, {105, 2}, {106, 2}, {107, 5},
                 {108, 5}, {109, 1}, {110, 1}, {111, 9}, {112, 2}, {113, 1}, {114, 5}, {115, 1},
                 {116, 5}, {117, 3}, {118, 1}, {119, 1}, {120, 2}, {121, 1}, {0, 1}, {99, 1},
                 {-1, 1}, {-128, 1}, {13, 1}};
    for (const auto& c : cases) EXPECT_EQ(cinematicCommandSize(c.op), c.size) << "opcode " << c.op;
    for (int32_t op = 122; op <= 127; ++op) EXPECT_THROW(cinematicCommandSize(op), JavaThrow) << op;
}

TEST(CinematicTable, EmptyTableLoadsAndNothingPlays) {
    CineLevel level;
    loadCinematics(CineTable{}.build());
    ASSERT_TRUE(Game::s_cinematicFrames);
    EXPECT_EQ(Game::s_cinematicFrames->length, 0);
    EXPECT_FALSE(isCinematicPlaying());
    EXPECT_EQ(findCinematicIndex(3), -1);
}

TEST(CinematicTable, TrackBytesCursorsAndEmptyKind2Track) {
    CineLevel level;
    CineTable t;
    t.cinematic(7, 2).track(2, 0, 1234).track(1, 1).keyframe(4, 1).move(11, 1, 2);
    t.cinematic(-3, 0);
    loadCinematics(t.build());
    ASSERT_EQ(Game::s_cinematicIds->length, 2);
    EXPECT_EQ(findCinematicIndex(7), 0);
    EXPECT_EQ(findCinematicIndex(-3), 1);
    const Arr<int8_t> empty = Game::s_cinematicTracks[0][0];
    ASSERT_EQ(empty->length, 8);  // 6 bytes and the stored offset
    EXPECT_EQ(empty[6], 6);
    EXPECT_EQ(empty[7], 0);
    EXPECT_EQ(Game::s_cinematicCursors[0][0], 6);
    const Arr<int8_t> camera = Game::s_cinematicTracks[0][1];
    ASSERT_EQ(camera->length, 4 + 3 + 5 + 2);
    EXPECT_EQ(camera[12], 4);
    EXPECT_EQ(Game::s_cinematicCursors[0][1], 4);
    EXPECT_EQ(frameOf(0), -1);
    EXPECT_FALSE(isCinematicPlaying());
}

TEST(CinematicTable, BadTablesRaiseAndLeaveNoTableLoaded) {
    CineLevel level;
    CineTable good;
    good.cinematic(1, 1).track(1, 1).keyframe(0, 1).move(11, 0, 0);
    Arr<int8_t> full = good.build();
    Arr<int8_t> shortTable = newByteArray(full->length - 2);
    for (int32_t i = 0; i < shortTable->length; ++i) shortTable[i] = full[i];
    CineTable badOp;
    badOp.cinematic(1, 1).track(1, 1).keyframe(0, 1).op(122);
    for (const Arr<int8_t>& table : {shortTable, badOp.build()}) {
        loadCinematics(full);
        startCinematic(0);
        ASSERT_TRUE(isCinematicPlaying());
        EXPECT_THROW(loadCinematics(table), JavaThrow);
        EXPECT_FALSE(isCinematicPlaying());
        EXPECT_EQ(findCinematicIndex(1), -1);
    }
    Arr<int8_t> negative = newByteArray(1);
    negative[0] = -1;
    EXPECT_THROW(loadCinematics(negative), JavaThrow);
}

TEST(CinematicControl, StartEndAndBackground) {
    CineLevel level;
    CineTable t;
    t.cinematic(1, 1).track(1, 1).keyframe(50, 0);
    t.cinematic(2, 1).track(1, 1).keyframe(50, 0);
    loadCinematics(t.build());
    Game::s_keysPressed = 0x20;
    Game::s_keysHeld = 0x20;
    startCinematic(0);
    EXPECT_FALSE(Game::s_hudVisible);
    EXPECT_TRUE(Game::s_cameraFrozen);
    EXPECT_EQ(Game::s_letterboxTarget, 35);
    EXPECT_EQ(Game::s_keysPressed | Game::s_keysHeld, 0);
    EXPECT_TRUE(isCinematicPlaying());
    EXPECT_THROW(startCinematic(findCinematicIndex(99)), JavaThrow);

    // Level 4: the camera jumps to the player (snap, no ease).
    const struct {
        int32_t level;
        int32_t ease;
    } levels[] = {{4, 0}, {1, 0}, {9, 0}, {3, 1}};
    for (const auto& c : levels) {
        Game::levelIndex = c.level;
        Game::s_cameraSnap = -1;
        Game::s_cameraEase = 0;
        startCinematic(0);
        endCinematic(0);
        EXPECT_EQ(frameOf(0), -2);
        EXPECT_TRUE(Game::s_hudVisible);
        EXPECT_FALSE(Game::s_cameraFrozen);
        EXPECT_EQ(Game::s_letterboxTarget, 0);
        EXPECT_EQ(Game::s_cameraSnap, 1);
        EXPECT_EQ(Game::s_cameraEase, c.ease) << "level " << c.level;
    }

    // A background cinematic running alone is not "playing".
    Game::s_bgCinematics[0] = 1;
    Game::s_bgCinematicCount = 1;
    rewindCinematic(1);
    EXPECT_EQ(frameOf(1), 0);
    EXPECT_FALSE(isCinematicPlaying());
    Game::s_cameraSnap = -1;
    endCinematic(1);
    EXPECT_EQ(Game::s_cameraSnap, -1);
}

// The weapon aura is taken out while a cinematic plays and comes back at the
// player's place and facing, its animation started again.
TEST(CinematicControl, TheAuraComesBackAtThePlayerFromItsFirstFrame) {
    CineLevel level;
    CineTable t;
    t.cinematic(1, 1).track(1, 1).keyframe(50, 0);
    loadCinematics(t.build());
    Ref<Actor> player = level.placePlayer(140, 200, true);
    Ref<Actor> aura = level.create(39, 17, 27, 100, 100);
    Game::s_auraActor = aura;
    aura->frameIndex = 3;
    aura->frameTime = 2;
    startCinematic(0);
    EXPECT_EQ(aura->flags & 0x480, 0x480);
    endCinematic(0);
    EXPECT_EQ(aura->flags & 0x480, 0);
    EXPECT_EQ(aura->frameIndex, 0);
    EXPECT_EQ(aura->frameTime, 0);
    EXPECT_EQ(aura->positionX, 140);
    EXPECT_EQ(aura->positionY, 200);
    EXPECT_TRUE(aura->facingLeft);
    Game::s_auraActor = nullptr;
}

TEST(CinematicRunner, CameraReachesTheKeyframeOnItsFrame) {
    CineLevel level;
    CineTable t;
    t.cinematic(1, 1).track(1, 2).keyframe(0, 1).move(11, 0, 0).keyframe(10, 1).move(11, 100, 50);
    loadCinematics(t.build());
    level.setCamera(40, 40);
    startCinematic(0);
    updateCinematic(0, true);
    EXPECT_EQ(Game::cameraX, 0);
    EXPECT_EQ(Game::cameraY, 0);
    for (int32_t f = 1; f <= 10; ++f) {
        updateCinematic(0, true);
        EXPECT_EQ(Game::cameraX, 10 * f) << "frame " << f;
        EXPECT_EQ(Game::cameraY, 5 * f) << "frame " << f;
    }
    EXPECT_EQ(Game::viewBounds[0], 100);
    EXPECT_EQ(frameOf(0), -2);  // its last keyframe passed: ended
    EXPECT_FALSE(isCinematicPlaying());
}

TEST(CinematicRunner, KeyframeCommandActsOnceOnItsFrame) {
    CineLevel level;
    CineTable t;
    t.cinematic(1, 2).track(1, 1).keyframe(5, 1).op(104, {7, 0});
    t.track(1, 1).keyframe(8, 0);
    loadCinematics(t.build());
    startCinematic(0);
    for (int32_t f = 0; f < 9; ++f) {
        Game::s_shakeY = 0;
        updateCinematic(0, true);
        EXPECT_EQ(Game::s_shakeY, f == 5 ? 7 : 0) << "frame " << f;
    }
}

TEST(CinematicRunner, SlowMotionRunsOneFrameInDivisor) {
    struct Case {
        int32_t divisor;
        std::vector<int32_t> phasesRun;  // over 9 calls
    };
    const Case cases[] = {
        {3, {0, 3, 6}},
        {2, {0, 2, 4, 6, 8}},
        {1, {0, 1, 2, 3, 4, 5, 6, 7, 8}},  // every frame
    };
    for (const Case& c : cases) {
        CineLevel level;
        CineTable t;
        t.cinematic(1, 1).track(1, 1).keyframe(0, 1).op(105, {c.divisor});
        t.cinematic(2, 1).track(1, 1).keyframe(50, 0);
        loadCinematics(t.build());
        startCinematic(0);
        updateCinematic(0, true);  // arms slow motion, then ends
        ASSERT_TRUE(Actor::s_slowMotion);
        EXPECT_EQ(Actor::s_slowMotionDivisor, c.divisor);
        startCinematic(1);
        std::vector<int32_t> ran;
        for (int32_t call = 0; call < 9; ++call) {
            const int32_t before = frameOf(1);
            updateCinematic(1, true);
            if (frameOf(1) != before) ran.push_back(Actor::s_slowMotionPhase);
        }
        EXPECT_EQ(ran, c.phasesRun) << "divisor " << c.divisor;
        stopSlowMotion();
    }
}

// One play tick over the staged level (the scene is painted on a frame).
void playTick() {
    stageEmptyScene();
    Game::graphics = Image::createImage(240, 320)->getGraphics();
    updateInGame();
}

// In slow motion of any divisor, even one that runs no frame, a cinematic
// with no quick-time event armed ends through the skip, within the tick; the
// next play tick finds the slow motion's phase past its divisor and ends it.
TEST(CinematicRunner, SkipEndsACinematicInSlowMotion) {
    for (int32_t divisor : {-1, 1, 7}) {
        SCOPED_TRACE(divisor);
        CineLevel level;
        level.placePlayer(100, 279);
        CineTable t;
        t.cinematic(1, 1).track(1, 2).keyframe(0, 0).keyframe(299, 0);
        loadCinematics(t.build());
        Game::state = GS_PLAYING;
        Game::s_qteArmed = false;
        Game::s_cinematicSkipAllowed = true;
        startCinematic(0);
        setSlowMotion(divisor, 0);
        Game::s_keysPressed = GameKey::kRightSoftkey;
        playTick();
        EXPECT_FALSE(isCinematicPlaying());
        EXPECT_EQ(frameOf(0), -2);
        EXPECT_EQ(Game::state, GS_PLAYING);  // the press skipped, nothing else
        playTick();
        EXPECT_FALSE(Actor::s_slowMotion);
        EXPECT_EQ(Actor::s_slowMotionMode, -1);
    }
}

// Slow motion started by a cinematic (command 105, divisor 3) ends on the
// first play tick that finds its phase at or past the divisor, however far
// the cinematic's frame gate has raised it: a played-out and a skipped
// cinematic leave the same state. Started on the cinematic's last frame it
// glows on for its few ticks; in a background cinematic, where the gate and
// the play tick both raise the phase, it ends on the second tick after the
// one that started it, while the cinematic goes on.
TEST(CinematicRunner, CinematicSlowMotionEndsOnceItsPhaseReachesTheDivisor) {
    enum Run { kPlayedOut, kSkipped, kBackground };
    struct Case {
        const char* name;
        int32_t commandFrame;  // the frame of the 105 command
        Run run;
        int32_t ticksAfterTheEnd;  // play ticks after the foreground cinematic (the background one's
                                   // first frame) until slow motion is off
    } cases[] = {
        {"early, played out", 0, kPlayedOut, 1},
        {"early, skipped", 0, kSkipped, 1},
        {"on the last frame", 20, kPlayedOut, 4},
        {"background", 0, kBackground, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CineLevel level;
        level.placePlayer(100, 279);
        CineTable t;
        if (c.commandFrame == 0) {
            t.cinematic(1, 1).track(1, 2).keyframe(0, 1).op(105, {3}).keyframe(20, 0);
        } else {
            t.cinematic(1, 1).track(1, 2).keyframe(0, 0).keyframe(20, 1).op(105, {3});
        }
        loadCinematics(t.build());
        Game::state = GS_PLAYING;
        Game::s_qteArmed = false;
        Game::s_cinematicSkipAllowed = true;
        Game::s_font = uniformBodySheet(128, 4, 4);  // the softkey bar's, while the cinematic plays
        if (c.run == kBackground) {
            Game::s_bgCinematics[0] = 0;
            Game::s_bgCinematicModes[0] = 1;
            Game::s_bgCinematicCount = 1;
            rewindCinematic(0);
        } else {
            startCinematic(0);
        }
        playTick();  // frame 0
        if (c.run == kSkipped) {
            ASSERT_TRUE(Actor::s_slowMotion);
            Game::s_keysPressed = GameKey::kRightSoftkey;
            playTick();
        }
        int32_t ticks = 0;
        while (isCinematicPlaying() && ticks < 1000) {
            playTick();
            ++ticks;
        }
        ASSERT_FALSE(isCinematicPlaying());
        ticks = 0;
        while (Actor::s_slowMotion && ticks < 50) {
            playTick();
            ++ticks;
        }
        EXPECT_EQ(ticks, c.ticksAfterTheEnd);
        EXPECT_FALSE(Actor::s_slowMotion);
        if (c.run == kBackground) EXPECT_GE(frameOf(0), 0);  // it still runs
    }
}

TEST(CinematicRunner, SkipRunsEveryRemainingFrameInOneTick) {
    CineLevel level;
    level.placePlayer(100, 279);
    Ref<Actor> extra = level.addObject({48, 77, 300, 279, 0, 0, 0, 0, 0, 0, 0, 0});
    CineTable t;
    t.cinematic(1, 2).track(2, 2, 77).keyframe(0, 1).op(106, {1}).keyframe(299, 1).op(106, {5});
    t.track(1, 1).keyframe(150, 1).op(107, {0, 0x10, 0, 0});
    loadCinematics(t.build());
    Game::state = GS_PLAYING;
    startCinematic(0);
    updateCinematic(0, true);
    ASSERT_EQ(extra->state, 1);
    // A whole play tick paints the scene: a frame to paint on, no layers.
    stageEmptyScene();
    Game::graphics = Image::createImage(240, 320)->getGraphics();
    Game::s_keysPressed = GameKey::kRightSoftkey;
    updateInGame();
    EXPECT_FALSE(isCinematicPlaying());
    EXPECT_EQ(frameOf(0), -2);
    EXPECT_FALSE(Game::s_cinematicSkipRequested);
    EXPECT_EQ(extra->state, 5);  // the command of frame 299 ran in this tick
    EXPECT_EQ(Game::state, GS_PLAYING) << "PROBE";
}

TEST(CinematicRunner, SpeakerDialogOpensOnceAndHoldsTheCinematics) {
    CineLevel level;
    Arr<Ref<String>> bank0 = newArray<Ref<String>>(100);
    bank0[98] = String::fromLatin1("Speaker");
    Arr<Ref<String>> bank1 = newArray<Ref<String>>(4);
    bank1[3] = String::fromLatin1("Hello");
    Game::s_texts[0] = bank0;
    Game::s_texts[1] = bank1;
    level.setCamera(100, 40);
    CineTable t;
    // bank 1, text 3, speaker 2, style 1, anchored at (160, 90)
    t.cinematic(1, 1).track(1, 2).keyframe(0, 1).op(111, {1, 3, 2, 1, 160, 0, 90, 0}).keyframe(20, 0);
    loadCinematics(t.build());
    startCinematic(0);
    runCinematics();
    ASSERT_TRUE(Game::dialogText);
    EXPECT_EQ(toUtf8(Game::dialogText), "Hello");
    EXPECT_EQ(toUtf8(Game::s_speakerName), "Speaker");
    EXPECT_EQ(Game::s_speakerIndex, 2);
    EXPECT_EQ(Game::s_dialogStyle, 1);
    EXPECT_EQ(Game::s_dialogAnchorX, 60);
    EXPECT_EQ(Game::s_dialogAnchorY, 50);
    EXPECT_TRUE(Game::modalActive);
    EXPECT_EQ(Game::s_modalType, 5);
    // While the dialog is open the cinematics wait.
    Game::s_cinematicWaitsForDialog = true;
    runCinematics();
    EXPECT_EQ(frameOf(0), 1);
    Game::s_texts[0] = nullptr;
    Game::s_texts[1] = nullptr;
}

struct QteCase {
    bool matchingKey;
    int32_t bossHp;
    int32_t bossHpAfter;
    int32_t healthAfter;
};

TEST(CinematicRunner, QuickTimeEventOutcome) {
    const QteCase cases[] = {{true, 12, 10, 60}, {true, 1, 1, 60}, {false, 12, 12, 40}};
    for (const QteCase& c : cases) {
        CineLevel level;
        Ref<Actor> player = level.placePlayer(100, 279);
        Ref<Actor> boss = level.create(48, 3, 0, 200, 279);
        boss->hitPoints = c.bossHp;
        Actor::s_boss = boss;
        Game::health = 60;
        CineTable t;
        t.cinematic(10, 1).track(1, 2).keyframe(0, 2).op(114, {20, 0, 30, 0}).op(105, {2}).keyframe(6, 0);
        t.cinematic(20, 1).track(1, 1).keyframe(40, 0);
        t.cinematic(30, 1).track(1, 1).keyframe(40, 0);
        loadCinematics(t.build());
        startCinematic(0);
        updateCinematic(0, true);
        ASSERT_TRUE(Game::s_qteArmed);
        ASSERT_TRUE(player->linkedActor);
        const int32_t required = Game::s_qteKeys[Game::s_qteKeyIndex];
        const int32_t other = Game::s_qteKeys[(Game::s_qteKeyIndex + 1) % 5];
        Game::s_keysPressed = c.matchingKey ? required : other;
        updateCinematic(0, true);
        Game::s_keysPressed = 0;
        EXPECT_FALSE(Actor::s_slowMotion);
        EXPECT_FALSE(player->linkedActor);
        for (int32_t n = 0; n < 20 && frameOf(0) >= 0; ++n) updateCinematic(0, true);
        EXPECT_EQ(frameOf(0), -2);
        EXPECT_FALSE(Game::s_qteArmed);
        EXPECT_FALSE(Game::s_cinematicSkipAllowed);
        EXPECT_EQ(frameOf(1) >= 0, c.matchingKey);
        EXPECT_EQ(frameOf(2) >= 0, !c.matchingKey);
        EXPECT_EQ(boss->hitPoints, c.bossHpAfter);
        EXPECT_EQ(Game::health, c.healthAfter);
        Actor::s_boss = nullptr;
    }
}

TEST(CinematicRunner, Kind3TracksSpawnTheirActorsUntilTheirEnd) {
    CineLevel level;
    level.placePlayer(100, 279);
    CineTable t;
    t.cinematic(1, 2).track(3, 2, 31).keyframe(0, 1).move(31, 50, 60).keyframe(4, 1).move(31, 90, 60);
    t.track(1, 1).keyframe(8, 0);
    loadCinematics(t.build());
    startCinematic(0);
    updateCinematic(0, true);
    ASSERT_EQ(Game::s_cine_actors_num, 1);
    Ref<Actor> a = Game::s_cineActors[0];
    EXPECT_EQ(a->uid, (31 << 16) + (0 << 8) + 0);
    EXPECT_EQ(a->type, -2);
    EXPECT_EQ(a->layer, 200);
    EXPECT_NE(a->flags & 0x1000, 0);
    EXPECT_EQ(a->positionX, 50);
    EXPECT_EQ(a->positionY, 60);
    for (int32_t f = 1; f <= 4; ++f) updateCinematic(0, true);
    EXPECT_EQ(a->positionX, 90);
    // Its track is over; the entry stays (no second actor) until the end.
    for (int32_t f = 5; f <= 7; ++f) updateCinematic(0, true);
    EXPECT_EQ(Game::s_cine_actors_num, 1);
    EXPECT_EQ(Game::s_cineActors[0], a);
    updateCinematic(0, true);
    EXPECT_EQ(frameOf(0), -2);
    EXPECT_EQ(Game::s_cine_actors_num, 0);
}

int32_t logLinesWith(const std::string& text) {
    int32_t n = 0;
    for (const std::string& line : fakeHost().logLines) n += line.find(text) != std::string::npos;
    return n;
}

// Commands 22, 32 and 42 give the target an animation its sheet holds; one
// its sheet lacks (the player's sheet of 52 animations given 60 or 200) is
// refused with one log line, and the actor keeps showing what it showed.
TEST(CinematicRunner, AnimationCommandsNamingAnAnimationTheSheetLacksAreRefused) {
    const struct {
        int32_t op, kind, anim;
        bool applied;
    } rows[] = {{22, 2, 51, true}, {22, 2, 60, false}, {32, 2, 200, false}, {42, 2, 52, false}, {42, 2, 0, true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.op) + " animation " + std::to_string(row.anim));
        CineLevel level;
        resetFakeHost();
        Ref<Actor> player = level.placePlayer(100, 279);
        player->uid = 7;
        player->sprite = uniformBodySheet(52, 20, 40);
        player->setAnimNow(3);
        CineTable t;
        t.cinematic(1, 1).track(row.kind, 2, 7).keyframe(1, 1).op(row.op, {row.anim}).keyframe(4, 0);
        loadCinematics(t.build());
        startCinematic(0);
        for (int32_t f = 0; f < 5; ++f) {
            ASSERT_NO_THROW(updateCinematic(0, true)) << "frame " << f;
            ASSERT_NO_THROW(player->updateAnimation(1)) << "frame " << f;
        }
        EXPECT_EQ(player->animationId, row.applied ? row.anim : 3);
        EXPECT_EQ(logLinesWith("cinematic command " + std::to_string(row.op) + " gives animation"),
                  row.applied ? 0 : 1);
        EXPECT_EQ(frameOf(0), -2);  // ran to its end
    }
}

// A kind-3 track whose actor's sheet is not one of the 52 sprite sheets runs
// without an actor (one log line); the cinematic plays to its end.
TEST(CinematicRunner, Kind3TrackOnASheetThatDoesNotExistRunsWithoutItsActor) {
    for (const int32_t sheet : {52, 60, -1, 1000}) {
        SCOPED_TRACE(sheet);
        CineLevel level;
        resetFakeHost();
        level.placePlayer(100, 279);
        CineTable t;
        t.cinematic(1, 2).track(3, 2, sheet).keyframe(0, 2).move(31, 50, 60).op(22, {1});
        t.keyframe(4, 1).move(31, 90, 60);
        t.track(1, 1).keyframe(8, 0);
        loadCinematics(t.build());
        startCinematic(0);
        for (int32_t f = 0; f <= 8; ++f) ASSERT_NO_THROW(updateCinematic(0, true)) << "frame " << f;
        EXPECT_EQ(Game::s_cine_actors_num, 0);
        EXPECT_EQ(frameOf(0), -2);
        EXPECT_EQ(logLinesWith("its actor's sheet " + std::to_string(sheet) + " is not one of the 52 sprite sheets"),
                  1);
    }
}

}  // namespace
}  // namespace dkv::test
