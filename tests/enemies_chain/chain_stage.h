// The staged level of the chain boss tests: a floor, the player at the far
// left and a type-83 head facing left with no chain parts linked yet.
#pragma once

#include <cstdint>

#include "actors/core/actor.h"
#include "tests/support/staging_level.h"

namespace dkv::test {

struct ChainStage {
    StagingLevel level;
    Ref<Actor> player;
    Ref<Actor> head;

    explicit ChainStage(int32_t variant = 0, int32_t headX = 300, int32_t headY = 200, int32_t columns = 40)
        : level(columns, 16) {
        level.fillRows(14, 15, 24);
        player = level.placePlayer(20, 279);
        head = level.create(83, 47, 0, headX, headY, 200);
        head->variantCode = variant;
        head->direction = 1;
        head->facingLeft = true;
        head->hitPoints = 100;
        head->childUid3 = -1;
        head->childUid4 = -1;
    }
    Ref<Actor> part(int32_t i) const { return Actor::s_bossParts[i]; }
};

}  // namespace dkv::test
