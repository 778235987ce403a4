// Trigger zones and event objects: the sub-kinds of type 20, the presence
// flag (41), the auto-scroll starter (69), the wind zone (91) and the
// one-time hint (96).
#include <gtest/gtest.h>

#include <string>

#include "actors/core/actor.h"
#include "game/flow/game_statics.h"
#include "game/world/actor_tables.h"
#include "game/world/cinematics.h"
#include "tests/support/body_sheet.h"
#include "tests/support/staging_level.h"

namespace dkv::test {
namespace {

constexpr int32_t kZone = 0x8;

// Bank `bank` holds `count` texts "b<bank>t<i>".
void publishBank(int32_t bank, int32_t count) {
    // Each call replaces bank `bank` of Game::s_texts outright, so a test publishes exactly the
    // texts it later reads back, such as "b5t2" for bank 5, index 2.
    Arr<Ref<String>> texts = newArray<Ref<String>>(count);
    for (int32_t i = 0; i < count; ++i)
        texts[i] = String::fromLatin1("b" + std::to_string(bank) + "t" + std::to_string(i));
    Game::s_texts[bank] = texts;
}

// A trigger of animation `anim` whose zone (-20, -60, 40, 60) is around
// (200, 279), and the player standing in it (or at `playerX`).
struct TriggerStage {
    // The level index is passed through because the level-exit sub-kind behaves differently on
    // level 4.
    StagingLevel level;
    Ref<Actor> player;
    Ref<Actor> trigger;

