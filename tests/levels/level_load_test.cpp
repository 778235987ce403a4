// Loading the generated levels step by step: every played level, "/2" read
// once, unload releasing everything, and the background images.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "actors/core/actor.h"
#include "game/flow/game_statics.h"
#include "game/world/background_images.h"
#include "game/world/level_loader.h"
#include "game/world/resource_pack.h"
#include "game/world/shared_tables.h"
#include "game/world/text_banks.h"
#include "harness/state_visitor.h"
#include "runtime/midp/image.h"
#include "runtime/random.h"
#include "sprites/frame_sheet.h"
#include "tests/support/fake_host.h"
#include "tests/support/java_test_helpers.h"

namespace dkv::test {
namespace {

// A fresh game with bank 0 and the boot sheets, as after the boot loader.
class LevelLoad : public ::testing::Test {
protected:
    void SetUp() override {
        resetFakeHost();
        if (!std::filesystem::exists(std::filesystem::path(DKV_SAMPLE_DATA_DIR) / "20"))
            GTEST_SKIP() << "generated sample data missing";
        fakeHost().resourceDir = DKV_SAMPLE_DATA_DIR;
        boot();
    }
    void TearDown() override {
        unloadLevel();
        resetPackState();
    }

    static void boot() {
        initGameStatics();
        initActorStatics();
        initFrameSheetStatics();
        resetPackState();
        Game::random = make<Random>(7);
        Game::s_frameSheets = newArray<Ref<FrameSheet>>(52);
        loadTrigTable();
        loadIntTables();  // the actor statistics that spawning reads
        loadTextBank(0);
        openPack(u"/2"_js);
        for (int32_t n : {16, 17, 31, 33}) Game::s_frameSheets[n] = loadFrameSheet(n);
        closePack();
        Game::state = 9;
    }

    // Steps 1..79 as the loading state runs them; the step that completed.
    static int32_t load(int32_t level) {
        Game::levelIndex = level;
        for (int32_t step = 1; step <= 200; ++step) {
            if (loadLevelStep(step)) return step;
        }
        return -1;
    }

    // The dump keys ("e." Game, "b." Actor) of the statics named.
    static std::set<std::string> keysOf(std::initializer_list<const char*> names) {
        std::map<std::string, std::string> keyOf;
#define GAME_STATIC(type, name, key) keyOf[#name] = std::string("e.") + (key);
#define GAME_STATIC_INIT(type, name, key, ...) keyOf[#name] = std::string("e.") + (key);
#include "game/flow/game_statics.def"
#define ACTOR_STATIC(type, name, key) keyOf[#name] = std::string("b.") + (key);
#define ACTOR_STATIC_INIT(type, name, key, ...) keyOf[#name] = std::string("b.") + (key);
#include "actors/core/actor_statics.def"
        std::set<std::string> keys;
        for (const char* n : names) {
            const auto at = keyOf.find(n);
            EXPECT_NE(at, keyOf.end()) << n;
            if (at != keyOf.end()) keys.insert(at->second);
        }
        return keys;
    }

