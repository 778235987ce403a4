// Switches, seals, lamps, rope weights, doors, passages and form stations.
#include <gtest/gtest.h>

#include "actors/core/actor.h"
#include "game/flow/game_statics.h"
#include "game/world/actor_tables.h"
#include "tests/support/actor_probes.h"
#include "tests/support/body_sheet.h"
#include "tests/support/staging_level.h"

namespace dkv::test {
namespace {

// Exercises the per-tick updates of weapon switches (type 89), lamps (38), rope weights (53),
// sliding doors (31), passages (59), seals (88) and form stations (71) on staged levels. Most
// tests set up the player's swing with swingAt or stopSwinging and tick updateTypeNN. Where timing
// matters, Game::s_frameMs is 50, and the tests follow state, timers and pending animation. Lamps
// and the weight that drops onto one share Game::s_actorMemory: a lit lamp fills an entry there
// and a lamp that goes dark frees it.
constexpr int32_t kZone = 0x8;

// The player at (100, 279) swinging weapon 0 (animation 16) with its attack
// box over (x1, y1)..(x2, y2), or not attacking.
void swingAt(const Ref<Actor>& player, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    // Sets weapon 0, attack animation 16 and the attack box that objects test for a hit.
    Actor::s_currentWeapon = 0;
    player->animationId = 16;
    player->attackBounds = box(x1, y1, x2, y2);
}

void stopSwinging(const Ref<Actor>& player) {
    player->animationId = 1;
    // A zeroed box with animation 1 ends the swing.
    player->attackBounds = newIntArray(4);
}

struct SwitchStage {
    StagingLevel level{40, 16};
    Ref<Actor> player;
    Ref<Actor> sw;

    SwitchStage(int32_t mode, int32_t onTime, int32_t anim = 25) {
        player = level.placePlayer(100, 279);
        // Type 89, UID 50, at (200, 279) with the given animation, mode and on-time in ms; the
        // mode 1 test sets work2 itself.
        sw = level.addObject({89, 50, 200, 279, anim, 0, mode, onTime, -1});
        sw->sprite = sheetOfTicks(10);
        Game::s_frameMs = 50;
    }
    // Attack box (180, 200)..(220, 280) covers the switch at (200, 279).
    void hit() { swingAt(player, 180, 200, 220, 280); }
    void miss() { stopSwinging(player); }
};

TEST(WeaponSwitch, OnTime3000EndsWithTheEndingAnimationForTheLast1000Ms) {
    SwitchStage s(0, 3000);
    // Animation 25 gives variantCode 0, while animation 28 gives 1 (see the mode 2 test).
    EXPECT_EQ(s.sw->variantCode, 0);
    s.hit();
    s.sw->updateType89();
    EXPECT_EQ(s.sw->state, 101);
    EXPECT_EQ(s.sw->pendingAnimationId, 26);
    // A hit sets state 101, animation 26 and the full on-time.
    EXPECT_EQ(s.sw->timerA, 3000);
    s.miss();
    int ticks = 0;
    while (s.sw->state == 101 && ticks < 100) {
        s.sw->updateAnimation(1);
        s.sw->updateType89();
        ++ticks;
        if (s.sw->state != 101) break;
        const int32_t shown = s.sw->pendingAnimationId != -1 ? s.sw->pendingAnimationId : s.sw->animationId;
        // Ending animation 27 must show exactly on the ticks where 1000 ms or less remain.
        EXPECT_EQ(shown == 27, s.sw->timerA <= 1000) << "timer " << s.sw->timerA;
    }
    // 3000 ms at 50 ms a tick.
    EXPECT_EQ(ticks, 60);
    EXPECT_EQ(s.sw->state, 102);
    // When time runs out the switch ends in state 102 and animation 25 comes back.
    EXPECT_EQ(s.sw->pendingAnimationId, 25);
}

TEST(WeaponSwitch, AHitDuringTheEndingRestartsTheFullTime) {
    SwitchStage s(0, 3000);
    s.hit();
    s.sw->updateType89();
    s.miss();
    for (int i = 0; i < 45; ++i) s.sw->updateType89();
    // 45 ticks of 50 ms leave 3000 - 2250 = 750 ms, inside the last 1000 ms, so animation 27 is
    // showing.
    EXPECT_EQ(s.sw->timerA, 750);
    EXPECT_EQ(s.sw->pendingAnimationId, 27);
    s.hit();
    s.sw->updateType89();
    EXPECT_EQ(s.sw->timerA, 3000);
    EXPECT_EQ(s.sw->pendingAnimationId, 26);
    EXPECT_EQ(s.sw->state, 101);
}

TEST(WeaponSwitch, ModeTwoIsOnOnlyOnTheTickOfTheHit) {
    SwitchStage s(2, 500, 28);
    EXPECT_EQ(s.sw->variantCode, 1);
    s.hit();
    s.sw->updateType89();
    EXPECT_EQ(s.sw->state, 101);
    EXPECT_EQ(s.sw->pendingAnimationId, 29);
    s.miss();
    s.sw->updateType89();
    // Mode 2 drops to state 0 with animation 30 on the first tick without a hit, even though
    // onTime is 500.
    EXPECT_EQ(s.sw->state, 0);
    EXPECT_EQ(s.sw->pendingAnimationId, 30);
}

TEST(WeaponSwitch, ModeOneRunsOnlyWhileTheWatchedActorIsBusy) {
    SwitchStage s(1, 3000);
    Ref<Actor> watched = s.level.addObject({45, 60, 600, 279, 0, 0});
    // work2 names the watched actor by its UID, 60.
    s.sw->work2 = 60;
    s.hit();
    s.sw->updateType89();
    s.miss();
    watched->state = 105;
    // While the watched actor is in state 105 the switch stays on. At state 0 it turns off, though
    // its 3000 ms have not run out.
    s.sw->updateType89();
    EXPECT_EQ(s.sw->state, 101);
    watched->state = 0;
    s.sw->updateType89();
    EXPECT_EQ(s.sw->state, 0);
}

TEST(WeaponSwitch, OnTimeMinusOneStaysOn) {
    SwitchStage s(0, -1);
    s.hit();
    s.sw->updateType89();
    s.miss();
    // An onTime of -1 never counts down: 200 ticks, 10 s, leave the switch on.
    for (int i = 0; i < 200; ++i) s.sw->updateType89();
    EXPECT_EQ(s.sw->state, 101);
}

struct LampStage {
    StagingLevel level{60, 16};
    Ref<Actor> player;
    Ref<Actor> lamps[7];

