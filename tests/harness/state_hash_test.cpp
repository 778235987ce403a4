/*
 * Checks how the harness reduces game state to a 64-bit hash and a text dump. Each visit call on a
 * StateVisitor turns one field into a 64-bit value and folds it into a running hash. When the
 * visitor was given a line vector, it also appends a line of prefix, key, "=" and that value.
 * Strings and arrays enter as a digest of their elements, and nested arrays as a digest of their
 * rows' digests. reference recomputes that digest from its formula, and the last two tests walk
 * the whole game state through collectStateDump, visitGameState and stateHash.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actors/core/actor.h"
#include "game/flow/game_statics.h"
#include "harness/state_visitor.h"

namespace dkv::harness {
namespace {

// The digest of any empty string or array, as the first test asserts.
constexpr uint64_t kEmptyDigest = 4953163356653287321ull;

// Digest computed here from its definition, independently of the visitor.
uint64_t reference(const std::vector<int64_t>& values) {
    // The length, xored with the same start constant the hash fold uses, opens the digest. Each
    // value, widened to 64 bits, is then xored in and multiplied, all wrapping modulo 2^64.
    uint64_t d = (static_cast<uint64_t>(values.size()) ^ 0x14650FB0739D0383ull) * 1099511628211ull;
    for (int64_t v : values) d = (d ^ static_cast<uint64_t>(v)) * 1099511628211ull;
    return d;
}

// A null string or array digests to 0, unlike an empty one. The element list starts with a space
// and is empty for a null array, so it can be appended straight after a digest.
TEST(StateHash, DigestExamples) {
    EXPECT_EQ(stringDigest(String::fromWide(u"").get()), kEmptyDigest);
    EXPECT_EQ(stringDigest(String::fromWide(u"abc").get()), 11036122054419420000ull);
    EXPECT_EQ(stringDigest(nullptr), 0u);
    Arr<int32_t> a = newIntArray(2);
    a[0] = 1;
    a[1] = -1;
    EXPECT_EQ(arrayDigest<int32_t>(a.get()), 7499080178660838475ull);
    EXPECT_EQ(arrayElementList<int32_t>(a.get()), " [1,-1]");
    EXPECT_EQ(arrayDigest<int32_t>(newIntArray(0).get()), kEmptyDigest);
    EXPECT_EQ(arrayElementList<int8_t>(newByteArray(0).get()), " []");
    EXPECT_EQ(arrayDigest<int8_t>(nullptr), 0u);
    EXPECT_EQ(arrayElementList<int8_t>(nullptr), "");
}

// Narrow elements are widened with their sign, so byte -1 enters as -1, not 255. String code units
// are widened without sign, so 0xFFFF enters as 65535.
TEST(StateHash, ElementsAreSignExtended) {
    Arr<int8_t> b = newByteArray(3);
    b[0] = -1;
    b[1] = -128;
    b[2] = 127;
    Arr<int16_t> s = newShortArray(2);
    s[0] = -32768;
    s[1] = -2;
    EXPECT_EQ(arrayDigest<int8_t>(b.get()), reference({-1, -128, 127}));
    EXPECT_EQ(arrayDigest<int16_t>(s.get()), reference({-32768, -2}));
    EXPECT_EQ(arrayElementList<int8_t>(b.get()), " [-1,-128,127]");
    EXPECT_EQ(arrayElementList<int16_t>(s.get()), " [-32768,-2]");
    // A string's code units are unsigned 16-bit values.
    EXPECT_EQ(stringDigest(String::fromWide(u"\xFFFF").get()), reference({0xFFFF}));
}

// A list of 4096 zeros is " [" plus 4096 digits, 4095 commas and "]", that is 2 + 4096 + 4095 + 1
// = 8194 characters. From 4097 elements on, the list is dropped, both on its own and in the
// visitor's line, while the digest still covers every element.
TEST(StateHash, ElementListStopsAbove4096) {
    Arr<int32_t> small = newIntArray(4096);
    Arr<int32_t> big = newIntArray(4097);
    std::string list = arrayElementList<int32_t>(small.get());
    ASSERT_GE(list.size(), 3u);
    EXPECT_EQ(list.substr(0, 4), " [0,");
    EXPECT_EQ(list.back(), ']');
    EXPECT_EQ(list.size(), 2 + 4096 + 4095 + 1);
    EXPECT_EQ(arrayElementList<int32_t>(big.get()), "");
    EXPECT_EQ(arrayDigest<int32_t>(big.get()), reference(std::vector<int64_t>(4097, 0)));

    std::vector<std::string> lines;
    StateVisitor v(&lines);
    v.setPrefix("e.");
    v.visitIntArray({"x", "x"}, small.get());
    v.visitIntArray({"y", "y"}, big.get());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "e.x=" + std::to_string(arrayDigest<int32_t>(small.get())) + list);
    EXPECT_EQ(lines[1], "e.y=" + std::to_string(arrayDigest<int32_t>(big.get())));
}

// Large arrays are hashed once and their digest reused while their bytes
// stay the same: after a change of one element in place (last, first, in the
// middle) the next visit gives the digest of the definition again.
TEST(StateHash, LargeArrayDigestFollowsInPlaceChanges) {
    std::vector<int64_t> values(3000);
    Arr<int32_t> a = newIntArray(3000);
    for (int32_t i = 0; i < 3000; ++i) {
        a[i] = i * 7 - 1000;
        values[static_cast<size_t>(i)] = i * 7 - 1000;
    }
    // Cuts the visitor's line from "=" up to the first space, where the element list begins,
    // leaving the digest with its "=" sign.
    auto digestSeenByVisitor = [](auto visit) {
        std::vector<std::string> lines;
        StateVisitor v(&lines);
        visit(v);
        const std::string& line = lines.at(0);
        const size_t eq = line.find('=');
        return line.substr(eq, line.find(' ') - eq);
    };
    auto visitA = [&a](StateVisitor& v) { v.visitIntArray({"a", "a"}, a.get()); };
    // Two visits with no change must agree, and each later change must show in the very next
    // visit.
    EXPECT_EQ(digestSeenByVisitor(visitA), "=" + std::to_string(reference(values)));
    EXPECT_EQ(digestSeenByVisitor(visitA), "=" + std::to_string(reference(values)));
    a[2999] = -5;
    values[2999] = -5;
    EXPECT_EQ(digestSeenByVisitor(visitA), "=" + std::to_string(reference(values)));
    a[0] = 1 << 30;
    values[0] = 1 << 30;
    EXPECT_EQ(digestSeenByVisitor(visitA), "=" + std::to_string(reference(values)));

    // An all -1 byte array with one element changed in the middle covers the byte visitor the same
    // way.
    Arr<int8_t> bytes = newByteArray(4000);
    for (int32_t i = 0; i < 4000; ++i) bytes[i] = -1;
    auto visitBytes = [&bytes](StateVisitor& v) { v.visitByteArray({"b", "b"}, bytes.get()); };
    EXPECT_EQ(digestSeenByVisitor(visitBytes), "=" + std::to_string(reference(std::vector<int64_t>(4000, -1))));
    bytes[1234] = 5;
    std::vector<int64_t> changed(4000, -1);
    changed[1234] = 5;
    EXPECT_EQ(digestSeenByVisitor(visitBytes), "=" + std::to_string(reference(changed)));
}

// Each field prints as its 64-bit value read unsigned. Byte and int -1 become 2^64 - 1 =
// 18446744073709551615, short -2 becomes 2^64 - 2, and INT64_MIN becomes 2^63. true prints as 1,
// and a null reference or string as 0. The fold starts from the same constant as reference, then
// applies one xor-and-multiply per field in visit order, with no length step.
TEST(StateHash, FieldLinesAndHashFold) {
    std::vector<std::string> lines;
    StateVisitor v(&lines);
    v.setPrefix("b.");
    v.visitByte({"p", "p"}, -1);
    v.visitInt({"q", "q"}, -1);
    v.visitShort({"r", "r"}, -2);
    v.visitLong({"s", "s"}, INT64_MIN);
    v.visitBool({"t", "t"}, true);
    v.visitRef({"u", "u"}, nullptr);
    v.visitString({"v", "v"}, nullptr);
    v.visitString({"w", "w"}, String::fromWide(u"").get());
    const std::vector<std::string> expected = {
        "b.p=18446744073709551615", "b.q=18446744073709551615", "b.r=18446744073709551614",
        "b.s=9223372036854775808",  "b.t=1",                    "b.u=0",
        "b.v=0",                    "b.w=4953163356653287321",
    };
    EXPECT_EQ(lines, expected);
    uint64_t h = 0x14650FB0739D0383ull;
    for (uint64_t x : std::initializer_list<uint64_t>{~0ull, ~0ull, ~1ull, 1ull << 63, 1ull, 0ull, 0ull, kEmptyDigest}) h = (h ^ x) * 1099511628211ull;
    EXPECT_EQ(v.hash(), h);

    // Keys and prefixes never enter the hash.
    StateVisitor w;
    // w is built with no line vector, so it only hashes, and its keys differ from v's.
    w.setPrefix("zz.");
    w.visitByte({"other", "o"}, -1);
    w.visitInt({"k", "k"}, -1);
    w.visitShort({"k", "k"}, -2);
    w.visitLong({"k", "k"}, INT64_MIN);
    w.visitBool({"k", "k"}, true);
    w.visitRef({"k", "k"}, nullptr);
    w.visitString({"k", "k"}, nullptr);
    w.visitString({"k", "k"}, String::fromWide(u"").get());
    EXPECT_EQ(w.hash(), v.hash());
}

// A null row, string or element enters its parent's digest as 0, and a present one enters as its
// own digest. So m digests {digest of {-7}, 0}, the cube digests {0, digest of {0}}, and the
// string matrix digests its single row's digest. In the object array the Integer 5 counts as 1,
// not 5, and a null view gives 0.
TEST(StateHash, NestedArraysDigestTheirRows) {
    Arr<Arr<int32_t>> m = newArray<Arr<int32_t>>(2);
    m[0] = newIntArray(1);
    m[0][0] = -7;
    Arr<Ref<String>> strings = newStringArray(2);
    strings[1] = String::fromWide(u"abc");
    Arr<Arr<Ref<String>>> sm = newArray<Arr<Ref<String>>>(1);
    sm[0] = strings;
    Arr<Arr<Arr<int8_t>>> cube = newArray<Arr<Arr<int8_t>>>(2);
    cube[1] = newArray<Arr<int8_t>>(1);
    Arr<Ref<Object>> objects = newArray<Ref<Object>>(3);
    objects[2] = make<Integer>(5);

    std::vector<std::string> lines;
    StateVisitor v(&lines);
    v.setPrefix("e.");
    v.visitIntMatrix({"m", "m"}, m.get());
    v.visitStringArray({"s", "s"}, strings.get());
    v.visitStringMatrix({"sm", "sm"}, sm.get());
    v.visitByteCube({"c", "c"}, cube.get());
    v.visitObjectArray({"o", "o"}, ObjectArrayView(objects));
    v.visitObjectArray({"n", "n"}, ObjectArrayView());

    const uint64_t rowDigest = reference({-7});
    const uint64_t stringsDigest =
        reference({0, static_cast<int64_t>(stringDigest(String::fromWide(u"abc").get()))});
    const uint64_t cubeDigest = reference({0, static_cast<int64_t>(reference({0}))});
    const std::vector<std::string> expected = {
        "e.m=" + std::to_string(reference({static_cast<int64_t>(rowDigest), 0})),
        "e.s=" + std::to_string(stringsDigest),
        "e.sm=" + std::to_string(reference({static_cast<int64_t>(stringsDigest)})),
        "e.c=" + std::to_string(cubeDigest),
        "e.o=" + std::to_string(reference({0, 0, 1})),
        "e.n=0",
    };
    EXPECT_EQ(lines, expected);
}

// Keeps the lines that begin with prefix. compare on the first prefix.size() characters also copes
// with lines shorter than the prefix.
std::vector<std::string> linesWithPrefix(const std::vector<std::string>& lines, const std::string& prefix) {
    std::vector<std::string> out;
    for (const std::string& l : lines)
        if (l.compare(0, prefix.size(), prefix) == 0) out.push_back(l);
    return out;
}

// Everything before the first "=", or the whole line if there is none.
std::string keyOf(const std::string& line) { return line.substr(0, line.find('=')); }

// The dump lists 356 e. lines, then 238 b., then 15 d. So b. starts at index 356 and d. at 356 +
// 238 = 594.
TEST(StateDump, ListsHaveTheirSizesAndEnds) {
    std::vector<std::string> lines;
    collectStateDump(lines);
    std::vector<std::string> e = linesWithPrefix(lines, "e.");
    std::vector<std::string> b = linesWithPrefix(lines, "b.");
    std::vector<std::string> d = linesWithPrefix(lines, "d.");
    ASSERT_EQ(e.size(), 356u);
    ASSERT_EQ(b.size(), 238u);
    ASSERT_EQ(d.size(), 15u);
    EXPECT_EQ(keyOf(lines.front()), "e.a");
    EXPECT_EQ(keyOf(e.back()), "e.ez");
    EXPECT_EQ(keyOf(b.front()), "b.d");
    EXPECT_EQ(keyOf(b.back()), "b.ex");
    EXPECT_EQ(keyOf(d.front()), "d.a");
    EXPECT_EQ(keyOf(d.back()), "d.ac");
    // Order: all e., then all b., then all d.
    EXPECT_EQ(keyOf(lines[356]), "b.d");
    EXPECT_EQ(keyOf(lines[594]), "d.a");

    // The dump and the hash are one walk.
    StateVisitor v;
    visitGameState(v);
    EXPECT_EQ(v.hash(), stateHash());
}

// Here an eight-slot table holds actors in slots 0 and 5. Each present actor adds 98 lines under
// "actor[slot]." after the first 356 + 238 + 15 = 609 lines, and empty slots add none. positionX
// -3 prints as 2^64 - 3 = 18446744073709551613, and moving it to 4 must change the hash.
TEST(StateDump, ActorsAppearUnderTheirTableSlots) {
    Arr<Ref<Actor>> saved = Game::actors;
    Game::actors = newArray<Ref<Actor>>(8);
    Game::actors[0] = make<Actor>();
    Game::actors[5] = make<Actor>();
    Game::actors[5]->positionX = -3;
    std::vector<std::string> lines;
    collectStateDump(lines);
    uint64_t withActors = stateHash();
    Game::actors[5]->positionX = 4;
    uint64_t moved = stateHash();
    // The saved table is put back before any assertion can end the test early, so later tests see
    // the game's own actors.
    Game::actors = saved;

    std::vector<std::string> slot0 = linesWithPrefix(lines, "actor[0].");
    std::vector<std::string> slot5 = linesWithPrefix(lines, "actor[5].");
    ASSERT_EQ(slot0.size(), 98u);
    ASSERT_EQ(slot5.size(), 98u);
    EXPECT_EQ(lines.size(), 356u + 238u + 15u + 2u * 98u);
    EXPECT_EQ(keyOf(slot0.front()), "actor[0].a");
    EXPECT_EQ(keyOf(slot5.back()), "actor[5].fx");
    EXPECT_EQ(lines[609], slot0.front());
    EXPECT_EQ(lines[609 + 98], slot5.front());
    bool found = false;
    for (const std::string& l : slot5)
        if (l == "actor[5].positionX=18446744073709551613") found = true;
    EXPECT_TRUE(found);
    EXPECT_NE(withActors, moved);
}

}  // namespace
}  // namespace dkv::harness
