// The boss-defeat overlay on the current boss: its frames (black disc, rays
// over a yellow then red disc), the jump to the end step, and the end itself
// (reward, coins, current boss cleared, the boss removed once, the event
// over); and the retiring of an event's actors.
#include <gtest/gtest.h>

#include "actors/core/actor.h"
#include "game/flow/game_statics.h"
#include "game/world/actor_tables.h"
#include "game/world/modal_events.h"
#include "runtime/midp/graphics.h"
#include "runtime/midp/image.h"
#include "tests/support/actor_probes.h"
#include "tests/support/staging_level.h"

namespace dkv::test {
namespace {

constexpr int32_t kBackground = static_cast<int32_t>(0xFF123456u);
constexpr int32_t kBlack = static_cast<int32_t>(0xFF000000u);
constexpr int32_t kYellow = static_cast<int32_t>(0xFFFFFE00u);
constexpr int32_t kRed = static_cast<int32_t>(0xFFFF0000u);

// A type-11 boss as the current boss, the defeat event running.
struct Defeat {
    StagingLevel level{30, 16};
    Ref<Image> image = Image::createImage(240, 320);
    Ref<Actor> boss;
    Ref<Actor> reward;
    // The boss at (x, y) (the overlay centres 50 px above it); with a reward
    // on a ledge far away when `withReward`.
    Defeat(int32_t x, int32_t y, bool withReward) {
        level.fillRows(14, 15, 24);
        level.placePlayer(40, 279);
        Game::graphics = image->getGraphics();
        if (withReward) reward = level.addObject({35, 50, 500, 100, 9, 0});
        boss = level.addObject({11, 10, x, y, 0, 0, 0, 0, 0, 0, 2, 0, withReward ? 50 : -1});
        boss->child5 = reward;
        Actor::s_boss = boss;
        startModal(13);
    }
    ~Defeat() { Game::graphics = nullptr; }
    void clear() {
        Ref<Graphics> g = Game::graphics;
        g->setColor(kBackground);
        g->fillRect(0, 0, 240, 320);
    }
    int32_t pixel(int32_t x, int32_t y) {
        Arr<int32_t> rgb = newIntArray(1);
        image->getRGB(rgb, 0, 1, x, y, 1, 1);
        return rgb[0];
    }
    // One overlay call at frame f.
    void frame(int32_t f) {
        clear();
        Game::s_beamFrame = f;
        Ref<Actor> b = Actor::s_boss;
        b->updateBossDefeat();
    }
};

TEST(BossDefeat, DiscsOfTheThreePhases) {
    // The centre on screen is (120, 0): the boss at (120, 50), camera (0, 0).
    struct Case {
        int32_t f, probeY, colour;
        bool equal;
    };
    const Case cases[] = {
        {0, 300, kBlack, true},    {7, 300, kBlack, true},     // the black disc of diameter 640
        {36, 305, kYellow, false},                             // radius 298
        {37, 305, kYellow, true},  {37, 312, kYellow, false},  // radius 309
        {38, 5, kRed, false},      {38, 5, kYellow, false},    // radius 0: a red dot again
        {39, 5, kRed, true},       {67, 290, kRed, true},      // radius 10, then 309
    };
    for (const Case& c : cases) {
        Defeat d(120, 50, false);
        d.frame(c.f);
        EXPECT_EQ(d.pixel(120, c.probeY) == c.colour, c.equal) << c.f << " " << c.probeY;
        EXPECT_EQ(Game::s_beamFrame, c.f + 1);
    }
}

// The rays shake the screen vertically unless that shake already runs; a
// horizontal shake does not hold it back.
TEST(BossDefeat, RaysShakeUnlessAVerticalShakeRuns) {
    const int32_t cases[][3] = {{0, 0, 8}, {6, 0, 8}, {0, 3, 3}};  // x, y before; y after
    for (const auto& c : cases) {
        Defeat d(120, 50, false);
        Game::s_shakeX = c[0];
        Game::s_shakeY = c[1];
        d.frame(37);
        EXPECT_EQ(Game::s_shakeY, c[2]) << c[0] << " " << c[1];
        EXPECT_EQ(Game::s_shakeX, c[0]);
        Game::s_shakeX = 0;
        Game::s_shakeY = 0;
    }
}

TEST(BossDefeat, LastFrameJumpsToTheEndStep) {
    Defeat d(120, 279, true);
    d.frame(68);
    EXPECT_EQ(Game::s_beamFrame, -2);
    EXPECT_TRUE(Game::modalActive);
    EXPECT_EQ(Actor::s_boss, d.boss);
}

TEST(BossDefeat, EndStepHandsOverTheRewardAndCoins) {
    for (const bool withReward : {true, false}) {
        Defeat d(120, 279, withReward);
        Actor::s_type11Phase = 3;
        Actor::s_type11PhaseChange = true;
        Actor::s_type11HitPlayer = true;
        const int32_t countBefore = Game::actorCount;
        const int32_t freeBefore = Game::s_freeActorSlotCount;
        Ref<Actor> boss = d.boss;
        d.frame(-2);
        EXPECT_EQ(Game::s_beamFrame, -1);
        EXPECT_FALSE(Game::modalActive);
        EXPECT_FALSE(Actor::s_boss);
        EXPECT_FALSE(inActorTable(boss));
        EXPECT_EQ(Game::s_freeActorSlotCount, freeBefore + 1);  // its slot freed once
        EXPECT_EQ(Game::actorCount, countBefore + 10);
        EXPECT_EQ(Actor::s_type11Phase, 1);
        EXPECT_FALSE(Actor::s_type11PhaseChange);
        EXPECT_FALSE(Actor::s_type11HitPlayer);
        int32_t coins = 0;
        for (int32_t i = 0; i < Game::actorCount; ++i) {
            const Ref<Actor>& a = Game::actors[i];
            if (!a || a->type != 35 || a->uid != -1) continue;
            ++coins;
            EXPECT_EQ(a->mode, 2);
            EXPECT_EQ(a->animationId, 5);
            // Around the centre 50 px above the boss.
            EXPECT_GE(a->positionX, 100);
            EXPECT_LE(a->positionX, 140);
            EXPECT_GE(a->positionY, 279 - 50 - 10);
            EXPECT_LE(a->positionY, 279 - 50 + 40);
        }
        EXPECT_EQ(coins, 10);
        if (withReward) {
            EXPECT_FALSE(boss->child5);
            EXPECT_EQ(d.reward->positionX, 120);
            EXPECT_TRUE(inActorTable(d.reward));
        }
    }
}

TEST(BossDefeat, WholeSequenceRunsSixtyNineFramesThenEnds) {
    Defeat d(120, 279, false);
    int32_t calls = 0;
    while (Actor::s_boss && calls < 200) {
        d.clear();
        Ref<Actor> b = Actor::s_boss;
        b->updateBossDefeat();
        ++calls;
    }
    EXPECT_EQ(calls, 70);  // frames 0..67, the jump at 68, the end at -2
    EXPECT_FALSE(Game::modalActive);
    EXPECT_EQ(Game::s_beamFrame, -1);
}

TEST(BossDefeat, LightBeamAloneSwitchesItselfOff) {
    Defeat d(120, 279, false);
    Game::s_beamActive = true;
    Game::s_beamMode = 2;
    const int32_t count = Game::actorCount;
    d.frame(20);
    EXPECT_EQ(Game::actorCount, count);  // no sparks under the beam
    d.frame(68);
    EXPECT_FALSE(Game::s_beamActive);
    EXPECT_EQ(Game::s_beamMode, -1);
    EXPECT_EQ(Game::s_beamFrame, -2);
    EXPECT_EQ(Actor::s_boss, d.boss);
}

TEST(BossDefeat, RetiringTheEventsActorsKeepsAnEmptyShotTable) {
    StagingLevel level(30, 16);
    level.fillRows(14, 15, 24);
    level.placePlayer(40, 279);
    Ref<Actor> kept = level.addObject({35, 50, 100, 279, 9, 0});
    Ref<Actor> effect = level.create(39, 17, 7, 100, 200);
    Ref<Actor> spawned = level.create(56, 19, 10, 100, 200);
    Ref<Actor> coin = level.create(35, 31, 5, 100, 200);
    Ref<Actor> shot = level.create(41, 17, 9, 100, 200);
    Actor::s_playerShots[1] = shot;
    for (int32_t i = 0; i < Game::actorCount; ++i) {
        if (Game::actors[i]) addToUpdateList(Game::actors[i]);
    }
    Actor::clearEventActors();
    ASSERT_TRUE(Actor::s_playerShots);
    EXPECT_EQ(Actor::s_playerShots->length, 3);
    for (int32_t i = 0; i < 3; ++i) EXPECT_FALSE(Actor::s_playerShots[i]);
    EXPECT_FALSE(inActorTable(shot));
    EXPECT_FALSE(inActorTable(effect));
    EXPECT_FALSE(inActorTable(spawned));
    EXPECT_TRUE(inActorTable(coin));
    EXPECT_TRUE(inActorTable(kept));
}

}  // namespace
}  // namespace dkv::test
