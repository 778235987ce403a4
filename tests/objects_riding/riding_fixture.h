// Shared set-up of the riding-object tests: a staged level with a solid
// floor, the player, and player attacks placed as weapon effects.
#pragma once

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <numbers>

#include "actors/core/actor.h"
#include "game/flow/game_statics.h"
#include "game/world/actor_tables.h"
#include "tests/support/actor_probes.h"
#include "tests/support/cosine_table.h"
#include "tests/support/staging_level.h"

namespace dkv::test {

// A 20 x 16 map (400 x 320 px) with a solid floor from y 280 (rows 14, 15)
// and the player standing on it far left.
struct FloorStage {
    StagingLevel level;
    Ref<Actor> player;
    explicit FloorStage(int32_t columns = 20, int32_t rows = 16, int32_t levelIndex = 0)
        : level(columns, rows, levelIndex) {
        level.fillRows(rows - 2, rows - 1, 24);
        player = level.placePlayer(20, rows * 20 - 41);
        player->updateCollisionBounds();
    }
    // A weapon effect of the player covering `r` (weapon 0 or 1).
    static void attackWith(int32_t weapon, const Arr<int32_t>& r) {
        Ref<Actor> e = make<Actor>();
        e->collisionBounds = r;
        Arr<Ref<Actor>> list = newArray<Ref<Actor>>(1);
        list[0] = e;
        if (weapon == 0) {
            Actor::s_weapon0Effects = list;
        } else {
            Actor::s_weapon1Effects = list;
        }
    }
    static void stopAttacks() {
        Actor::s_weapon0Effects = nullptr;
        Actor::s_weapon1Effects = newArray<Ref<Actor>>(4);
    }
    // The player's own blow with weapon `weapon`, its attack box at `r`.
    void swing(int32_t weapon, const Arr<int32_t>& r) {
        Actor::s_currentWeapon = weapon;
        player->animationId = weapon == 0 ? 16 : 26;
        player->attackBounds = r;
    }
    void lowerWeapon() { player->animationId = 0; }
};

}  // namespace dkv::test
