// Spawning a level's object list, the kind-3 special actors, and the tests
// update runs around the per-type step (pause rules, range clamp).
#include <gtest/gtest.h>

#include "game/flow/game_states.h"
#include "game/flow/game_statics.h"
#include "game/world/actor_tables.h"
#include "tests/support/staging_level.h"

namespace dkv::test {
namespace {

TEST(LevelSpawn, KilledObjectsKeepTheirIndexOutsideLevel16) {
    for (int32_t levelIndex : {3, 16}) {
        StagingLevel level(20, 16, levelIndex);
        level.addRecord({0, 0, 40, 100, 0, 0});
        level.addRecord({48, 11, 60, 100, 0, 0});
        level.addRecord({48, 12, 80, 100, 0, 0});
        level.addRecord({48, 13, 100, 100, 0, 0});
        Game::s_levelKilledIds[0] = 12;
        Game::s_killedCount = 1;
        level.spawnAll();
        ASSERT_TRUE(Game::player) << levelIndex;
        if (levelIndex == 16) {
            EXPECT_EQ(Game::actorCount, 3);
            continue;
        }
        ASSERT_EQ(Game::actorCount, 2);
        EXPECT_EQ(Game::actors[0]->listIndex, 0);
        EXPECT_EQ(Game::actors[1]->uid, 13);
        EXPECT_EQ(Game::actors[1]->listIndex, 2) << "the killed record still takes index 1";
    }
}

TEST(LevelSpawn, PlayerCompanionAndSpecialActors) {
    StagingLevel level(20, 16);
    level.addRecord({0, 0, 40, 100, 0, 0});
    level.addRecord({0, 0, 90, 100, 0, 0});  // a second player record makes nothing
    level.addRecord({28, 1, 60, 100, 0, 0});
    level.addRecord({28, 2, 70, 100, 0, 0});
    level.addRecord({69, 3, 80, 100, 0, 0});
    level.addRecord({69, 4, 90, 100, 1, 0});
    level.addRecord({69, 5, 95, 100, 0, 0});
    level.spawnAll();
    ASSERT_TRUE(Game::player);
    EXPECT_EQ(Game::player->positionX, 40);
    ASSERT_TRUE(Game::s_companion);
    EXPECT_EQ(Game::s_companion->uid, 1);
    ASSERT_TRUE(Game::s_specialActor1);
    ASSERT_TRUE(Game::s_specialActor2);
    EXPECT_EQ(Game::s_specialActor1->uid, 3);
    EXPECT_EQ(Game::s_specialActor2->uid, 4);
    EXPECT_EQ(Game::s_specialActor2->layer, 102);
    EXPECT_EQ(Game::actorCount, 2) << "type-69 actors stay out of the table";
    EXPECT_FALSE(isInActorTable(Game::s_specialActor1));
}

TEST(LevelSpawn, RestoringKeepsRemovedPickupsRemoved) {
    StagingLevel level(20, 16);
    level.addRecord({35, 1, 60, 100, 0, 0});
    level.addRecord({45, 2, 70, 100, 0, 0});
    Game::s_objectStates[0] = -99;
    Game::s_objectStates[1] = -99;
    level.spawnAll(true);
    ASSERT_EQ(Game::actorCount, 1);
    EXPECT_EQ(Game::actors[0]->uid, 2);
    EXPECT_EQ(Game::s_objectStates[0], -99);
    EXPECT_EQ(Game::s_objectStates[1], 0);
}

TEST(LevelSpawn, ARecordOfNoValuesRepeatsThePreviousOne) {
    StagingLevel level(20, 16);
    level.addRecord({48, 7, 60, 100, 0, 0});
    level.addRecord({});
    level.spawnAll();
    ASSERT_EQ(Game::actorCount, 2);
    EXPECT_EQ(Game::actors[1]->uid, 7);
    EXPECT_EQ(Game::actors[1]->listIndex, 1);
}

// A record whose actor enters the draw list and then fails (an animation its
// sheet lacks): the exception reaches the loader, and the half-built actor
// stays alive in the draw list, which the frame paints.
TEST(LevelSpawn, AnActorThatFailsAfterEnteringTheDrawListStaysAlive) {
    StagingLevel level(20, 16);
    level.addRecord({0, 0, 40, 279, 0, 0});
    level.addRecord({8, 5, 100, 279, 200, 0, 0, 0, 0});
    EXPECT_THROW(level.spawnAll(), JavaThrow);
    ASSERT_EQ(Game::s_drawListCount, 1);
    Ref<Actor> drawn = Game::s_drawList[0];
    ASSERT_TRUE(drawn);
    EXPECT_EQ(drawn->type, 8);
    EXPECT_EQ(drawn->uid, 5);
}

TEST(LevelSpawn, Kind3UpdatesAndPaintsTheSpecialActors) {
    StagingLevel level(20, 16, 4);
    level.placePlayer(40, 100);
    level.addRecord({69, 3, 80, 100, 0, 0});
    level.addRecord({69, 4, 90, 100, 1, 0});
    level.spawnAll();
    level.tick();
    EXPECT_TRUE(Game::s_specialActor1->wasUpdated);
    EXPECT_TRUE(Game::s_specialActor2->wasUpdated);
    int32_t listed = 0;
    for (int32_t i = 0; i < Game::s_paintListCount; ++i) {
        listed += Game::s_paintList[i] == Game::s_specialActor1 || Game::s_paintList[i] == Game::s_specialActor2;
    }
    EXPECT_EQ(listed, 2);
}

struct PauseCase {
    int32_t gameState;
    bool modal;
    int32_t modalType;
    int32_t type;
    bool expected;
};

TEST(ActorPause, RulesByGameStateAndModalEvent) {
    const PauseCase cases[] = {
        {GS_PAUSE_MENU, false, 0, 48, true}, {GS_UPGRADE, false, 0, 0, true},
        {GS_PLAYING, false, 14, 48, false},  {GS_PLAYING, true, 5, 48, false},
        {GS_PLAYING, true, 9, 48, true},     {GS_PLAYING, true, 9, 84, false},
        {GS_PLAYING, true, 13, 0, true},     {GS_PLAYING, true, 13, 48, false},
        {GS_PLAYING, true, 15, 48, false},   {GS_PLAYING, true, 15, 50, true},
        {GS_PLAYING, true, 17, 0, true},     {GS_PLAYING, true, 3, 22, false},
        {GS_PLAYING, true, 3, 48, false},    {GS_PLAYING, true, 3, 50, true},
    };
    for (const PauseCase& c : cases) {
        StagingLevel level(20, 16);
        Ref<Actor> a = make<Actor>();
        a->type = c.type;
        Game::state = c.gameState;
        Game::modalActive = c.modal;
        Game::s_modalType = c.modalType;
        EXPECT_EQ(a->isPaused(), c.expected)
            << "state " << c.gameState << " modal " << c.modalType << " type " << c.type;
        Game::modalActive = false;
    }
}

TEST(ActorRange, EnemiesStayInsideTheFocusBox) {
    StagingLevel level(20, 16);
    Ref<Actor> zone = make<Actor>();
    zone->collisionBounds = newIntArray(4);
    const int32_t box[4] = {0, 0, 200, 200};
    for (int32_t k = 0; k < 4; ++k) zone->collisionBounds[k] = box[k];
    Game::s_focusActor = zone;
    Ref<Actor> a = level.addObject({1, 5, 100, 100, 0, 0, 0, 0, 0, 0, 0, 0, -1});
    const int32_t body[4] = {5, 50, 25, 90};  // left edge inside the 12-px margin
    for (int32_t k = 0; k < 4; ++k) a->collisionBounds[k] = body[k];
    a->velocityX = -300;
    a->velocityY = 40;
    a->checkRange();
    EXPECT_EQ(a->velocityX, 0);
    EXPECT_EQ(a->velocityY, 40);
    a->velocityX = 300;  // pointing back in: kept
    a->checkRange();
    EXPECT_EQ(a->velocityX, 300);
}

}  // namespace
}  // namespace dkv::test
