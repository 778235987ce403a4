// The staged level shared by the trap tests: the enemy stage with the player
// at x 300 whose frames carry its attack box (out of the way until a test
// places it), and the stat rows of the trap types set to the values a test
// names.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "game/flow/game_statics.h"
#include "game/world/actor_tables.h"
#include "tests/support/enemy_stage.h"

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

// The player's attack box becomes (x1, y1)-(x2, y2) at its present place
// (its frames carry the box, so it stays while the player stands).
inline void setPlayerAttack(const Ref<Actor>& player, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    player->sprite = sheetWithAttackBox(128, x1 - player->positionX, y1 - player->positionY, x2 - x1, y2 - y1);
    player->updateCollisionBounds();
}

struct TrapStage : EnemyStage {
    explicit TrapStage(int32_t playerX = 300)
        : EnemyStage({.playerX = playerX, .attackBoxAway = false, .framesAttackBoxAway = true, .frameMs = -1}) {}

    void movePlayer(int32_t x, int32_t y = 279) { moveTo(player, x, y); }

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