    LampStage() {
        player = level.placePlayer(20, 279);
        // Lamps UID 70..76 at x 100..700, y 200, animation 1, with -1 as the link value.
        for (int32_t i = 0; i < 7; ++i) lamps[i] = level.addObject({38, 70 + i, 100 + 100 * i, 200, 1, 0, 0, -1});
        Game::s_frameMs = 50;
    }
    void light(int32_t i) {
        // Swings a 40 px box around lamp i, ticks only that lamp, then stops, so each lamp is lit
        // only by its own call.
        swingAt(player, 80 + 100 * i, 150, 120 + 100 * i, 210);
        lamps[i]->updateType38();
        stopSwinging(player);
    }
};

// Entries are three ints each: UID, x, y.
int32_t memoryUid(int32_t entry) { return Game::s_actorMemory[3 * entry]; }

TEST(Lamp, SixLampsFillTheTableAndTheSeventhIsNotRemembered) {
    LampStage s;
    for (int32_t i = 0; i < 7; ++i) s.light(i);
    for (int32_t i = 0; i < 7; ++i) EXPECT_EQ(s.lamps[i]->state, 100) << i;
    // Entries 0..5 hold lamps 70..75 and their positions. Lamp 76 is lit, but nothing from int 18
    // on is written.
    for (int32_t e = 0; e < 6; ++e) {
        EXPECT_EQ(memoryUid(e), 70 + e) << e;
        EXPECT_EQ(Game::s_actorMemory[3 * e + 1], 100 + 100 * e) << e;
        EXPECT_EQ(Game::s_actorMemory[3 * e + 2], 200) << e;
    }
    for (int32_t i = 18; i < Game::s_actorMemory->length; ++i) EXPECT_EQ(Game::s_actorMemory[i], 0) << i;
}

TEST(Lamp, RelightingChangesNothingAndADarkLampFreesItsEntry) {
    LampStage s;
    for (int32_t i = 0; i < 6; ++i) s.light(i);
    // rememberActor on a lamp already stored must not add a second entry.
    s.lamps[2]->rememberActor();
    for (int32_t e = 0; e < 6; ++e) EXPECT_EQ(memoryUid(e), 70 + e);
    // Lamp 2 burns out: 3500 ms lit, 1500 ms fading.
    const Ref<Actor> lamp = s.lamps[2];
    const auto tick = [&lamp] {
        lamp->updateAnimation(1);
        lamp->updateType38();
    };
    // 70 ticks × 50 ms = 3500 ms lit, then fading animation 3 in state 101.
    for (int i = 0; i < 70; ++i) tick();
    EXPECT_EQ(lamp->state, 101);
    EXPECT_EQ(lamp->pendingAnimationId, 3);
    // 30 more ticks = 1500 ms of fading, ending in state 0 with animation 1 and entry 2 freed.
    for (int i = 0; i < 30; ++i) tick();
    EXPECT_EQ(lamp->state, 0);
    EXPECT_EQ(lamp->pendingAnimationId, 1);
    EXPECT_EQ(memoryUid(2), 0);
    // The freed entry is the first zero one, so lamp 76 now takes entry 2.
    s.light(6);
    EXPECT_EQ(memoryUid(2), 76);
}

TEST(Lamp, StaysLitWithAVariantCode) {
    StagingLevel level(20, 16);
    Ref<Actor> player = level.placePlayer(20, 279);
    // Animation 17 with variant value 5 gives mode 1, a lamp that stays lit once hit.
    Ref<Actor> lamp = level.addObject({38, 70, 100, 200, 17, 0, 5, -1});
    EXPECT_EQ(lamp->mode, 1);
    swingAt(player, 80, 150, 120, 210);
    lamp->updateType38();
    EXPECT_EQ(lamp->pendingAnimationId, 18);
    stopSwinging(player);
    for (int i = 0; i < 200; ++i) lamp->updateType38();
    EXPECT_EQ(lamp->state, 100);
}

TEST(Lamp, LinkedShadeRectangleFollowsTheLamp) {
    StagingLevel level(20, 16);
    Ref<Actor> player = level.placePlayer(20, 279);
    // Shade UID 80; its timerB of 3 selects row 3 of Game::s_shadeRects, which has five ints a
    // row.
    Ref<Actor> shade = level.addObject({45, 80, 300, 200, 0, 0});
    shade->timerB = 3;
    // The link value 80 ties the lamp to the shade.
    Ref<Actor> lamp = level.addObject({38, 70, 100, 200, 1, 0, 0, 80});
    swingAt(player, 80, 150, 120, 210);
    lamp->updateType38();
    EXPECT_EQ(lamp->attachedActor, shade);
    // Lighting sets field 4 of row 3, index 5 × 3 + 4 = 19, to 1.
    EXPECT_EQ(Game::s_shadeRects[5 * 3 + 4], 1);
    shade->timerB = 5000;  // a number past the table changes nothing
    stopSwinging(player);
    // With timerB past the table, the lamp still burns out without throwing.
    for (int i = 0; i < 100; ++i) EXPECT_NO_THROW(lamp->updateType38());
    EXPECT_EQ(lamp->state, 0);
}

TEST(ActorMemory, NearMeansCloserThan75ToTheBodyCentre) {
    StagingLevel level(20, 16);
    Ref<Actor> a = level.create(45, 34, 0, 100, 120);  // body centre (100, 100)
    a->updateCollisionBounds();
    struct Case {
        int32_t x, y;
        bool near;
    };
    // The distance is the game's approximation (441 min + 1007 max + 512) >> 10
    // when max >= 16 min: 75 px straight across counts 74, 76 px counts 75.
    for (const Case c : {Case{100, 100, true}, Case{175, 100, true}, Case{176, 100, false}, Case{100, 24, false},
                         Case{100, 25, true}}) {
        for (int32_t i = 0; i < Game::s_actorMemory->length; ++i) Game::s_actorMemory[i] = 0;
        EXPECT_FALSE(a->isNearActorMemory());
        // Entry 2 (ints 6..8) gets UID 9 and the test point. For (176, 100), max is 76 and min is
        // 0: (1007 × 76 + 512) >> 10 = 75, which is not under 75.
        Game::s_actorMemory[6] = 9;
        Game::s_actorMemory[7] = c.x;
        Game::s_actorMemory[8] = c.y;
        EXPECT_EQ(a->isNearActorMemory(), c.near) << c.x << "," << c.y;
    }
}

TEST(RopeWeight, CutRopeDropsTheWeightOntoTheLamp) {
    StagingLevel level(20, 16);
    Ref<Actor> player = level.placePlayer(20, 279);
    Ref<Actor> lamp = level.addObject({38, 70, 100, 279, 1, 0, 0, -1});
    // Weight UID 71 at (100, 150) with -100 and lamp UID 70. The -100 puts work5, the rope's top,
    // at 50.
    Ref<Actor> weight = level.addObject({53, 71, 100, 150, 0, 0, -100, 70});
    EXPECT_EQ(weight->work5, 50);
    // The first tick resolves the lamp link without cutting the rope.
    weight->updateType53();
    EXPECT_EQ(weight->attachedActor, lamp);
    EXPECT_EQ(weight->state, 0);
    // Box (96, 60)..(104, 70) crosses the mode 0 rope rectangle (97, 50)..(103, 150).
    swingAt(player, 96, 60, 104, 70);  // across the rope
    weight->updateType53();
    EXPECT_EQ(weight->state, 101);
    // The cut shows over two ticks: state 101 with no acceleration, then accelY 320.
    EXPECT_EQ(weight->accelY, 0);
    weight->updateType53();
    EXPECT_EQ(weight->accelY, 320);
    weight->positionY = 250;  // fallen onto the lamp
    weight->updateCollisionBounds();
    lamp->updateCollisionBounds();
    weight->updateType53();
    // Landing on the lamp lights it as a hit would: state 100, 3500 ms, animation 2, remembered in
    // entry 0.
    EXPECT_EQ(weight->state, 102);
    EXPECT_EQ(lamp->state, 100);
    EXPECT_EQ(lamp->timerA, 3500);
    EXPECT_EQ(lamp->pendingAnimationId, 2);
    EXPECT_EQ(memoryUid(0), 70);
    weight->updateType53();
    // The next tick puts the weight back at the rope top, work5, and drops the link.
    EXPECT_EQ(weight->positionY, 50);
    EXPECT_FALSE(weight->attachedActor);
    EXPECT_EQ(lamp->flags & 0x100, 0);
}

TEST(RopeWeight, UnlinkedWeightFallsWithoutThrowing) {
    StagingLevel level(20, 16);
    Ref<Actor> player = level.placePlayer(20, 279);
    // Link value -1 names no lamp.
    Ref<Actor> weight = level.addObject({53, 71, 100, 150, 0, 0, -100, -1});
    swingAt(player, 96, 60, 104, 70);
    for (int i = 0; i < 5; ++i) EXPECT_NO_THROW(weight->updateType53());
    EXPECT_EQ(weight->state, 101);
}

struct DoorStage {
    StagingLevel level{40, 20};
    Ref<Actor> player;
    Ref<Actor> opener;
    Ref<Actor> door;

