// A staging level for the level-object tests: a 30 x 16 map with a solid
// floor at y 280, the player standing at (60, 279), and small helpers to
// count and find the actors the objects make.
#pragma once

#include <cstdint>

#include "actors/core/actor.h"
#include "game/flow/game_statics.h"
#include "runtime/random.h"
#include "runtime/string.h"
#include "tests/support/actor_probes.h"
#include "tests/support/staging_level.h"

namespace dkv::test {

struct ObjectStage {
    StagingLevel level{30, 16};
    Ref<Actor> player;

    explicit ObjectStage(int32_t playerX = 60) {
        level.fillRows(14, 15, 24);
        player = level.placePlayer(playerX, 279);
        player->onGround = true;
        player->updateCollisionBounds();
        level.setCamera(0, 0);
    }

    // Actors of `type` in the actor table (animation `anim`, or any with -1).
    static int32_t count(int32_t type, int32_t anim = -1) {
        int32_t n = 0;
        for (int32_t i = 0; i < Game::actorCount; ++i) {
            const Ref<Actor>& a = Game::actors[i];
            if (a && a->type == type && (anim < 0 || a->animationId == anim)) ++n;
        }
        return n;
    }

    // The player's attack box placed over `target` (or far away for null).
    void strike(const Ref<Actor>& target) {
        if (!target) {
            player->attackBounds = box(-1000, -1000, -1000, -1000);
            return;
        }
        target->updateCollisionBounds();
        player->attackBounds = copyOfBox(target->collisionBounds);
    }
};

// Bank 0 with 120 texts "T0" .. "T119", for the messages objects show.
inline void publishBank0() {
    Arr<Ref<String>> bank = newStringArray(120);
    for (int32_t i = 0; i < 120; ++i) bank[i] = String::valueOf(i);
    Game::s_texts[0] = bank;
}

}  // namespace dkv::test
