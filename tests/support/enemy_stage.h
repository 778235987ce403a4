// The staged level most enemy tests start from: a map of `columns` x 16
// cells with a solid floor from y 280 (rows 14 and 15), the player standing
// on it, its attack box out of the way, its health set and no
// invulnerability left; the handlers that tests call directly see a 50 ms
// frame. EnemyStageSetup names what a test changes.
//
//   struct Stage : EnemyStage {
//       Stage() : EnemyStage({.columns = 40, .playerX = 60}) {}
//       Ref<Actor> flyer(int32_t x, int32_t y) { return level.addObject({2, 30, x, y, ...}); }
//   };
#pragma once

#include <cstdint>

#include "actors/core/actor.h"
#include "game/flow/game_statics.h"
#include "runtime/array.h"
#include "sprites/frame_sheet.h"
#include "tests/support/actor_probes.h"
#include "tests/support/body_sheet.h"
#include "tests/support/cosine_table.h"
#include "tests/support/staging_level.h"

namespace dkv::test {

// Moves the player's attack box far off the map, so that only the tests
// that want a hit get one.
inline void moveAttackBoxAway(const Ref<Actor>& player) { player->attackBounds = box(-1000, -1000, -1000, -1000); }

// A sheet like uniformBodySheet (20 x 40 bodies) whose frames also carry an
// attack box (rectangle 1) {x, y, w, h} around the position (facing right).
inline Ref<FrameSheet> sheetWithAttackBox(int32_t count, int32_t x, int32_t y, int32_t w, int32_t h) {
    Ref<FrameSheet> s = uniformBodySheet(count, 20, 40);
    Arr<int8_t> rects = newArray<int8_t>(8 * count);
    for (int32_t i = 0; i < count; ++i) {
        for (int32_t k = 0; k < 4; ++k) rects[8 * i + k] = s->frameRects[4 * i + k];
        rects[8 * i + 4] = static_cast<int8_t>(x);
        rects[8 * i + 5] = static_cast<int8_t>(y);
        rects[8 * i + 6] = static_cast<int8_t>(w);
        rects[8 * i + 7] = static_cast<int8_t>(h);
        s->frameRectStart[i] = static_cast<int16_t>(2 * i);
    }
    s->frameRectStart[count] = static_cast<int16_t>(2 * count);
    s->frameRects = rects;
    return s;
}

// The player's frames carry its attack box 100 px above it, out of the way
// (so the box stays there while the player stands).
inline void disarmFrames(const Ref<Actor>& player) {
    player->sprite = sheetWithAttackBox(128, -1, -100, 2, 2);
    player->updateCollisionBounds();
}

struct EnemyStageSetup {
    int32_t columns = 30;
    int32_t playerX = 100;
    int32_t maxHealth = 60;
    int32_t health = 60;
    int64_t seed = 1;  // of the shared generator
    int32_t kind = -1;  // the level kind; -1 keeps the game's
    bool attackBoxAway = true;  // moveAttackBoxAway (the box, until a frame sets it)
    bool framesAttackBoxAway = false;  // disarmFrames (the frames' box), done first
    int32_t frameMs = 50;  // -1 leaves the game's value
    bool cosineTable = false;  // installs the data set's angle table
};

struct EnemyStage {
    StagingLevel level;
    Ref<Actor> player;

    explicit EnemyStage(const EnemyStageSetup& setup = {})
        : level(setup.columns, 16, 0, setup.seed), columns_(setup.columns) {
        if (setup.kind >= 0) level.setKind(setup.kind);
        level.fillRows(14, 15, 24);
        player = level.placePlayer(setup.playerX, 279);
        player->onGround = true;
        player->updateCollisionBounds();
        if (setup.framesAttackBoxAway) disarmFrames(player);
        if (setup.attackBoxAway) moveAttackBoxAway(player);
        if (setup.frameMs >= 0) Game::s_frameMs = setup.frameMs;
        if (setup.cosineTable) installCosineTable();
        Game::maxHealth = setup.maxHealth;
        Game::health = setup.health;
        Actor::s_playerInvulnerableTimer = 0;
    }

    // Ticks until `done()` holds, at most `maxTicks` ticks; returns the ticks
    // run.
    template <class Done>
    int32_t tickUntil(Done done, int32_t maxTicks) {
        int32_t t = 0;
        for (; t < maxTicks && !done(); ++t) level.tick();
        return t;
    }

    // A camera region (type 22) over the whole map, made the focus actor.
    Ref<Actor> addFocusRegion() {
        const int32_t w = columns_ * 20;
        Ref<Actor> region = level.addObject({22, 20, 0, 0, 0, 0x8, 0, 0, w, 320, 0, 0});
        region->updateCollisionBounds();
        region->collisionBounds[0] = 0;
        region->collisionBounds[1] = 0;
        region->collisionBounds[2] = w;
        region->collisionBounds[3] = 320;
        Game::s_focusActor = region;
        return region;
    }

private:
    int32_t columns_;
};

}  // namespace dkv::test