    DoorStage(int32_t mode, int32_t second) {
        player = level.placePlayer(20, 379);
        opener = level.addObject({45, 60, 600, 379, 0, 0});
        // Door UID 61 at (300, 379), animation 4, with the mode, first opener UID 60 and an
        // optional second opener UID.
        door = level.addObject({31, 61, 300, 379, 4, 0, mode, 60, second});
        Game::s_frameMs = 50;
    }
};

TEST(SlidingDoor, OneOpenerOpensItAndItClosesWhenTheOpenerLetsGo) {
    DoorStage s(4, -1);
    // leftBound is 80 before opening and again after closing; the door travels 80 px.
    EXPECT_EQ(s.door->leftBound, 80);
    EXPECT_EQ(s.door->variantCode, 4);
    // Its closed box is solid: the cell under (300, 370).
    EXPECT_EQ(s.level.cell(15, 18), 24);
    s.door->updateType31();
    EXPECT_EQ(s.door->state, 0);
    s.opener->state = 101;
    // Once its opener is in state 101, the door starts opening (102).
    s.door->updateType31();
    EXPECT_EQ(s.door->state, 102);
    int ticks = 0;
    while (s.door->state == 102 && ticks < 100) {
        s.door->updateType31();
        // -1024 is 4 px a tick; 80 px in 20 ticks puts 256 units in a pixel.
        if (s.door->state == 102) EXPECT_EQ(s.door->velocityY, -1024);
        ++ticks;
    }
    EXPECT_EQ(ticks, 21);  // 80 px at 4 px a tick, then the stop
    EXPECT_EQ(s.door->state, 105);
    EXPECT_TRUE(s.door->solid);
    EXPECT_EQ(s.door->velocityY, 0);
    s.door->updateType31();
    EXPECT_EQ(s.door->state, 105);
    s.opener->state = 0;
    // With the opener back at 0 the door starts closing (106). At y 299, 80 px up, it snaps back
    // to 379 (107), then rests closed in state 0.
    s.door->updateType31();
    EXPECT_EQ(s.door->state, 106);
    s.door->positionY = 299;  // where its motion took it
    s.door->updateType31();
    EXPECT_EQ(s.door->state, 107);
    EXPECT_EQ(s.door->positionY, 379);
    EXPECT_EQ(s.door->leftBound, 80);
    s.door->updateType31();
    EXPECT_EQ(s.door->state, 0);
    EXPECT_FALSE(s.door->solid);
}

TEST(SlidingDoor, TwoOpenersAreBothNeeded) {
    // Mode 1 with second opener UID 62; this door moves along x, as velocityX below shows.
    DoorStage s(1, 62);
    Ref<Actor> second = s.level.addObject({45, 62, 620, 379, 0, 0});
    s.opener->state = 101;
    s.door->updateType31();
    // One opener in state 101 out of two is not enough.
    EXPECT_EQ(s.door->state, 0);
    second->state = 101;
    s.door->updateType31();
    EXPECT_EQ(s.door->state, 102);
    s.door->updateType31();
    EXPECT_EQ(s.door->velocityX, -1024);
}

TEST(SlidingDoor, WithoutItsFirstOpenerItStaysClosed) {
    StagingLevel level(40, 20);
    level.placePlayer(20, 379);
    // First opener UID -1 names nothing, so the door stays closed without throwing.
    Ref<Actor> door = level.addObject({31, 61, 300, 379, 4, 0, 4, -1, -1});
    for (int i = 0; i < 5; ++i) EXPECT_NO_THROW(door->updateType31());
    EXPECT_EQ(door->state, 0);
}

struct PassageStage {
    StagingLevel level{60, 20};
    Ref<Actor> player;
    Ref<Actor> passage;
    Ref<Actor> exit;

