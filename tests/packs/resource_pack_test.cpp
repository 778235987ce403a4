// Pack reader through the counting fake host, over packs that gen_packs.py
// builds in Python independently of the reader.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/flow/game_statics.h"
#include "game/world/resource_pack.h"
#include "tests/packs/vectors.h"
#include "tests/support/fake_host.h"
#include "tests/support/java_test_helpers.h"

namespace dkv {
namespace {

using test::fakeHost;

using test::thrownClass;

class Packs : public ::testing::Test {
protected:
    void SetUp() override {
        test::resetFakeHost();
        test::resetPackState();
        dir_ = test::packVectorDir();
        if (dir_.empty()) GTEST_SKIP() << "python3 with the lzma module is not available";
        for (const char* name : {"5", "5.1", "5.2", "6", "7"})
            fakeHost().resources[name] = test::readFileBytes(dir_ + "/" + name);
    }
    void TearDown() override { closePack(); }

    std::vector<uint8_t> expected(int j) { return test::readFileBytes(dir_ + "/entry" + std::to_string(j) + ".bin"); }
    std::vector<std::string>& requests() { return fakeHost().resourceRequests; }
    std::vector<uint8_t> entry(int j) { return test::toBytes(loadPackEntry(j)); }

    std::string dir_;
};

TEST_F(Packs, OpenReadsHeaderAndFirstTable) {
    openPack(u"/5"_js);
    EXPECT_EQ(requests(), std::vector<std::string>{"5"});
    EXPECT_EQ(Game::s_packEntryCount, 7);
    EXPECT_EQ(Game::s_packSubFileCount, 3);
    EXPECT_EQ(Game::s_packSubFileFirst->length, 3);
    EXPECT_EQ(Game::s_packSubFileFirst[2], 5);
    EXPECT_EQ(Game::s_packSubFile, 0);
    ASSERT_EQ(Game::s_packOffsets->length, 4);
    // 10 header bytes and a 16-byte table consumed.
    EXPECT_EQ(Game::s_packPosition, 10 + 16);
    EXPECT_EQ(Game::s_packOffsets[0], 26);
}

TEST_F(Packs, EntriesAcrossSubFilesInAscendingOrder) {
    openPack(u"/5"_js);
    for (int j : {0, 3, 4, 5, 6}) EXPECT_EQ(entry(j), expected(j)) << j;
    EXPECT_EQ(requests(), (std::vector<std::string>{"5", "5.1", "5.2"}));
}

TEST_F(Packs, EntryInSubFileTwoReadsThatSubFilesTable) {
    openPack(u"/5"_js);
    EXPECT_EQ(openPackEntry(5), 700);
    EXPECT_EQ(requests().back(), "5.2");
    EXPECT_EQ(Game::s_packSubFile, 2);
    ASSERT_EQ(Game::s_packOffsets->length, 3);
    EXPECT_EQ(Game::s_packOffsets[0], 12);  // no header in a sub-file
    EXPECT_EQ(Game::s_packPosition, 13);    // table, then the lead byte
    EXPECT_EQ(test::toBytes(readEntryBytes(700)), expected(5));
    // Back to sub-file 0: reopened, header skipped, offsets of sub-file 0.
    EXPECT_EQ(entry(0), expected(0));
    EXPECT_EQ(requests(), (std::vector<std::string>{"5", "5.2", "5"}));
    EXPECT_EQ(Game::s_packOffsets->length, 4);
}

TEST_F(Packs, ReadingBackwardsUnpacksAgain) {
    openPack(u"/5"_js);
    EXPECT_EQ(entry(4), expected(4));
    EXPECT_EQ(entry(3), expected(3));
    EXPECT_EQ(requests(), (std::vector<std::string>{"5", "5.1", "5.1"}));
    EXPECT_EQ(entry(4), expected(4));  // forward again: no reopen
    EXPECT_EQ(requests().size(), 3u);
}

TEST_F(Packs, AbsentAndEmptyEntries) {
    openPack(u"/5"_js);
    EXPECT_EQ(openPackEntry(1), -1);
    EXPECT_TRUE(loadPackEntry(1).isNull());
    EXPECT_EQ(openPackEntry(2), 0);
    Arr<int8_t> empty = loadPackEntry(2);
    ASSERT_FALSE(empty.isNull());
    EXPECT_EQ(empty->length, 0);
}

TEST_F(Packs, SameNameAfterCloseDoesNothingAndEntryReopens) {
    openPack(u"/5"_js);
    closePack();
    EXPECT_TRUE(Game::s_packStream.isNull());
    EXPECT_EQ(Game::s_packPosition, 0);
    openPack(String::fromWide(u"/5"));  // equal text, other object
    EXPECT_EQ(requests().size(), 1u);
    EXPECT_EQ(openPackEntry(0), 40);
    EXPECT_EQ(requests().size(), 2u);
    // No header read on reopen: position = entry offset + lead byte.
    EXPECT_EQ(Game::s_packPosition, 27);
    EXPECT_EQ(test::toBytes(readEntryBytes(40)), expected(0));
}

TEST_F(Packs, SkipChunksAndEndOfData) {
    openPack(u"/5"_js);
    ASSERT_EQ(openPackEntry(5), 700);
    skipPackBytes(256);
    EXPECT_EQ(Game::s_packPosition, 13 + 256);
    skipPackBytes(257);
    EXPECT_EQ(Game::s_packPosition, 13 + 513);
    EXPECT_EQ(readU16LE(), expected(5)[513] | expected(5)[514] << 8);
    // Entry 6 follows: lead byte, 0x80. Then the end: single reads give -1.
    skipPackBytes(700 - 515 + 1);
    EXPECT_EQ(readU16LE(), 0xFF80);
    const int32_t atEnd = Game::s_packPosition;
    EXPECT_EQ(readU32LE(), -1);
    EXPECT_EQ(Game::s_packPosition, atEnd);
    // Block reads and skips past the end raise instead of waiting.
    EXPECT_EQ(thrownClass([] { skipPackBytes(300); }), "java.io.EOFException");
    EXPECT_EQ(thrownClass([] { skipPackBytes(3); }), "java.io.EOFException");
    EXPECT_EQ(thrownClass([] { readEntryBytes(1); }), "java.io.EOFException");
}

TEST_F(Packs, Failures) {
    struct Case {
        void (*run)();
        const char* thrown;
    };
    const Case cases[] = {
        {[] { openPack(u"/9"_js); }, "java.lang.NullPointerException"},        // missing resource
        {[] { openPack(u"/6"_js); }, "java.lang.NegativeArraySizeException"},  // negative stored length
        {[] { openPack(u"/7"_js); }, "java.io.EOFException"},                  // shorter than stored
        {[] { openPack(nullptr); }, "java.lang.NullPointerException"},
        {[] { readEntryBytes(-1); }, "java.lang.NegativeArraySizeException"},
    };
    for (const Case& c : cases) {
        Game::s_packName = nullptr;
        EXPECT_EQ(thrownClass(c.run), c.thrown);
    }
}

TEST_F(Packs, BadEntryIndexes) {
    openPack(u"/5"_js);
    // Past the last table: the offset table's index test.
    EXPECT_EQ(thrownClass([] { openPackEntry(7); }), "java.lang.ArrayIndexOutOfBoundsException");
    // Below the first sub-file: sub-file -1, a name that is not found.
    EXPECT_EQ(thrownClass([] { openPackEntry(-1); }), "java.lang.NullPointerException");
    EXPECT_EQ(requests().back(), "5.-1");
}

TEST_F(Packs, FrameSheetsFromEntries) {
    openPack(u"/5"_js);
    // An absent entry hands null to Load; the sheet is returned anyway.
    EXPECT_FALSE(loadFrameSheet(1).isNull());
    Game::s_frameSheets = nullptr;
    EXPECT_EQ(thrownClass([] { getFrameSheet(0); }), "java.lang.NullPointerException");
    Game::s_frameSheets = newArray<Ref<FrameSheet>>(52);
    EXPECT_EQ(thrownClass([] { getFrameSheet(52); }), "java.lang.ArrayIndexOutOfBoundsException");
    EXPECT_TRUE(getFrameSheet(17).isNull());
    Game::s_frameSheets = nullptr;
}

TEST(ByteHelpers, EdgeCases) {
    Arr<int8_t> b = test::toByteArray({0xFF, 0xFF, 0xFF, 0xFF, 0x34, 0x12});
    EXPECT_EQ(getShortLE(b, 0), 65535);
    EXPECT_EQ(getIntLE(b, 0), -1);
    EXPECT_EQ(getShortLE(b, 4), 0x1234);
    EXPECT_EQ(getIntLE(b, 2), 0x1234FFFF);

    struct Case {
        int32_t pos;
        std::string thrown;
    };
    for (const Case& c : {Case{5, "java.lang.ArrayIndexOutOfBoundsException: 6 (length 6)"},
                          Case{-1, "java.lang.ArrayIndexOutOfBoundsException: -1 (length 6)"}}) {
        try {
            getShortLE(b, c.pos);
            ADD_FAILURE() << c.pos;
        } catch (const JavaThrow& t) {
            EXPECT_EQ(toUtf8(t.exception->toString()), c.thrown);
        }
    }

    // putIntLE at the last three positions: stores what fits, then raises
    // for the first index outside.
    Arr<int8_t> out = newByteArray(6);
    EXPECT_EQ(putIntLE(out, 0, 0x11223344), 4);
    try {
        putIntLE(out, 3, int32_t(0xA1B2C3D4u));
        ADD_FAILURE() << "no exception";
    } catch (const JavaThrow& t) {
        EXPECT_EQ(toUtf8(t.exception->toString()), "java.lang.ArrayIndexOutOfBoundsException: 6 (length 6)");
    }
    EXPECT_EQ(test::toBytes(out), (std::vector<uint8_t>{0x44, 0x33, 0x22, 0xD4, 0xC3, 0xB2}));
    EXPECT_THROW(getIntLE(Arr<int8_t>(), 0), JavaThrow);
}

}  // namespace
}  // namespace dkv
