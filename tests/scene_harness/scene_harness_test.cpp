// Play on generated level 0, reached through the hidden level select, shot
// at logical widths 240, 427, 569 and 747 (and at 240 and 427 also from the
// in-between image): the ground tiles of the bottom map layer sit where the
// camera puts them, in the colours the data generator gave them, the
// weapon aura over the player shows at the player's place, the bottom HUD
// bar, its frames and the icon over it sit in the centred 240 px, and the
// scene covers the playfield.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/harness_process.h"

namespace dkv::test {
namespace {

namespace fs = std::filesystem;


// Level 0 through the hidden level select; play starts before tick `playAt`.
std::string toLevelZero(int& playAt) { return levelSelectScript(0, &playAt); }

// The value of a dumped static whose key ends in `name`.
int dumpedInt(const std::string& dump, const std::string& name) {
    std::istringstream in(dump);
    std::string line;
    while (std::getline(in, line)) {
        const size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        const std::string key = line.substr(0, eq);
        if (key == name || (key.size() > name.size() && key.compare(key.size() - name.size() - 1, name.size() + 1,
                                                                     "." + name) == 0))
            return std::stoi(line.substr(eq + 1));
    }
    ADD_FAILURE() << "no " << name << " in the dump";
    return 0;
}

// Fill colour (RGB) of ground tile t of level 0, from the generator: the
// bottom layer of level 0 is "/21" entry 3 in palette 0, and tile t is
// filled with palette index 1 + (t + 3) mod 12.
std::vector<uint32_t> groundColours() {
    const std::string script = "import sys; sys.path.insert(0, '" + std::string(DKV_SOURCE_DIR) +
                               "/tools/gendata'); import tiles, sheet\n"
                               "pal = tiles._palettes(3)[0]\n"
                               "for t in range(8): print(sheet.argb_of_1555(pal[1 + (t + 3) % 12]) & 0xFFFFFF)\n";
    std::vector<uint32_t> out;
    FILE* p = popen(("python3 -B -c \"" + script + "\"").c_str(), "r");
    if (p == nullptr) return out;
    unsigned long v = 0;
    while (fscanf(p, "%lu", &v) == 1) out.push_back(static_cast<uint32_t>(v));
    pclose(p);
    return out;
}

// The dumped field `field` of the first actor of `type` in the table.
int dumpedActorField(const std::string& dump, int type, const std::string& field) {
    std::map<std::string, std::map<std::string, std::string>> actors;  // "actor[k]" -> field -> value
    std::istringstream in(dump);
    std::string line;
    std::vector<std::string> order;
    while (std::getline(in, line)) {
        if (line.rfind("actor[", 0) != 0) continue;
        const size_t dot = line.find("].");
        const size_t eq = line.find('=');
        if (dot == std::string::npos || eq == std::string::npos) continue;
        const std::string who = line.substr(0, dot + 1);
        if (actors.find(who) == actors.end()) order.push_back(who);
        actors[who][line.substr(dot + 2, eq - dot - 2)] = line.substr(eq + 1);
    }
    for (const std::string& who : order) {
        auto& fields = actors[who];
        if (fields.count("type") != 0 && std::stoi(fields["type"]) == type && fields.count(field) != 0)
            return std::stoi(fields[field]);
    }
    ADD_FAILURE() << "no actor of type " << type << " with " << field << " in the dump";
    return 0;
}

// From the generator: the fill colour (palette index 1) of the HUD sheet 16
// and of the effect sheet 17, and the ink (index 3) of the interface sheet
// 33, as RGB.
struct SheetColours {
    uint32_t hudFill = 0, effectFill = 0, interfaceInk = 0;
};
SheetColours sheetColours() {
    const std::string script = "import sys; sys.path.insert(0, '" + std::string(DKV_SOURCE_DIR) +
                               "/tools/gendata'); import sprites, sheet\n"
                               "for n, i in ((16, 1), (17, 1), (33, 3)): "
                               "print(sheet.argb_of_1555(sprites.sprite(n).palettes[0][0][i]) & 0xFFFFFF)\n";
    SheetColours c;
    FILE* p = popen(("python3 -B -c \"" + script + "\"").c_str(), "r");
    if (p == nullptr) return c;
    unsigned long v[3] = {0, 0, 0};
    for (unsigned long& x : v)
        if (fscanf(p, "%lu", &x) != 1) break;
    pclose(p);
    c.hudFill = static_cast<uint32_t>(v[0]);
    c.effectFill = static_cast<uint32_t>(v[1]);
    c.interfaceInk = static_cast<uint32_t>(v[2]);
    return c;
}

class SceneHarness : public HarnessProcessTest, public ::testing::WithParamInterface<std::pair<int, bool>> {};

TEST_P(SceneHarness, GroundTilesSitWhereTheCameraPutsThem) {
    const auto [width, mid] = GetParam();
    const std::vector<uint32_t> colours = groundColours();
    ASSERT_EQ(colours.size(), 8u);
    int playAt = 0;
    const std::string script = toLevelZero(playAt);
    const int shotTick = playAt + 20;
    std::vector<std::string> extra = {"--width", std::to_string(width), mid ? "--mid-shot" : "--shot",
                                      std::to_string(shotTick), "shot.ppm", "--dump", std::to_string(shotTick),
                                      "dump.txt"};
    HarnessResult r = runScript(script, shotTick + 1, extra);
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    ASSERT_EQ(r.states.back(), 8);
    const PpmImage img = readPpm(dir_ / "shot.ppm");
    ASSERT_EQ(img.width, width);
    ASSERT_EQ(img.height, 320);
    const std::string dump = readTextFile(dir_ / "dump.txt");
    const int camX = dumpedInt(dump, "cameraX");
    const int camY = dumpedInt(dump, "cameraY");

    // Ground row 16 of the map (level y 320..339), sampled inside each tile
    // away from its border, number and corner mark, and above the bottom HUD
    // bar (from screen y 293) and its icons (from y 288).
    const int sy = 16 * 20 - camY + 4;
    ASSERT_GE(sy, 0);
    ASSERT_LT(sy, 320);
    // The level shows at screen x = level x - camX + offset; on the wide
    // screen the offset is where the colour run of the ground matches.
    int bestOffset = 0, bestRun = -1;
    for (int offset = 0; offset <= width - 240; ++offset) {
        int run = 0;
        for (int c = 0; c < 40; ++c) {
            const int sx = c * 20 - camX + offset + 10;
            if (sx < 0 || sx >= width) continue;
            if (img.at(sx, sy) == colours[static_cast<size_t>(c % 8)]) ++run;
        }
        if (run > bestRun) {
            bestRun = run;
            bestOffset = offset;
        }
    }
    int visible = 0;
    for (int c = 0; c < 40; ++c) {
        const int sx = c * 20 - camX + bestOffset + 10;
        if (sx >= 0 && sx < width) ++visible;
    }
    // Every visible ground tile but at most one (under the player) matches.
    EXPECT_GE(visible, width / 20 - 1);
    EXPECT_GE(bestRun, visible - 1) << "offset " << bestOffset << " camera " << camX << "," << camY;
    if (width == 240) EXPECT_EQ(bestOffset, 0);

    // The weapon aura (type 39) over the player: a 14 x 14 box of sheet 17
    // around its position, stepping right by up to 3 px with its pictures;
    // the row 6 px above its position is its fill colour at its x.
    const SheetColours sc = sheetColours();
    ASSERT_NE(sc.effectFill, 0u);
    const int auraX = dumpedActorField(dump, 39, "positionX");
    const int auraY = dumpedActorField(dump, 39, "positionY");
    const int ax = auraX - camX + bestOffset;
    const int ay = auraY - camY - 6;
    ASSERT_GE(ax, 0);
    ASSERT_LT(ax, width);
    EXPECT_EQ(img.at(ax, ay), sc.effectFill) << "aura at " << auraX << "," << auraY;

    // The bottom HUD bar in the centred 240 px: its orange top line (y 294),
    // black inside, frame 98 of the HUD sheet (an 18 x 12 box around
    // (45, 294)) in its fill colour, and the interface icon 35 over the bar
    // (a disc of the ink colour around (9, 306)).
    const int bar = (width - 240) / 2;
    EXPECT_EQ(img.at(bar + 120, 294), 0xEF7204u);
    EXPECT_EQ(img.at(bar, 300), 0xEF7204u);
    EXPECT_EQ(img.at(bar + 239, 300), 0xEF7204u);
    EXPECT_EQ(img.at(bar + 120, 310), 0x000000u);
    EXPECT_EQ(img.at(bar + 37, 289), sc.hudFill);
    EXPECT_EQ(img.at(bar + 9, 306), sc.interfaceInk);

    // Nothing of the white the images start with is left in the playfield
    // above the ground.
    int white = 0;
    for (int y = 0; y < sy; ++y)
        for (int x = 0; x < width; ++x)
            if (img.at(x, y) == 0xFFFFFF) ++white;
    EXPECT_EQ(white, 0);
}

// The replay check on 600 ticks of play: the scene covers the in-between
// image, so every replayed frame matches.
TEST_F(SceneHarness, ReplayOfPlayMatches) {
    int playAt = 0;
    const std::string script = toLevelZero(playAt);
    HarnessResult r = runScript(script, playAt + 600, {"--verify-replay"});
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_EQ(r.states.back(), 8);
    const std::string out = r.out + r.err;
    const size_t at = out.find("replay: ");
    ASSERT_NE(at, std::string::npos) << out;
    int ticks = 0, mismatches = -1;
    ASSERT_EQ(std::sscanf(out.c_str() + at, "replay: %d world ticks reproduced exactly at alpha 1, %d mismatches", &ticks,
                          &mismatches),
              2)
        << out.substr(at);
    EXPECT_GE(ticks, 600);
    EXPECT_EQ(mismatches, 0);
}

INSTANTIATE_TEST_SUITE_P(Widths, SceneHarness,
                         ::testing::Values(std::make_pair(240, false), std::make_pair(427, false),
                                           std::make_pair(569, false), std::make_pair(747, false),
                                           std::make_pair(240, true), std::make_pair(427, true)));

}  // namespace
}  // namespace dkv::test
