// The harness program boots the generated sample data to the title: its
// trace lines, --describe summaries and PPM shots.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/harness_process.h"

namespace {

using dkv::test::HarnessRun;

namespace fs = std::filesystem;

class BootHarness : public dkv::test::HarnessProcessTest {
protected:
    // Every run also prints the --describe summaries.
    HarnessRun run(const std::string& script, int ticks, const std::string& extra) {
        return HarnessProcessTest::run(script, ticks, "--describe " + extra);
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
    const std::string extra = "--shot 0 '" + (dir_ / "init.ppm").string() + "' --shot 1 '" +
                              (dir_ / "logo.ppm").string() + "' --shot 47 '" + (dir_ / "full.ppm").string() +
                              "' --shot 48 '" + (dir_ / "question.ppm").string() + "' --shot 60 '" +
                              (dir_ / "title.ppm").string() + "'";
    HarnessRun r = run("48 + -6\n49 - -6\n", 61, extra);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    ASSERT_EQ(r.states.size(), 61u) << r.output;
    for (int i = 0; i <= 46; ++i) EXPECT_EQ(r.states[static_cast<size_t>(i)], 1) << i;
    for (int i = 47; i <= 52; ++i) EXPECT_EQ(r.states[static_cast<size_t>(i)], 23) << i;
    for (int i = 53; i <= 60; ++i) EXPECT_EQ(r.states[static_cast<size_t>(i)], 18) << i;
    EXPECT_NE(r.output.find("0 state=1 "), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("50 state=23 "), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("60 state=18 "), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("exception"), std::string::npos) << r.output;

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
    HarnessRun r = run("48 + -7\n49 - -7\n", 56, "");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    ASSERT_EQ(r.states.size(), 56u);
    EXPECT_EQ(r.states[52], 23);
    EXPECT_EQ(r.states[53], 18);
}

}  // namespace
