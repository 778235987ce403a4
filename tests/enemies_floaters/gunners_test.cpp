// The hover gunner (type 92) with its shot (type -41) and the portal grabber
// (type 99) on a staged level: the firing window, the shot's flight and end,
// the aimed shot next to the player, the raw variant code, the loss of a held
// shot, the hovering gunner's bob and region limits; the grabber's lurk
// range, its return behind the player or home, the hold and the six presses
// that end it, and the free-place search.
#include <gtest/gtest.h>

#include "game/flow/game_statics.h"
#include "game/world/actor_tables.h"
#include "tests/support/cosine_table.h"
#include "tests/support/enemy_stage.h"

namespace dkv::test {
namespace {

// A 40 x 16 map with a solid floor from y 280, the player standing on it at
// x 100 with its attack box out of the way, and a camera region over the
// map.
struct Stage : EnemyStage {
    Ref<Actor> region;
    Stage() : EnemyStage({.columns = 40}) {
        region = addFocusRegion();
    }
    // A gunner at (x, y) with record value 10 = `raw`, zone over the map.
    Ref<Actor> gunner(int32_t x, int32_t y, int32_t raw) {
        Ref<Actor> a = level.addObject({92, 30, x, y, 0, 0x8, -x, -y, 800, 320, raw, 0});
        a->state = 0;
        a->flags &= ~0x80;
        return a;
    }
    Ref<Actor> grabber(int32_t x, int32_t y) {
        Ref<Actor> a = level.addObject({99, 31, x, y, 0, 0, 0, 0, 0, 0, 0, 0});
        a->state = 0;
        a->flags &= ~0x80;
        return a;
    }
};

// Runs the pending animation change so that a one-frame animation has ended.
void settle(const Ref<Actor>& a) { a->updateAnimation(1); }

TEST(HoverGunner, FiresOnlyInsideItsWindow) {
    // The player stands at x 100, y 279; dy = the player's y minus the gunner's.
    struct Case {
        int32_t dx, dy;
        bool fires;
    };
    const Case cases[] = {
        {200, 0, true},  {201, 0, false}, {0, -19, true},  {50, -20, false},
        {50, 59, true},  {50, 60, false}, {120, 30, true},
    };
    for (const Case& c : cases) {
        Stage s;
        Ref<Actor> g = s.gunner(100 + c.dx, 279 - c.dy, 0);
        g->setStateNow(101);
        g->updateType92();
        EXPECT_EQ(g->state, c.fires ? 102 : 101) << c.dx << " " << c.dy;
        const Ref<Actor> shot = g->attachedActor;
        ASSERT_EQ(static_cast<bool>(shot), c.fires) << c.dx << " " << c.dy;
        if (!c.fires) continue;
        // 10 px ahead of it (it faces the player) and 10 px up.
        EXPECT_EQ(shot->type, -41);
        EXPECT_EQ(shot->positionX, g->positionX + (g->facingLeft ? -10 : 10));
        EXPECT_EQ(shot->positionY, g->positionY - 10);
        EXPECT_NE(shot->flags & 0x10, 0);
        EXPECT_EQ(shot->work4, g->getStat(1));
    }
}

TEST(HoverGunner, StraightShotFliesAt768AndHitsOnce) {
    Stage s;
    Ref<Actor> g = s.gunner(250, 279, 0);
    g->setStateNow(101);
    g->updateType92();
    Ref<Actor> shot = g->attachedActor;
    ASSERT_TRUE(shot);
    settle(g);
    g->updateType92();
    EXPECT_EQ(g->state, 103);
    EXPECT_FALSE(g->attachedActor);
    EXPECT_EQ(shot->velocityX, -768);
    const int32_t before = shot->positionX;
    s.level.tick(4);  // 50-ms ticks: 3 px each
    EXPECT_EQ(shot->positionX - before, -12);
    // On contact the player takes the shot's damage and the shot is gone.
    shot->work4 = 7;
    moveTo(shot, 100, 260);
    shot->updateTypeNeg41();
    EXPECT_EQ(Game::health, 53);
    EXPECT_FALSE(inActorTable(shot));
}

TEST(HoverGunner, ShotVanishes640PxFromThePlayer) {
    // The distance is approxDistance's: along an axis (1007 * v + 512) >> 10
    // of v = d * 256, then >> 8: 650 px -> 639, 651 px -> 640.
    struct Case {
        int32_t d, measured;
    };
    for (const Case c : {Case{650, 639}, Case{651, 640}}) {
        Stage s;
        Ref<Actor> shot = s.level.create(-41, 15, 0, 0, 0);
        moveTo(shot, 100 + c.d, 279);
        shot->updateTypeNeg41();
        EXPECT_EQ(shot->travelDistance, c.measured);
        EXPECT_EQ(inActorTable(shot), c.measured < 640) << c.d;
    }
}

TEST(HoverGunner, AimedShotReleaseNeverDividesByZero) {
    // approxDistance of an axis-aligned vector is (1007 * v + 512) >> 10:
    // 300 -> 295, 1024 -> 1007, 2100 -> 2065, 4096 -> 4028.
    struct Case {
        int32_t work2, work5;
        int32_t vx, vy;
    };
    const Case cases[] = {
        {0, 0, 0, 0},          // on the player: a = max(1, 0)
        {300, 0, 300, 0},      // within 4 px: a = 1
        {0, -1024, 0, -1024},  // L 1007: still a = 1
        {2100, 0, 1050, 0},    // L 2065: a = 2
        {0, 4096, 0, 1365},    // L 4028: a = 3
    };
    for (const Case& c : cases) {
        Stage s;
        Ref<Actor> g = s.gunner(300, 200, 2);
        Ref<Actor> shot = s.level.create(-41, 15, 0, 290, 190);
        shot->work2 = c.work2;
        shot->work5 = c.work5;
        g->attachedActor = shot;
        g->setStateNow(102);
        settle(g);
        g->updateType92();
        EXPECT_EQ(g->state, 106) << c.work2 << " " << c.work5;
        EXPECT_EQ(shot->velocityX, c.vx) << c.work2 << " " << c.work5;
        EXPECT_EQ(shot->velocityY, c.vy) << c.work2 << " " << c.work5;
        EXPECT_FALSE(g->attachedActor);
    }
}

TEST(HoverGunner, VariantIsTheRawRecordValue) {
    // Record value 1: variant 1 backs off from a player within 80 px (the
    // table's code 1 would read as variant 0 through getVariant).
    {
        Stage s;
        Ref<Actor> g = s.gunner(160, 279, 1);
        EXPECT_EQ(g->variantCode, 1);
        g->setStateNow(101);
        g->updateType92();
        EXPECT_EQ(g->state, 102);  // 104 first, then the shot in the same tick
        Stage t;
        Ref<Actor> h = t.gunner(160, 200, 1);  // too high to fire
        h->setStateNow(101);
        h->updateType92();
        EXPECT_EQ(h->state, 104);
        EXPECT_EQ(h->velocityX, 512);  // away from the player on its left
    }
    // Record value 2: variant 2 starts hovering with its region limits.
    {
        Stage s;
        Ref<Actor> g = s.gunner(300, 200, 2);
        g->updateType92();
        EXPECT_EQ(g->state, 105);
        EXPECT_EQ(g->leftBound, 20);
        EXPECT_EQ(g->rightBound, 780);
        EXPECT_EQ(g->work1, 200);
        EXPECT_EQ(g->timerB, 0);
    }
    // Record value 0: straight to aiming.
    {
        Stage s;
        Ref<Actor> g = s.gunner(300, 200, 0);
        g->updateType92();
        EXPECT_EQ(g->state, 101);
    }
}

TEST(HoverGunner, EveryEntryStopsAndTurns) {
    Stage s;
    Ref<Actor> g = s.gunner(300, 200, 0);
    g->facingLeft = false;
    g->velocityX = 999;
    g->velocityY = 77;
    g->setStateNow(5);  // a state without a row
    EXPECT_EQ(g->state, 5);
    EXPECT_EQ(g->velocityX, 0);
    EXPECT_EQ(g->velocityY, 0);
    EXPECT_TRUE(g->facingLeft);
}

TEST(HoverGunner, AHitWhileHoldingLosesTheShot) {
    // The gunner fires while the player's attack box is on it: the hit at the
    // end of the same tick takes the shot it still holds.
    Stage s;
    Ref<Actor> g = s.gunner(130, 279, 0);
    g->setStateNow(101);
    g->hurtTimer = -1;
    Arr<int32_t> reach = g->updateCollisionBounds();
    for (int32_t k = 0; k < 4; ++k) s.player->attackBounds[k] = reach[k];
    const int32_t hp = g->hitPoints;
    g->updateType92();
    EXPECT_LT(g->hitPoints, hp);
    EXPECT_FALSE(g->attachedActor);
    EXPECT_EQ(countOfType(-41), 0) << "a shot is left";
}

// ---- the hovering gunner (variant 2) ----

TEST(HoverGunner, TheBobIsFrozenWhileHoveringAndRunsDuringAPass) {
    // y = work1 + ((cosDeg(timerB * 360 / 1000) * 5) >> 8): timerB 1000 ->
    // +5, 750 and 250 -> 0, 500 -> -5.
    Stage s;
    installSineTable();
    moveTo(s.player, 200, 279);
    Ref<Actor> g = s.gunner(300, 200, 2);
    g->updateType92();
    ASSERT_EQ(g->state, 105);
    for (int32_t k = 0; k < 5; ++k) {
        g->updateType92();
        EXPECT_EQ(g->timerB, 1000) << k;  // 0 wraps to 1000 once, then stays
        EXPECT_EQ(g->positionY, 205) << k;
    }
    // A pass toward the player on its left: timerB runs 50 ms a tick.
    g->setStateNow(106);
    EXPECT_EQ(g->work4, 1);
    EXPECT_EQ(g->work2, s.player->fixedX);
    struct Step {
        int32_t tick;
        int32_t x;  // where it is before the tick (-1: unchanged)
        int32_t state, y, timerB;
    };
    const Step steps[] = {
        {1, -1, 106, 204, 950},  // cosDeg(342) reads entry 76 (245): 1225 >> 8 = 4
        {5, -1, 106, 200, 750},
        // 80 px past the player's remembered x in the pass direction: the
        // pass ends with the bob at timerB 500.
        {10, 120, 105, 195, 500},
        {11, -1, 105, 195, 500},
        {15, -1, 105, 195, 500},
    };
    int32_t done = 0;
    for (const Step& st : steps) {
        for (; done < st.tick; ++done) {
            if (done + 1 == st.tick && st.x >= 0) moveTo(g, st.x, g->positionY);
            g->updateType92();
        }
        EXPECT_EQ(g->state, st.state) << "tick " << st.tick;
        EXPECT_EQ(g->timerB, st.timerB) << "tick " << st.tick;
        EXPECT_EQ(g->positionY, st.y) << "tick " << st.tick;
    }
}

TEST(HoverGunner, HoverAndPassStopAtTheRegionShrunkBy20) {
    // The region spans x 200..600: the limits are 220 and 580. A pass that
    // reaches a limit ends there (its entry to 105 heads for the player
    // again) and the hover of the next tick clamps it.
    struct Case {
        int32_t state, x, playerX;
        int32_t ticks;
        int32_t nextState, nextX, vx;
    };
    const Case cases[] = {
        {105, 220, 100, 1, 105, 220, 0},      // at the left limit moving left
        {105, 215, 100, 1, 105, 220, 0},      // beyond it: pulled back
        {105, 221, 100, 1, 105, 221, -1792},  // inside
        {105, 220, 400, 1, 105, 220, 1792},   // at the left limit moving right
        {105, 585, 700, 1, 105, 580, 0},      // beyond the right limit
        {106, 220, 100, 1, 105, 220, -1792},  // a pass at a limit ends
        {106, 215, 100, 2, 105, 220, 0},      // and the hover clamps it
        {106, 221, 100, 2, 106, 221, -1792},
        {106, 580, 700, 1, 105, 580, 1792},
        {106, 590, 700, 2, 105, 580, 0},
    };
    for (const Case& c : cases) {
        Stage s;
        installSineTable();
        s.region->collisionBounds[0] = 200;
        s.region->collisionBounds[2] = 600;
        moveTo(s.player, c.playerX, 279);
        Ref<Actor> g = s.gunner(400, 200, 2);
        g->updateType92();
        ASSERT_EQ(g->leftBound, 220);
        ASSERT_EQ(g->rightBound, 580);
        moveTo(g, c.x, 200);
        g->setStateNow(c.state);
        for (int32_t t = 0; t < c.ticks; ++t) {
            g->timerA = 1000;  // no shot from the hover
            g->updateType92();
        }
        EXPECT_EQ(g->state, c.nextState) << c.state << " at " << c.x;
        EXPECT_EQ(g->positionX, c.nextX) << c.state << " at " << c.x;
        EXPECT_EQ(g->velocityX, c.vx) << c.state << " at " << c.x;
    }
}

// ---- the grabber ----

TEST(PortalGrabber, LurksUntilThePlayerComesNear) {
    struct Case {
        int32_t dx, dy;
        int32_t state;
    };
    const Case cases[] = {{140, 0, 101}, {141, 0, 0}, {-140, 100, 101}, {0, 101, 0}, {-141, -100, 0}};
    for (const Case& c : cases) {
        Stage s;
        Ref<Actor> a = s.grabber(300, 279);
        moveTo(s.player, 300 + c.dx, 279 + c.dy);
        a->updateType99();
        EXPECT_EQ(a->state, c.state) << c.dx << " " << c.dy;
    }
}

// The grabber with its portal open (state 102, the portal's opening
// animation ended).
Ref<Actor> sunkGrabber(Stage& s, int32_t x) {
    Ref<Actor> a = s.grabber(x, 279);
    a->setStateNow(101);
    a->setStateNow(102);
    const Ref<Actor> portal = a->attachedActor;
    EXPECT_TRUE(portal);
    if (portal) settle(portal);
    return a;
}

TEST(PortalGrabber, ComesOutBehindThePlayerOrGoesHome) {
    struct Case {
        int32_t home, playerX;
        bool playerFacesLeft;
        int32_t x, state;
    };
    const Case cases[] = {
        {300, 200, false, 190, 102},  // behind a player facing right
        {300, 200, true, 210, 102},   // behind a player facing left
        {300, 500, true, 510, 0},     // 210 px from home: back home
        {300, 90, false, 300, 0},     // 210 px the other way
    };
    for (const Case& c : cases) {
        Stage s;
        moveTo(s.player, c.playerX, 279);
        s.player->facingLeft = c.playerFacesLeft;
        Ref<Actor> a = sunkGrabber(s, c.home);
        a->updateType99();
        const bool home = c.state == 0;
        EXPECT_EQ(a->state, c.state) << c.playerX;
        EXPECT_EQ(a->positionX, home ? c.home : c.x) << c.playerX;
        EXPECT_EQ(a->positionY, 279) << c.playerX;
        const Ref<Actor> portal = a->attachedActor;
        ASSERT_TRUE(portal);
        EXPECT_EQ(portal->pendingAnimationId == 73 || portal->animationId == 73, true);
        EXPECT_EQ(portal->positionX, a->positionX);
        if (!home) EXPECT_EQ(a->facingLeft, c.playerFacesLeft);
    }
}

TEST(PortalGrabber, SixPressesFreeThePlayer) {
    Stage s;
    Ref<Actor> a = s.grabber(120, 279);
    a->work1 = 2;  // a light hold: the player lives through six ticks
    a->setStateNow(104);
    EXPECT_TRUE(Actor::s_playerPinned);
    int32_t presses = 0;
    for (int32_t k = 0; k < 6; ++k) {
        Actor::s_playerInvulnerableTimer = 0;
        Game::s_keysPressed = k % 2 == 0 ? 0x10000 : 0x20;  // fire, then 5
        a->updateType99();
        ++presses;
        EXPECT_EQ(a->timerB, presses);
        EXPECT_EQ(a->state, presses < 6 ? 104 : 106) << presses;
        if (presses < 6) {
            // Held in front of the grabber, facing it.
            EXPECT_EQ(s.player->positionX, a->facingLeft ? 110 : 130);
            EXPECT_EQ(s.player->facingLeft, !a->facingLeft);
        }
    }
    Game::s_keysPressed = 0;
    EXPECT_FALSE(Actor::s_playerPinned);
    EXPECT_LT(Game::health, 60);  // the hold hurts
}

TEST(PortalGrabber, AnEmptiedHealthEndsTheHold) {
    Stage s;
    Ref<Actor> a = s.grabber(120, 279);
    a->setStateNow(104);
    Game::s_keysPressed = 0;
    Game::health = 0;
    a->updateType99();
    EXPECT_EQ(a->state, 106);
}

TEST(PortalGrabber, WithNoFreeColumnItStays) {
    Stage s;
    for (int32_t r = 0; r < 14; ++r) {
        for (int32_t c = 0; c < 40; ++c) s.level.setCell(c, r, 24);
    }
    Ref<Actor> a = s.grabber(300, 279);
    moveTo(s.player, 250, 279);
    a->type99ProbeAhead();
    EXPECT_EQ(a->positionX, 300);
    EXPECT_EQ(a->positionY, 279);
    EXPECT_EQ(a->leftBound, 0);  // the search leaves the region's y1 and y2
    EXPECT_EQ(a->rightBound, 320);
}

TEST(PortalGrabber, ProbeTakesTheFirstFreeEdgeColumn) {
    // Player at x 250 (column 12), camera at 0: right of the view's middle,
    // so the left is preferred; the window is x 150..350 (home 300), a tie,
    // so the left edge column 7 is scanned first. It is walled up; column 17
    // (the right edge) is open: the grabber stands there on the floor.
    Stage s;
    for (int32_t r = 0; r < 14; ++r) s.level.setCell(7, r, 24);
    Ref<Actor> a = s.grabber(300, 279);
    moveTo(s.player, 250, 279);
    a->type99ProbeAhead();
    EXPECT_EQ(a->positionX, 17 * 20 + 10);
    EXPECT_EQ(a->positionY, 279);
}

}  // namespace
}  // namespace dkv::test
