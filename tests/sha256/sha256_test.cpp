// SHA-256 with each block engine: the SHA extensions (where the CPU has them)
// and the portable code, forced by sha256ForcePortable. The published FIPS
// 180-4 example digests in both trees; sha256sum as the oracle natively.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "host/sha256.h"

#ifndef _WIN32
#include "tests/jar/test_util.h"
#endif

namespace {

std::vector<uint8_t> filler(size_t n, uint32_t seed) {
    std::vector<uint8_t> bytes(n);
    uint32_t x = seed * 2654435761u + 1;
    for (auto& b : bytes) {
        x = x * 1103515245u + 12345u;
        b = uint8_t(x >> 16);
    }
    return bytes;
}

std::string hexOf(const std::array<uint8_t, 32>& digest) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    for (uint8_t b : digest) {
        text += kHex[b >> 4];
        text += kHex[b & 15];
    }
    return text;
}

// The digest of `data` fed in pieces of growing, uneven length.
std::string piecewise(const std::vector<uint8_t>& data) {
    dkv::Sha256 h;
    size_t at = 0, step = 1;
    while (at < data.size()) {
        const size_t take = std::min(step, data.size() - at);
        h.update(data.data() + at, take);
        at += take;
        step = step * 3 + 1;
    }
    return hexOf(h.finish());
}

// Whether the CPU has the SHA extensions, asked through the compiler's own
// CPU table rather than the code under test.
bool cpuHasSha() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("sha") && __builtin_cpu_supports("sse4.1") && __builtin_cpu_supports("ssse3");
}

class Sha256Engines : public ::testing::TestWithParam<dkv::Sha256Engine> {
protected:
    void SetUp() override {
        const bool portable = GetParam() == dkv::Sha256Engine::Portable;
        dkv::sha256ForcePortable(portable);
        // Without the extensions both runs use the portable code.
        const dkv::Sha256Engine expected = portable || !cpuHasSha() ? dkv::Sha256Engine::Portable : GetParam();
        ASSERT_EQ(dkv::sha256Engine(), expected);
    }
    void TearDown() override { dkv::sha256ForcePortable(false); }
};

TEST_P(Sha256Engines, PublishedExampleDigests) {
    struct Case {
        std::string message;
        const char* digest;
    };
    const Case cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmnopqrstn"
         "opqrstu",
         "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
        {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.substr(0, 16));
        const std::vector<uint8_t> bytes(c.message.begin(), c.message.end());
        EXPECT_EQ(dkv::sha256Hex(bytes), c.digest);
        EXPECT_EQ(piecewise(bytes), c.digest);
    }
}

#ifndef _WIN32
// Lengths around the padding boundaries (55/56 bytes fit or spill the length
// field, 63/64/65 straddle a block) and a long input, against sha256sum.
TEST_P(Sha256Engines, MatchesSha256sum) {
    using namespace jartest;
    if (!haveTool("sha256sum")) GTEST_SKIP() << "sha256sum not installed; cannot check against it";
    ScratchDir dir;
    for (size_t length : {size_t(0), size_t(1), size_t(55), size_t(56), size_t(63), size_t(64), size_t(65),
                          size_t(127), size_t(128), size_t(1000000)}) {
        SCOPED_TRACE(length);
        const std::vector<uint8_t> data = fillerBytes(length, uint32_t(length));
        writeFile(dir / "in.bin", data);
        std::string output;
        ASSERT_EQ(run("sha256sum '" + (dir / "in.bin").string() + "'", &output), 0);
        ASSERT_GE(output.size(), 64u);
        EXPECT_EQ(dkv::sha256Hex(data), output.substr(0, 64));
        EXPECT_EQ(piecewise(data), output.substr(0, 64));
    }
}
#endif

INSTANTIATE_TEST_SUITE_P(, Sha256Engines,
                         ::testing::Values(dkv::Sha256Engine::ShaExtensions, dkv::Sha256Engine::Portable),
                         [](const auto& info) {
                             return info.param == dkv::Sha256Engine::Portable ? "Portable" : "ShaExtensions";
                         });

// Every length from 0 to 300 bytes (each end of a block, with and without a
// second padding block) gives the same digest with both engines.
TEST(Sha256, EnginesAgreeOnEveryShortLength) {
    const std::vector<uint8_t> data = filler(300, 9);
    for (size_t n = 0; n <= data.size(); ++n) {
        dkv::sha256ForcePortable(true);
        const std::string portable = dkv::sha256Hex(data.data(), n);
        dkv::sha256ForcePortable(false);
        EXPECT_EQ(dkv::sha256Hex(data.data(), n), portable) << n << " bytes";
    }
}

}  // namespace