    // anim picks the sub-kind (0 message, 3 slow motion, 4 level exit, 5 scroll lock, 8 cinematic,
    // 10 death, 13 and 14 hand-over, 15 release). timerA and timerB fill the record's last two
    // fields and are read as a bank and text, a length and divisor, a cinematic, or target UIDs,
    // depending on that sub-kind.
    TriggerStage(int32_t anim, int32_t timerA, int32_t timerB, int32_t levelIndex = 0, int32_t playerX = 200)
        : level(40, 16, levelIndex) {
        // The zone spans x 180..220 and y 219..279, so the default x 200 puts the player inside
        // and 400 puts it well outside.
        player = level.placePlayer(playerX, 279);
        player->updateCollisionBounds();
        // The second field is the UID that other records name: the hand-over tests give the zone
        // UID 60 and point timerA at it.
        trigger = level.addObject({20, 50, 200, 279, anim, kZone, -20, -60, 40, 60, timerA, timerB});
    }
};

TEST(MessageTrigger, BankFiveGoesToTheMessageBox) {
    TriggerStage s(0, 5, 2);
    publishBank(5, 4);
    // One update with the player inside shows text 2 of bank 5 and removes the trigger, so the
    // text is not raised again.
    s.trigger->updateType20();
    ASSERT_TRUE(Game::dialogText);
    EXPECT_EQ(toUtf8(Game::dialogText), "b5t2");
    EXPECT_TRUE(Game::modalActive);
    EXPECT_EQ(Game::s_modalType, 14);
    EXPECT_FALSE(isInActorTable(s.trigger));
}

TEST(MessageTrigger, SpeakerBankPastTheTableShowsNothingAndLeaves) {
    // 0x21 | 15 selects bank 0x2F (47); only 13 banks exist.
    TriggerStage s(0, 0x21, 3);
    publishBank(0, 10);
    EXPECT_NO_THROW(s.trigger->updateType20());
    // The combined bank is stored back in timerA even though no text is shown for it.
    EXPECT_EQ(s.trigger->timerA, 0x2F);
    EXPECT_FALSE(Game::dialogText);
    EXPECT_FALSE(Game::modalActive);
    // An out-of-range bank still removes the trigger, so it fails once rather than on every
    // update.
    EXPECT_FALSE(isInActorTable(s.trigger));
}

TEST(MessageTrigger, WaitsForThePlayer) {
    // At x 400 the player is outside 180..220: nothing is shown and the trigger stays to try
    // again.
    TriggerStage s(0, 5, 2, 0, 400);
    publishBank(5, 4);
    s.trigger->updateType20();
    EXPECT_FALSE(Game::dialogText);
    EXPECT_TRUE(isInActorTable(s.trigger));
}

TEST(SlowMotionTrigger, DivisorOneForTimerAOverFiftyUpdates) {
    // work0 comes out as timerA / 50: 500 gives 10 here and 1000 gives 20 below. timerB 0 yields
    // divisor 1.
    TriggerStage s(3, 500, 0);
    s.trigger->updateType20();
    EXPECT_TRUE(Actor::s_slowMotion);
    EXPECT_EQ(Actor::s_slowMotionMode, 0);
    EXPECT_EQ(Actor::s_slowMotionDivisor, 1);
    EXPECT_EQ(Actor::s_slowMotionPhase, -1);
    EXPECT_EQ(s.trigger->work0, 10);
    // Nine more updates keep slow motion on. The next one, the eleventh call in all, ends it,
    // resets the mode to -1, sets flag 0x20 and removes the trigger.
    for (int i = 1; i < 10; ++i) {
        s.trigger->updateType20();
        ASSERT_TRUE(Actor::s_slowMotion) << i;
    }
    s.trigger->updateType20();
    EXPECT_FALSE(Actor::s_slowMotion);
    EXPECT_EQ(Actor::s_slowMotionMode, -1);
    EXPECT_NE(s.trigger->flags & 0x20, 0);
    EXPECT_FALSE(isInActorTable(s.trigger));
}

TEST(SlowMotionTrigger, DivisorFromTimerB) {
    // timerB 4 is taken as the divisor as it stands.
    TriggerStage s(3, 1000, 4);
    s.trigger->updateType20();
    EXPECT_EQ(Actor::s_slowMotionDivisor, 4);
    EXPECT_EQ(s.trigger->work0, 20);
}

TEST(LevelExitTrigger, LevelFourTestsThePlayerOnTheFiftiethUpdate) {
    // On level 4 the check waits for the fiftieth update, and the trigger stays in the table
    // afterwards.
    TriggerStage s(4, 0, 0, 4);
    Game::state = 8;
    for (int update = 1; update < 50; ++update) {
        s.trigger->updateType20();
        ASSERT_EQ(Game::state, 8) << update;
    }
    s.trigger->updateType20();
    EXPECT_EQ(Game::state, 15);
    EXPECT_TRUE(isInActorTable(s.trigger));
}

TEST(LevelExitTrigger, ElsewhereAtOnceButNotInAnimationTwelve) {
    // On level 0 the first update with the player inside decides at once. Player animation 12
    // blocks the exit, so the state stays 8 until the animation is 1.
    TriggerStage s(4, 0, 0, 0);
    Game::state = 8;
    s.player->animationId = 12;
    s.trigger->updateType20();
    EXPECT_EQ(Game::state, 8);
    s.player->animationId = 1;
    s.trigger->updateType20();
    EXPECT_EQ(Game::state, 15);
}

TEST(CinematicTrigger, StartsTheCinematicAndLeaves) {
    TriggerStage s(8, 6, 0);
    Arr<int8_t> table = newByteArray(11);
    table[0] = 2;
    table[1] = 5;
    table[6] = 6;
    // The table is loaded before the update so that the cinematic named by timerA (6) exists when
    // the trigger fires.
    loadCinematics(table);
    s.trigger->updateType20();
    EXPECT_EQ(Game::s_cinematicFrames[1], 0);
    EXPECT_EQ(Game::s_cinematicFrames[0], -1);
    EXPECT_FALSE(isInActorTable(s.trigger));
}

TEST(CinematicTrigger, MissingCinematicLeavesWithoutThrowing) {
    // Cinematic 77 is never loaded: the lookup fails without throwing, and the trigger still
    // removes itself.
    TriggerStage s(8, 77, 0);
    EXPECT_NO_THROW(s.trigger->updateType20());
    EXPECT_FALSE(isInActorTable(s.trigger));
}

TEST(ScrollLockTrigger, LocksTheViewOnItsLeftEdgeWhileThePlayerIsInside) {
    // The lock area starts at the zone's left edge, 200 - 20 = 180, and spans one 240 px view to
    // 420.
    TriggerStage s(5, 3, 0);
    s.player->animationId = 37;
    Actor::s_autoScrollSpeed = 6;
    Actor::s_farLayerScroll = 10;
    s.player->positionX = 181;  // box 171..191 reaches the lock area (180..420)
    s.trigger->updateType20();
    EXPECT_EQ(Actor::s_autoScrollSpeed, 0);
    EXPECT_NE(s.trigger->flags & 0x10, 0);
    EXPECT_TRUE(Actor::s_farLayerOn);
    EXPECT_EQ(Actor::s_farLayerScroll, 13);
    EXPECT_EQ(s.player->animationId, 1);
    EXPECT_EQ(Game::s_letterboxHeight, 160);
    EXPECT_EQ(Actor::s_cinematicUpdateActor, s.trigger);
    EXPECT_EQ(Game::cameraX, 180);
    EXPECT_EQ(Game::viewBounds[0], 180);
    EXPECT_EQ(Game::viewBounds[2], 420);
    EXPECT_EQ(Game::s_cameraTargetX, 180);
    EXPECT_EQ(s.player->positionX, 190);  // at least 10 px inside the lock
    // At x 600 with fresh bounds the player is beyond the lock. The next update switches the far
    // layer off and clears flag 0x10, but the trigger stays for a later entry.
    s.player->positionX = 600;
    s.player->updateCollisionBounds();
    s.trigger->updateType20();
    EXPECT_FALSE(Actor::s_farLayerOn);
    EXPECT_EQ(Actor::s_farLayerScroll, 0);
    EXPECT_EQ(s.trigger->flags & 0x10, 0);
    EXPECT_TRUE(isInActorTable(s.trigger));
}

TEST(DeathTrigger, EntersTheDeathScreen) {
    // The player stands at x 400, outside the zone, yet state 8 becomes 12 on the first update:
    // this sub-kind does not wait for overlap.
    TriggerStage s(10, 0, 0, 0, 400);
    Game::state = 8;
    s.trigger->updateType20();
    EXPECT_EQ(Game::state, 12);
}

TEST(ReleaseTrigger, EndsItsScrollZoneWhenItsRightEdgeReachesTheViewEdge) {
    // timerA 60 names the zone record below by its UID. The first update only links it as child0.
    TriggerStage s(15, 60, 0);
    Ref<Actor> zone = s.level.addObject({49, 60, 100, 100, 0, kZone, 0, 0, 50, 50, 2, -1, 0, 0});
    Game::s_scrollZoneActive = true;
    Game::s_cameraZoneId = 60;
    s.level.setCamera(0, 0);  // trigger x2 = 220 < 240
    s.trigger->updateType20();
    EXPECT_TRUE(isInActorTable(zone));
    EXPECT_EQ(s.trigger->child0, zone);
    // At camera x -20 the view's right edge is -20 + 240 = 220, equal to the trigger's x2, so the
    // release fires.
    s.level.setCamera(-20, 0);
    s.trigger->updateType20();
    EXPECT_FALSE(isInActorTable(zone));
    EXPECT_FALSE(isInActorTable(s.trigger));
    EXPECT_FALSE(Game::s_scrollZoneActive);
    EXPECT_EQ(Game::s_cameraZoneId, -1);
}

TEST(HandOverTrigger, CameraJumpsToTheNextActorOnceReached) {
    TriggerStage s(13, 60, 61);
    Ref<Actor> zone = s.level.addObject({49, 60, 100, 100, 0, kZone, 0, 0, 50, 50, 2, -1, 0, 0});
    Ref<Actor> next = s.level.addObject({45, 61, 300, 100, 0, 0x20});
    // Camera x 299 is one short of the target's 300, so nothing happens. At 300 the hand-over
    // jumps both camera values to 300 and removes the zone and itself.
    s.level.setCamera(299, 0);
    s.trigger->updateType20();
    EXPECT_TRUE(isInActorTable(s.trigger));
    s.level.setCamera(300, 0);
    s.trigger->updateType20();
    EXPECT_FALSE(isInActorTable(zone));
    EXPECT_EQ(Game::cameraX, 300);
    EXPECT_EQ(Game::s_cameraTargetX, 300);
    EXPECT_EQ(next->flags & 0x20, 0);
    EXPECT_FALSE(isInActorTable(s.trigger));
}

TEST(HandOverTrigger, VerticalHandOverUnlinksTheZonesCrushers) {
    // The vertical form compares the camera's y with the target's y 150 from the other side: 151
    // does not reach it, but 150 does.
    TriggerStage s(14, 60, 61);
    Ref<Actor> zone = s.level.addObject({49, 60, 100, 100, 0, kZone, 0, 0, 50, 50, 2, -1, 0, 0});
    Ref<Actor> next = s.level.addObject({45, 61, 300, 150, 0, 0x20});
    // Both crushers point child0 at the zone. Only a listed crusher without flag 0x400 loses the
    // link, to a null child0 and linkUid -1.
    Ref<Actor> crusher = s.level.addObject({78, 62, 100, 200, 0, kZone, 0, 0, 40, 20, 0, 0, 60});
    Ref<Actor> other = s.level.addObject({78, 63, 160, 200, 0, kZone, 0, 0, 40, 20, 0, 0, 60});
    crusher->child0 = zone;
    other->child0 = zone;
    other->flags |= 0x400;  // marked for removal: left alone
    Game::s_paintList[0] = crusher;
    Game::s_paintList[1] = other;
    Game::s_paintListCount = 2;
    s.level.setCamera(0, 151);
    s.trigger->updateType20();
    EXPECT_TRUE(isInActorTable(s.trigger));
    EXPECT_EQ(crusher->child0, zone);
    s.level.setCamera(0, 150);
    s.trigger->updateType20();
    EXPECT_FALSE(crusher->child0);
    EXPECT_EQ(crusher->linkUid, -1);
    EXPECT_EQ(other->child0, zone);
    EXPECT_FALSE(isInActorTable(zone));
    EXPECT_EQ(Game::cameraY, 150);
    EXPECT_EQ(Game::s_cameraTargetY, 150);
    EXPECT_FALSE(isInActorTable(s.trigger));
    // Game::s_paintList is static, so emptying it keeps these actors out of later tests.
    Game::s_paintList[0] = nullptr;
    Game::s_paintList[1] = nullptr;
    Game::s_paintListCount = 0;
}

// With no zone found there is nothing to unlink: a crusher that has not
// found its own zone yet keeps its link.
TEST(HandOverTrigger, VerticalHandOverWithoutAZoneUnlinksNothing) {
    TriggerStage s(14, 999, 61);
    Ref<Actor> next = s.level.addObject({45, 61, 300, 150, 0, 0x20});
    Ref<Actor> crusher = s.level.addObject({78, 62, 100, 200, 0, kZone, 0, 0, 40, 20, 0, 0, 60});
    // Here child0 and the zone looked up for UID 999 are both null. This is not taken as a link,
    // so linkUid 60 survives.
    crusher->child0 = nullptr;
    crusher->linkUid = 60;
    Game::s_paintList[0] = crusher;
    Game::s_paintListCount = 1;
    s.level.setCamera(0, 150);
    s.trigger->updateType20();
    EXPECT_FALSE(isInActorTable(s.trigger));
    EXPECT_EQ(Game::cameraY, 150);
    EXPECT_EQ(crusher->linkUid, 60);
    Game::s_paintList[0] = nullptr;
    Game::s_paintListCount = 0;
}

// The targets are looked up on the first update only: an actor that takes
// the named UID later is not the hand-over's target.
TEST(HandOverTrigger, TargetsAreLookedUpOnce) {
    TriggerStage s(13, 60, 61);
    // Camera x 400 is past the later target's x 300, so a late lookup would fire at once and pull
    // s_cameraTargetX down to 300.
    s.level.setCamera(400, 0);
    s.trigger->updateType20();
    Ref<Actor> zone = s.level.addObject({49, 60, 100, 100, 0, kZone, 0, 0, 50, 50, 2, -1, 0, 0});
    Ref<Actor> next = s.level.addObject({45, 61, 300, 100, 0, 0x20});
    Game::s_cameraTargetX = 400;
    for (int i = 0; i < 3; ++i) s.trigger->updateType20();
    EXPECT_TRUE(isInActorTable(s.trigger));
    EXPECT_TRUE(isInActorTable(zone));
    EXPECT_EQ(Game::s_cameraTargetX, 400);
    EXPECT_NE(next->flags & 0x20, 0);
}

TEST(HandOverTrigger, MissingActorsOnlyWait) {
    // Neither 999 nor -1 names an actor: each update finds nothing and leaves the trigger waiting.
    TriggerStage s(14, 999, -1);
    for (int i = 0; i < 3; ++i) EXPECT_NO_THROW(s.trigger->updateType20());
    EXPECT_TRUE(isInActorTable(s.trigger));
}

TEST(PresenceFlag, SetWhileThePlayerOverlaps) {
    StagingLevel level(40, 16);
    Ref<Actor> player = level.placePlayer(200, 279);
    player->updateCollisionBounds();
    // Type 41 uses the same box, x 180..220. Flag 0x1000 follows the overlap on each update.
    Ref<Actor> flag = level.addObject({41, 50, 200, 279, 0, kZone, -20, -60, 40, 60});
    flag->updateType41();
    EXPECT_NE(flag->flags & 0x1000, 0);
    player->positionX = 400;
    player->updateCollisionBounds();
    flag->updateType41();
    EXPECT_EQ(flag->flags & 0x1000, 0);
}

TEST(AutoScrollStarter, StartsWithinFortyPixelsOnly) {
    struct Case {
        int32_t playerX;
        bool starts;
    };
    // The starters stand at x 200: 240 and 160 are 40 px away and start the scroll, while 241 is
    // 41 px away and does not.
    for (const Case c : {Case{240, true}, Case{241, false}, Case{160, true}}) {
        StagingLevel level(40, 16);
        Ref<Actor> player = level.placePlayer(c.playerX, 279);
        player->updateCollisionBounds();
        // Animation 1 makes an object s_specialActor1 and animation 0 makes it s_specialActor2,
        // whichever updates first; second is updated before first below.
        Ref<Actor> first = level.addObject({69, 50, 200, 279, 1, 0});
        Ref<Actor> second = level.addObject({69, 51, 200, 279, 0, 0});
        // s_autoScrollOn is static and would carry over from the previous case.
        Actor::s_autoScrollOn = false;
        // A wide box, so that the overlap alone does not decide.
        for (const Ref<Actor>& a : {first, second}) {
            a->collisionBounds[0] = 0;
            a->collisionBounds[1] = 0;
            a->collisionBounds[2] = 400;
            a->collisionBounds[3] = 300;
        }
        second->updateType69();
        first->updateType69();
        EXPECT_EQ(Game::s_specialActor1, first);
        EXPECT_EQ(Game::s_specialActor2, second);
        EXPECT_EQ(Actor::s_autoScrollOn, c.starts) << c.playerX;
        EXPECT_EQ(first->state, c.starts ? 100 : 0) << c.playerX;
        EXPECT_EQ(second->state, c.starts ? 100 : 0) << c.playerX;
        if (!c.starts) continue;
        // On start the player takes state 2 and is moved onto the starters' x. Afterwards the
        // first starter follows the player's x.
        EXPECT_EQ(player->state, 2);
        EXPECT_EQ(player->positionX, 200);
        player->positionX = 260;
        first->updateType69();
        EXPECT_EQ(first->positionX, 260);
    }
}

struct WindStage {
    StagingLevel level{40, 16};
    Ref<Actor> player;
    Ref<Actor> wind;

