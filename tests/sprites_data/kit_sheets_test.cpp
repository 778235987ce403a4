// The data kit's sprite sheets (tools/gendata, written independently of the
// reader): every sheet loads without a report, and every module of the pixel
// forms decodes, in every palette of its image, to the colours the kit's
// sheet model gives it. Also the sheets as the game reads them from pack "/2".
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/world/resource_pack.h"
#include "runtime/midp/graphics.h"
#include "runtime/midp/image.h"
#include "sprites/frame_sheet.h"
#include "tests/support/fake_host.h"
#include "tests/support/java_test_helpers.h"

namespace dkv::test {
namespace {

// Set once by SetUpTestSuite and empty until then. An empty g_dumpDir makes every test skip in
// SetUp. g_dumpDir holds the dumped sheets, and g_dataDir holds the packs gendata writes.
std::string g_dumpDir;
std::string g_dataDir;

// True only when the shell command exits with status 0.
bool run(const std::string& cmd) { return std::system(cmd.c_str()) == 0; }

class KitSheets : public ::testing::Test {
protected:
    // Runs once before the suite. It checks for Python 3.6 or later, then writes the sheet dump
    // and the kit's data. If any step fails, the directories stay or become empty, so the tests
    // skip rather than fail.
    static void SetUpTestSuite() {
        if (!run("python3 -c 'import sys; sys.exit(0 if sys.version_info >= (3, 6) else 1)' > /dev/null 2>&1")) return;
        const std::string base = std::string(DKV_BINARY_DIR) + "/sprites_data_test";
        g_dumpDir = base + "/dump";
        g_dataDir = base + "/data";
        const std::string src = DKV_SOURCE_DIR;
        // The || short-circuits, so gendata does not run when the dump script fails.
        if (!run("python3 " + src + "/tests/sprites_data/dump_sheets.py " + src + " " + g_dumpDir) ||
            !run("python3 " + src + "/tools/gendata/gendata.py --out " + g_dataDir + " > /dev/null")) {
            g_dumpDir.clear();
            g_dataDir.clear();
        }
    }
    // Resetting the fake host gives each test an empty logLines, which these tests read as "no
    // report". The frame sheet statics are set up before any Load.
    void SetUp() override {
        if (g_dumpDir.empty()) GTEST_SKIP() << "python3 or the data kit is not available";
        resetFakeHost();
        initFrameSheetStatics();
    }
    // Loads <name>.bin from offset 0. Nothing here checks the result; callers look at
    // fakeHost().logLines.
    static Ref<FrameSheet> loadFile(const std::string& name) {
        Arr<int8_t> a = toByteArray(readFileBytes(g_dumpDir + "/" + name + ".bin"));
        Ref<FrameSheet> s = make<FrameSheet>();
        s->Load(a, 0);
        return s;
    }
    // Gives one sheet name per line, skipping blank lines. A missing file gives an empty list.
    static std::vector<std::string> names() {
        std::ifstream f(g_dumpDir + "/names.txt");
        std::vector<std::string> out;
        for (std::string line; std::getline(f, line);)
            if (!line.empty()) out.push_back(line);
        return out;
    }
};

// Each line of <name>.txt holds a module index, a palette index, then the expected pixels as hex
// ARGB words in pixel order.
TEST_F(KitSheets, EveryModuleDecodesToTheKitsColours) {
    int modulesChecked = 0;
    for (const std::string& name : names()) {
        resetFakeHost();
        Ref<FrameSheet> s = loadFile(name);
        // gtest streams the message only on failure, so logLines[0] is read only when a line
        // exists.
        ASSERT_TRUE(fakeHost().logLines.empty()) << name << ": " << fakeHost().logLines[0];
        std::ifstream f(g_dumpDir + "/" + name + ".txt");
        for (std::string line; std::getline(f, line);) {
            std::istringstream in(line);
            int module = 0, palette = 0;
            in >> module >> palette;
            s->currentPalette = palette;
            Arr<int32_t> px = s->DecodeImage(module, 0);
            ASSERT_FALSE(px.isNull()) << name << " module " << module;
            std::string hex;
            int i = 0;
            bool same = true;
            // The first wrong pixel reports where it is and ends this module. Pixels past the last
            // listed word are not compared.
            while (in >> hex) {
                const uint32_t want = static_cast<uint32_t>(std::stoul(hex, nullptr, 16));
                if (static_cast<uint32_t>(px[i]) != want) {
                    ADD_FAILURE() << name << " module " << module << " palette " << palette << " pixel " << i
                                  << ": got " << std::hex << static_cast<uint32_t>(px[i]) << " want " << want;
                    same = false;
                    break;
                }
                ++i;
            }
            // After a mismatch, the rest of this sheet is skipped and the failing module is not
            // counted.
            if (!same) break;
            ++modulesChecked;
        }
    }
    // Keeps the test from passing when the dump writes few or no module lines.
    EXPECT_GT(modulesChecked, 500);
}

TEST_F(KitSheets, StoredPngFormsBuildTheirImages) {
    // Title: single stored PNG, 2 palettes; sheet 5: one PNG per image.
    Ref<FrameSheet> title = loadFile("title");
    ASSERT_TRUE(fakeHost().logLines.empty());
    // BuildModuleImages(palette, 0, -1, -1) fills moduleImages[palette], giving one image for
    // palette 0 and one for palette 1.
    title->BuildModuleImages(0, 0, -1, -1);
    title->BuildModuleImages(1, 0, -1, -1);
    ASSERT_TRUE(fakeHost().logLines.empty());
    Ref<Image> night = title->moduleImages[0][0], day = title->moduleImages[1][0];
    ASSERT_FALSE(night.isNull());
    ASSERT_FALSE(day.isNull());
    EXPECT_EQ(night->getWidth(), 240);
    EXPECT_EQ(night->getHeight(), 230);
    EXPECT_NE(night->pixels, day->pixels);  // different palettes patched in
    // The frame paints from the cached image: frame 0's part sits at (-120, -127).
    Ref<Image> screen = Image::createImage(240, 320);
    Ref<Graphics> g = screen->getGraphics();
    title->currentPalette = 1;
    title->PaintFrame(g, 0, 120, 127, 0, 0, 0);
    EXPECT_TRUE(fakeHost().logLines.empty());
    int opaque = 0;
    // Samples every 7th row and 3rd column, which is 33 x 80 = 2640 points.
    for (int y = 0; y < 230; y += 7)
        for (int x = 0; x < 240; x += 3) {
            const uint32_t src = day->pixels[size_t(y * 240 + x)];
            const uint32_t got = screen->pixels[size_t(y * 240 + x)];
            // Fully opaque pixels must be copied exactly. Fully transparent ones must leave the
            // screen at 0xFFFFFFFF. Partly transparent pixels are not checked.
            if ((src >> 24) == 0xFF) {
                ++opaque;
                EXPECT_EQ(got, src) << x << "," << y;
            } else if ((src >> 24) == 0) {
                EXPECT_EQ(got, 0xFFFFFFFFu) << x << "," << y;
            }
        }
    EXPECT_GT(opaque, 100);

    // Sheet 5 gets its images from Load alone, so row 0 must already hold two distinct images.
    Ref<FrameSheet> s5 = loadFile("sheet5");
    ASSERT_TRUE(fakeHost().logLines.empty());
    ASSERT_FALSE(s5->moduleImages.isNull());
    ASSERT_GE(s5->moduleImages->length, 2);
    ASSERT_GE(s5->moduleImages[0]->length, 2);
    EXPECT_FALSE(s5->moduleImages[0][1].isNull());
    EXPECT_NE(s5->moduleImages[0][0]->pixels, s5->moduleImages[0][1]->pixels);
}

// Paints every frame with flags 0 to 3, then every animation frame. A JavaThrow becomes a failure
// naming the sheet and frame, and the loop goes on.
TEST_F(KitSheets, EveryFrameAndAnimationPaints) {
    Ref<Image> screen = Image::createImage(240, 320);
    Ref<Graphics> g = screen->getGraphics();
    for (const std::string& name : names()) {
        resetFakeHost();
        Ref<FrameSheet> s = loadFile(name);
        if (s->framePartCounts.isNull()) continue;
        // The single stored PNG form paints only from its images.
        if (s->formatFlags & FS_SINGLE_PNG)
            for (int p = 0; p < s->paletteCount; ++p) s->BuildModuleImages(p, 0, -1, -1);
        const int frames = s->framePartCounts->length;
        for (int f = 0; f < frames; ++f)
            for (int flags = 0; flags < 4; ++flags) {
                try {
                    s->PaintFrame(g, f, 120, 160, flags, 0, 0);
                } catch (const JavaThrow& t) {
                    ADD_FAILURE() << name << " frame " << f << ": " << toUtf8(t.exception->toString());
                }
            }
        if (!s->animFrameCounts.isNull())
            for (int a = 0; a < s->animFrameCounts->length; ++a)
                for (int k = 0; k < s->GetAnimFrameCount(a); ++k) s->PaintAnimFrame(g, a, k, 120, 160, 1, 0, 0);
        // Checked once per sheet, after all of its painting.
        EXPECT_TRUE(fakeHost().logLines.empty()) << name << ": " << fakeHost().logLines[0];
    }
}

// Each of the 52 entries of pack /2 must have the byte length of the dump's sheet<n>.bin. This
// ties pack entry n to sheet n.
TEST_F(KitSheets, SheetsReadFromPackTwo) {
    fakeHost().resourceDir = g_dataDir;
    int loaded = 0;
    for (int n = 0; n < 52; ++n) {
        openPack(u"/2"_js);
        Arr<int8_t> entry = loadPackEntry(n);
        closePack();
        ASSERT_FALSE(entry.isNull()) << n;
        Ref<FrameSheet> s = make<FrameSheet>();
        // Load is judged only by the final log check. That check covers all 52 loads, since the
        // host is not reset in between.
        s->Load(entry, 0);
        std::vector<uint8_t> file = readFileBytes(g_dumpDir + "/sheet" + std::to_string(n) + ".bin");
        ASSERT_EQ(entry->length, static_cast<int32_t>(file.size())) << n;
        ++loaded;
    }
    EXPECT_EQ(loaded, 52);
    EXPECT_TRUE(fakeHost().logLines.empty());
}

// The kit's "sheet-decode-bomb": a sheet of under 3 KB whose 40 palettes
// would each decode one 4096x4096 PNG again. The load stops at the sheet's
// pixel bound with OutOfMemoryError, reported like every failed load, after
// the first palette's image.
TEST_F(KitSheets, StoredPngPalettesAreBoundedPerSheet) {
    // Writes its own data set with the sheet-decode-bomb break. Unlike in SetUpTestSuite, a
    // failing generator fails this test.
    const std::string dir = std::string(DKV_BINARY_DIR) + "/sprites_data_test/decode-bomb";
    ASSERT_TRUE(run("python3 " + std::string(DKV_SOURCE_DIR) + "/tools/gendata/gendata.py --profile boot --out " + dir +
                    " --break sheet-decode-bomb > /dev/null"));
    fakeHost().resourceDir = dir;
    openPack(u"/2"_js);
    Arr<int8_t> entry = loadPackEntry(5);
    closePack();
    ASSERT_FALSE(entry.isNull());
    EXPECT_LT(entry->length, 3000);
    Ref<FrameSheet> s = make<FrameSheet>();
    s->Load(entry, 0);
    // The first log line must name FrameSheet.Load(). The OutOfMemoryError may be on any line, so
    // all lines are joined first.
    ASSERT_FALSE(fakeHost().logLines.empty());
    EXPECT_NE(fakeHost().logLines[0].find("FrameSheet.Load()"), std::string::npos) << fakeHost().logLines[0];
    std::string all;
    for (const std::string& l : fakeHost().logLines) all += l + "\n";
    EXPECT_NE(all.find("java.lang.OutOfMemoryError"), std::string::npos) << all;
    ASSERT_FALSE(s->moduleImages.isNull());
    // Row 0 keeps one slot for each of the 40 palettes, and only slot 0 holds an image.
    Arr<Ref<Image>> row = s->moduleImages[0];
    ASSERT_EQ(row->length, 40);
    EXPECT_FALSE(row[0].isNull());
    for (int k = 1; k < 40; ++k) EXPECT_TRUE(row[k].isNull()) << k;
}

}  // namespace
}  // namespace dkv::test
