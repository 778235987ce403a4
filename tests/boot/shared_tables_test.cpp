// Sine table ("/22", little-endian) and integer tables ("/23", big-endian).
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "game/world/shared_tables.h"
#include "tests/boot/boot_fixture.h"

namespace dkv {
namespace {

using test::thrownClass;

class SharedTables : public test::BootDataTest {};

TEST_F(SharedTables, BothByteOrdersLoadInOneRun) {
    loadTrigTable();
    loadIntTables();
    ASSERT_EQ(Game::s_sineTable->length, 256);
    // The generated table holds round(256 cos(2 pi i / 256)), halves away from 0.
    for (int32_t i = 0; i < 256; ++i) {
        const double v = 256.0 * std::cos(2.0 * std::numbers::pi * i / 256.0);
        const int32_t expect = static_cast<int32_t>(v >= 0 ? std::floor(v + 0.5) : -std::floor(-v + 0.5));
        ASSERT_EQ(Game::s_sineTable[i], expect) << i;
    }
    EXPECT_EQ(Game::s_sineTable[128], -256);

    // 21 tables of 10 grades x stride values (the generator's stat rows).
    const int32_t strides[21] = {3, 4, 3, 3, 1, 2, 2, 3, 3, 4, 2, 2, 3, 2, 4, 5, 4, 3, 2, 3, 3};
    ASSERT_EQ(Game::s_intTables->length, 21);
    for (int32_t r = 0; r < 21; ++r) ASSERT_EQ(Game::s_intTables[r]->length, 10 * strides[r]) << r;
    // Spot values, big-endian decoded: type 1 grade 0 (hit points, contact
    // damage, respawns), grade 9 contact damage, the type-83 boss's hit points
    // at grade 2 and the type-5 first delay at grade 3.
    EXPECT_EQ(Game::s_intTables[0][0], 30);
    EXPECT_EQ(Game::s_intTables[0][1], 5);
    EXPECT_EQ(Game::s_intTables[0][2], 1);
    EXPECT_EQ(Game::s_intTables[0][9 * 3 + 1], 23);
    EXPECT_EQ(Game::s_intTables[18][2 * 2], 1600);
    EXPECT_EQ(Game::s_intTables[1][3 * 4 + 3], 300);
    EXPECT_TRUE(Game::s_packStream.isNull());
}

TEST_F(SharedTables, MissingPacksRaise) {
    test::fakeHost().resourceDir.clear();
    EXPECT_NE(thrownClass([] { loadTrigTable(); }), "none");
    test::resetPackState();
    EXPECT_NE(thrownClass([] { loadIntTables(); }), "none");
}

TEST(ByteArrayTable, Sizes) {
    Arr<Arr<int8_t>> t = newByteArrayTable(0);
    EXPECT_EQ(t->length, 0);
    t = newByteArrayTable(3);
    ASSERT_EQ(t->length, 3);
    EXPECT_TRUE(t[2].isNull());
    EXPECT_EQ(thrownClass([] { newByteArrayTable(-1); }), "java.lang.NegativeArraySizeException");
}

}  // namespace
}  // namespace dkv
