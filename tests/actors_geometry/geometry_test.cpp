// Actor geometry: rectangle tests, segments, the ray through the collision
// cells, rotation, the integer square root, the launch solver and leaning.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "actors/core/actor.h"
#include "runtime/random.h"
#include "tests/actors_collision/motion_stage.h"
#include "tests/support/java_test_helpers.h"

namespace dkv {
namespace {

using test::intArray;
using test::MotionStage;

struct Rects {
    std::initializer_list<int32_t> a, b;
    bool overlap, strict;
};

TEST(GeometryTest, RectangleOverlapInclusiveAndStrict) {
    const Rects rows[] = {
        {{0, 0, 10, 10}, {10, 10, 20, 20}, true, false},  // shared corner
        {{0, 0, 10, 10}, {0, 10, 10, 20}, true, false},   // shared edge
        {{0, 0, 10, 10}, {2, 2, 8, 8}, true, true},
        {{0, 0, 10, 10}, {11, 0, 20, 10}, false, false},
        {{0, 0, 10, 10}, {0, 11, 10, 20}, false, false},
        {{5, 5, 5, 5}, {0, 0, 10, 10}, false, false},  // a single point never overlaps
        {{0, 0, 10, 10}, {5, 5, 5, 5}, false, false},
        {{5, 5, 6, 5}, {0, 0, 10, 10}, true, true},  // a line does
    };
    for (const Rects& r : rows) {
        EXPECT_EQ(Actor::rectsOverlap(intArray(r.a), intArray(r.b)), r.overlap) << *r.a.begin() << "," << *r.b.begin();
        EXPECT_EQ(Actor::rectsOverlapStrict(intArray(r.a), intArray(r.b)), r.strict)
            << *r.a.begin() << "," << *r.b.begin();
    }
}

TEST(GeometryTest, NullAndShortRectangles) {
    MotionStage stage({"."});
    const Arr<int32_t> box = intArray({0, 0, 10, 10});
    EXPECT_FALSE(Actor::rectsOverlap(nullptr, box));
    EXPECT_FALSE(Actor::rectsOverlap(box, nullptr));
    EXPECT_FALSE(Actor::rectsOverlapStrict(nullptr, box));
    EXPECT_FALSE(Actor::rectsOverlapStrict(box, nullptr));

    // rectsOverlap and rectContains catch and print what is raised inside.
    test::fakeHost().logLines.clear();
    EXPECT_FALSE(Actor::rectsOverlap(intArray({0, 0, 10}), box));
    ASSERT_EQ(test::fakeHost().logLines.size(), 1u);
    EXPECT_NE(test::fakeHost().logLines[0].find("ArrayIndexOutOfBoundsException"), std::string::npos);
    EXPECT_FALSE(Actor::rectContains(box, nullptr));
    EXPECT_FALSE(Actor::rectContains(nullptr, box));
    EXPECT_FALSE(Actor::rectContains(box, intArray({1, 1, 9})));
    EXPECT_EQ(test::fakeHost().logLines.size(), 4u);
    EXPECT_NE(test::fakeHost().logLines[1].find("NullPointerException"), std::string::npos);

    // The strict test catches nothing.
    EXPECT_EQ(test::thrownClass([&] { Actor::rectsOverlapStrict(intArray({0, 0, 10}), box); }),
              std::string("java.lang.ArrayIndexOutOfBoundsException"));
}

TEST(GeometryTest, ContainmentAndPoints) {
    const Arr<int32_t> box = intArray({0, 0, 10, 10});
    EXPECT_TRUE(Actor::rectContains(box, intArray({0, 0, 10, 10})));
    EXPECT_TRUE(Actor::rectContains(box, intArray({3, 3, 4, 4})));
    EXPECT_FALSE(Actor::rectContains(box, intArray({-1, 0, 10, 10})));
    EXPECT_FALSE(Actor::rectContains(box, intArray({0, 0, 11, 10})));
    EXPECT_FALSE(Actor::rectContains(box, intArray({0, -1, 10, 10})));
    EXPECT_FALSE(Actor::rectContains(box, intArray({0, 0, 10, 11})));

    struct Row {
        int32_t x, y;
        bool inside;
    } rows[] = {{0, 5, false}, {5, 0, false}, {10, 10, true}, {1, 1, true}, {11, 5, false}, {5, 11, false}};
    for (const Row& r : rows) EXPECT_EQ(Actor::pointInRect(r.x, r.y, box), r.inside) << r.x << "," << r.y;
}

// One edge of the body box {20, 20, 40, 40} replaced in s_focusClamp.
TEST(GeometryTest, TestRectAgainstReplacesOneEdge) {
    MotionStage stage({"...."});
    Ref<Actor> a = MotionStage::makeActor(1, 30, 40, 20, 20);
    struct Row {
        int32_t side, x, y;
        std::initializer_list<int32_t> rect;
        bool hit;
        std::initializer_list<int32_t> clamp;
    } rows[] = {
        {3, 45, 10, {41, 25, 50, 30}, false, {20, 20, 40, 40}},  // other sides: the box as it is
        {0, 45, 10, {41, 25, 50, 30}, false, {20, 20, 40, 40}},
        {2, 45, 10, {41, 25, 50, 30}, true, {20, 20, 45, 40}},
        {1, 45, 10, {41, 25, 50, 30}, false, {45, 20, 40, 40}},
        {4, 45, 10, {25, 5, 30, 15}, true, {20, 10, 40, 40}},
        {8, 45, 10, {25, 5, 30, 15}, false, {20, 20, 40, 10}},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(a->testRectAgainst(r.side, intArray(r.rect), r.x, r.y), r.hit) << r.side;
        const Arr<int32_t> expected = intArray(r.clamp);
        for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(Actor::s_focusClamp[i], expected[i]) << r.side << " " << i;
    }
    EXPECT_EQ(a->collisionBounds[2], 40);  // the body box itself is untouched
}

TEST(GeometryTest, OverlapsRebuildsTheOtherBoxOnly) {
    MotionStage stage({"...."});
    Ref<Actor> a = MotionStage::makeActor(1, 30, 40, 20, 20);  // {20, 20, 40, 40}
    Ref<Actor> b = MotionStage::makeActor(1, 100, 40, 20, 20);
    EXPECT_FALSE(a->overlaps(b));
    b->positionX = 45;  // box rebuilt by the test: {35, 20, 55, 40}
    EXPECT_TRUE(a->overlaps(b));
    a->positionX = 100;  // this actor's box is used as it stands
    EXPECT_TRUE(a->overlaps(b));
    EXPECT_FALSE(a->overlaps(nullptr));

    Game::viewBounds = intArray({0, 0, 240, 320});
    EXPECT_TRUE(a->isInViewRect(nullptr));
    EXPECT_TRUE(a->isInViewRect(b));
    b->positionX = 300;
    b->updateCollisionBounds();
    EXPECT_FALSE(a->isInViewRect(b));
}

TEST(GeometryTest, SegmentsCross) {
    struct Row {
        int32_t x1, y1, x2, y2, x3, y3, x4, y4;
        bool cross;
    } rows[] = {
        {0, 0, 10, 0, 10, 0, 10, 10, true},   // meeting at an end point
        {0, 0, 10, 10, 0, 10, 10, 0, true},   // an X
        {0, 0, 4, 4, 0, 10, 10, 0, false},    // stops short
        {0, 0, 10, 0, 5, 0, 15, 0, false},    // parallel and overlapping
        {0, 0, 10, 0, 0, 5, 10, 5, false},    // parallel
        {0, 0, 10, 0, 20, -5, 20, 5, false},  // beyond the end
    };
    for (const auto& r : rows) {
        EXPECT_EQ(Actor::segmentsCross(r.x1, r.y1, r.x2, r.y2, r.x3, r.y3, r.x4, r.y4), r.cross)
            << r.x1 << "," << r.y1 << " " << r.x3 << "," << r.y3;
    }
}

// The first segment acts as a ray from its first point.
TEST(GeometryTest, SegmentIntersectionAlongARay) {
    Arr<int32_t> out = intArray({-1, -1});
    EXPECT_TRUE(Actor::segmentIntersection(0, 0, 10, 0, 20, -5, 20, 5, out));
    EXPECT_EQ(out[0], 20);
    EXPECT_EQ(out[1], 0);
    EXPECT_TRUE(Actor::segmentIntersection(0, 0, 10, 10, 0, 10, 10, 0, out));
    EXPECT_EQ(out[0], 5);
    EXPECT_EQ(out[1], 5);

    out = intArray({-1, -1});
    EXPECT_FALSE(Actor::segmentIntersection(0, 0, 10, 0, -20, -5, -20, 5, out));  // behind the start
    EXPECT_FALSE(Actor::segmentIntersection(0, 0, 10, 0, 20, 1, 20, 5, out));     // misses the segment
    EXPECT_FALSE(Actor::segmentIntersection(0, 0, 10, 0, 0, 5, 10, 5, out));      // parallel
    // Collinear: the division by a zero denominator raises; out is untouched.
    EXPECT_EQ(test::raisedText([&] { Actor::segmentIntersection(0, 0, 10, 0, 20, 0, 30, 0, out); }),
              "java.lang.ArithmeticException: / by zero");
    EXPECT_EQ(out[0], -1);
    EXPECT_EQ(out[1], -1);
}

TEST(GeometryTest, SegmentHitsRectEdges) {
    const Arr<int32_t> r = intArray({10, 10, 20, 20});
    EXPECT_TRUE(Actor::segmentHitsRect(0, 15, 30, 15, r));
    EXPECT_TRUE(Actor::segmentHitsRect(15, 0, 15, 15, r));  // into the top edge only
    EXPECT_TRUE(Actor::segmentHitsRect(0, 0, 10, 10, r));   // touches the corner
    EXPECT_FALSE(Actor::segmentHitsRect(12, 12, 18, 18, r));  // wholly inside
    EXPECT_FALSE(Actor::segmentHitsRect(0, 0, 5, 30, r));
}

// Row 1 (y 20..39) is open up to the solid cell in column 6 (x 120..139).
class CastRayTest : public ::testing::Test {
protected:
    MotionStage stage{{"..........", "..#...#...", "#........."}};
    Arr<int32_t> out = intArray({-1, -1});
};

TEST_F(CastRayTest, StopsAtTheFirstWallBeyondTheEnd) {
    Actor::castRay(70, 30, 90, 30, out);  // going right from column 3
    EXPECT_EQ(out[0], 120);
    EXPECT_EQ(out[1], 30);
    Actor::castRay(110, 30, 100, 30, out);  // going left: enters column 2 at its right edge
    EXPECT_EQ(out[0], 60);
    EXPECT_EQ(out[1], 30);
    Actor::castRay(10, 10, 10, 15, out);  // going down column 0
    EXPECT_EQ(out[0], 10);
    EXPECT_EQ(out[1], 40);
    Actor::castRay(70, 30, 110, 10, out);  // up and right: on into the solid row above the map
    EXPECT_EQ(out[0], 130);
    EXPECT_EQ(out[1], 0);
}

TEST_F(CastRayTest, StartInsideAWallOrZeroLength) {
    Actor::castRay(125, 30, 200, 30, out);
    EXPECT_EQ(out[0], 125);
    EXPECT_EQ(out[1], 30);
    EXPECT_EQ(test::thrownClass([&] { Actor::castRay(70, 30, 70, 30, out); }),
              std::string("java.lang.ArithmeticException"));
}

// A type-14 shield (animation 2) stops the ray on its facing edge; a
// dormant one does not.
TEST_F(CastRayTest, ShieldStopsTheRay) {
    Ref<Actor> shield = stage.addActor(14, 70, 40, 10, 20);  // box {65, 20, 75, 40}
    shield->animationId = 2;
    Actor::castRay(62, 30, 64, 30, out);  // going right: its left edge
    EXPECT_EQ(out[0], 65);
    EXPECT_EQ(out[1], 30);
    Actor::castRay(110, 30, 100, 30, out);  // going left: its right edge
    EXPECT_EQ(out[0], 75);
    EXPECT_EQ(out[1], 30);
    shield->flags |= Actor::kFlagDormant;
    Actor::castRay(62, 30, 64, 30, out);
    EXPECT_EQ(out[0], 120);  // on to the solid column 6
    shield->flags = 0;
    shield->animationId = 3;
    Actor::castRay(62, 30, 64, 30, out);
    EXPECT_EQ(out[0], 120);
}

// With a table of 256 cos (the game's angle table), rotatePoint turns the
// offset by the angle.
TEST(GeometryTest, RotatePoint) {
    MotionStage stage({"."});
    Game::s_sineTable = newIntArray(256);
    for (int32_t i = 0; i < 256; ++i) {
        Game::s_sineTable[i] = static_cast<int32_t>(std::lround(256.0 * std::cos(2.0 * std::numbers::pi * i / 256.0)));
    }
    struct Row {
        int32_t angle, x, y;
    } rows[] = {{0, 110, 50}, {90, 100, 60}, {180, 90, 50}, {-90, 100, 40}, {270, 100, 40}, {450, 100, 60}};
    Arr<int32_t> out = intArray({0, 0});
    for (const auto& r : rows) {
        Actor::rotatePoint(100, 50, 110, 50, r.angle, out);
        EXPECT_EQ(out[0], r.x) << r.angle;
        EXPECT_EQ(out[1], r.y) << r.angle;
    }
}

TEST(GeometryTest, IntegerSquareRoot) {
    EXPECT_EQ(Actor::isqrt(0), 0);
    EXPECT_EQ(Actor::isqrt(1), 1);
    EXPECT_EQ(Actor::isqrt(99), 9);
    EXPECT_EQ(Actor::isqrt(100), 10);
    EXPECT_EQ(Actor::isqrt(1000000000000000000LL), 1000000000LL);
    EXPECT_EQ(Actor::isqrt(-5), 0);  // never passed by the game; ends at once
    // Around every square, against the long-double square root.
    for (int64_t r : {2LL, 3LL, 9LL, 10LL, 11LL, 31LL, 99LL, 100LL, 101LL, 999LL, 3584LL, 65535LL, 1000003LL,
                      3037000499LL}) {
        for (int64_t n : {r * r - 1, r * r, r * r + 1}) {
            const int64_t expected = static_cast<int64_t>(std::floor(std::sqrt(static_cast<long double>(n))));
            EXPECT_EQ(Actor::isqrt(n), expected) << n;
        }
    }
}

TEST(GeometryTest, SolveLaunch) {
    Ref<Actor> a = make<Actor>();
    struct Row {
        int32_t x0, y0, x1, y1, v, g, expected;
    } rows[] = {
        {0, 0, 100, 24, -10, 2, -50},         // disc 196, t = (10 - 14) / 2 = -2
        {0, 0, 100, 0, -10, 2, 0},            // t = 0
        {0, 0, 100, -10, 0, 2, 0},            // disc < 0
        {0, 0, 100, 2, -1, 2, -100},          // t = -1: x0 - x1
        {0, 0, 100, 24, -10, 3, -50},         // the lowest bit of g is cleared
        {0, 0, 2800, 0, 3584, -512, 200},     // the game's scale: t = -7168 / -512 = 14
        {1000, 0, 3800, 0, 3584, -512, 200},  // only the difference counts
    };
    for (const auto& r : rows) {
        EXPECT_EQ(a->solveLaunch(r.x0, r.y0, r.x1, r.y1, r.v, r.g), r.expected) << r.v << " " << r.g << " " << r.y1;
    }
    for (int32_t g : {0, 1}) {
        EXPECT_EQ(test::thrownClass([&] { a->solveLaunch(0, 0, 100, 24, -10, g); }),
                  std::string("java.lang.ArithmeticException"));
    }
}

TEST(GeometryTest, LeanTowardATarget) {
    MotionStage stage({"."});
    Ref<Actor> owner = make<Actor>();
    Ref<Actor> part = make<Actor>();
    Ref<Actor> target = make<Actor>();
    part->targetX = 100;
    part->targetY = 50;
    struct Row {
        int32_t tx, ty, x, y, dist;
    } rows[] = {
        {400, 50, 107, 50, 295},  // approxDistance 295: 7 px
        {155, 50, 103, 50, 54},   // 54: 7 * 54 / 110 = 3 px
        {100, 350, 100, 57, 295},
        {100, 50, 100, 50, 0},    // at home
    };
    for (const auto& r : rows) {
        target->positionX = r.tx;
        target->positionY = r.ty;
        owner->leanToward(part, target);
        EXPECT_EQ(part->positionX, r.x) << r.tx << "," << r.ty;
        EXPECT_EQ(part->positionY, r.y) << r.tx << "," << r.ty;
        EXPECT_EQ(owner->travelDistance, r.dist);
    }
    // Staggered: a jitter of -3..3 in x, then -2..2 in y.
    Random expected(42);
    const int32_t rx = expected.nextInt();
    const int32_t ry = expected.nextInt();
    owner->state = 2;
    target->positionX = 400;
    target->positionY = 50;
    owner->leanToward(part, target);
    EXPECT_EQ(part->positionX, 107 - 3 + std::abs(rx) % 7);
    EXPECT_EQ(part->positionY, 50 - 2 + std::abs(ry) % 5);
}

}  // namespace
}  // namespace dkv
