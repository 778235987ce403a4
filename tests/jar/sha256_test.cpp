#include <gtest/gtest.h>

#include "host/sha256.h"
#include "tests/jar/test_util.h"

using namespace jartest;

namespace {

// FIPS 180-4 example vectors.
TEST(Sha256, StandardVectors) {
    EXPECT_EQ(dkv::sha256Hex(nullptr, 0), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    const uint8_t abc[] = {'a', 'b', 'c'};
    EXPECT_EQ(dkv::sha256Hex(abc, 3), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

// Lengths around the padding boundaries (55/56 bytes fit or spill the length
// field, 63/64/65 straddle a block) and a long input, against sha256sum.
TEST(Sha256, MatchesSha256sum) {
    if (!haveTool("sha256sum")) GTEST_SKIP() << "sha256sum not installed; cannot check against it";
    ScratchDir dir;
    for (size_t length : {size_t(0), size_t(1), size_t(55), size_t(56), size_t(63), size_t(64), size_t(65),
                          size_t(1000000)}) {
        SCOPED_TRACE(length);
        std::vector<uint8_t> data = fillerBytes(length, uint32_t(length));
        writeFile(dir / "in.bin", data);
        std::string output;
        ASSERT_EQ(run("sha256sum '" + (dir / "in.bin").string() + "'", &output), 0);
        ASSERT_GE(output.size(), 64u);
        EXPECT_EQ(dkv::sha256Hex(data), output.substr(0, 64));

        // Fed in uneven pieces, the digest is the same.
        dkv::Sha256 h;
        size_t at = 0, step = 1;
        while (at < data.size()) {
            size_t take = std::min(step, data.size() - at);
            h.update(data.data() + at, take);
            at += take;
            step = step * 3 + 1;
        }
        auto digest = h.finish();
        EXPECT_EQ(digest, dkv::sha256(data.data(), data.size()));
    }
}

}  // namespace
