/*
 * Checks two things: the PPM image encoder and writer, and the HarnessHost's resources, saves and
 * logging. encodePpm writes a binary P6 header and then three bytes, red, green and blue, for each
 * ARGB pixel, dropping the alpha byte. The file helpers return false on failure and leave the
 * output vector unchanged. HarnessHost reads resources from its dataFolder and keeps saves in an
 * in-memory saveStore. Its log lines get a "[game] " prefix unless quietLog is set.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "harness/frame_image.h"
#include "harness/harness_host.h"
#include "tests/support/java_test_helpers.h"

namespace dkv::harness {
namespace {

// Temporary files go under the build folder with a "harness-test-" prefix.
std::string tempPath(const std::string& name) { return std::string(DKV_BINARY_DIR) + "/harness-test-" + name; }

using dkv::test::readAll;

TEST(FrameImage, PpmHeaderAndPixelOrder) {
    const uint32_t pixels[] = {0xFF102030u, 0x00A0B0C0u, 0x80FFFFFFu, 0x12000001u, 0xFFFF0000u, 0xFF0000FFu};
    std::vector<uint8_t> ppm = encodePpm(pixels, 3, 2);
    std::string header = "P6\n3 2\n255\n";
    // 3 x 2 pixels at three bytes each gives 18 body bytes.
    ASSERT_EQ(ppm.size(), header.size() + 18);
    EXPECT_EQ(std::string(ppm.begin(), ppm.begin() + header.size()), header);
    const std::vector<uint8_t> body(ppm.begin() + header.size(), ppm.end());
    // Each pixel gives red, green and blue in that order. The alpha byte is dropped even when it
    // is 0, so 0x00A0B0C0 still yields A0 B0 C0.
    const std::vector<uint8_t> expected = {0x10, 0x20, 0x30, 0xA0, 0xB0, 0xC0, 0xFF, 0xFF, 0xFF,
                                           0x00, 0x00, 0x01, 0xFF, 0x00, 0x00, 0x00, 0x00, 0xFF};
    EXPECT_EQ(body, expected);
}

TEST(FrameImage, ScreenSizedFileIsExact) {
    std::vector<uint32_t> screen(240 * 320, 0xFF336699u);
    std::string path = tempPath("screen.ppm");
    ASSERT_TRUE(writePpm(path, screen.data(), 240, 320));
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(readFileBytes(path, bytes));
    // The header "P6\n240 320\n255\n" is 15 bytes, and 240 * 320 * 3 = 230400.
    EXPECT_EQ(bytes.size(), 15u + 230400u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 15), "P6\n240 320\n255\n");
    EXPECT_EQ(bytes[15], 0x33);
    EXPECT_EQ(bytes.back(), 0x99);
    std::remove(path.c_str());
    // A null buffer with zero size still yields the header alone.
    EXPECT_EQ(encodePpm(nullptr, 0, 0).size(), std::string("P6\n0 0\n255\n").size());
    EXPECT_FALSE(writePpm(std::string(DKV_BINARY_DIR) + "/no-such-dir/x.ppm", screen.data(), 240, 320));
}

TEST(HarnessHost, ResourcesComeFromTheDataFolder) {
    std::string folder = tempPath("data");
    std::vector<uint8_t> content = {1, 2, 0, 255};
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(writeFileBytes(folder + "/7", content.data(), content.size()));
    HarnessHost host;
    host.dataFolder = folder;
    // Preloaded so the test can show that a failed read leaves the earlier contents in place.
    std::vector<uint8_t> out = {9};
    ASSERT_TRUE(host.readResource("7", out));
    EXPECT_EQ(out, content);
    EXPECT_FALSE(host.readResource("8", out));
    EXPECT_EQ(out, content);
    std::remove((folder + "/7").c_str());
}

TEST(HarnessHost, SavesLiveInMemory) {
    HarnessHost host;
    std::vector<uint8_t> out = {42};
    EXPECT_FALSE(host.readSave("kestrel.sav", out));
    EXPECT_EQ(out, std::vector<uint8_t>{42});
    EXPECT_TRUE(host.writeSave("kestrel.sav", {1, 2, 3}));
    // The second write replaces the first value. Lookups are case-sensitive, and only one entry
    // remains.
    EXPECT_TRUE(host.writeSave("kestrel.sav", {4}));
    EXPECT_FALSE(host.readSave("Kestrel.sav", out));
    ASSERT_TRUE(host.readSave("kestrel.sav", out));
    EXPECT_EQ(out, std::vector<uint8_t>{4});
    EXPECT_EQ(host.saveStore.size(), 1u);
}

TEST(HarnessHost, LogLinesUnlessQuiet) {
    std::FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    HarnessHost host;
    host.logStream = f;
    host.log("hello");
    host.quietLog = true;
    host.log("hidden");
    host.quietLog = false;
    host.log("");
    // The hidden line is absent, and an empty message still gives a prefixed line.
    EXPECT_EQ(readAll(f), "[game] hello\n[game] \n");
    std::fclose(f);
}

TEST(HarnessHost, FileReadsFailCleanly) {
    std::vector<uint8_t> out = {5};
    EXPECT_FALSE(readFileBytes(tempPath("absent.bin"), out));
    EXPECT_EQ(out, std::vector<uint8_t>{5});
    std::string path = tempPath("empty.bin");
    ASSERT_TRUE(writeFileBytes(path, nullptr, 0));
    ASSERT_TRUE(readFileBytes(path, out));
    EXPECT_TRUE(out.empty());
    std::remove(path.c_str());
    // Passing a folder path must fail as well.
    EXPECT_FALSE(readFileBytes(DKV_BINARY_DIR, out));  // a folder is not a file
}

}  // namespace
}  // namespace dkv::harness
