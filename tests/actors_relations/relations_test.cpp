// Relations between actors: facing and stepping toward the player,
// placement, links, trails, the tracked group and the type classes.
#include <gtest/gtest.h>

#include <string>

#include "actors/core/actor.h"
#include "game/flow/game_statics.h"
#include "game/world/cinematics.h"
#include "runtime/string.h"
#include "runtime/vector.h"
#include "tests/actors_collision/motion_stage.h"
#include "tests/support/java_test_helpers.h"

namespace dkv {
namespace {

using test::MotionStage;

// Each test gets a fresh stage and a fresh actor a, so values set in one test do not carry over
// through these two members.
class RelationsTest : public ::testing::Test {
protected:
    MotionStage stage{{"...."}};
    Ref<Actor> a = make<Actor>();

    // This actor at fixed x (1/256 px) and the player `offset` units to the right.
    void placePlayerRight(int32_t offset) {
        // fixedX is in 1/256 px, so 100 << 8 is 25600; positionX is set to the matching pixel by
        // hand because the two fields are not linked here.
        a->fixedX = 100 << 8;
        a->positionX = 100;
        Game::player->fixedX = a->fixedX + offset;
        // The pixel position is the fixed position shifted right by 8. For example, an offset of
        // 257 gives 25857 >> 8 = 101, one pixel right of this actor.
        Game::player->positionX = Game::player->fixedX >> 8;
    }
};

TEST_F(RelationsTest, TowardThePlayer) {
    struct Row {
        int32_t offset;  // player fixedX - this fixedX
        // arg is passed to the sign and step calls. The three expected columns are the
        // signTowardPlayerX result, the stepTowardPlayerX result and the distanceXToPlayer result.
        int32_t arg, sign, step, distance;
    } rows[] = {
        {0, 5, -5, 0, 0},           // level: away from the right, no step
        {256, 256, 256, 0, 256},    // one pixel: within the step
        {257, 256, 256, 256, 257},  // a full step
        {-257, 256, -256, -256, 257},
        {-257, -256, 256, 256, 257},  // -a when the player is not to the right
        {1000, 0, 0, 0, 1000},
    };
    // Each row sets both positions again, so the rows do not depend on each other. The step is
    // zero while the offset is within 256 units (256 gives 0, 257 gives 256). The distance is the
    // absolute offset.
    for (const auto& r : rows) {
        placePlayerRight(r.offset);
        EXPECT_EQ(a->signTowardPlayerX(r.arg), r.sign) << r.offset << " " << r.arg;
        EXPECT_EQ(a->stepTowardPlayerX(r.arg), r.step) << r.offset << " " << r.arg;
        EXPECT_EQ(a->distanceXToPlayer(), r.distance) << r.offset;
        // The same on y.
        a->fixedY = 50 << 8;
        // Only fixedY is set, and the same offset is used, so the expected y step is the row's x
        // step.
        Game::player->fixedY = a->fixedY + r.offset;
        EXPECT_EQ(a->stepTowardPlayerY(r.arg), r.step) << r.offset << " " << r.arg;
    }
}

TEST_F(RelationsTest, FacingThePlayer) {
    placePlayerRight(0);
    a->facingLeft = true;
    // The player is at the same fixed x, so the exact test does not see the player to the left.
    a->facePlayerExact();
    EXPECT_FALSE(a->facingLeft);  // level counts as to the right
    a->facingLeft = true;
    // With the player level, neither facing counts as facing the player.
    EXPECT_FALSE(a->isFacingPlayer());
    a->facingLeft = false;
    EXPECT_FALSE(a->isFacingPlayer());

    // Same pixel, 10 units apart: the exact test sees the player to the left.
    a->fixedX = (100 << 8) + 10;
    Game::player->fixedX = 100 << 8;
    Game::player->positionX = 100;
    // facePlayerExact compares fixedX: 25610 is greater than 25600, so the player is on the left.
    a->facePlayerExact();
    EXPECT_TRUE(a->facingLeft);
    // facePlayer compares pixel positions, and both are 100, so it turns right just as at level.
    a->facePlayer();
    EXPECT_FALSE(a->facingLeft);

    // The player's fixedX is 25600 - 1280 = 24320, and its pixel is 95.
    placePlayerRight(-5 * 256);  // 5 px to the left
    a->facingLeft = true;
    EXPECT_TRUE(a->isFacingPlayer());
    a->facingLeft = false;
    EXPECT_FALSE(a->isFacingPlayer());
    // The gap is 1280 units. 6 * 256 = 1536 is more than that, so nothing turns. 4 * 256 = 1024 is
    // less, so the actor turns toward the player.
    a->facePlayerBeyond(6 * 256);  // nearer than the distance: unchanged
    EXPECT_FALSE(a->facingLeft);
    a->facePlayerBeyond(4 * 256);
    EXPECT_TRUE(a->facingLeft);
    a->facePlayer();
    EXPECT_TRUE(a->facingLeft);

    // thrownClass reports the class of the exception raised inside the lambda.
    Game::player = nullptr;
    EXPECT_EQ(test::thrownClass([&] { a->facePlayer(); }), std::string("java.lang.NullPointerException"));
}

TEST_F(RelationsTest, PlacementBesideTheOwner) {
    Ref<Actor> other = make<Actor>();
    other->fixedX = 77;
    other->fixedY = 88;
    a->positionX = 100;
    a->positionY = 50;
    a->facingLeft = true;
    // The offset is mirrored when a faces left: 100 - 10 = 90. The y offset is added as given: 50
    // - 4 = 46. other takes a's facing.
    a->placeRelative(other, 10, -4);
    EXPECT_EQ(other->positionX, 90);
    EXPECT_EQ(other->positionY, 46);
    EXPECT_TRUE(other->facingLeft);
    EXPECT_EQ(other->fixedX, 77);  // fixed point untouched
    EXPECT_EQ(other->fixedY, 88);
    // This is the same position as placeRelative, but other gets the facing opposite to a's.
    a->placeFacingBack(other, 10, -4);
    EXPECT_EQ(other->positionX, 90);
    EXPECT_FALSE(other->facingLeft);

    a->facingLeft = false;
    a->placeRelative(other, 10, 0);
    // Facing right, the x offset is added: 100 + 10 = 110.
    EXPECT_EQ(other->positionX, 110);
    EXPECT_FALSE(other->facingLeft);
    a->placeFacingBack(other, 10, 0);
    EXPECT_TRUE(other->facingLeft);
}

TEST_F(RelationsTest, AttachMovesTheAttachedFlag) {
    Ref<Actor> first = make<Actor>();
    Ref<Actor> second = make<Actor>();
    // Attaching sets kFlagAttached on the new actor. Attaching another actor clears the flag on
    // the previous one. Attaching nullptr detaches the current actor.
    a->attachActor(first);
    EXPECT_TRUE(a->attachedActor == first);
    EXPECT_EQ(first->flags & Actor::kFlagAttached, Actor::kFlagAttached);
    a->attachActor(second);
    EXPECT_EQ(first->flags & Actor::kFlagAttached, 0);
    EXPECT_EQ(second->flags & Actor::kFlagAttached, Actor::kFlagAttached);
    a->attachActor(nullptr);
    EXPECT_TRUE(a->attachedActor.isNull());
    EXPECT_EQ(second->flags & Actor::kFlagAttached, 0);
    a->attachActor(nullptr);  // nothing attached: nothing happens
    EXPECT_TRUE(a->attachedActor.isNull());
}

TEST_F(RelationsTest, RemoveLinkedActor) {
    // This is the only actor the stage holds, so it sits in update list slot 0, which the removal
    // empties.
    Ref<Actor> linked = stage.addActor(1, 0, 0, 10, 10);
    a->linkedActor = linked;
    a->removeLinkedActor();
    EXPECT_TRUE(a->linkedActor.isNull());
    EXPECT_TRUE(Game::s_updateList[0].isNull());  // taken out of the game
    a->removeLinkedActor();                       // none: nothing happens
    EXPECT_TRUE(a->linkedActor.isNull());
}

TEST_F(RelationsTest, IntValueOf) {
    // A boxed Integer is unboxed. A null value throws NullPointerException, and any other class
    // throws ClassCastException.
    EXPECT_EQ(a->intValueOf(make<Integer>(-7)), -7);
    EXPECT_EQ(test::thrownClass([&] { a->intValueOf(nullptr); }), std::string("java.lang.NullPointerException"));
    EXPECT_EQ(test::thrownClass([&] { a->intValueOf(String::fromWide(u"7")); }),
              std::string("java.lang.ClassCastException"));
}

// The trail of a segment: triples (x, y, own direction), newest first.
TEST_F(RelationsTest, PairTableTrail) {
    // The trail used is s_pairTable[tableIndex].
    Actor::s_pairTable[3] = make<Vector>();
    const Ref<Vector> trail = Actor::s_pairTable[3];
    a->tableIndex = 3;
    a->direction = 1;
    // One triple (10, 20, direction 1) is stored. The third argument appears in none of the stored
    // entries checked below.
    a->checkPairTable(10, 20, 99);
    a->checkPairTable(10, 20, 42);  // the same point and direction: nothing new
    ASSERT_EQ(trail->size(), 3);
    a->direction = 2;
    // Only the direction changed, and that is enough for a new triple at the front: 10, 20, 2
    // comes before 10, 20, 1.
    a->checkPairTable(10, 20, 1);
    ASSERT_EQ(trail->size(), 6);
    const int32_t expected[] = {10, 20, 2, 10, 20, 1};
    for (int32_t i = 0; i < 6; ++i) EXPECT_EQ(a->intValueOf(trail->elementAt(i)), expected[i]) << i;
    // Here only x changed; direction is still 2.
    a->checkPairTable(11, 20, 1);
    EXPECT_EQ(trail->size(), 9);
    EXPECT_EQ(a->intValueOf(trail->elementAt(0)), 11);

    // A null trail slot throws NullPointerException.
    Actor::s_pairTable[4] = nullptr;
    a->tableIndex = 4;
    EXPECT_EQ(test::thrownClass([&] { a->checkPairTable(1, 2, 3); }), std::string("java.lang.NullPointerException"));
}

TEST_F(RelationsTest, TrackedGroup) {
    Ref<Actor> m0 = make<Actor>();
    Ref<Actor> m2 = make<Actor>();
    Actor::s_trackedActors[0] = m0;
    Actor::s_trackedActors[1] = a;
    Actor::s_trackedActors[2] = m2;
    // Membership is checked by identity against the tracked slots, and the caller itself counts as
    // a member.
    EXPECT_TRUE(a->isTrackedActor(m0));
    EXPECT_TRUE(a->isTrackedActor(a));
    EXPECT_FALSE(a->isTrackedActor(make<Actor>()));
    EXPECT_FALSE(a->isTrackedActor(nullptr));

    a->positionY = 140;
    m0->positionY = 1;
    m2->positionY = 2;
    // Every member gets the state and the velocity, and takes the caller's positionY of 140.
    a->setGroupState(103, -256);
    for (const Ref<Actor>& m : {m0, a, m2}) {
        EXPECT_EQ(m->state, 103);
        EXPECT_EQ(m->positionY, 140);
        EXPECT_EQ(m->velocityY, -256);
    }

    // syncWithGroup copies from the first other member.
    m0->positionY = 60;
    m0->velocityY = 512;
    m2->positionY = 70;
    // syncWithGroup changes only the caller. m0 keeps state 103, and the caller copies m0's y of
    // 60 and velocity of 512.
    a->syncWithGroup(104);
    EXPECT_EQ(a->state, 104);
    EXPECT_EQ(a->positionY, 60);
    EXPECT_EQ(a->velocityY, 512);
    EXPECT_EQ(m0->state, 103);
    Actor::s_trackedActors[0] = nullptr;
    // With slot 0 empty, the first other member is m2, so its y of 70 is copied.
    a->syncWithGroup(105);
    EXPECT_EQ(a->positionY, 70);
    Actor::s_trackedActors[2] = nullptr;
    a->positionY = 5;
    a->syncWithGroup(106);  // alone: only the state changes
    EXPECT_EQ(a->state, 106);
    EXPECT_EQ(a->positionY, 5);
}

TEST_F(RelationsTest, TypeClasses) {
    struct Row {
        int32_t type, anim;
        bool groupB, groupC, blocks;
    } rows[] = {
        {1, 0, true, true, false},   {2, 0, false, true, false},  {3, 0, true, true, false},
        {11, 0, true, true, false},  {14, 2, true, true, true},   {14, 3, true, true, true},
        {14, 4, true, true, false},  {70, 0, true, true, false},  {73, 0, true, false, false},
        {72, 0, false, false, true}, {0, 0, false, false, false}, {82, 0, false, false, false},
    };
    // Type 14 blocks only with animations 2 and 3, not 4. Type 72 blocks although it is in neither
    // group.
    for (const auto& r : rows) {
        Ref<Actor> b = make<Actor>();
        b->type = r.type;
        b->animationId = r.anim;
        EXPECT_EQ(b->isTypeGroupB(), r.groupB) << r.type;
        EXPECT_EQ(b->isTypeGroupC(), r.groupC) << r.type;
        EXPECT_EQ(b->blocksMovement(), r.blocks) << r.type << " anim " << r.anim;
    }
    // A member of the tracked group blocks whatever its type.
    Ref<Actor> member = make<Actor>();
    // Type 82 alone would not block, as its row above shows.
    member->type = 82;
    Actor::s_trackedActors[2] = member;
    EXPECT_TRUE(member->blocksMovement());

    struct Variant {
        int32_t code, variant;
    } variants[] = {{0, 0}, {1, 0}, {2, 1}, {31, 15}, {32, 0}, {-1, 15}};
    // Every row fits (code >> 1) & 15. For example, 31 gives 15, 32 wraps to 0, and -1 gives 15.
    for (const auto& v : variants) {
        a->variantCode = v.code;
        EXPECT_EQ(a->getVariant(), v.variant) << v.code;
    }
}

TEST_F(RelationsTest, DropBackgroundCinematic) {
    // Two empty cinematics, ids 5 and 6 (indices 0 and 1), both running in
    // the background; the controller's is the second.
    Arr<int8_t> table = newByteArray(11);
    table[0] = 2;
    table[1] = 5;
    table[6] = 6;
    loadCinematics(table);
    // The controller is the stage's only actor, so it lands in update list slot 0.
    Ref<Actor> controller = stage.addActor(40, 0, 0, 10, 10);
    controller->childUid3 = 6;
    controller->work2 = 1;
    Game::s_bgCinematics[0] = 0;
    Game::s_bgCinematics[1] = 1;
    Game::s_bgCinematicCount = 2;
    // The background entry removed is the one whose cinematic id equals childUid3: id 6 is at
    // index 1, so index 0 stays. work2 is set to -1. With false, the controller stays in the
    // update list.
    controller->dropBackgroundCinematic(false);
    EXPECT_EQ(Game::s_bgCinematicCount, 1);
    EXPECT_EQ(Game::s_bgCinematics[0], 0);
    EXPECT_EQ(controller->work2, -1);
    EXPECT_FALSE(Game::s_updateList[0].isNull());
    controller->work2 = 1;
    controller->childUid3 = 5;
    // With true, the matching entry (id 5, index 0) is dropped, and the controller is also taken
    // out of the update list.
    controller->dropBackgroundCinematic(true);
    EXPECT_EQ(Game::s_bgCinematicCount, 0);
    EXPECT_TRUE(Game::s_updateList[0].isNull());
}

}  // namespace
}  // namespace dkv
