// The rider-driven lift (type 33 with code 8 or more), carriers keeping
// their riders on top, and actors following or bobbing on a holder.
#include <gtest/gtest.h>

#include "tests/objects_riding/riding_fixture.h"

namespace dkv::test {
namespace {

// Zone (180, 100) - (220, 300); body 20 x 40 standing at (200, 200); speed
// 2 px per tick.
struct LiftStage : FloorStage {
    Ref<Actor> lift;
    // Type 33 with code 8 in the eleventh slot makes this the rider-driven lift; the speed slot 2
    // means 512 in velocity units (2 px times 256).
    LiftStage() { lift = level.addObject({33, 10, 200, 200, 9, 0x8, -20, -100, 40, 200, 8, 2, 0}); }
};

TEST(RiderLift, WithoutAPlatformItSeeksThePlayersHeight) {
    struct Case {
        int32_t playerY;
        int32_t vy;
    };
    // With no rider, a player far above or below the zone gives ±512, and in between the velocity
    // is 16 * (playerY + 40 - 200) + 160, e.g. y 200 gives 800 and y 150 gives 0.
    const Case cases[] = {
        {120, -512},                   // above zone top + height: up
        {280, 512},                    // below zone bottom - height: down
        {200, 16 * (200 + 40 - 200) + 160},
        {150, 16 * (150 + 40 - 200) + 160},
    };
    for (const Case& c : cases) {
        LiftStage s;
        s.player->positionY = c.playerY;
        s.lift->updateType33();
        EXPECT_EQ(s.lift->velocityY, c.vy) << c.playerY;
        EXPECT_EQ(requestedAnim(*s.lift), 9) << c.playerY;
    }
}

TEST(RiderLift, CarriesThePlayerUpUntilItCrouchesAndTiltsTowardIt) {
    struct Case {
        int32_t playerX;
        int32_t vx, anim;
    };
    // The lift stands at x 200: a rider at 190 or less tilts it left (anim 11), one at 210 or more
    // tilts it right (anim 12), and 191..209 keeps it level (anim 10).
    const Case cases[] = {{190, -512, 11}, {191, 0, 10}, {209, 0, 10}, {210, 512, 12}};
    for (const Case& c : cases) {
        LiftStage s;
        s.player->positionX = c.playerX;
        s.player->positionY = 160;
        Actor::s_playerPlatform = s.lift;
        s.lift->updateType33();
        EXPECT_EQ(s.lift->state, 102) << c.playerX;
        EXPECT_EQ(s.lift->accelY, -256) << c.playerX;
        EXPECT_EQ(s.lift->velocityX, c.vx) << c.playerX;
        EXPECT_EQ(requestedAnim(*s.lift), c.anim) << c.playerX;
        EXPECT_EQ(Actor::s_playerPlatform, s.lift) << c.playerX;
        // The rider is held 1 px below the top at 160, as when landing on a type-33 top.
        EXPECT_EQ(s.player->positionY, 161) << c.playerX;
    }
    // Rising at most at its speed; a crouching player sends it down.
    LiftStage s;
    s.player->positionX = 200;
    s.player->positionY = 160;
    Actor::s_playerPlatform = s.lift;
    s.lift->velocityY = -400;
    s.lift->updateType33();
    // The rise is capped at the speed: -400 + -112 = -512.
    EXPECT_EQ(s.lift->accelY, -112);  // not below -512
    s.player->animationId = 13;
    s.lift->velocityY = -512;
    s.lift->updateType33();
    // Animation 13 counts as crouching: state 104 reverses the acceleration to +256 on the next
    // update, and any other animation returns it to 102.
    EXPECT_EQ(s.lift->state, 104);
    s.lift->updateType33();
    EXPECT_EQ(s.lift->accelY, 256);
    s.player->animationId = 9;
    s.lift->updateType33();
    EXPECT_EQ(s.lift->state, 102);
}

TEST(Carrier, KeepsRidersOnTopUntilTheyLeaveItsBox) {
    FloorStage s;
    Ref<Actor> carrier = s.level.addObject({64, 10, 200, 200, 0, 0});
    Ref<Actor> on = s.level.addObject({64, 11, 205, 150, 0, 0});
    Ref<Actor> off = s.level.addObject({64, 12, 260, 150, 0, 0});
    on->standingOn = carrier;
    off->standingOn = carrier;
    carrier->auxActor = off;
    // Riders are found through the global update list, so its count must be set before the call
    // and reset afterwards so later tests see no stale entries.
    Game::s_updateList[0] = on;
    Game::s_updateList[1] = off;
    Game::s_updateListCount = 2;
    // The rider at x 205 lies inside the carrier's box and is snapped onto it; the one at x 260 is
    // outside, so its link is cleared, and the carrier's aux link is cleared too because it
    // pointed there.
    carrier->carryRiders();
    EXPECT_EQ(on->positionY, 159);  // the carrier's top (160) - 1
    EXPECT_TRUE(on->onGround);
    EXPECT_EQ(on->standingOn, carrier);
    EXPECT_TRUE(off->standingOn.isNull());
    EXPECT_TRUE(carrier->auxActor.isNull());
    Game::s_updateListCount = 0;
}

TEST(Holder, FollowingAndBobbingUseTheFourStepWave) {
    struct Case {
        int32_t timerA;
        int32_t offset;
    };
    // The offset follows 0, 1, 2, 1 by the magnitude of timerA in 500 ms steps, repeating every
    // four: 2500 gives step 5, so offset 1.
    const Case cases[] = {{0, 0}, {-499, 0}, {-500, 1}, {-1000, 2}, {-1500, 1}, {-2000, 0}, {-2500, 1}, {700, 1}};
    for (const Case& c : cases) {
        FloorStage s;
        Ref<Actor> holder = s.level.addObject({64, 10, 200, 200, 0, 0});  // top at 160
        Ref<Actor> held = s.level.addObject({64, 11, 200, 100, 0, 0});
        held->holder = holder;
        held->isHeld = true;
        held->timerA = c.timerA;
        held->state = 106;
        held->followHolder();
        // State 106 hangs the held actor 45 px below the holder's top plus the wave; state 0 sets
        // it on the top, and bobbing adds the wave to the top minus 1.
        EXPECT_EQ(held->positionY, 160 + c.offset + 45) << c.timerA;
        held->state = 0;
        held->followHolder();
        EXPECT_EQ(held->positionY, 160) << c.timerA;
        held->bobOnHolder();
        EXPECT_EQ(held->positionY, 160 + c.offset - 1) << c.timerA;
        held->state = 105;
        held->positionY = 50;
        held->followHolder();
        EXPECT_EQ(held->positionY, 50) << c.timerA;  // states 2, 105, 107 stay put
    }
}

}  // namespace
}  // namespace dkv::test
