// Enemy projectiles against the player through the real play tick: the
// carried bomb's explosion takes 15 and an enemy's homing shot 5 (scaled
// by the player's maximum health), once within the invulnerability time.
#include <gtest/gtest.h>

#include "actors/core/actor.h"
#include "game/flow/game_statics.h"
#include "game/world/actor_tables.h"
#include "sprites/frame_sheet.h"
#include "tests/support/body_sheet.h"
#include "tests/support/staging_level.h"

namespace dkv::test {
namespace {

constexpr int32_t kFloorY = 279;

struct Stage {
    StagingLevel level{40, 16};
    Ref<Actor> player;
    explicit Stage(int32_t maxHealth) {
        level.fillRows(14, 15, 24);
        // Animations that last three ticks, so that the explosion runs a while.
        Ref<FrameSheet> s = sheetOfTicks(3);
        Game::s_frameSheets[3] = s;
        Game::s_frameSheets[12] = s;
        player = level.placePlayer(100, kFloorY);
        Game::s_keysHeld = 0;
        Game::s_keysPressed = 0;
        level.tick(2);
        Game::maxHealth = maxHealth;
        Game::health = maxHealth;
        Actor::s_playerInvulnerableTimer = 0;
    }
};

// health -= amount * ((((maxHealth - 60) << 7) / 60) + 256) >> 8
TEST(EnemyShotsOnThePlayer, ExplosionTakes15Once) {
    struct Row {
        int32_t maxHealth, lost;
    } rows[] = {{60, 15}, {90, 18}, {120, 22}};
    for (const Row& r : rows) {
        Stage s(r.maxHealth);
        // A lying bomb that the player touches goes off.
        Ref<Actor> bomb = s.level.create(16, 3, 0, 105, kFloorY);
        bomb->setStateNow(103);
        s.level.tick(1);
        EXPECT_EQ(bomb->state, 105);
        s.level.tick(10);
        EXPECT_EQ(r.maxHealth - Game::health, r.lost) << r.maxHealth;
        EXPECT_EQ(s.player->animationId, 11);
    }
}

TEST(EnemyShotsOnThePlayer, HomingShotTakes5AndEnds) {
    struct Row {
        int32_t maxHealth, lost;
    } rows[] = {{60, 5}, {120, 7}};
    for (const Row& r : rows) {
        Stage s(r.maxHealth);
        Ref<Actor> caster = s.level.create(14, 1, 0, 175, kFloorY);  // beyond the reach box
        caster->facingLeft = true;
        Ref<Actor> shot = caster->spawnHomingShot();
        // Aimed at the centre of the player's body box.
        EXPECT_EQ(shot->targetX, 100);
        EXPECT_EQ(shot->targetY, kFloorY - 20);
        EXPECT_EQ(shot->positionX, 148);
        int32_t ticks = 0;
        while (Game::health == r.maxHealth && ticks < 100) {
            s.level.tick(1);
            ++ticks;
        }
        EXPECT_EQ(r.maxHealth - Game::health, r.lost) << r.maxHealth;
        EXPECT_EQ(shot->state, 3);
        s.level.tick(10);  // the shot is spent: no second hit
        EXPECT_EQ(r.maxHealth - Game::health, r.lost);
    }
}

}  // namespace
}  // namespace dkv::test