    explicit WindStage(int32_t mode) {
        player = level.placePlayer(200, 279);
        player->updateCollisionBounds();
        // The mode goes in the animation field. The box covers x 100..300 and y 179..279 around
        // the player.
        wind = level.addObject({91, 50, 200, 279, mode, kZone, -100, -100, 200, 100, 800});
        // Frames of 10 time units: a gust lasts beyond its first tick.
        wind->sprite = sheetOfTicks(10);
    }
};

TEST(WindZone, CalmDoesNothing) {
    // Without state 101 no mode acts, even with timerA 500 and a fast player.
    for (int32_t mode = 59; mode <= 62; ++mode) {
        WindStage s(mode);
        s.wind->timerA = 500;
        s.player->velocityX = 3000;
        s.player->velocityY = 2000;
        s.wind->updateType91();
        EXPECT_EQ(s.player->accelX, 0) << mode;
        EXPECT_EQ(s.player->accelY, 0) << mode;
        EXPECT_EQ(s.player->velocityX, 3000) << mode;
        EXPECT_EQ(s.player->velocityY, 2000) << mode;
        EXPECT_EQ(s.player->rightBound, 0) << mode;
        EXPECT_EQ(s.player->leftBound, 0) << mode;
    }
}

TEST(WindZone, GustPushesAndLimitsTheSpeed) {
    struct Case {
        int32_t mode, accelX, accelY, rightBound, leftBound;
    };
    // Modes 59 and 60 push by +204 and -204 in x, and modes 61 and 62 by +1024 and -1024 in y.
    // Each mode sets the matching sign in rightBound or leftBound.
    const Case cases[] = {
        {59, 204, 0, 1, 0},
        {60, -204, 0, -1, 0},
        {61, 0, 1024, 0, -1},
        {62, 0, -1024, 0, 1},
    };
    for (const Case& c : cases) {
        WindStage s(c.mode);
        s.wind->state = 101;
        s.wind->frameTime = 0;
        s.player->velocityX = -3000;
        s.player->velocityY = 900;
        // In every mode the speeds are clamped: x -3000 becomes -1024 and y 900 becomes 768.
        s.wind->updateType91();
        EXPECT_EQ(s.player->rightBound, c.rightBound) << c.mode;
        EXPECT_EQ(s.player->leftBound, c.leftBound) << c.mode;
        EXPECT_EQ(s.player->accelY, c.accelY) << c.mode;
        EXPECT_EQ(s.player->velocityX, -1024) << c.mode;
        EXPECT_EQ(s.player->velocityY, 768) << c.mode;
        // An accelX against the (negative) speed is cleared.
        EXPECT_EQ(s.player->accelX, c.accelX > 0 ? 0 : c.accelX) << c.mode;
    }
}

TEST(WindZone, GustCycle) {
    WindStage s(59);
    s.wind->timerA = 60;
    s.wind->flags |= 0xC0;
    Game::s_frameMs = 50;
    // One 50 ms frame does not get through timerA 60, so the wind stays calm. The second update
    // starts the gust with flags 0xC0 cleared and the animation back at frame 0.
    s.wind->updateType91();
    EXPECT_EQ(s.wind->state, 0);
    s.wind->updateType91();
    EXPECT_EQ(s.wind->state, 101);
    EXPECT_EQ(s.wind->flags & 0xC0, 0);
    EXPECT_EQ(s.wind->frameIndex, 0);
}

TEST(OneTimeHint, ShowsTextSixtyNineOnceAfterTextFiftySix) {
    struct Case {
        bool shown56, shown69, shows;
    };
    for (const Case c : {Case{true, false, true}, Case{false, false, false}, Case{true, true, false}}) {
        StagingLevel level(40, 16);
        // Bank 0 gets 80 texts, so index 69 exists.
        publishBank(0, 80);
        Ref<Actor> hint = level.addObject({96, 50, 100, 100, 0, 0});
        Actor::s_shownText56 = c.shown56;
        Actor::s_shownText69 = c.shown69;
        // The single frame of the test sheets has no time: the animation
        // has ended at once.
        hint->updateType96();
        EXPECT_EQ(Game::dialogText && toUtf8(Game::dialogText) == "b0t69", c.shows);
        // Text 69 is shown only after 56 and only once. The hint leaves in all three cases.
        EXPECT_EQ(Actor::s_shownText69, c.shown56 || c.shown69);
        EXPECT_FALSE(isInActorTable(hint));
    }
}

}  // namespace
}  // namespace dkv::test
