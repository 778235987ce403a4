// Actor animation: requests and pending animations, frame advance with the
// single steps of the last frame, the end test, chains, scripted moves, the
// boxes taken from the frame and the alignment of a new animation. Expected
// values follow from the test sheet's layout (make_test_sheets.py): frame
// times 2, 3, 4 in animation 0 (doubled for every actor but the player),
// body and attack rectangles of frame 0, no rectangles in frame 1.
#include <gtest/gtest.h>

#include "game/world/cinematics.h"

#include <string>
#include <utility>
#include <vector>

#include "tests/actors_animation/actor_sheets.h"

namespace dkv::test {
namespace {

using Animation = ActorStage;

std::vector<int> boxOf(const Arr<int32_t>& b) { return {b[0], b[1], b[2], b[3]}; }

TEST_F(Animation, FirstRequestShowsAtOnceTheNextIsPendingUntilTheNextStep) {
    Ref<Actor> a = actorAt(5, 10, 10);
    a->setAnim(2);
    EXPECT_EQ(a->animationId, 2);
    EXPECT_EQ(a->pendingAnimationId, -1);
    a->frameIndex = 1;
    a->frameTime = 1;
    a->setAnim(0);
    EXPECT_EQ(a->animationId, 2);
    EXPECT_EQ(a->pendingAnimationId, 0);
    EXPECT_TRUE(a->boundsDirty);
    a->updateAnimation(3);  // takes the pending animation and does nothing else
    EXPECT_EQ(a->animationId, 0);
    EXPECT_EQ(a->pendingAnimationId, -1);
    EXPECT_EQ(a->frameIndex, 0);
    EXPECT_EQ(a->frameTime, 0);
}

TEST_F(Animation, OutOfRangeRequestLogsAndKeepsTheAnimation) {
    Ref<Actor> a = actorAt(5, 10, 10);
    a->setAnim(3);
    a->setAnim(4);  // the sheet has animations 0..3
    a->setAnim(-1);
    EXPECT_EQ(a->animationId, 3);
    EXPECT_EQ(a->pendingAnimationId, -1);
    ASSERT_EQ(fakeHost().logLines.size(), 2u);
    EXPECT_EQ(fakeHost().logLines[0], "ERROR: Anim out of range ! at UID:7,AType:5");
    // Without a sprite any animation from 0 on is accepted.
    Ref<Actor> bare = make<Actor>();
    bare->setAnim(40);
    EXPECT_EQ(bare->animationId, 40);
}

TEST_F(Animation, PlayerJumpRecordsTheFallStartAndThePreviousAnimation) {
    player->positionY = 77;
    player->setAnim(3);
    player->setAnim(7);
    EXPECT_EQ(Actor::s_fallStartY, 77);
    EXPECT_EQ(Actor::s_prevPlayerAnim, 3);
    EXPECT_EQ(player->pendingAnimationId, 7);
}

// (type, animation, start frame, start time, steps) -> (frame, time) after
// each call. The player's frames last their time byte, others twice it.
struct AdvanceCase {
    int type, anim, frame, time, steps;
    std::vector<std::pair<int, int>> after;
};

TEST_F(Animation, FrameAdvanceTable) {
    const AdvanceCase cases[] = {
        // Player, times 2, 3, 4, one step a call: each frame seen for its
        // whole time, then the loop.
        {0, 0, 0, 0, 1, {{0, 1}, {1, 0}, {1, 1}, {1, 2}, {2, 0}, {2, 1}, {2, 2}, {2, 3}, {0, 0}}},
        // Last frame of duration 4 with 3 steps: 0 -> 3, then only 1 more,
        // reaching 4 and wrapping in that same call.
        {0, 0, 2, 0, 3, {{2, 3}, {0, 0}}},
        // The same for another type: duration 8, single steps near the end.
        {5, 0, 2, 0, 3, {{2, 3}, {2, 6}, {2, 7}, {0, 0}}},
        // Time left over when a frame ends is not carried into the next one.
        {0, 0, 0, 0, 5, {{1, 0}}},
        // Time byte 0: the animation does not move.
        {5, 1, 0, 0, 1, {{0, 0}, {0, 0}}},
    };
    for (const AdvanceCase& c : cases) {
        Ref<Actor> a = actorAt(c.type, 0, 0);
        a->setAnim(c.anim);
        a->frameIndex = c.frame;
        a->frameTime = c.time;
        int call = 0;
        for (const auto& [frame, time] : c.after) {
            a->updateAnimation(c.steps);
            ++call;
            EXPECT_EQ(a->frameIndex, frame) << "type " << c.type << " steps " << c.steps << " call " << call;
            EXPECT_EQ(a->frameTime, time) << "type " << c.type << " steps " << c.steps << " call " << call;
        }
    }
}

TEST_F(Animation, EndIsSeenOnTheLastTickOfTheLastFrame) {
    Ref<Actor> a = actorAt(0, 0, 0);
    a->setAnim(0);
    a->frameIndex = 2;
    a->updateAnimation(3);
    EXPECT_TRUE(a->isAnimEnded());  // frameTime 3 = 4 - 1
    a->frameTime = 2;
    EXPECT_FALSE(a->isAnimEnded());
    a->frameIndex = 1;
    a->frameTime = 2;  // 3 - 1, but not the last frame
    EXPECT_FALSE(a->isAnimEnded());
    // A last frame with time byte 0 counts as ended whatever its time.
    a->setAnimNow(1);
    EXPECT_TRUE(a->isAnimEnded());
    // Without a sprite the test raises.
    Ref<Actor> bare = make<Actor>();
    EXPECT_EQ(thrownClass([&] { bare->isAnimEnded(); }), "java.lang.NullPointerException");
}

TEST_F(Animation, StoppedFlagAndNegativeTimeHoldTheFrame) {
    Ref<Actor> a = actorAt(0, 0, 0);
    a->setAnim(0);
    a->flags |= Actor::kFlagAnimStopped;
    a->updateAnimation(1);
    a->updateAnimation(1);
    EXPECT_EQ(a->frameTime, 0);
    a->flags = 0;
    a->frameTime = -1;
    a->updateAnimation(1);
    EXPECT_EQ(a->frameTime, -1);
    // A new request clears the stop flag.
    a->flags |= Actor::kFlagAnimStopped;
    a->setAnim(2);
    EXPECT_EQ(a->flags & Actor::kFlagAnimStopped, 0);
}

TEST_F(Animation, NowDoesNotRestartTheCurrentAnimationForcedDoes) {
    Ref<Actor> a = actorAt(5, 0, 0);
    a->setAnim(0);
    a->frameIndex = 1;
    a->frameTime = 2;
    a->setAnimNow(0);
    EXPECT_EQ(a->frameIndex, 1);
    EXPECT_EQ(a->frameTime, 2);
    a->setAnimForced(0, false);
    EXPECT_EQ(a->pendingAnimationId, -1);
    a->setAnimForced(0, true);
    EXPECT_EQ(a->pendingAnimationId, 0);
    a->updateAnimation(1);
    EXPECT_EQ(a->frameIndex, 0);
    EXPECT_EQ(a->frameTime, 0);
    // setAnimNow switches at once, clears a pending request, leaves the boxes.
    a->setAnim(3);
    a->boundsDirty = false;
    a->setAnimNow(2);
    EXPECT_EQ(a->animationId, 2);
    EXPECT_EQ(a->pendingAnimationId, -1);
    EXPECT_FALSE(a->boundsDirty);
}

TEST_F(Animation, ChainPlaysItsAnimationsAndEnds) {
    Ref<Actor> a = actorAt(0, 0, 0);
    a->startAnimChain(intArray({3, 0}));
    EXPECT_TRUE(Actor::s_animChainActive);
    EXPECT_EQ(a->animationId, 3);
    // Animation 3 is one frame of time 1: ended at once.
    EXPECT_TRUE(a->stepAnimChain());
    EXPECT_EQ(Actor::s_animChainIndex, 1);
    EXPECT_EQ(Actor::s_nextComboAnim, 0);
    EXPECT_EQ(a->pendingAnimationId, 0);
    a->updateAnimation(1);
    EXPECT_TRUE(a->stepAnimChain());  // animation 0 has not ended
    EXPECT_EQ(Actor::s_animChainIndex, 1);
    a->frameIndex = 2;
    a->frameTime = 3;
    EXPECT_FALSE(a->stepAnimChain());
    EXPECT_FALSE(Actor::s_animChainActive);
    EXPECT_EQ(Actor::s_nextComboAnim, -1);
    EXPECT_EQ(thrownClass([&] { a->startAnimChain(newIntArray(0)); }),
              "java.lang.ArrayIndexOutOfBoundsException");
}

TEST_F(Animation, ScriptedMovesRunByTimeThenByAnimation) {
    Ref<Actor> a = actorAt(0, 0, 0);
    // Step 0: animation 3, 2 px/tick right, 1 px/tick up, 120 ms.
    // Step 1: animation 0, 1 px/tick right, until the animation ends.
    a->startScriptedMoves(intArray({3, 2, -1, 120, 0, 1, 0, 0}));
    EXPECT_TRUE(Actor::s_scriptedMovesActive);
    EXPECT_EQ(a->animationId, 3);
    EXPECT_EQ(a->velocityX, 512);
    EXPECT_EQ(a->velocityY, -256);
    EXPECT_FALSE(Actor::s_scriptedMoveFlag);
    a->updateScriptedMove();  // 70 ms left
    a->updateScriptedMove();  // 20 ms left
    EXPECT_EQ(Actor::s_scriptedMoveIndex, 0);
    a->updateScriptedMove();  // -30: next step
    EXPECT_EQ(Actor::s_scriptedMoveIndex, 1);
    EXPECT_TRUE(Actor::s_scriptedMoveFlag);
    EXPECT_EQ(a->velocityX, 256);
    EXPECT_EQ(a->velocityY, 0);
    a->updateAnimation(1);  // animation 0 shown
    a->updateScriptedMove();
    EXPECT_TRUE(Actor::s_scriptedMovesActive);
    a->frameIndex = 2;
    a->frameTime = 3;
    a->updateScriptedMove();
    EXPECT_FALSE(Actor::s_scriptedMovesActive);
    EXPECT_EQ(a->velocityX, 0);  // stopped
}

TEST_F(Animation, ScriptedStepOfAnimation32ThrowsAWeaponEffect) {
    player->facingLeft = true;
    player->startScriptedMoves(intArray({32, 0, 0, 100}));
    Ref<Actor> first = Actor::s_weapon1Effects[0];
    ASSERT_TRUE(first);
    EXPECT_EQ(first->type, 39);
    EXPECT_EQ(first->animationId, 16);
    EXPECT_EQ(first->positionX, 90);
    EXPECT_EQ(first->positionY, 52);
    EXPECT_EQ(first->layer, 302);
    EXPECT_EQ(first->flags & Actor::kFlagAlwaysActive, Actor::kFlagAlwaysActive);
    EXPECT_EQ(first->velocityX, -2560);
    // The next one: the previous moves to the last slot and finishes its
    // flight animation; the upgraded weapon throws animation 17.
    first->animationId = 19;
    Actor::s_upgradeTrack2[Actor::s_currentWeapon] = 2;
    player->facingLeft = false;
    player->nextScriptedMove();
    EXPECT_EQ(Actor::s_weapon1Effects[3].get(), first.get());
    EXPECT_EQ(first->pendingAnimationId, 21);
    Ref<Actor> second = Actor::s_weapon1Effects[0];
    EXPECT_NE(second.get(), first.get());
    EXPECT_EQ(second->animationId, 17);
    EXPECT_EQ(second->positionX, 110);
    EXPECT_EQ(second->velocityX, 2560);
}

TEST_F(Animation, BoxesFromTheFrameTable) {
    struct Case {
        const char* what;
        int type, anim, frame, flags;
        std::vector<int> body, attack;
    };
    // Frame 0: module at (-2, -3) 4 x 3, body (-2, -3, 4, 3), attack
    // (2, -3, 5, 2); actor at (50, 60).
    const Case cases[] = {
        {"frame 0", 5, 3, 0, 0, {48, 57, 52, 60}, {52, 57, 57, 59}},
        {"frame 0 mirrored", 5, 3, 0, 1, {48, 57, 52, 60}, {43, 57, 48, 59}},
        {"frame 0 flipped", 5, 3, 0, 2, {48, 60, 52, 63}, {52, 61, 57, 63}},
        // Frame 1 has no rectangles: the whole frame stands in for the body.
        {"no body", 5, 1, 0, 0, {50, 60, 52, 62}, {50, 60, 50, 60}},
        // Animation 2 frame 1 shows frame 0 moved by (3, -1).
        {"moved frame", 5, 2, 1, 0, {51, 56, 55, 59}, {55, 56, 60, 58}},
        {"moved frame mirrored", 5, 2, 1, 1, {45, 56, 49, 59}, {40, 56, 45, 58}},
        {"type 94", 94, 3, 0, 0, {50, 60, 110, 140}, {50, 60, 110, 140}},
        {"type -101 in animation 1", -101, 1, 0, 0, {50, 60, 52, 62}, {20, 60, 50, 60}},
    };
    for (const Case& c : cases) {
        Ref<Actor> a = actorAt(c.type, 50, 60);
        a->setAnim(c.anim);
        a->frameIndex = c.frame;
        a->flags = c.flags;
        a->boundsDirty = true;
        Arr<int32_t> body = a->updateCollisionBounds();
        EXPECT_EQ(body.get(), a->collisionBounds.get());
        EXPECT_EQ(boxOf(body), c.body) << c.what;
        EXPECT_EQ(boxOf(a->attackBounds), c.attack) << c.what;
        EXPECT_FALSE(a->boundsDirty);
    }
}

TEST_F(Animation, ZoneTypesTakeTheirZoneAsBody) {
    Ref<Actor> a = actorAt(20, 50, 60);
    a->setAnim(3);
    a->zoneBounds = intArray({1, 2, 3, 4});
    EXPECT_EQ(boxOf(a->updateCollisionBounds()), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_NE(a->collisionBounds.get(), a->zoneBounds.get());  // a copy
    a->type = 42;
    a->work1 = 5;
    EXPECT_EQ(boxOf(a->updateCollisionBounds()), (std::vector<int>{1, -3, 3, 4}));
    a->type = 62;
    a->timerA = 2;
    EXPECT_EQ(boxOf(a->updateCollisionBounds()), (std::vector<int>{1, 2, 3, 4}));
    a->timerA = 1;  // one piece: the frame's box
    EXPECT_EQ(boxOf(a->updateCollisionBounds()), (std::vector<int>{48, 57, 52, 60}));
    // Without a sprite the boxes keep their values, moved again.
    Ref<Actor> bare = make<Actor>();
    bare->positionX = 5;
    EXPECT_EQ(boxOf(bare->updateCollisionBounds()), (std::vector<int>{5, 0, 5, 0}));
}

TEST_F(Animation, ZoneHelpers) {
    Ref<Actor> a = actorAt(5, 50, 60);
    a->setAnim(2);  // frame 2: module 0 at (0, 0) and module 1 at (4, 1)
    a->updateZoneFromFrame();
    EXPECT_EQ(boxOf(a->zoneBounds), (std::vector<int>{50, 60, 56, 63}));
    a->work5 = 33;
    a->setZoneAroundBody();  // body (0, 0, 6, 3)
    EXPECT_EQ(boxOf(a->zoneBounds), (std::vector<int>{-70, 33, 176, 63}));
}

TEST_F(Animation, AlignmentTable) {
    struct Case {
        int bits, x, y;  // position after setAnimAligned(3, bits)
    };
    // Actor at (45, 60) in animation 3: body (43, 57, 47, 60);
    // boxCenterX 10, boxCenterY 100.
    const Case cases[] = {
        {0x800, 43, 60},  {0x1000, 47, 60},   {0x4, 10, 60},   {0x8, 50, 60},
        {0x40, 45, 57},   {0x80, 45, 60},     {0x2000, 45, 59}, {0x4000, 45, 59},
        {0x100, 45, 39},  {0x200, 45, 59},    {0x20, 45, 102}, {0x400, 45, 63},
        {0x10, 45, 70},   {0x800 | 0x40, 43, 57}, {0x40 | 0x10, 45, 50},
        {0x1000 | 0x800, 43, 60},  // the first matching bit wins
    };
    for (const Case& c : cases) {
        Ref<Actor> a = actorAt(5, 45, 60);
        a->setAnim(3);
        a->boxCenterX = 10;
        a->boxCenterY = 100;
        a->setAnimAligned(3, c.bits);
        EXPECT_EQ(a->positionX, c.x) << std::hex << c.bits;
        EXPECT_EQ(a->positionY, c.y) << std::hex << c.bits;
    }
    // Divisions truncate toward zero: a box bottom at -15 gives -1 with 0x2000.
    Ref<Actor> a = actorAt(5, 45, -15);
    a->setAnim(3);
    a->setAnimAligned(3, 0x2000);
    EXPECT_EQ(a->positionY, -1);
}

TEST_F(Animation, AlignmentWithBitOneUsesTheOldBox) {
    Ref<Actor> a = actorAt(5, 50, 60);
    a->setAnim(3);
    a->updateCollisionBounds();  // (48, 57, 52, 60)
    a->positionX = 70;
    a->setAnimAligned(1, 0x1 | 0x1000);
    EXPECT_EQ(a->positionX, 52);
    EXPECT_EQ(a->pendingAnimationId, 1);  // requested after the alignment

    Ref<Actor> b = actorAt(5, 50, 60);
    b->setAnim(3);
    b->updateCollisionBounds();
    b->positionX = 70;
    b->setAnimAligned(1, 0x1000);  // box rebuilt; animation 1 still pending
    EXPECT_EQ(b->positionX, 72);
}

TEST_F(Animation, CinematicCommands) {
    Ref<Actor> a = actorAt(5, 0, 0);
    a->layer = 10;
    a->applyCinematicCommand(0, 5);
    EXPECT_EQ(a->layer, 15);
    a->applyCinematicCommand(1, 0);
    EXPECT_EQ(a->flags, Actor::kFlagDisabled);
    a->applyCinematicCommand(1, 1);
    EXPECT_EQ(a->flags, 0);
    a->applyCinematicCommand(1, 2);
    EXPECT_EQ(a->flags, Actor::kFlagAlwaysActive);
    a->applyCinematicCommand(7, 2);
    EXPECT_EQ(a->flags, Actor::kFlagAlwaysActive);
}

TEST_F(Animation, StartCinematicAndRemoveStopsThePlayerAndHidesTheCompanion) {
    Ref<Actor> a = actorAt(5, 0, 0);
    a->facingLeft = true;
    player->velocityX = 300;
    player->velocityY = -40;
    Ref<Actor> companion = make<Actor>();
    Game::s_companion = companion;
    // A table with the one cinematic id 3 and no tracks.
    Arr<int8_t> table = newByteArray(6);
    table[0] = 1;
    table[1] = 3;
    loadCinematics(table);
    a->startCinematicAndRemove(3, -1);
    EXPECT_TRUE(player->facingLeft);
    EXPECT_EQ(player->flags & Actor::kFlagMirrorX, Actor::kFlagMirrorX);
    EXPECT_TRUE(Game::s_cinematicSkipAllowed);
    EXPECT_EQ(player->velocityX, 0);
    EXPECT_EQ(player->velocityY, 0);
    EXPECT_EQ(companion->flags, Actor::kFlagHidden | Actor::kFlagDormant);
    a->startCinematicAndRemove(3, 1);
    EXPECT_FALSE(Game::s_cinematicSkipAllowed);
    Game::s_companion.reset();
    dropCinematicTables();
}

}  // namespace
}  // namespace dkv::test
