// The harness program boots the generated sample data to the title: its
// trace lines, --describe summaries and PPM shots.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/harness_process.h"

namespace {

using dkv::test::HarnessResult;

namespace fs = std::filesystem;

class BootHarness : public dkv::test::HarnessProcessTest {
protected:
    // Every run also prints the --describe summaries.
    HarnessResult runBoot(const std::string& script, int ticks, std::vector<std::string> extra = {}) {
        extra.push_back("--describe");
        return runScript(script, ticks, extra);
    }

    // Pixel (x, y) of a binary PPM (P6, maxval 255) as 0xRRGGBB.
    static uint32_t ppmPixel(const fs::path& file, int x, int y) {
        std::ifstream in(file, std::ios::binary);
        std::string magic;
        int w = 0, h = 0, maxval = 0;
        in >> magic >> w >> h >> maxval;
        in.get();
        in.seekg(static_cast<std::streamoff>(in.tellg()) + static_cast<std::streamoff>((y * w + x) * 3));
        unsigned char rgb[3] = {0, 0, 0};
        in.read(reinterpret_cast<char*>(rgb), 3);
        return (uint32_t{rgb[0]} << 16) | (uint32_t{rgb[1]} << 8) | rgb[2];
    }
};

TEST_F(BootHarness, BootSoundQuestionAndTitle) {
    // Left softkey (-6) pressed between the 48th and 49th tick (0-based 47, 48).
    HarnessResult r = runBoot("48 + -6\n49 - -6\n", 61,
                              {"--shot", "0", "init.ppm", "--shot", "1", "logo.ppm", "--shot", "47", "full.ppm",
                               "--shot", "48", "question.ppm", "--shot", "60", "title.ppm"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_EQ(r.states.size(), 61u) << r.err;
    for (int i = 0; i <= 46; ++i) EXPECT_EQ(r.states[static_cast<size_t>(i)], 1) << i;
    for (int i = 47; i <= 52; ++i) EXPECT_EQ(r.states[static_cast<size_t>(i)], 23) << i;
    for (int i = 53; i <= 60; ++i) EXPECT_EQ(r.states[static_cast<size_t>(i)], 18) << i;
    EXPECT_NE(r.out.find("0 state=1 "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("50 state=23 "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("60 state=18 "), std::string::npos) << r.out;
    EXPECT_EQ((r.out + r.err).find("exception"), std::string::npos) << r.out << r.err;

    // Boot frame 1: white, the bar frame line, no fill yet.
    EXPECT_EQ(ppmPixel(dir_ / "logo.ppm", 5, 5), 0xFFFFFFu);
    EXPECT_EQ(ppmPixel(dir_ / "logo.ppm", 60, 280), 0x95750Du);
    EXPECT_EQ(ppmPixel(dir_ / "logo.ppm", 61, 282), 0x282828u);
    // Boot frame 47: the bar is full (fill ramp rows 0xEC5700 .. 0xFF6200).
    EXPECT_EQ(ppmPixel(dir_ / "full.ppm", 61, 282), 0xEC5700u);
    EXPECT_EQ(ppmPixel(dir_ / "full.ppm", 178, 287), 0xFF6200u);
    // Sound question on black; title picture from row 0.
    EXPECT_EQ(ppmPixel(dir_ / "question.ppm", 5, 5), 0x000000u);
    EXPECT_NE(ppmPixel(dir_ / "title.ppm", 5, 5), 0x000000u);
    EXPECT_NE(ppmPixel(dir_ / "title.ppm", 5, 5), 0xFFFFFFu);
}

TEST_F(BootHarness, AnswerNoAlsoReachesTheTitle) {
    HarnessResult r = runBoot("48 + -7\n49 - -7\n", 56);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_EQ(r.states.size(), 56u);
    EXPECT_EQ(r.states[52], 23);
    EXPECT_EQ(r.states[53], 18);
}

}  // namespace