    explicit PassageStage(int32_t side) {
        player = level.placePlayer(100, 279);
        player->updateCollisionBounds();
        // Passage UID 60, box (80, 219)..(120, 279), leading to exit UID 61 through the given
        // side.
        passage = level.addObject({59, 60, 100, 279, 0, kZone, -20, -60, 40, 60, 61, side});
        // Exit at (600, 279), box (580, 219)..(620, 279), with no exit of its own.
        exit = level.addObject({59, 61, 600, 279, 0, kZone, -20, -60, 40, 60, -1, 0});
    }
};

TEST(Passage, MovesThePlayerOutOfTheExit) {
    struct Case {
        int32_t side;
        bool facingLeft;
        int32_t vx, vy;
        int32_t x, y;
    };
    // Exit box (580, 219)..(620, 279); the player's box is 20 x 40 around
    // its feet.
    const Case cases[] = {
        {2, false, 256, 0, 631, 279},
        {1, true, -256, 0, 569, 279},
        {4, false, 0, -256, 600, 218},
        {8, false, 0, 256, 600, 320},
    };
    // Right: 620 + 10 + 1 = 631. Left: 580 - 10 - 1 = 569. Up: feet at 219 - 1 = 218. Down: 279 +
    // 40 + 1 = 320. Each lands just clear of the exit box.
    for (const Case& c : cases) {
        PassageStage s(c.side);
        s.player->facingLeft = c.facingLeft;
        s.player->velocityX = c.vx;
        s.player->velocityY = c.vy;
        // isHeld and the scroll zone are set so the transfer can be seen to clear them.
        s.player->isHeld = true;
        Game::s_scrollZoneActive = true;
        Game::s_cameraZoneId = 5;
        s.passage->updateType59();
        EXPECT_EQ(s.player->positionX, c.x) << c.side;
        EXPECT_EQ(s.player->positionY, c.y) << c.side;
        EXPECT_FALSE(s.player->isHeld) << c.side;
        EXPECT_FALSE(Game::s_scrollZoneActive) << c.side;
        EXPECT_EQ(Game::s_cameraZoneId, -1) << c.side;
        EXPECT_FALSE(Actor::rectsOverlap(s.player->collisionBounds, s.exit->collisionBounds)) << c.side;
    }
}

// The player's height in the passage's box (80, 219)-(120, 279) is mapped
// onto the exit's box (580, 119)-(620, 179), 100 px higher: feet on the
// passage's floor line come out on the exit's, half-way up stays half-way.
TEST(Passage, TheHeightIsMappedOntoTheExit) {
    struct Case {
        int32_t side;
        bool facingLeft;
        int32_t vx;
        int32_t y, outY;
    };
    // Feet at 279, on the passage floor, come out at 179. Feet at 249, 30 px up, come out at 149.
    const Case cases[] = {{2, false, 256, 279, 179}, {1, true, -256, 279, 179}, {2, false, 256, 249, 149}};
    for (const Case& c : cases) {
        StagingLevel level{60, 20};
        Ref<Actor> player = level.placePlayer(100, c.y);
        player->updateCollisionBounds();
        Ref<Actor> passage = level.addObject({59, 60, 100, 279, 0, kZone, -20, -60, 40, 60, 61, c.side});
        level.addObject({59, 61, 600, 179, 0, kZone, -20, -60, 40, 60, -1, 0});
        player->facingLeft = c.facingLeft;
        player->velocityX = c.vx;
        passage->updateType59();
        EXPECT_EQ(player->positionX, 600) << c.side << " " << c.y;
        EXPECT_EQ(player->positionY, c.outY) << c.side << " " << c.y;
    }
}

TEST(Passage, NothingForAPlayerMovingAgainstItsExitSide) {
    struct Case {
        int32_t side;
        bool facingLeft;
        int32_t vx, vy;
    };
    // Nothing happens for side 2 without motion or while facing left, for side 1 while facing
    // right, for side 4 without upward motion, or for side 8 while moving up.
    const Case cases[] = {{2, false, 0, 0}, {2, true, 256, 0}, {1, false, -256, 0}, {4, false, 0, 0}, {8, false, 0, -256}};
    for (const Case& c : cases) {
        PassageStage s(c.side);
        s.player->facingLeft = c.facingLeft;
        s.player->velocityX = c.vx;
        s.player->velocityY = c.vy;
        s.passage->updateType59();
        EXPECT_EQ(s.player->positionX, 100) << c.side;
        EXPECT_EQ(s.player->positionY, 279) << c.side;
    }
}

TEST(Passage, WithoutAnExitNothingHappens) {
    StagingLevel level(60, 20);
    Ref<Actor> player = level.placePlayer(100, 279);
    player->updateCollisionBounds();
    player->velocityX = 256;
    // Exit UID -1 names no exit, so a player moving right through side 2 stays put.
    Ref<Actor> passage = level.addObject({59, 60, 100, 279, 0, kZone, -20, -60, 40, 60, -1, 2});
    EXPECT_NO_THROW(passage->updateType59());
    EXPECT_EQ(player->positionX, 100);
}

TEST(Seal, WeaponZeroOverTheSealStartsItsEffect) {
    StagingLevel level(20, 16);
    Ref<Actor> player = level.placePlayer(20, 279);
    Ref<Actor> seal = level.addObject({88, 70, 100, 279, 28, 0});
    // Animation 28 starts this seal in mode 28.
    EXPECT_EQ(seal->mode, 28);
    swingAt(player, 90, 250, 110, 270);
    seal->updateType88();
    EXPECT_EQ(seal->state, 101);
    EXPECT_EQ(seal->timerA, 5000);
    EXPECT_EQ(seal->pendingAnimationId, 37);
    // The effect creates a type 39 actor moving at 1280 in x.
    ASSERT_TRUE(Actor::s_lastCreated);
    EXPECT_EQ(Actor::s_lastCreated->type, 39);
    EXPECT_EQ(Actor::s_lastCreated->velocityX, 1280);
}

TEST(Seal, TurningFacesStepEverySecond) {
    StagingLevel level(20, 16);
    level.placePlayer(20, 279);
    // Animation 35 starts a turning seal on face 27.
    Ref<Actor> seal = level.addObject({88, 70, 100, 279, 35, 0});
    EXPECT_EQ(seal->mode, 27);
    Game::s_frameMs = 50;
    // 20 ticks × 50 ms = 1000 ms step the face from 27 to 28.
    for (int i = 0; i < 20; ++i) seal->updateType88();
    EXPECT_EQ(seal->mode, 28);
    seal->mode = 30;
    seal->timerB = 0;
    // From face 30 the next step wraps back to 27; timerB 0 makes that step due at once.
    seal->updateType88();
    EXPECT_EQ(seal->mode, 27);
}

TEST(FormStation, HintWhileThePlayerOwnsAFormAndStandsThere) {
    StagingLevel level(20, 16);
    Ref<Actor> player = level.placePlayer(100, 279);
    player->updateCollisionBounds();
    // Variant value -1 gives variantCode 1; value 0, in the last test, gives a station that never
    // hints.
    Ref<Actor> station = level.addObject({71, 70, 100, 279, 0, 0, -1});
    EXPECT_EQ(station->variantCode, 1);
    station->updateType71();
    EXPECT_FALSE(station->child4);  // no form owned
    Actor::s_formOwned[1] = 1;
    station->updateType71();
    ASSERT_TRUE(station->child4);
    // The hint is a type 21 actor held in child4.
    EXPECT_EQ(station->child4->type, 21);
    EXPECT_FALSE(Actor::s_lastCreated);
    const Ref<Actor> hint = station->child4;
    // Moving 200 px away takes the hint out of the table and clears child4.
    player->positionX = 300;
    player->updateCollisionBounds();
    station->updateType71();
    EXPECT_FALSE(station->child4);
    EXPECT_FALSE(isInActorTable(hint));
}

TEST(FormStation, FireChangesATransformedPlayerBackAndStartsTheCoolDown) {
    StagingLevel level(20, 16);
    Ref<Actor> player = level.placePlayer(100, 279);
    player->updateCollisionBounds();
    Ref<Actor> station = level.addObject({71, 70, 100, 279, 0, 0, -1});
    Actor::s_formOwned[0] = 1;
    Actor::s_chosenFormType = 15;
    player->state = 1;  // transformed
    station->updateType71();
    ASSERT_TRUE(station->child4);
    const Ref<Actor> hint = station->child4;
    // Fire is 0x20 in Game::s_keysPressed; it is cleared right after the tick so it counts once.
    Game::s_keysPressed = 0x20;
    Game::stateFrame = 1;  // odd: no cool-down step this tick
    station->updateType71();
    Game::s_keysPressed = 0;
    EXPECT_EQ(player->state, 0);
    EXPECT_FALSE(station->child4);
    EXPECT_FALSE(isInActorTable(hint));
    // Changing the player back sets the cool-down in work4 to 12.
    EXPECT_EQ(station->work4, 12);
    // The cool-down runs on even frames while no modal event runs, and the
    // hint waits for it.
    for (int32_t frame = 2; frame <= 25; ++frame) {
        Game::stateFrame = frame;
        station->updateType71();
        if (frame < 24) EXPECT_FALSE(station->child4) << frame;
    }
    // Even frames 2..24 make 12 steps, so work4 reaches 0 on frame 24 and the hint comes back.
    EXPECT_EQ(station->work4, 0);
    EXPECT_TRUE(station->child4);
}

TEST(FormStation, NoHintForAFormFourteenPlayerHoldingAnActor) {
    StagingLevel level(20, 16);
    Ref<Actor> player = level.placePlayer(100, 279);
    player->updateCollisionBounds();
    Ref<Actor> station = level.addObject({71, 70, 100, 279, 0, 0, -1});
    Actor::s_formOwned[2] = 1;
    station->updateType71();
    ASSERT_TRUE(station->child4);
    Actor::s_chosenFormType = 14;
    player->state = 1;
    // Form 14 with an actor in child2 gets no hint, and the hint already shown is removed.
    player->child2 = level.create(45, 34, 0, 300, 279);
    station->updateType71();
    EXPECT_FALSE(station->child4);
}

TEST(FormStation, OtherVariantsDoNothing) {
    StagingLevel level(20, 16);
    Ref<Actor> player = level.placePlayer(100, 279);
    player->updateCollisionBounds();
    // Variant value 0 instead of -1.
    Ref<Actor> station = level.addObject({71, 70, 100, 279, 0, 0, 0});
    Actor::s_formOwned[1] = 1;
    station->updateType71();
    EXPECT_FALSE(station->child4);
}

}  // namespace
}  // namespace dkv::test
