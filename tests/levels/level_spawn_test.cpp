// Spawning a level's object list, the kind-3 special actors, and the tests
// update runs around the per-type step (pause rules, range clamp).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/flow/damaged_data_watch.h"
#include "game/flow/game_states.h"
#include "game/flow/game_statics.h"
#include "game/world/actor_tables.h"
#include "runtime/resource_faults.h"
#include "tests/support/fake_host.h"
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

// Records whose actor shows an animation its sheet lacks (the staged sheets
// hold 128): one that fails inside its initialisation (the type-8 one after
// joining the draw list) and one whose animation is -1 or -2 (the
// initialisation takes it, the box collapses and every animation step would
// fail). Each is refused with one log line naming it, before or after the
// player's record, and the spawn step goes on with the next record. A type
// that chooses its own animation in its initialisation (95) is judged by
// that animation and kept.
TEST(LevelSpawn, RecordsWithAnAnimationTheSheetLacksAreRefused) {
    const struct {
        std::vector<int32_t> record;
        bool kept;
        const char* log;
    } cases[] = {
        {{8, 5, 100, 279, 200, 0, 0, 0, 0},
         false,
         "(type 8, UID 5) cannot be made (java.lang.ArrayIndexOutOfBoundsException: 200 (length 128)): not spawned"},
        {{51, 5, 100, 279, 128, 0},
         false,
         "(type 51, UID 5) cannot be made (java.lang.ArrayIndexOutOfBoundsException: 128 (length 128)): not spawned"},
        {{51, 5, 100, 279, -1, 0}, false,
         "(type 51, UID 5) has animation -1, which its sheet does not hold (128 animations): not spawned"},
        {{33, 5, 100, 279, -2, 0, 0, 0, 0, 0, 0, 2, 400}, false,
         "(type 33, UID 5) has animation -2, which its sheet does not hold (128 animations): not spawned"},
        {{95, 5, 100, 279, 200, 0, 0, 0, 0, 0, 10}, true, nullptr},
        {{95, 5, 100, 279, -1, 0, 0, 0, 0, 0, 10}, true, nullptr},
    };
    for (const bool badFirst : {true, false}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::to_string(c.record[0]) + " animation " + std::to_string(c.record[4]) +
                         (badFirst ? " before the player" : " after the player"));
            StagingLevel level(20, 16);
            if (badFirst) level.addRecord(c.record);
            level.addRecord({0, 0, 40, 279, 0, 0});
            if (!badFirst) level.addRecord(c.record);
            level.addRecord({48, 7, 60, 279, 0, 0});
            ASSERT_NO_THROW(level.spawnAll());
            ASSERT_TRUE(Game::player);
            ASSERT_EQ(Game::actorCount, c.kept ? 2 : 1);
            const Ref<Actor> last = Game::actors[Game::actorCount - 1];
            EXPECT_EQ(last->uid, 7);
            EXPECT_EQ(last->listIndex, 1) << "the refused record keeps its index";
            if (c.kept) {
                EXPECT_EQ(Game::actors[0]->animationId, 0);
                EXPECT_TRUE(fakeHost().logLines.empty());
                continue;
            }
            EXPECT_EQ(Game::s_drawListCount, 0);
            ASSERT_EQ(fakeHost().logLines.size(), 1u);
            const std::string at = badFirst ? "0" : "13";
            EXPECT_EQ(fakeHost().logLines[0], "object list: the record at byte " + at + " " + c.log);
        }
    }
}

// A player record with an animation its sheet lacks starts the player with
// animation 0: a level has no play without its player.
TEST(LevelSpawn, ADamagedPlayerRecordStartsWithAnimationZero) {
    for (const int32_t anim : {-1, 128}) {
        StagingLevel level(20, 16);
        level.addRecord({0, 0, 40, 279, anim, 0});
        ASSERT_NO_THROW(level.spawnAll());
        ASSERT_TRUE(Game::player);
        EXPECT_EQ(Game::player->animationId, 0);
        EXPECT_EQ(Game::player->positionX, 40);
        ASSERT_EQ(fakeHost().logLines.size(), 1u);
        EXPECT_NE(fakeHost().logLines[0].find("the player starts with animation 0"), std::string::npos)
            << fakeHost().logLines[0];
    }
}

// A level whose object list spawns no player cannot be played (its load
// ends by arming the player's weapon, and every frame after it needs the
// player): it stops the game at once with the damaged-data message naming
// the object list, instead of an exception on every frame. A save whose
// killed UIDs list the player's record is damaged there, not the list: the
// player spawns (one log line) and the records after it keep their list
// indexes. That save stopped the game, blaming the game file.
TEST(LevelSpawn, AnObjectListWithoutAPlayerStopsTheGameNamingIt) {
    const struct {
        bool playerRecord;
        bool killed;
        const char* problem;
    } cases[] = {
        {false, false, "has no player record"},
        {true, true, nullptr},
        {true, false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.problem ? c.problem : "a player") + (c.killed ? ", listed as killed" : ""));
        StagingLevel level(20, 16, 1);
        resetDamagedDataWatch();
        fakeHost().logLines.clear();
        if (c.playerRecord) level.addRecord({0, 5, 40, 279, 0, 0});
        level.addRecord({48, 7, 60, 279, 0, 0});
        if (c.killed) {
            Game::s_levelKilledIds[0] = 5;
            Game::s_killedCount = 1;
        }
        ASSERT_NO_THROW(level.spawnAll());
        EXPECT_EQ(Game::actorCount, 1);
        if (!c.problem) {
            EXPECT_TRUE(Game::player);
            EXPECT_EQ(firstResourceFault(), nullptr);
            EXPECT_FALSE(isStalledOnDamagedData());
            ASSERT_TRUE(Game::actors[0]);
            EXPECT_EQ(Game::actors[0]->listIndex, 0);
            const std::vector<std::string> expected =
                c.killed ? std::vector<std::string>{"save record: the killed UIDs of level 1 list the player's record "
                                                    "(UID 5): the player spawns"}
                         : std::vector<std::string>{};
            EXPECT_EQ(fakeHost().logLines, expected);
            continue;
        }
        EXPECT_FALSE(Game::player);
        const ResourceFault* fault = firstResourceFault();
        ASSERT_NE(fault, nullptr);
        EXPECT_EQ(fault->resource, "object list of level 1 in file \"4\"");
        EXPECT_EQ(fault->problem, c.problem);
        EXPECT_TRUE(isStalledOnDamagedData());
    }
    resetDamagedDataWatch();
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
