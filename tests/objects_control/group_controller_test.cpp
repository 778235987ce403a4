// The group controller (type 40): its conditions on the watched actors, its
// actions on the targets, its background cinematics, and the two rectangle
// helpers of doors and ropes.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "actors/core/actor.h"
#include "game/flow/game_statics.h"
#include "game/world/actor_tables.h"
#include "game/world/cinematics.h"
#include "tests/support/actor_probes.h"
#include "tests/support/staging_level.h"

namespace dkv::test {
namespace {

// Drives type 40 group controllers through updateType40 on a staged level and checks which
// watched-actor conditions hold, what each action does to the three targets, and how background
// cinematics are registered, kept and ended. ControllerStage builds every level in the same order,
// so list slots and UIDs match from case to case. Most tests tick the controller once so it can
// resolve its watched actors, change the scene, then tick again. Game and Actor statics carry the
// results between the controller and the checks. The last two tests read the rectangles that
// blockTilesToZoneEdge and setScratchRect leave in Actor::s_scratchRect.
constexpr int32_t kControllerUid = 100;
constexpr int32_t kZoneFlag = 0x8;

// A controller at (100, 100) whose zone is (90, 80)..(110, 100), recorded
// first (list slot 0), then three watched objects (UIDs 11, 12, 13, list
// slots 1..3) and three targets (UIDs 21, 22, 23) of type 45 far away.
struct ControllerStage {
    StagingLevel level{40, 30};
    Ref<Actor> player;
    Ref<Actor> controller;
    Ref<Actor> watched[3];
    Ref<Actor> targets[3];

    // Record values after the flag: box offset (-10, -20) and size 20 x 20, which give the zone
    // (90, 80)..(110, 100) around (100, 100). Then come condition, timerB, action, three watch
    // UIDs and three target values. target3 defaults to UID 21, but later tests pass a cinematic
    // id or the controller's own UID in its place.
    ControllerStage(int32_t condition, int32_t action, std::initializer_list<int32_t> watchUids, int32_t timerB = 0,
                    int32_t target3 = 21) {
        player = level.placePlayer(400, 500);
        // watchUids must hold at least three values; only the first three are read.
        const int32_t* w = watchUids.begin();
        controller = level.addObject({40, kControllerUid, 100, 100, 0, kZoneFlag, -10, -20, 20, 20, condition, timerB,
                                      action, w[0], w[1], w[2], target3, 22, 23});
        // Watched actors start at (600, 300), far from the controller, so no overlap condition
        // holds until overlap() moves one of them.
        for (int32_t i = 0; i < 3; ++i) watched[i] = level.addObject({45, 11 + i, 600, 300, 0, 0});
        // Targets start with 0x20 and 0x80 set, so each action's effect shows as a change in those
        // bits.
        for (int32_t i = 0; i < 3; ++i) targets[i] = level.addObject({45, 21 + i, 700, 300, 0, 0x20 | 0x80});
    }

