// The actor tables: slots and the free-slot stack, removal, finding by UID,
// the paint, update and draw lists, and full tables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/flow/game_statics.h"
#include "game/world/actor_tables.h"
#include "tests/support/fake_host.h"
#include "tests/support/staging_level.h"

namespace dkv::test {
namespace {

// A type-48 object (no per-type behaviour in the tables) with a UID.
Ref<Actor> decoration(StagingLevel& level, int32_t uid, int32_t x = 40) {
    return level.addObject({48, uid, x, 100, 0, 0});
}

int32_t slotOf(const Ref<Actor>& a) {
    for (int32_t i = 0; i < Game::actorCount; ++i)
        if (Game::actors[i] == a) return i;
    return -1;
}

// Ten decorations fill slots 0 to 9. Freeing 7 and then 3 pushes both onto the free-slot stack, so
// the first create pops slot 3 and the second pops slot 7. Reused slots do not grow the table,
// which is why actorCount stays at 10.
TEST(ActorTables, FreedSlotsAreReusedLastFreedFirst) {
    StagingLevel level(20, 16);
    std::vector<Ref<Actor>> made;
    for (int32_t i = 0; i < 10; ++i) made.push_back(decoration(level, 100 + i));
    ASSERT_EQ(Game::actorCount, 10);
    removeActor(made[7]);
    removeActor(made[3]);
    EXPECT_EQ(Game::s_freeActorSlotCount, 2);
    Ref<Actor> a = level.create(39, 17, 0, 10, 10);
    Ref<Actor> b = level.create(39, 17, 0, 10, 10);
    EXPECT_EQ(slotOf(a), 3);
    EXPECT_EQ(slotOf(b), 7);
    EXPECT_EQ(Game::actorCount, 10);
    // A level object's listIndex is its record index, as the counted actor's index of 1 shows
    // below. An actor made at run time carries -98 instead.
    EXPECT_EQ(a->listIndex, -98);
}

// The decoration takes record 0, so the two counted objects get records 1 and 2. Each removal
// writes -99 into s_objectStates at the actor's record index, but only a removal outside range
// removal adds its UID to the level's killed list.
TEST(ActorTables, RemovalMarksTheObjectAndRecordsCountedKills) {
    StagingLevel level(20, 16);
    decoration(level, 100);
    Ref<Actor> counted = level.addObject({48, 321, 40, 100, 0, 0x200});
    Ref<Actor> outOfRange = level.addObject({48, 322, 40, 100, 0, 0x200});
    ASSERT_EQ(counted->listIndex, 1);
    removeActor(counted);
    // While s_rangeRemoval is set, removing a 0x200 object still marks its object state, yet it is
    // not counted as a kill.
    Actor::s_rangeRemoval = true;
    removeActor(outOfRange);
    Actor::s_rangeRemoval = false;
    EXPECT_EQ(Game::s_objectStates[1], -99);
    EXPECT_EQ(Game::s_objectStates[2], -99);
    EXPECT_EQ(Game::s_killedCount, 1);
    EXPECT_EQ(Game::s_levelKilledIds[0], 321);
    // Removal drops the actor's held references as well as its slot, so collisionBounds comes back
    // empty.
    EXPECT_FALSE(counted->collisionBounds) << "references released";
}

// Flag 0x2000 takes precedence over the 0x200 kill flag. The actor keeps slot 0 and gains the
// dormant flag 0x400. Its child2, standingOn and auxActor links are cleared, and no slot is freed
// and no kill is recorded.
TEST(ActorTables, RespawnableActorOnlyGoesDormant) {
    StagingLevel level(20, 16);
    Ref<Actor> a = level.addObject({48, 5, 40, 100, 0, 0x2000 | 0x200});
    Ref<Actor> child = decoration(level, 6);
    a->child2 = child;
    a->standingOn = child;
    a->auxActor = child;
    removeActor(a);
    EXPECT_NE(a->flags & 0x400, 0);
    EXPECT_EQ(slotOf(a), 0);
    EXPECT_FALSE(a->child2);
    EXPECT_FALSE(a->standingOn);
    EXPECT_FALSE(a->auxActor);
    EXPECT_EQ(Game::s_killedCount, 0);
    EXPECT_EQ(Game::s_freeActorSlotCount, 0);
}

// placePlayer keeps the player outside the actor table, so actorCount counts only the decoration.
// Removing the player only clears references to it, such as s_boss, and removing null does
// nothing; neither pushes a free slot.
TEST(ActorTables, ActorsOutsideTheTableLoseTheirLinksOnly) {
    StagingLevel level(20, 16);
    Ref<Actor> player = level.placePlayer(60, 100);
    decoration(level, 1);
    Actor::s_boss = player;
    removeActor(player);
    removeActor(nullptr);
    EXPECT_EQ(Game::s_freeActorSlotCount, 0);
    EXPECT_FALSE(Actor::s_boss);
    EXPECT_EQ(Game::actorCount, 1);
}

TEST(ActorTables, RespawnThenRemovalFreesTheSlotOnce) {
    StagingLevel level(20, 16);
    decoration(level, 1);
    Ref<Actor> shot = level.create(39, 17, 0, 10, 10);
    const int32_t slot = slotOf(shot);
    shot->resetToSpawn(false);  // a run-time actor is removed by respawn
    removeActor(shot);
    // The second removal finds the slot already freed, so the stack holds it once. If it held the
    // slot twice, two later actors would be handed the same slot.
    removeActor(shot);
    EXPECT_EQ(Game::s_freeActorSlotCount, 1);
    EXPECT_EQ(Game::s_freeActorSlots[0], slot);
}

// The killed list holds 30 UIDs. The 31st removal still writes -99 into object state 30 and frees
// its slot, but s_killedCount stays at 30.
TEST(ActorTables, The31stKillKeepsTheObjectStateAndFreesTheSlot) {
    StagingLevel level(20, 16);
    std::vector<Ref<Actor>> made;
    for (int32_t i = 0; i < 31; ++i) made.push_back(level.addObject({48, 200 + i, 40, 100, 0, 0x200}));
    for (int32_t i = 0; i < 31; ++i) removeActor(made[static_cast<size_t>(i)]);
    EXPECT_EQ(Game::s_killedCount, 30);
    EXPECT_EQ(Game::s_objectStates[30], -99);
    EXPECT_EQ(Game::s_freeActorSlotCount, 31);
}

// Lookup checks the player first, so UID 9 finds the player and not the table's twin. It then
// scans slots upward, so UID -1, shared by run-time creations, returns the earlier one. Special
// actors come last, and an unknown UID gives null.
TEST(ActorTables, FindByIdPrefersThePlayerThenSlotsThenSpecialActors) {
    StagingLevel level(20, 16);
    Ref<Actor> player = level.placePlayer(60, 100);
    player->uid = 9;
    Ref<Actor> twin = decoration(level, 9);
    Ref<Actor> other = decoration(level, 10);
    Ref<Actor> runtimeA = level.create(39, 17, 0, 10, 10);
    level.create(39, 17, 0, 10, 10);
    Game::s_specialActor2 = make<Actor>();
    Game::s_specialActor2->uid = 77;
    EXPECT_EQ(findActorById(9), player);
    EXPECT_EQ(findActorById(10), other);
    EXPECT_EQ(findActorById(-1), runtimeA);
    EXPECT_EQ(findActorById(77), Game::s_specialActor2);
    EXPECT_FALSE(findActorById(1234));
    (void)twin;
}

// attachActor marks the held actor with 0x100. findLinkedActor returns the actor that holds the
// given one, so asking about the holder itself or about null yields nothing.
TEST(ActorTables, FindLinkedActorFindsTheHolder) {
    StagingLevel level(20, 16);
    Ref<Actor> holder = decoration(level, 1);
    Ref<Actor> held = decoration(level, 2);
    holder->attachActor(held);
    EXPECT_EQ(findLinkedActor(held), holder);
    EXPECT_NE(held->flags & 0x100, 0);
    EXPECT_FALSE(findLinkedActor(holder));
    EXPECT_FALSE(findLinkedActor(nullptr));
}

// The paint list keeps layers ascending and places a newcomer after others of its layer. For a, b,
// c with layers 101, 300, 101 this gives a, c, b, so later equal-layer actors paint on top.
TEST(ActorTables, PaintListIsOrderedByLayerLaterOnesOnTop) {
    StagingLevel level(20, 16);
    Ref<Actor> a = make<Actor>();
    Ref<Actor> b = make<Actor>();
    Ref<Actor> c = make<Actor>();
    a->layer = 101;
    b->layer = 300;
    c->layer = 101;
    Game::s_paintListCount = 0;
    addToPaintList(a);
    addToPaintList(b);
    addToPaintList(c);
    ASSERT_EQ(Game::s_paintListCount, 3);
    EXPECT_EQ(Game::s_paintList[0], a);
    EXPECT_EQ(Game::s_paintList[1], c);
    EXPECT_EQ(Game::s_paintList[2], b);
}

// The draw list also sorts by ascending layer, but the tie rule is the reverse: the newest comes
// first among equals. Listed actors carry 0x8000.
TEST(ActorTables, DrawListPutsTheNewestFirstAmongEqualLayers) {
    StagingLevel level(20, 16);
    Ref<Actor> first = make<Actor>();
    Ref<Actor> second = make<Actor>();
    Ref<Actor> low = make<Actor>();
    first->layer = 5;
    second->layer = 5;
    low->layer = 2;
    addToDrawList(first);
    addToDrawList(second);
    addToDrawList(low);
    ASSERT_EQ(Game::s_drawListCount, 3);
    EXPECT_EQ(Game::s_drawList[0], low);
    EXPECT_EQ(Game::s_drawList[1], second);
    EXPECT_EQ(Game::s_drawList[2], first);
    EXPECT_NE(first->flags & 0x8000, 0);
    // Removal closes the gap and clears the mark. An unlisted actor that carries a stray 0x8000
    // only loses the mark, and the count does not change.
    removeFromDrawList(second);
    EXPECT_EQ(Game::s_drawListCount, 2);
    EXPECT_EQ(Game::s_drawList[1], first);
    EXPECT_EQ(second->flags & 0x8000, 0);
    Ref<Actor> stranger = make<Actor>();
    stranger->flags = 0x8000;
    removeFromDrawList(stranger);
    EXPECT_EQ(stranger->flags, 0);
    EXPECT_EQ(Game::s_drawListCount, 2);
}

// Adding a listed actor keeps its one place, also when its mark was lost
// (a respawn sets an actor's flags up anew, then its set-up lists it again).
TEST(ActorTables, DrawListHoldsAnActorOnce) {
    StagingLevel level(20, 16);
    Ref<Actor> a = decoration(level, 1);
    Ref<Actor> b = decoration(level, 2);
    addToDrawList(a);
    addToDrawList(b);
    addToDrawList(a);
    a->flags &= ~0x8000;
    // Even with its mark cleared, a is found by identity and not added a second time. The add only
    // restores 0x8000.
    addToDrawList(a);
    ASSERT_EQ(Game::s_drawListCount, 2);
    EXPECT_EQ(Game::s_drawList[0], b);
    EXPECT_EQ(Game::s_drawList[1], a);
    EXPECT_NE(a->flags & 0x8000, 0);
    removeFromDrawList(a);
    ASSERT_EQ(Game::s_drawListCount, 1);
    EXPECT_EQ(Game::s_drawList[0], b);
}

// The 41st actor finds no place: left unmarked, the paint list paints it.
TEST(ActorTables, FullDrawListLeavesTheActorToThePaintList) {
    // Forty actors fill the draw list. The 41st is refused, logged, and left without 0x8000.
    StagingLevel level(20, 16);
    std::vector<Ref<Actor>> listed;
    for (int32_t i = 0; i < 40; ++i) {
        listed.push_back(decoration(level, 100 + i));
        addToDrawList(listed.back());
    }
    resetFakeHost();
    Ref<Actor> late = decoration(level, 200);
    addToDrawList(late);
    EXPECT_EQ(Game::s_drawListCount, 40);
    EXPECT_EQ(late->flags & 0x8000, 0);
    level.tick();
    int32_t lateInPaintList = 0;
    int32_t listedInPaintList = 0;
    // After the tick, the paint list holds the late actor exactly once and no actor carrying
    // 0x8000, since actors in the draw list are painted there instead.
    for (int32_t i = 0; i < Game::s_paintListCount; ++i) {
        lateInPaintList += Game::s_paintList[i] == late ? 1 : 0;
        listedInPaintList += (Game::s_paintList[i]->flags & 0x8000) != 0 ? 1 : 0;
    }
    EXPECT_EQ(lateInPaintList, 1);
    EXPECT_EQ(listedInPaintList, 0);
    EXPECT_EQ(fakeHost().logLines, std::vector<std::string>{"draw list full: type 48 not added"});
}

// An actor leaving the game leaves the list, one in no slot too; a
// respawnable one only goes dormant and keeps its place.
TEST(ActorTables, RemovalTakesAListedActorOutOfTheDrawList) {
    // Both the table actor and the one outside the table leave the draw list and lose their mark.
    // The 0x2000 actor only goes dormant (0x400) and keeps its entry.
    StagingLevel level(20, 16);
    Ref<Actor> gone = decoration(level, 1);
    Ref<Actor> dormant = level.addObject({48, 2, 40, 100, 0, 0x2000});
    Ref<Actor> outside = make<Actor>();
    for (const Ref<Actor>& a : {gone, dormant, outside}) addToDrawList(a);
    ASSERT_EQ(Game::s_drawListCount, 3);
    removeActor(gone);
    removeActor(dormant);
    removeActor(outside);
    ASSERT_EQ(Game::s_drawListCount, 1);
    EXPECT_EQ(Game::s_drawList[0], dormant);
    EXPECT_NE(dormant->flags & 0x8000, 0);
    EXPECT_NE(dormant->flags & 0x400, 0);
    EXPECT_EQ(gone->flags & 0x8000, 0);
}

// Capacity is 550 here. The refusal logs a header line followed by one line per slot giving index,
// type and animation, 551 lines in all. The refused actor gets listIndex -98 and no slot.
TEST(ActorTables, FullActorTablePrintsItsDiagnosticOncePerLevelAndTakesNothing) {
    StagingLevel level(20, 16);
    for (int32_t i = 0; i < Game::s_actorCapacity; ++i) {
        Ref<Actor> a = make<Actor>();
        a->type = 48;
        a->animationId = 3;
        addActor(a);
    }
    resetFakeHost();
    Ref<Actor> extra = make<Actor>();
    addActor(extra);
    const auto& lines = fakeHost().logLines;
    ASSERT_EQ(lines.size(), 551u);
    EXPECT_EQ(lines[0], "s_actors_num exceed maxnum550");
    EXPECT_EQ(lines[1], "0 actor == 48   anim: 3");
    EXPECT_EQ(Game::actorCount, 550);
    EXPECT_EQ(extra->listIndex, -98);
    // Later refusals of the level print nothing more: an object list with
    // thousands of records too many loads in linear time.
    for (int32_t i = 0; i < 3; ++i) addActor(make<Actor>());
    EXPECT_EQ(fakeHost().logLines.size(), 551u);
    EXPECT_EQ(Game::actorCount, 550);
    // A new level prints the diagnostic again.
    freeLevelActors();
    for (int32_t i = 0; i <= Game::s_actorCapacity; ++i) addActor(make<Actor>());
    EXPECT_EQ(fakeHost().logLines.size(), 551u + 551u);
}

// Each list stops at its capacity and logs its first refusal only. Five surplus adds per list
// therefore give exactly two lines.
TEST(ActorTables, FullUpdateAndPaintListsTakeNoMoreAndLogOnce) {
    StagingLevel level(20, 16);
    resetFakeHost();
    Game::s_updateListCount = 0;
    for (int32_t i = 0; i < Game::s_updateListCapacity + 5; ++i) addToUpdateList(make<Actor>());
    EXPECT_EQ(Game::s_updateListCount, Game::s_updateListCapacity);
    Game::s_paintListCount = 0;
    for (int32_t i = 0; i < Game::s_paintListCapacity + 5; ++i) addToPaintList(make<Actor>());
    EXPECT_EQ(Game::s_paintListCount, Game::s_paintListCapacity);
    EXPECT_EQ(fakeHost().logLines.size(), 2u);
}

// Records fill all but one slot. The first of the two remaining records, UID 5000, takes the last
// slot with listIndex 549, equal to its record index. The refused record displaces nothing.
TEST(ActorTables, SpawnIntoAFullTableLeavesOtherSlotsAlone) {
    StagingLevel level(20, 16);
    for (int32_t i = 0; i < Game::s_actorCapacity - 1; ++i) level.addRecord({48, 1000 + i, 40, 100, 0, 0});
    level.addRecord({48, 5000, 40, 100, 0, 0});
    level.addRecord({48, 5001, 40, 100, 0, 0});
    level.spawnAll();
    ASSERT_EQ(Game::actorCount, Game::s_actorCapacity);
    EXPECT_EQ(Game::actors[Game::s_actorCapacity - 1]->uid, 5000);
    EXPECT_EQ(Game::actors[Game::s_actorCapacity - 1]->listIndex, Game::s_actorCapacity - 1);
}

TEST(ActorTables, FreeLevelActorsEmptiesEverything) {
    StagingLevel level(20, 16);
    level.placePlayer(60, 100);
    Ref<Actor> a = decoration(level, 1);
    Game::s_companion = a;
    Game::s_focusActor = a;
    Game::s_cameraZoneId = 4;
    level.tick();
    ASSERT_GT(Game::s_paintListCount, 0);
    // freeLevelActors empties the table and the paint list, clears the player, companion and
    // focus, and sets s_cameraZoneId back to -1. It drops every game-held reference, which leaves
    // refCount at 1.
    freeLevelActors();
    EXPECT_EQ(Game::actorCount, 0);
    EXPECT_FALSE(Game::actors[0]);
    EXPECT_FALSE(Game::player);
    EXPECT_FALSE(Game::s_companion);
    EXPECT_FALSE(Game::s_focusActor);
    EXPECT_EQ(Game::s_paintListCount, 0);
    EXPECT_FALSE(Game::s_paintList[0]);
    EXPECT_EQ(Game::s_cameraZoneId, -1);
    EXPECT_EQ(a->refCount, 1) << "only the test holds it";
}

}  // namespace
}  // namespace dkv::test