    static std::vector<std::string> dump() {
        std::vector<std::string> lines;
        harness::collectStateDump(lines);
        return lines;
    }
};

TEST_F(LevelLoad, EveryPlayedLevelLoadsThroughItsSteps) {
    for (int32_t level : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 16}) {
        resetFakeHost();
        fakeHost().resourceDir = DKV_SAMPLE_DATA_DIR;
        ASSERT_EQ(load(level), kLevelLoadSteps) << level;
        for (const std::string& line : fakeHost().logLines) ADD_FAILURE() << "level " << level << ": " << line;
        ASSERT_TRUE(Game::player) << level;
        EXPECT_EQ(Game::player->type, 0);
        EXPECT_TRUE(Game::s_collisionMap) << level;
        EXPECT_GE(Game::s_mapWidth, 12);
        EXPECT_EQ(Game::levelPixelWidth, Game::s_mapWidth * 20);
        EXPECT_TRUE(Game::s_bottomLayerSheet) << level;
        EXPECT_TRUE(Game::s_upperLayerSheet) << level;
        EXPECT_EQ(static_cast<bool>(Game::s_tilesetImage), level != 10) << level;
        EXPECT_TRUE(Game::s_texts[level == 16 ? 12 : level + 1]) << level;
        EXPECT_TRUE(Game::s_auraActor) << "the weapon aura of the last step";
        for (int32_t i = 0; i < Game::s_collisionMap->length; ++i) EXPECT_NE(Game::s_collisionMap[i], -1);
        unloadLevel();
    }
}

TEST_F(LevelLoad, SpritePackIsUnpackedOnce) {
    resetFakeHost();
    fakeHost().resourceDir = DKV_SAMPLE_DATA_DIR;
    ASSERT_EQ(load(0), kLevelLoadSteps);
    const auto& asked = fakeHost().resourceRequests;
    for (const char* name : {"/2", "/2.1", "/2.2"}) {
        const auto n = std::count_if(asked.begin(), asked.end(), [&](const std::string& s) {
            return s == name || s == std::string(name).substr(1);
        });
        EXPECT_EQ(n, 1) << name;
    }
}

TEST_F(LevelLoad, NeededSpritesFollowTheLevelAndTheObjects) {
    Game::levelIndex = 0;
    Game::s_objectList = nullptr;
    markNeededSprites();
    std::vector<int32_t> needed;
    for (int32_t i = 0; i < 52; ++i)
        if (Game::s_spriteNeeded[i] == 1) needed.push_back(i);
    // Level 0 needs sheet 13, which is the sheet of type 90: 14 and 15 follow.
    EXPECT_EQ(needed, (std::vector<int32_t>{3, 13, 14, 15, 16, 17, 19, 22, 23, 31, 35, 37, 38, 42, 49, 50, 51}));
    // Level 4 without objects of types 73 and 83: no sprite 19.
    Game::levelIndex = 4;
    markNeededSprites();
    EXPECT_EQ(Game::s_spriteNeeded[19], 0);
    // An object of type 83 brings its sheet, 19 and 44.
    const int8_t list[] = {2, 83, 0, 1, 5};  // count 2: type 83, uid 1281
    Game::s_objectList = toByteArray(std::vector<uint8_t>(list, list + 5));
    markNeededSprites();
    EXPECT_EQ(Game::s_spriteNeeded[47], 1);
    EXPECT_EQ(Game::s_spriteNeeded[19], 1);
    EXPECT_EQ(Game::s_spriteNeeded[44], 1);
}

TEST_F(LevelLoad, ObjectListWalkEndsOnABrokenRecord) {
    Game::levelIndex = 1;
    // A type-41 record, then one whose count runs past the end.
    Game::s_objectList = toByteArray({1, 41, 0, 5, 48, 0});
    markNeededSprites();
    EXPECT_EQ(Game::s_spriteNeeded[36], 1);
    ASSERT_EQ(fakeHost().logLines.size(), 1u);
    Game::s_objectList = toByteArray({1, 41, 0, 0xFF});  // a negative count
    markNeededSprites();
    EXPECT_EQ(fakeHost().logLines.size(), 2u);
}

TEST_F(LevelLoad, Level16ReadsBank12AndIgnoresTheKilledList) {
    Game::s_levelKilledIds = newShortArray(30);
    Game::s_levelKilledIds[0] = 0;  // the player's uid
    Game::s_killedCount = 1;
    ASSERT_EQ(load(16), kLevelLoadSteps);
    EXPECT_TRUE(Game::s_texts[12]);
    EXPECT_TRUE(Game::player);
}

TEST_F(LevelLoad, UnloadReleasesEverythingLevelBound) {
    Game::levelIndex = 2;
    const std::vector<std::string> before = dump();
    const int64_t seed = Game::random->seed;  // spawning places particles with random draws
    ASSERT_EQ(load(2), kLevelLoadSteps);
    unloadLevel();
    const std::vector<std::string> once = dump();
    Game::random->seed = seed;
    ASSERT_EQ(load(2), kLevelLoadSteps);
    unloadLevel();
    const std::vector<std::string> twice = dump();
    EXPECT_EQ(once, twice);
    EXPECT_FALSE(Game::player);
    EXPECT_EQ(Game::actorCount, 0);
    EXPECT_FALSE(Game::s_collisionMap);
    EXPECT_FALSE(Game::s_objectList);
    EXPECT_FALSE(Game::s_frameSheets[3]);
    EXPECT_TRUE(Game::s_frameSheets[33]);
    EXPECT_FALSE(Game::s_texts[3]);
    EXPECT_TRUE(Game::s_texts[0]);
    // Against the game before the load: every static is as it was, but for
    // what a level leaves behind on purpose.
    const std::set<std::string> leftBehind = keysOf({
        // the last level's size, object record, sheet choice and kill list
        "s_mapWidth", "s_mapHeight", "levelPixelWidth", "s_levelPixelHeight", "s_objectRecord", "s_spriteNeeded",
        "s_levelKilledIds", "s_killedCount",
        // particles, shade rectangles and background pictures stay until the
        // next level sets its own; the tile cache's image is kept for it
        "s_levelParticles", "s_shadeRects", "s_backgroundImages", "s_tileCacheImage", "s_tileCacheGraphics",
        "s_tileCacheDirty",
        // the reset values of the level state (no modal event, no slow
        // motion, no badge, no background cinematic, no weapon key)
        "s_modalType", "s_slowMotionMode", "s_slowMotionDivisor", "s_badgeText", "s_bgCinematics",
        "s_weaponKeySwitch",
        // the effect tables go with the level's actors and are made on use
        "s_weapon1Effects", "s_playerShots",
        // the spawn-record pool keeps the rows the level's respawnable actors
        // filled; only their count goes back to 0, so the next level reuses them
        "s_spawnRecords",
        // the random draws of the spawn, the pack reader's and the decoder's
        // scratch buffers
        "random", "s_skipBuffer"});
    ASSERT_EQ(before.size(), once.size());
    for (size_t i = 0; i < before.size(); ++i) {
        const std::string key = before[i].substr(0, before[i].find('='));
        if (key == "d.a" || leftBehind.count(key) != 0) continue;  // d.a: the sheet decoder's buffer
        EXPECT_EQ(before[i], once[i]);
    }
}

TEST(BackgroundImages, StripRowsFollowTheirRamp) {
    Arr<int32_t> px = newIntArray(20 * 102);
    fillGradient(0, 0, 0, 101, 0, 250, 20, 0, px, 20, 0x01F3F9);
    const auto alpha = [&](int32_t x, int32_t y) { return (static_cast<uint32_t>(px[y * 20 + x]) >> 24) & 0xFF; };
    // step 633: row 68 holds 68 * 633 (alpha 168), row 100 holds 4 * 633.
    EXPECT_EQ(alpha(10, 68), (68u * 633u) >> 8);
    EXPECT_EQ(alpha(10, 100), (4u * 633u) >> 8);
    EXPECT_EQ(alpha(0, 68), ((68u * 633u / 5u) * 1u) >> 8);
    EXPECT_EQ(alpha(3, 68), ((68u * 633u / 5u) * 4u) >> 8);
    EXPECT_EQ(alpha(19, 68), ((68u * 633u / 5u) * 1u) >> 8);
    EXPECT_EQ(px[101 * 20 + 5], 0) << "the last row stays transparent";
    EXPECT_EQ(px[10 * 20 + 10] & 0xFFFFFF, 0x01F3F9);
}

TEST(BackgroundImages, RayColumnsAreShiftedByOne) {
    Arr<int32_t> px = newIntArray(34 * 121);
    fillGradient(0, 0, 34, 74, 128, 6, 38, 53, px, 34, 0x009FFF);
    const auto alpha = [&](int32_t x, int32_t y) { return (static_cast<uint32_t>(px[y * 34 + x]) >> 24) & 0xFF; };
    EXPECT_EQ(alpha(0, 0), 124u) << "column 1 covers column 0";
    EXPECT_EQ(alpha(0, 37), 124u);
    EXPECT_EQ(alpha(0, 38), 0u);
    EXPECT_EQ(alpha(32, 69), 9u);
    EXPECT_EQ(alpha(32, 120), 9u);
    for (int32_t y = 0; y < 121; ++y) EXPECT_EQ(px[y * 34 + 33], 0) << y;
}

TEST(BackgroundImages, NarrowStripsSpillIntoTheNextRow) {
    Arr<int32_t> px = newIntArray(2 * 102);
    fillGradient(0, 0, 0, 101, 0, 250, 2, 0, px, 2, 0x01F3F9);
    const int32_t row100 = 633 * 4;
    const auto alphaAt = [&](int32_t i) { return (static_cast<uint32_t>(px[i]) >> 24) & 0xFF; };
    EXPECT_EQ(alphaAt(202), static_cast<uint32_t>((row100 / 5 * 3) >> 8));
    EXPECT_EQ(alphaAt(203), static_cast<uint32_t>((row100 / 5 * 4) >> 8));
}

TEST(BackgroundImages, ZeroRowsRaiseAndLevelsWithoutImagesGetNulls) {
    Arr<int32_t> px = newIntArray(10);
    EXPECT_EQ(thrownClass([&] { fillGradient(0, 3, 0, 3, 0, 250, 2, 0, px, 2, 0); }),
              "java.lang.ArithmeticException");
    initGameStatics();
    Game::levelIndex = 4;
    buildBackgroundImages();
    for (int32_t i = 0; i < 11; ++i) EXPECT_FALSE(Game::s_backgroundImages[i]);
    Game::levelIndex = 5;
    buildBackgroundImages();
    for (int32_t i = 0; i < 11; ++i) EXPECT_TRUE(Game::s_backgroundImages[i]) << i;
    EXPECT_EQ(Game::s_backgroundImages[9]->getWidth(), 4);
    Game::s_backgroundImages = nullptr;
}

}  // namespace
}  // namespace dkv::test