    // Puts watched actor i over the controller's box.
    void overlap(int32_t i) {
        // Moves the actor onto the controller's own position, then rebuilds its collision box from
        // there.
        watched[i]->positionX = 100;
        watched[i]->positionY = 100;
        watched[i]->updateCollisionBounds();
    }
};

bool inTable(const Ref<Actor>& a) { return isInActorTable(a); }

TEST(GroupController, ConditionTable) {
    struct Case {
        const char* name;
        int32_t condition;
        int32_t w0, w1, w2;  // watched UIDs (-1 none)
        void (*setUp)(ControllerStage&);
        bool holds;
    };
    // Conditions as the cases show them. 0 means the focus actor overlaps. 1 means any watch
    // overlaps; 2 means all three do, and an empty watch blocks it. 3 means any found watch record
    // is removed, and a watch on slot 0 counts as removed. 4 means all are gone, with empty or
    // unfound watches counting as gone. 5 means any watch has 0x400; 6 means all do, and an absent
    // watch blocks it. 7 never holds.
    const Case cases[] = {
        {"0: focus over the controller", 0, -1, -1, -1,
         [](ControllerStage& s) { Game::s_focusActor = s.watched[0]; s.overlap(0); }, true},
        {"0: focus elsewhere", 0, -1, -1, -1, [](ControllerStage& s) { Game::s_focusActor = s.watched[0]; }, false},
        {"0: no focus", 0, -1, -1, -1, [](ControllerStage&) {}, false},
        {"1: one of three overlaps", 1, 11, 12, 13, [](ControllerStage& s) { s.overlap(2); }, true},
        {"1: none overlaps", 1, 11, 12, 13, [](ControllerStage&) {}, false},
        {"2: all three overlap", 2, 11, 12, 13,
         [](ControllerStage& s) { s.overlap(0); s.overlap(1); s.overlap(2); }, true},
        {"2: a watch without a UID never holds", 2, 11, -1, 13,
         [](ControllerStage& s) { s.overlap(0); s.overlap(1); s.overlap(2); }, false},
        {"3: one record gone", 3, 11, 12, 13, [](ControllerStage& s) { removeActor(s.watched[1]); }, true},
        {"3: nothing gone", 3, 11, 12, 13, [](ControllerStage&) {}, false},
        {"3: no watches", 3, -1, -1, -1, [](ControllerStage&) {}, false},
        {"3: a watch in slot 0 counts as gone", 3, kControllerUid, -1, -1, [](ControllerStage&) {}, true},
        {"4: no UID and two records gone", 4, 11, -1, 13,
         [](ControllerStage& s) { removeActor(s.watched[0]); removeActor(s.watched[2]); }, true},
        {"4: one record still there", 4, 11, 12, 13,
         [](ControllerStage& s) { removeActor(s.watched[0]); removeActor(s.watched[2]); }, false},
        {"4: a missing watch 0 no longer counts", 4, 99, -1, -1, [](ControllerStage&) {}, true},
        {"5: one dormant", 5, 11, 12, 13, [](ControllerStage& s) { s.watched[1]->flags |= 0x400; }, true},
        {"5: none dormant", 5, 11, 12, 13, [](ControllerStage&) {}, false},
        {"6: all dormant", 6, 11, 12, 13,
         [](ControllerStage& s) { for (auto& w : s.watched) w->flags |= 0x400; }, true},
        {"6: an absent watch keeps it from holding", 6, 11, 12, -1,
         [](ControllerStage& s) { for (auto& w : s.watched) w->flags |= 0x400; }, false},
        {"7: not a condition", 7, -1, -1, -1, [](ControllerStage&) {}, false},
    };
    for (const Case& c : cases) {
        // Action 2 shows the outcome on the targets: released when the
        // condition holds, stopped when it does not.
        ControllerStage s(c.condition, 2, {c.w0, c.w1, c.w2});
        s.controller->updateType40();  // finds the watched actors and their slots
        c.setUp(s);
        // The condition is judged on this second tick, after setUp. Removals in setUp happen after
        // the first tick has recorded the slots, and that is how conditions 3 and 4 see a record
        // as gone.
        s.controller->updateType40();
        for (const Ref<Actor>& t : s.targets) {
            // When the condition holds, every target gets 0x10 set and 0x20 cleared; when it
            // fails, 0x20 stays set and 0x10 stays clear.
            EXPECT_EQ((t->flags & 0x10) != 0, c.holds) << c.name;
            EXPECT_EQ((t->flags & 0x20) == 0, c.holds) << c.name;
        }
        // With action 2 the controller stays in the table whether or not its condition held.
        EXPECT_TRUE(inTable(s.controller)) << c.name;
    }
}

TEST(GroupController, WatchSlotsFollowTheFoundActors) {
    // Watch UID 99 exists nowhere, so its slot stays unresolved (-1) while the UID itself is kept.
    ControllerStage s(3, 2, {11, 99, -1});
    s.controller->updateType40();
    EXPECT_EQ(s.controller->child0, s.watched[0]);
    // work3 holds the list slot of the actor resolved into child0.
    EXPECT_EQ(s.controller->work3, s.watched[0]->listIndex);
    EXPECT_EQ(s.controller->work1, -1);  // UID 99 is not in the level
    EXPECT_EQ(s.controller->work5, -1);
    EXPECT_EQ(s.controller->childUid1, 99);  // only condition 4 forgets watch 0
}

TEST(GroupController, ActionTable) {
    struct Case {
        int32_t action;
        bool controllerStays;
        void (*check)(ControllerStage&, const std::string&);
    };
    // Each case gives the action code, whether the controller stays in the table, and the check on
    // the targets. Action 0 clears 0x20 and 0x80. Action 2 sets 0x10 and clears 0x20. Action 3
    // sets 0x20 and clears 0x10. Action 4 sets 0x400. Action 5 removes the targets. Action 6
    // clears 0x2000. Action 7 sets state 101 with pending animation 64.
    const Case cases[] = {
        {0, false,
         [](ControllerStage& s, const std::string& n) {
             for (const Ref<Actor>& t : s.targets) EXPECT_EQ(t->flags & 0xA0, 0) << n;
         }},
        {2, true,
         [](ControllerStage& s, const std::string& n) {
             for (const Ref<Actor>& t : s.targets) EXPECT_EQ(t->flags & 0x30, 0x10) << n;
         }},
        {3, false,
         [](ControllerStage& s, const std::string& n) {
             for (const Ref<Actor>& t : s.targets) EXPECT_EQ(t->flags & 0x30, 0x20) << n;
         }},
        {4, false,
         [](ControllerStage& s, const std::string& n) {
             for (const Ref<Actor>& t : s.targets) EXPECT_NE(t->flags & 0x400, 0) << n;
         }},
        {5, false,
         [](ControllerStage& s, const std::string& n) {
             for (const Ref<Actor>& t : s.targets) EXPECT_FALSE(inTable(t)) << n;
         }},
        {6, false,
         [](ControllerStage& s, const std::string& n) {
             for (const Ref<Actor>& t : s.targets) EXPECT_EQ(t->flags & 0x2000, 0) << n;
         }},
        {7, true,
         [](ControllerStage& s, const std::string& n) {
             for (const Ref<Actor>& t : s.targets) {
                 EXPECT_EQ(t->state, 101) << n;
                 EXPECT_EQ(t->pendingAnimationId, 64) << n;
             }
         }},
    };
    for (const Case& c : cases) {
        const std::string name = "action " + std::to_string(c.action);
        // Condition 4 without watches holds at once.
        ControllerStage s(4, c.action, {-1, -1, -1});
        // Targets start without 0x2000, so action 6's check would pass trivially unless the bit is
        // set first.
        if (c.action == 6) {
            for (const Ref<Actor>& t : s.targets) t->flags |= 0x2000;
        }
        s.controller->updateType40();
        c.check(s, name);
        EXPECT_EQ(inTable(s.controller), c.controllerStays) << name;
        // Only actions 2 and 7 keep the controller; the other actions leave the table after one
        // tick.
        if (c.controllerStays) {
            // Actions that keep the controller act again on the next tick.
            for (const Ref<Actor>& t : s.targets) t->state = 0;
            s.controller->updateType40();
            if (c.action == 7) EXPECT_EQ(s.targets[1]->state, 101);
        } else {
            // A controller that leaves drops its child0 and child3 references.
            EXPECT_FALSE(s.controller->child3);
            EXPECT_FALSE(s.controller->child0);
        }
    }
}

TEST(GroupController, ReleaseKeepsAHiddenDeadTargetHiddenAndWakesTriggers) {
    ControllerStage s(4, 0, {-1, -1, -1});
    // Target 0 in state 5 keeps 0x80, and target 1, retyped to 20, gains 0x10. Target 2 stays type
    // 45 and ends with none of 0x10, 0x20 and 0x80 set.
    s.targets[0]->state = 5;
    s.targets[1]->type = 20;
    s.controller->updateType40();
    EXPECT_EQ(s.targets[0]->flags & 0xA0, 0x80);
    EXPECT_EQ(s.targets[1]->flags & 0xB0, 0x10);
    EXPECT_EQ(s.targets[2]->flags & 0xB0, 0);
}

TEST(GroupController, ActionTwoStopsTheTargetsWhileTheConditionFails) {
    ControllerStage s(1, 2, {11, -1, -1});
    s.overlap(0);
    s.controller->updateType40();
    EXPECT_EQ(s.targets[0]->flags & 0x30, 0x10);
    // Moving the watched actor back out makes condition 1 fail on the next tick, and action 2 then
    // stops the target again.
    s.watched[0]->positionX = 600;
    s.controller->updateType40();
    EXPECT_EQ(s.targets[0]->flags & 0x30, 0x20);
}

TEST(GroupController, SelfTargetAndMissingCinematicLeaveWithoutThrowing) {
    {
        // target3 set to the controller's own UID makes action 5 remove the controller itself,
        // with no exception.
        ControllerStage s(4, 5, {-1, -1, -1}, 0, kControllerUid);
        EXPECT_NO_THROW(s.controller->updateType40());
        EXPECT_FALSE(inTable(s.controller));
    }
    {
        // Action 8 names cinematic 77; the level holds none.
        ControllerStage s(4, 8, {-1, -1, -1}, 0, 77);
        EXPECT_NO_THROW(s.controller->updateType40());
        EXPECT_FALSE(inTable(s.controller));
        // A further tick on the controller after it has left must not throw either.
        EXPECT_NO_THROW(s.controller->updateType40());
    }
}

// A cinematic table of two cinematics without tracks, ids 5 and 6.
void loadTwoCinematics() {
    Arr<int8_t> table = newByteArray(11);
    table[0] = 2;
    table[1] = 5;
    table[6] = 6;
    loadCinematics(table);
}

TEST(GroupController, ActionOnePlaysItsCinematicWhileTheConditionHolds) {
    // With timerB 1, target3 is read as a cinematic id. Id 6 is the second cinematic loaded, so it
    // is index 1 in the table.
    ControllerStage s(1, 1, {11, -1, -1}, 1, 6);
    loadTwoCinematics();
    // Failing before it ever held: nothing registered, nothing stopped.
    s.controller->updateType40();
    // work2 holds the registered cinematic index, and -1 while none is registered.
    EXPECT_EQ(s.controller->work2, -1);
    EXPECT_EQ(Game::s_bgCinematicCount, 0);
    s.overlap(0);
    s.controller->updateType40();
    EXPECT_EQ(Game::s_bgCinematicCount, 1);
    // Registration stores table index 1 in mode 0 for action 1 and rewinds that cinematic's frame
    // counter to 0.
    EXPECT_EQ(Game::s_bgCinematics[0], 1);
    EXPECT_EQ(Game::s_bgCinematicModes[0], 0);
    EXPECT_EQ(Game::s_cinematicFrames[1], 0);
    EXPECT_EQ(s.controller->work2, 1);
    s.controller->updateType40();  // registered once only
    EXPECT_EQ(Game::s_bgCinematicCount, 1);
    s.watched[0]->positionX = 600;
    s.controller->updateType40();
    // Failing after it held unregisters the cinematic and sets its frame counter to -2, but the
    // controller stays for a later restart.
    EXPECT_EQ(Game::s_bgCinematicCount, 0);
    EXPECT_EQ(Game::s_cinematicFrames[1], -2);
    EXPECT_EQ(s.controller->work2, -1);
    EXPECT_TRUE(inTable(s.controller));
    s.overlap(0);
    s.controller->updateType40();  // ready to start again
    EXPECT_EQ(Game::s_bgCinematicCount, 1);
    EXPECT_EQ(Game::s_cinematicFrames[1], 0);
}

TEST(GroupController, ActionZeroPlaysItsCinematicOnceAndLeavesWhenItHasEnded) {
    // Condition 4 without watches holds at once. Action 0 with timerB 1 plays cinematic 5, index
    // 0.
    ControllerStage s(4, 0, {-1, -1, -1}, 1, 5);
    loadTwoCinematics();
    s.controller->updateType40();
    EXPECT_EQ(Game::s_bgCinematicCount, 1);
    // Action 0 registers in mode 1 and waits in the table until the cinematic's frame counter
    // reads -2.
    EXPECT_EQ(Game::s_bgCinematicModes[0], 1);
    EXPECT_TRUE(inTable(s.controller));
    s.controller->updateType40();
    EXPECT_TRUE(inTable(s.controller));
    Game::s_cinematicFrames[0] = -2;  // the cinematic has finished
    s.controller->updateType40();
    EXPECT_FALSE(inTable(s.controller));
    EXPECT_EQ(Game::s_bgCinematicCount, 0);
    EXPECT_EQ(s.controller->work2, -1);
}

TEST(GroupController, TwoBackgroundCinematicsEndInEitherOrder) {
    // Two play-once controllers: the first (cinematic 5, index 0) ends first.
    ControllerStage s(4, 0, {-1, -1, -1}, 1, 5);
    // A second controller, UID 101, with the same zone, condition 4, timerB 1 and action 0,
    // playing cinematic 6 (index 1).
    Ref<Actor> second =
        s.level.addObject({40, kControllerUid + 1, 100, 100, 0, kZoneFlag, -10, -20, 20, 20, 4, 1, 0, -1, -1, -1, 6, 22, 23});
    loadTwoCinematics();
    s.controller->updateType40();
    second->updateType40();
    ASSERT_EQ(Game::s_bgCinematicCount, 2);
    Game::s_cinematicFrames[0] = -2;
    Game::s_cinematicFrames[1] = 3;  // the second is still running
    s.controller->updateType40();
    second->updateType40();
    EXPECT_FALSE(inTable(s.controller));
    EXPECT_TRUE(inTable(second));
    ASSERT_EQ(Game::s_bgCinematicCount, 1);
    // Removing entry 0 shifts the remaining entry down, so slot 0 now holds index 1 together with
    // its mode.
    EXPECT_EQ(Game::s_bgCinematics[0], 1);  // the running one is still played
    EXPECT_EQ(Game::s_bgCinematicModes[0], 1);
    Game::s_cinematicFrames[1] = -2;
    second->updateType40();
    EXPECT_FALSE(inTable(second));
    EXPECT_EQ(Game::s_bgCinematicCount, 0);
}

TEST(GroupController, BackgroundCinematicTheLevelDoesNotHoldRegistersNothing) {
    // Cinematic id 77 is not in the loaded table. Five ticks neither throw nor register anything,
    // and work2 stays -1.
    ControllerStage s(4, 1, {-1, -1, -1}, 1, 77);
    loadTwoCinematics();
    for (int i = 0; i < 5; ++i) EXPECT_NO_THROW(s.controller->updateType40());
    EXPECT_EQ(Game::s_bgCinematicCount, 0);
    EXPECT_EQ(s.controller->work2, -1);
}

TEST(GroupController, ScrollZoneTargetsEndTheirZone) {
    struct Case {
        const char* name;
        void (Actor::*action)(const Ref<Actor>&);
        int32_t flagsAfter;
    };
    // groupSetFlag20 and groupRemove both take a type 49 zone out of the table and end the scroll
    // zone when its UID matches Game::s_cameraZoneId. They differ only in the flag left on the
    // zone.
    const Case cases[] = {{"stop", &Actor::groupSetFlag20, 0x20}, {"remove", &Actor::groupRemove, 0x10}};
    for (const Case& c : cases) {
        ControllerStage s(7, 2, {-1, -1, -1});
        Ref<Actor> zone = s.level.addObject({49, 60, 300, 300, 0, kZoneFlag, 0, 0, 50, 50, 2, -1, 0, 0});
        // 0x10 is set first so the stop case can show it cleared in favour of 0x20.
        zone->flags |= 0x10;
        Game::s_scrollZoneActive = true;
        Game::s_cameraZoneId = 60;
        ((*s.controller).*c.action)(zone);
        EXPECT_FALSE(inTable(zone)) << c.name;
        EXPECT_FALSE(Game::s_scrollZoneActive) << c.name;
        EXPECT_EQ(Game::s_cameraZoneId, -1) << c.name;
        EXPECT_EQ(zone->flags & 0x30, c.flagsAfter) << c.name;
    }
}

TEST(GroupController, ReleasedContainerBursts) {
    ControllerStage s(7, 2, {-1, -1, -1});
    s.targets[0]->type = 52;
    // Cleared first so the checks read the actor this release creates, not one left over from an
    // earlier test.
    Actor::s_lastCreated = nullptr;
    s.controller->groupRelease(s.targets[0]);
    ASSERT_TRUE(Actor::s_lastCreated);
    // Releasing a type 52 target creates a type 39 actor with animation 57 on layer 302, at the
    // container's x.
    EXPECT_EQ(Actor::s_lastCreated->type, 39);
    EXPECT_EQ(Actor::s_lastCreated->animationId, 57);
    EXPECT_EQ(Actor::s_lastCreated->layer, 302);
    EXPECT_EQ(Actor::s_lastCreated->positionX, s.targets[0]->positionX);
}

TEST(GroupController, TargetActionsSkipAMissingTarget) {
    ControllerStage s(7, 2, {-1, -1, -1});
    // A default Ref holds no actor, and every target action must pass over it.
    const Ref<Actor> none;
    for (auto action : {&Actor::groupSetState101, &Actor::groupClearFlag2000, &Actor::groupSetFlag10,
                        &Actor::groupRelease, &Actor::groupSetFlag20, &Actor::groupMarkRemove, &Actor::groupRemove}) {
        EXPECT_NO_THROW(((*s.controller).*action)(none));
    }
    EXPECT_TRUE(inTable(s.controller));
}

TEST(ZoneEdgeTiles, ScratchRectTable) {
    struct Case {
        int32_t side;
        int32_t x1, y1, x2, y2;
        bool zoneFreed;
    };
    // Body box (70, 60)..(90, 100) inside the zone (40, 40)..(139, 139).
    const Case cases[] = {
        {1, 40, 60, 90, 100, true}, {2, 70, 60, 139, 100, true}, {4, 70, 40, 90, 100, true},
        {8, 70, 60, 90, 139, true}, {0, 70, 60, 90, 100, true},   {9, 70, 60, 90, 100, false},
    };
    // Each case gives a side code, the expected scratch rectangle, and whether zone cells outside
    // it are cleared. Sides 1, 2, 4 and 8 stretch the body box to the zone's left, right, top and
    // bottom edge. Side 0 keeps the body box and still clears; side 9 keeps the body box and
    // clears nothing.
    for (const Case& c : cases) {
        StagingLevel level(10, 10);
        // Created at (80, 100), this door's body box is (70, 60)..(90, 100).
        Ref<Actor> door = level.create(31, 24, 0, 80, 100);
        door->zoneBounds = box(40, 40, 139, 139);
        // Cells 2..6 on both axes are 20 px wide, so they cover 40..139, exactly the zone.
        for (int32_t col = 2; col <= 6; ++col)
            for (int32_t row = 2; row <= 6; ++row) level.setCell(col, row, 24);
        door->blockTilesToZoneEdge(c.side);
        const Arr<int32_t>& r = Actor::s_scratchRect;
        EXPECT_EQ(r[0], c.x1) << c.side;
        EXPECT_EQ(r[1], c.y1) << c.side;
        EXPECT_EQ(r[2], c.x2) << c.side;
        EXPECT_EQ(r[3], c.y2) << c.side;
        // Cell (4, 4) (centre 90, 90) lies under every rectangle; cell
        // (6, 6) (centre 130, 130) lies in the zone and under none of them.
        EXPECT_EQ(level.cell(4, 4), 24) << c.side;
        EXPECT_EQ(level.cell(6, 6), c.zoneFreed ? 0 : 24) << c.side;
    }
}

TEST(ZoneEdgeTiles, RopeAndRaisedBodyRectangles) {
    StagingLevel level(10, 10);
    Ref<Actor> a = level.create(53, 24, 0, 80, 150);
    a->work5 = 40;
    // Mode 0 is a rope 6 px wide centred on x = 80, running from y = work5 down to the actor's y:
    // (77, 40)..(83, 150).
    a->setScratchRect(0);
    EXPECT_EQ(Actor::s_scratchRect[0], 77);
    EXPECT_EQ(Actor::s_scratchRect[1], 40);
    EXPECT_EQ(Actor::s_scratchRect[2], 83);
    EXPECT_EQ(Actor::s_scratchRect[3], 150);
    a->updateCollisionBounds();
    // Mode 1 is the collision box raised by 3 px: (70, 107)..(90, 147).
    a->setScratchRect(1);
    EXPECT_EQ(Actor::s_scratchRect[0], 70);
    EXPECT_EQ(Actor::s_scratchRect[1], 107);
    EXPECT_EQ(Actor::s_scratchRect[2], 90);
    EXPECT_EQ(Actor::s_scratchRect[3], 147);
    a->setScratchRect(2);  // other modes leave it
    EXPECT_EQ(Actor::s_scratchRect[1], 107);
}

}  // namespace
}  // namespace dkv::test
