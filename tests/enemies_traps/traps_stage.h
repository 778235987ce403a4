// The staged level shared by the trap tests: a 30 x 16 map with a solid
// floor from y 280, the player standing on it with its attack box out of
// the way, full health and no invulnerability, and the stat rows of the
// trap types set to the values a test names.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "game/flow/game_statics.h"
#include "game/world/actor_tables.h"
#include "tests/support/body_sheet.h"
#include "tests/support/staging_level.h"

namespace dkv::test {

// Stat rows and strides of the trap types (grade 0 reads the first values).
constexpr int32_t kType4StatRow = 4;
constexpr int32_t kType5StatRow = 1;
constexpr int32_t kType9StatRow = 8;
constexpr int32_t kType10StatRow = 9;

// Level-record indexes of the variant-code table for variants 0 to 3.
constexpr int32_t kVariantIndex[] = {0, 2, 6, 21};

inline void setStats(int32_t row, std::initializer_list<int32_t> values) {
    int32_t k = 0;
    for (int32_t v : values) Game::s_intTables[row][k++] = v;
}

inline bool inActorTable(const Ref<Actor>& a) {
    for (int32_t i = 0; i < Game::actorCount; ++i) {
        if (Game::actors[i] == a) return true;
    }
    return false;
}

// A sheet like uniformBodySheet whose frames also carry an attack box
// (rectangle 1) {x, y, w, h} around the position.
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

// The player's attack box becomes (x1, y1)-(x2, y2) at its present place
// (its frames carry the box, so it stays while the player stands).
inline void setPlayerAttack(const Ref<Actor>& player, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    player->sprite = sheetWithAttackBox(128, x1 - player->positionX, y1 - player->positionY, x2 - x1, y2 - y1);
    player->updateCollisionBounds();
}

// The attack box 100 px above the player, out of the way.
inline void disarm(const Ref<Actor>& player) {
    player->sprite = sheetWithAttackBox(128, -1, -100, 2, 2);
    player->updateCollisionBounds();
}

struct TrapStage {
    StagingLevel level{30, 16};
    Ref<Actor> player;

    explicit TrapStage(int32_t playerX = 300, int32_t playerY = 279) {
        level.fillRows(14, 15, 24);
        player = level.placePlayer(playerX, playerY);
        player->onGround = true;
        player->updateCollisionBounds();
        disarm(player);
        Game::maxHealth = 60;
        Game::health = 60;
        Actor::s_playerInvulnerableTimer = 0;
    }

    void movePlayer(int32_t x, int32_t y = 279) {
        player->positionX = x;
        player->positionY = y;
        player->fixedX = x << 8;
        player->fixedY = y << 8;
        player->updateCollisionBounds();
    }

    // Whether the player lost health since the stage was built (or since
    // the last call), and ready for the next hit.
    bool playerWasHit() {
        const bool hit = Game::health < 60;
        Game::health = 60;
        Actor::s_playerInvulnerableTimer = 0;
        return hit;
    }
};

}  // namespace dkv::test
