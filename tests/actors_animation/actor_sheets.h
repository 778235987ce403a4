// Test sheets of the actor tests, made by make_test_sheets.py with the data
// kit's sheet model (see the layout there), and a fixture that stages bare
// actors on them: statics initialised, the test sheets in the sprite table,
// a player, and a 240 x 320 image as the frame's Graphics.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <system_error>
#include <initializer_list>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "actors/core/actor.h"
#include "game/flow/bridge.h"
#include "game/flow/game_statics.h"
#include "runtime/midp/graphics.h"
#include "runtime/midp/image.h"
#include "runtime/random.h"
#include "sprites/frame_sheet.h"
#include "tests/support/actor_probes.h"
#include "tests/support/fake_host.h"
#include "tests/support/java_test_helpers.h"

namespace dkv::test {

// Sprite-table entries the fixture fills: the actor sheet, and the glyph
// sheet standing for every table sheet the painters use.
inline constexpr int kActorSheet = 5;
inline constexpr int kGlyphTableSheets[] = {20, 33, 34, 40, 44, 46, 50};

// A Java int[] holding `values`.
inline Arr<int32_t> intArray(std::initializer_list<int32_t> values) {
    Arr<int32_t> a = newIntArray(static_cast<int32_t>(values.size()));
    int32_t i = 0;
    for (int32_t v : values) a[i++] = v;
    return a;
}

class TestSheets {
public:
    static TestSheets& get() {
        static TestSheets s;
        return s;
    }
    bool ok() const { return ok_; }
    Ref<FrameSheet> load(const std::string& name) const {
        Arr<int8_t> a = toByteArray(readFileBytes(dir_ + "/" + name + ".bin"));
        Ref<FrameSheet> s = make<FrameSheet>();
        s->Load(a, 0);
        return s;
    }
    // ARGB of pixel i (row-major) of `module` in `palette`, from the model.
    uint32_t colour(const std::string& sheet, int module, int palette, int i) const {
        return colours_.at({sheet, module, palette}).at(size_t(i));
    }

private:
    TestSheets() {
        // Every test program makes its own copy: ctest runs several programs that
        // use these sheets at once, and one must not read files another is writing.
        std::random_device rd;
        std::ostringstream name;
        name << std::hex << rd() << rd();
        dir_ = std::string(DKV_BINARY_DIR) + "/actor_test_sheets/" + name.str();
        const std::string cmd = "python3 " + std::string(DKV_SOURCE_DIR) +
                                "/tests/actors_animation/make_test_sheets.py " + DKV_SOURCE_DIR + " " + dir_;
        ok_ = std::system(cmd.c_str()) == 0;
        if (!ok_) return;
        for (const char* name : {"actor", "glyphs"}) {
            std::ifstream f(dir_ + "/" + name + ".txt");
            for (std::string line; std::getline(f, line);) {
                std::istringstream in(line);
                int m = 0, p = 0;
                in >> m >> p;
                std::vector<uint32_t> px;
                std::string hex;
                while (in >> hex) px.push_back(static_cast<uint32_t>(std::stoul(hex, nullptr, 16)));
                colours_[{name, m, p}] = px;
            }
        }
    }
    std::string dir_;

    ~TestSheets() {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    bool ok_ = false;
    std::map<std::tuple<std::string, int, int>, std::vector<uint32_t>> colours_;
};

class ActorStage : public ::testing::Test {
protected:
    static constexpr int kW = 240, kH = 320;
    static constexpr uint32_t kBack = 0xFF000000u;

    void SetUp() override {
        if (!TestSheets::get().ok()) GTEST_SKIP() << "python3 or the data kit is not available";
        resetFakeHost();
        initFrameSheetStatics();
        initGameStatics();
        initActorStatics();
        s_logicalWidth = 240;
        Game::random = make<Random>(int64_t{12345});
        actorSheet = TestSheets::get().load("actor");
        glyphSheet = TestSheets::get().load("glyphs");
        Game::s_frameSheets = newArray<Ref<FrameSheet>>(52);
        Game::s_frameSheets[kActorSheet] = actorSheet;
        for (int n : kGlyphTableSheets) Game::s_frameSheets[n] = glyphSheet;
        Game::s_font = glyphSheet;
        image = Image::createImage(kW, kH);
        g = image->getGraphics();
        g->setColor(static_cast<int32_t>(kBack));
        g->fillRect(0, 0, kW, kH);
        Game::graphics = g;
        Actor::s_graphics = g;
        Game::cameraX = 0;
        Game::cameraY = 0;
        Game::s_frameMs = 50;
        Game::s_frameSteps = 1;
        Game::stateFrame = 0;
        Game::s_levelKinds = newIntArray(20);
        Game::levelIndex = 0;
        player = make<Actor>();
        player->type = 0;
        setPosition(*player, 100, 100);
        Game::player = player;
    }
    void TearDown() override {
        Game::player.reset();
        Game::graphics.reset();
        Actor::s_graphics.reset();
        Actor::s_lastCreated.reset();
        Actor::s_boss.reset();
    }

    // A bare actor of `type` on the actor sheet at (x, y).
    Ref<Actor> actorAt(int type, int x, int y) {
        Ref<Actor> a = make<Actor>();
        a->type = type;
        a->sprite = actorSheet;
        a->uid = 7;
        setPosition(*a, x, y);
        return a;
    }
    uint32_t pixel(int x, int y) {
        return image->pixels[size_t(y) * size_t(kW) + size_t(x)];
    }
    void clearImage() {
        g->setClip(0, 0, kW, kH);
        g->setColor(static_cast<int32_t>(kBack));
        g->fillRect(0, 0, kW, kH);
    }

    Ref<FrameSheet> actorSheet, glyphSheet;
    Ref<Image> image;
    Ref<Graphics> g;
    Ref<Actor> player;
};

}  // namespace dkv::test
