// The harness program boots the generated sample data to the title: its
// trace lines, --describe summaries and PPM shots.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct HarnessRun {
    std::vector<int> states;  // trace: state after 0-based tick i
    std::string output;
    int exitCode = -1;
};

std::string harnessPath() { return std::string(DKV_BINARY_DIR) + "/dusk_veil_harness"; }

class BootHarness : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(harnessPath())) GTEST_SKIP() << "harness program not built: " << harnessPath();
        if (!fs::exists(fs::path(DKV_SAMPLE_DATA_DIR) / "20")) GTEST_SKIP() << "sample data not generated";
        dir_ = fs::temp_directory_path() / ("dkv_boot_harness_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        if (!dir_.empty()) fs::remove_all(dir_);
    }

    HarnessRun run(const std::string& script, int ticks, const std::string& extra) {
        const fs::path scriptPath = dir_ / "script.txt";
        std::ofstream(scriptPath) << script;
        const fs::path tracePath = dir_ / "trace.txt";
        const std::string cmd = "'" + harnessPath() + "' --quiet --describe --data '" + DKV_SAMPLE_DATA_DIR +
                                "' --ticks " + std::to_string(ticks) + " --script '" + scriptPath.string() +
                                "' --trace '" + tracePath.string() + "' " + extra + " 2>&1";
        HarnessRun r;
        FILE* p = popen(cmd.c_str(), "r");
        if (p == nullptr) return r;
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.output.append(buf, n);
        r.exitCode = pclose(p);
        std::ifstream trace(tracePath);
        std::string line;
        while (std::getline(trace, line)) {
            std::istringstream in(line);
            long tick = 0;
            unsigned long long hash = 0;
            int state = -1;
            in >> tick >> hash >> state;
            r.states.push_back(state);
        }
        return r;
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

    fs::path dir_;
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
