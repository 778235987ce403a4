// Actors on a staged level: the activation rules of the update pass, motion
// integration of update, respawn to the level record, the reappear sequence,
// the update pass's order and who the paint list takes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/flow/bridge.h"
#include "game/flow/game_statics.h"
#include "game/world/actor_passes.h"
#include "game/world/actor_tables.h"
#include "game/world/wide_screen.h"
#include "tests/support/actor_probes.h"
#include "tests/support/body_sheet.h"
#include "tests/support/fake_host.h"
#include "tests/support/staging_level.h"

namespace dkv::test {
namespace {

struct ActivityCase {
    const char* name;
    int32_t type;
    int32_t flags;
    int32_t variantCode;
    int32_t screenDistance;
    bool withFocusElsewhere;
    bool expected;
};

TEST(ActorActivity, RulesInTheirOrder) {
    const ActivityCase cases[] = {
        {"disabled wins over always-active", 48, 0x30, 0, 0, false, false},
        {"always active far away", 48, 0x10, 0, 9, false, true},
        {"outside the focus zone", 48, 0, 0, 0, true, false},
        {"type 2 variant 3 outside the zone", 2, 0, 6, 0, true, true},
        {"type 2 variant 13 outside the zone", 2, 0, 26, 0, true, true},
        {"type 22 without focus", 22, 0, 0, 9, false, true},
        {"other type near", 48, 0, 0, 1, false, true},
        {"other type at its limit", 48, 0, 0, 2, false, false},
        {"type 45 within 4 screens", 45, 0, 0, 3, false, true},
        {"type 42 within 14 screens", 42, 0, 0, 13, false, true},
        {"type 40 at 7 screens", 40, 0, 0, 7, false, false},
        {"type 89 within 3 screens", 89, 0, 0, 2, false, true},
    };
    for (const ActivityCase& c : cases) {
        StagingLevel level(20, 16);
        level.placePlayer(60, 100);
        Ref<Actor> a = make<Actor>();
        a->type = c.type;
        a->flags = c.flags;
        a->variantCode = c.variantCode;
        a->positionX = 100;
        a->positionY = 100;
        a->updateCollisionBounds();
        a->screenDistance = c.screenDistance;
        if (c.withFocusElsewhere) {
            Ref<Actor> zone = make<Actor>();
            zone->collisionBounds = newIntArray(4);
            zone->collisionBounds[0] = 1000;
            zone->collisionBounds[1] = 1000;
            zone->collisionBounds[2] = 1200;
            zone->collisionBounds[3] = 1200;
            Game::s_focusActor = zone;
        }
        EXPECT_EQ(isActorActive(a), c.expected) << c.name;
    }
}

TEST(ActorActivity, PlayerLinksAndCompanionAreAlwaysActive) {
    StagingLevel level(20, 16);
    Ref<Actor> player = level.placePlayer(60, 100);
    Ref<Actor> held = make<Actor>();
    held->screenDistance = 50;
    player->linkedActor = held;
    EXPECT_TRUE(isActorActive(player));
    EXPECT_TRUE(isActorActive(held));
    Ref<Actor> companion = make<Actor>();
    companion->screenDistance = 50;
    Game::s_companion = companion;
    EXPECT_TRUE(isActorActive(companion));
}

TEST(ActorActivity, Type49IsActiveWhileItTouchesThePlayer) {
    StagingLevel level(20, 16);
    Ref<Actor> player = level.placePlayer(60, 100);
    player->updateCollisionBounds();
    Ref<Actor> near = level.addObject({49, 3, 65, 100, 0, 8, -10, -40, 20, 40, 0, 0, 0, 0});
    Ref<Actor> far = level.addObject({49, 4, 160, 100, 0, 8, -10, -40, 20, 40, 0, 0, 0, 0});
    EXPECT_TRUE(isActorActive(near));
    EXPECT_FALSE(isActorActive(far));
}

TEST(ActorUpdate, PlayerInAnimation12FreezesEveryoneElse) {
    StagingLevel level(20, 16);
    Ref<Actor> player = level.placePlayer(60, 100);
    Ref<Actor> a = level.addObject({48, 1, 80, 100, 0, 0});
    a->velocityX = 256;
    player->animationId = 12;
    level.tick();
    EXPECT_TRUE(player->wasUpdated);
    EXPECT_EQ(a->positionX, 80);
    player->animationId = 0;
    level.tick();
    EXPECT_EQ(a->positionX, 81);
}

TEST(ActorUpdate, KeepsTheFractionOfADirectPositionChange) {
    StagingLevel level(20, 16);
    Ref<Actor> a = level.addObject({48, 1, 80, 100, 0, 0});
    a->fixedX = (80 << 8) + 200;
    a->positionX = 90;
    a->velocityX = 100;
    level.tick();
    EXPECT_EQ(a->fixedX, (90 << 8) + 300);
    EXPECT_EQ(a->positionX, 91);
}

TEST(ActorUpdate, AccelerationActsOnceAndScalesWithTheFrame) {
    StagingLevel level(20, 16);
    Ref<Actor> a = level.addObject({48, 1, 80, 100, 0, 0});
    a->velocityX = 512;
    a->accelY = 320;
    level.tick(1, 25);
    EXPECT_EQ(a->fixedX, (80 << 8) + 256);
    EXPECT_EQ(a->velocityY, 80);
    EXPECT_EQ(a->accelX, 0);
    EXPECT_EQ(a->accelY, 0);
    level.tick(1, 25);
    EXPECT_EQ(a->velocityY, 80) << "acceleration is not kept";
}

TEST(ActorUpdate, NotVulnerableActorsAreNotIntegrated) {
    StagingLevel level(20, 16);
    Ref<Actor> a = level.addObject({48, 1, 80, 100, 0, 0x4000});
    a->velocityX = 512;
    level.tick();
    EXPECT_EQ(a->positionX, 80);
    EXPECT_FALSE(a->wasUpdated);
}

TEST(ActorUpdate, SlowMotionChangesVelocityOnlyAtTheLastPhaseOfEachPeriod) {
    StagingLevel level(20, 16);
    Ref<Actor> a = level.addObject({48, 1, 80, 100, 0, 0});
    Actor::s_slowMotion = true;
    Actor::s_slowMotionMode = 1;
    Actor::s_slowMotionDivisor = 3;
    int32_t changes = 0;
    for (int32_t phase = 0; phase < 9; ++phase) {
        Actor::s_slowMotionPhase = phase;
        a->accelX = 10;
        const int32_t before = a->velocityX;
        a->update();
        if (a->velocityX != before) {
            ++changes;
            EXPECT_EQ(phase % 3, 2) << phase;
        }
    }
    EXPECT_EQ(changes, 3);
}

TEST(ActorRespawn, ResetReturnsTheActorToItsRecordDormant) {
    StagingLevel level(20, 16);
    Ref<Actor> a = level.addObject({2, 7, 100, 120, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    ASSERT_TRUE(a->isRespawnable());
    ASSERT_EQ(Actor::s_spawnRecordCount, 1);
    a->positionX = 300;
    a->state = 104;
    a->velocityX = 900;
    a->resetToSpawn(false);
    EXPECT_EQ(a->positionX, 100);
    EXPECT_EQ(a->positionY, 120);
    EXPECT_EQ(a->state, 0);
    EXPECT_EQ(a->velocityX, 0);
    EXPECT_NE(a->flags & 0x400, 0);
    EXPECT_EQ(a->flags & 0x80, 0) << "no reappear sequence";
    EXPECT_EQ(a->uid, 7);
}

TEST(ActorRespawn, DefeatedWithoutReappearancesStaysDormantOrLeaves) {
    StagingLevel level(20, 16);
    Game::s_intTables[2][2] = 0;  // type 2, grade 0: no returns after defeat
    Ref<Actor> stays = level.addObject({2, 7, 100, 120, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    Ref<Actor> leaves = level.addObject({2, 8, 140, 120, 0, 0x800, 0, 0, 0, 0, 0, 0, 0});
    stays->respawn(true, false);
    EXPECT_EQ(stays->respawnCount, -1);
    EXPECT_NE(stays->flags & 0x400, 0);
    EXPECT_NE(stays->state, 5);
    EXPECT_TRUE(isInActorTable(stays));
    leaves->respawn(true, false);
    EXPECT_FALSE(isInActorTable(leaves));
}

TEST(ActorRespawn, DefeatedWithFlag4Reappears) {
    StagingLevel level(20, 16);
    Ref<Actor> a = level.addObject({2, 7, 100, 120, 0, 0x4, 0, 0, 0, 0, 0, 0, 0});
    a->respawn(true, false);
    EXPECT_EQ(a->state, 5);
    EXPECT_NE(a->flags & 0x80, 0);
    EXPECT_EQ(a->flags & 0x400, 0) << "die clears the dormant flag";
}

TEST(ActorRespawn, TwoObjectsWithOneUidShareTheLaterRecord) {
    StagingLevel level(20, 16);
    Ref<Actor> first = level.addObject({2, 7, 100, 120, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    Ref<Actor> second = level.addObject({2, 7, 160, 140, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(Actor::s_spawnRecordCount, 2);
    first->resetToSpawn(false);
    EXPECT_EQ(first->positionX, 160);
    EXPECT_EQ(first->positionY, 140);
    (void)second;
}

TEST(ActorInit, CommonRecordValues) {
    StagingLevel level(20, 16);
    Ref<Actor> a = level.addObject({48, 12, 40000, 300, 0, static_cast<int16_t>(0x8009), 5, -10, 30, 40});
    EXPECT_EQ(a->positionX, 40000);
    EXPECT_EQ(a->fixedX, 40000 << 8);
    EXPECT_EQ(a->flags, static_cast<int32_t>(0xFFFF8009u));
    EXPECT_TRUE(a->facingLeft);
    ASSERT_TRUE(a->zoneBounds);
    EXPECT_EQ(a->zoneBounds[0], 40005);
    EXPECT_EQ(a->zoneBounds[1], 290);
    EXPECT_EQ(a->zoneBounds[2], 40035);
    EXPECT_EQ(a->zoneBounds[3], 330);
    EXPECT_EQ(a->layer, 99);
}

TEST(ActorInit, BuildActorLeavesTheFixedPointForTheFirstUpdate) {
    StagingLevel level(20, 16);
    Ref<Actor> player = level.placePlayer(60, 100, true);
    player->buildActor(39, 17, 3, -10, -20, 302, true);
    Ref<Actor> b = Actor::s_lastCreated;
    EXPECT_EQ(b->positionX, 50);
    EXPECT_EQ(b->positionY, 80);
    EXPECT_EQ(b->fixedX, 0);
    EXPECT_EQ(b->uid, -1);
    EXPECT_EQ(b->linkUid, -1);
    EXPECT_EQ(b->screenDistance, 1);
    EXPECT_FALSE(b->facingLeft);
    EXPECT_EQ(b->flags & 1, 0);
    EXPECT_FALSE(isInActorTable(b));
}

TEST(ActorDeath, ReappearSequenceAt20MsTicks) {
    StagingLevel level(20, 16);
    level.placePlayer(60, 100);
    Ref<Actor> a = level.addObject({48, 1, 80, 100, 0, 0});
    a->die();
    Game::s_frameMs = 20;
    int32_t burstTick = -1;
    int32_t stateSixTick = -1;
    int32_t visibleTick = -1;
    const int32_t before = Game::actorCount;
    for (int32_t tick = 1; tick <= 100 && visibleTick < 0; ++tick) {
        const int32_t count = Game::actorCount;
        EXPECT_TRUE(a->updateDeath());
        if (a->state == 6 && stateSixTick < 0) stateSixTick = tick;
        if (Game::actorCount > count) burstTick = tick;
        if ((a->flags & 0x80) == 0) visibleTick = tick;
    }
    EXPECT_EQ(stateSixTick, 35);
    EXPECT_EQ(burstTick, 36);
    EXPECT_EQ(visibleTick, 76);
    EXPECT_EQ(Game::actorCount, before + 1);
    EXPECT_EQ(a->state, 0);
    EXPECT_FALSE(a->updateDeath());
    Ref<Actor> burst = Game::actors[before];
    EXPECT_EQ(burst->type, 39);
    EXPECT_EQ(burst->animationId, 57);
    EXPECT_EQ(burst->layer, 302);
}

TEST(ActorDeath, ExpiryHidesAndArmsTheHurtTimer) {
    StagingLevel level(20, 16);
    Ref<Actor> a = level.addObject({48, 1, 80, 100, 0, 0});
    a->startExpiry();
    EXPECT_EQ(a->state, 106);
    EXPECT_EQ(a->hurtTimer, 700);
    EXPECT_NE(a->flags & 0x80, 0);
}

TEST(ActorUpdate, RuntimeSpawnsLeaveWhenTheFocusChanges) {
    StagingLevel level(20, 16);
    level.placePlayer(60, 100);
    Ref<Actor> shot = level.create(39, 17, 3, 80, 100);
    Ref<Actor> kept = level.create(39, 17, 29, 80, 100);
    Ref<Actor> zone = level.addObject({22, 5, 60, 100, 0, 0});
    Game::s_focusActor = zone;
    Game::s_focusChanged = true;
    level.tick();
    EXPECT_FALSE(isInActorTable(shot));
    EXPECT_TRUE(isInActorTable(kept));
    EXPECT_FALSE(Game::s_focusChanged);
}

bool listed(const Ref<Actor>& a) {
    for (int32_t i = 0; i < Game::s_paintListCount; ++i) {
        if (Game::s_paintList[i] == a) return true;
    }
    return false;
}

// The player at (60, 100) with an actor near it and one far from it.
struct NearAndFar {
    Ref<Actor> player, near, far;
};

NearAndFar stageNearAndFar(StagingLevel& level) {
    NearAndFar s;
    s.player = level.placePlayer(60, 100);
    s.near = level.addObject({48, 1, 100, 100, 0, 0});
    s.far = level.addObject({48, 2, 700, 100, 0, 0});
    return s;
}

TEST(ActorPaintList, OutOfViewActorsAreListedOnlyWhenActive) {
    StagingLevel level(40, 16);
    const NearAndFar s = stageNearAndFar(level);
    Ref<Actor> zone = level.addObject({22, 3, 100, 100, 0, 0});
    level.tick();
    EXPECT_TRUE(listed(s.near));
    EXPECT_FALSE(listed(s.far));
    EXPECT_FALSE(listed(zone)) << "camera zones are never painted";
    EXPECT_TRUE(listed(s.player));
}

// An out-of-view actor that was updated keeps animating in the paint-list
// pass; one whose animation its sheet lacks (200 of 128, as a damaged record
// or cinematic leaves it) fails there alone, logged once: the rest of the
// list, the player included, is built.
TEST(ActorPaintList, AnActorThatCannotAnimateFailsAlone) {
    StagingLevel level(40, 16);
    const NearAndFar s = stageNearAndFar(level);
    Ref<Actor> later = level.addObject({48, 3, 120, 100, 0, 0});
    s.far->animationId = 200;
    s.far->wasUpdated = true;
    for (int32_t frame = 0; frame < 2; ++frame) {
        ASSERT_NO_THROW(buildPaintList());
        EXPECT_TRUE(listed(s.player));
        EXPECT_TRUE(listed(s.near));
        EXPECT_TRUE(listed(later));
        EXPECT_FALSE(listed(s.far));
    }
    ASSERT_EQ(fakeHost().logLines.size(), 1u);
    EXPECT_EQ(fakeHost().logLines[0], "actor listing failed (type 48, UID 2, animation 200); the frame goes on");
}

// An actor whose update throws (an animation outside its sheet, as a damaged
// snapshot leaves it) fails alone in the update pass, logged once: the
// actors after it are updated and the paint list is built, frame after
// frame; so on a level of kind 2 for a tracked actor.
TEST(ActorUpdatePass, AnActorWhoseUpdateThrowsFailsAlone) {
    const struct {
        const char* name;
        int32_t kind;
        bool tracked;
    } cases[] = {{"in the update list", 0, false}, {"tracked on a level of kind 2", 2, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StagingLevel level(40, 16);
        level.setKind(c.kind);
        const NearAndFar s = stageNearAndFar(level);
        Ref<Actor> broken = level.addObject({48, 3, 110, 100, 0, 0});
        Ref<Actor> later = level.addObject({48, 4, 120, 100, 0, 0});
        broken->animationId = 200;  // the sheets hold 128
        if (c.tracked) Actor::s_trackedActors[1] = broken;
        fakeHost().logLines.clear();
        for (int32_t frame = 0; frame < 3; ++frame) {
            later->wasUpdated = false;
            s.near->wasUpdated = false;
            ASSERT_NO_THROW(level.tick());
            EXPECT_TRUE(later->wasUpdated);
            EXPECT_TRUE(s.near->wasUpdated);
            EXPECT_TRUE(listed(s.player));
            EXPECT_TRUE(listed(later));
        }
        EXPECT_EQ(broken->animationId, 200);
        // The paint-list pass logs its own failure once in the program, in
        // whichever test comes first.
        std::vector<std::string> updateLines;
        for (const std::string& l : fakeHost().logLines)
            if (l.rfind("actor update failed", 0) == 0) updateLines.push_back(l);
        ASSERT_EQ(updateLines.size(), c.tracked ? 0u : 1u) << "logged once in the program";
        if (!c.tracked)
            EXPECT_EQ(updateLines[0], "actor update failed (type 48, UID 3, state 0, animation 200); the frame goes on");
        if (c.tracked) Actor::s_trackedActors[1] = nullptr;
    }
}

// Every actor a frame can show finds a place in the paint list: a full actor
// table of decorations in view, a full cinematic table, the player and the
// two special actors of a kind-3 level are all painted, and no full list is
// logged.
TEST(ActorPaintList, EveryShownActorFindsAPlace) {
    StagingLevel level(40, 16, 4);  // level 4 is of kind 3
    level.addRecord({0, 0, 60, 100, 0, 0});
    for (int32_t i = 0; i < Game::s_actorCapacity; ++i) level.addRecord({48, 100 + i, 20 + i % 200, 100, 0, 0});
    level.addRecord({69, 3, 80, 100, 0, 0});
    level.addRecord({69, 4, 90, 100, 1, 0});
    level.spawnAll();
    ASSERT_EQ(Game::actorCount, 550);
    for (int32_t i = 0; i < Game::s_cineActorCapacity; ++i) {
        Arr<int16_t> r = newShortArray(20);
        r[0] = 48;
        r[1] = static_cast<int16_t>(2000 + i);
        r[2] = static_cast<int16_t>(100 + i);
        r[3] = 100;
        addCineActor(Actor::fromRecord(r, 0, 6));
    }
    ASSERT_EQ(Game::s_cine_actors_num, 20);
    Game::s_cinematicFrames = newShortArray(1);  // cinematic 0 at its frame 0
    resetFakeHost();
    buildPaintList();
    EXPECT_EQ(Game::s_paintListCount, 550 + 20 + 3);
    EXPECT_TRUE(listed(Game::player));
    EXPECT_TRUE(listed(Game::s_specialActor1));
    EXPECT_TRUE(listed(Game::s_specialActor2));
    EXPECT_TRUE(fakeHost().logLines.empty()) << fakeHost().logLines[0];
    Game::s_cinematicFrames = nullptr;
}

// A list made smaller (150) than the game's, filled by 160 decorations around
// the player: the level's actors take only the places the player, the kind-3
// special actors and a playing cinematic's actors leave, so these are
// painted, in layer order, and only that the list is full is logged.
TEST(ActorPaintList, ACrowdedLevelKeepsPlacesForThePlayerAndTheShownActors) {
    const struct {
        const char* name;
        int32_t levelIndex;  // 4 is of kind 3
        bool cinematic;
    } cases[] = {{"plain", 0, false}, {"kind 3", 4, false}, {"cinematic", 0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StagingLevel level(40, 16, c.levelIndex);
        level.addRecord({0, 0, 60, 100, 0, 0});
        for (int32_t i = 0; i < 160; ++i) level.addRecord({48, 100 + i, 20 + i % 200, 100, 0, 0});
        level.addRecord({69, 3, 80, 100, 0, 0});
        level.addRecord({69, 4, 90, 100, 1, 0});
        level.spawnAll();
        ASSERT_EQ(Game::actorCount, 160);
        Game::s_paintListCapacity = 150;
        Ref<Actor> shown;
        if (c.cinematic) {
            Arr<int16_t> r = newShortArray(20);
            r[0] = 48;
            r[1] = 900;
            r[2] = 100;
            r[3] = 100;
            shown = Actor::fromRecord(r, 0, 6);
            addCineActor(shown);
            Game::s_cinematicFrames = newShortArray(1);  // cinematic 0 at its frame 0
        }
        resetFakeHost();
        buildPaintList();
        EXPECT_EQ(Game::s_paintListCount, Game::s_paintListCapacity);
        EXPECT_TRUE(listed(Game::player));
        EXPECT_EQ(listed(Game::s_specialActor1), c.levelIndex == 4);
        EXPECT_EQ(listed(Game::s_specialActor2), c.levelIndex == 4);
        if (shown) EXPECT_TRUE(listed(shown));
        for (int32_t i = 1; i < Game::s_paintListCount; ++i)
            EXPECT_LE(Game::s_paintList[i - 1]->layer, Game::s_paintList[i]->layer) << i;
        ASSERT_EQ(fakeHost().logLines.size(), 1u);
        EXPECT_EQ(fakeHost().logLines[0].rfind("paint list full (", 0), 0u) << fakeHost().logLines[0];
        Game::s_cinematicFrames = nullptr;
    }
}

// Effects made while the paint list (made 150 long) is full are left out of
// it, yet they still play their animation and end: a spark of three time
// units (six for an effect, whose time is scaled) is gone after a few ticks.
TEST(ActorPaintList, AnEffectLeftOutOfAFullListStillEnds) {
    StagingLevel level(40, 16);
    Game::s_paintListCapacity = 150;
    Game::s_overlayState = false;  // no menu over the level (it holds every animation)
    level.placePlayer(60, 100);
    for (int32_t i = 0; i < 160; ++i) level.create(39, 17, 29, 20 + i % 200, 100);  // beam ends: never end alone
    Ref<Actor> spark = level.create(39, 17, 1, 100, 100);
    spark->sprite = sheetOfTicks(3);
    level.tick(1);
    ASSERT_EQ(Game::s_paintListCount, Game::s_paintListCapacity);
    ASSERT_FALSE(listed(spark));
    level.tick(6);
    EXPECT_FALSE(inActorTable(spark));
}

// A spark made far out of view (a burst across the level) is never updated
// there and would never end: it goes at the next update pass. One within its
// range plays on to its end, also when the camera zone's box (0..240) leaves
// it out, as on wide screens, which show past the zone. The range is counted
// in half view widths from the view's middle, the limit of a spark is 2.
TEST(ActorPaintList, ASparkOutOfRangeGoes) {
    const struct {
        int32_t width, x;
        bool inRange;
    } cases[] = {
        {240, 300, true},  {240, 1500, false},                                        // middle 120, half width 120
        {427, 400, true},  {427, 600, true},  {427, 700, false}, {427, 1500, false},  // 213, 213
        {747, 700, true},  {747, 1100, true}, {747, 1200, false},                     // 373, 373
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.x));
        StagingLevel level(100, 16);
        Game::s_overlayState = false;
        s_logicalWidth = c.width;
        updateWideCamera();
        level.placePlayer(60, 100);
        Ref<Actor> zone = make<Actor>();
        zone->collisionBounds = box(0, 0, 240, 320);
        Game::s_focusActor = zone;
        Ref<Actor> spark = level.create(39, 17, 1, c.x, 100);
        Ref<Actor> beamEnd = level.create(39, 17, 29, c.x, 100);  // not a one-shot effect
        spark->sprite = sheetOfTicks(3);
        beamEnd->sprite = sheetOfTicks(100);
        buildPaintList();  // a painted frame has measured their distance
        level.tick(1);
        EXPECT_EQ(inActorTable(spark), c.inRange);
        EXPECT_EQ(playfieldHalfWidth(), c.width / 2);
        level.tick(6);
        EXPECT_FALSE(inActorTable(spark)) << "ended";
        EXPECT_TRUE(inActorTable(beamEnd));
        Game::s_focusActor = nullptr;
        s_logicalWidth = 240;
        resetWideCamera();
    }
}

}  // namespace
}  // namespace dkv::test
