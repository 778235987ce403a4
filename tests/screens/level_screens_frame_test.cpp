// The screens over a level, drawn at the logical widths 240 and 427 on a
// loaded generated level: the death screen and both its answers, the
// level-end card at rest and the upgrade screen. Each frame is also written
// as a PPM under the build tree for a look.
#include <filesystem>
#include <fstream>
#include <string>

#include "game/flow/invest_screens.h"
#include "tests/menus/menu_fixture.h"

namespace dkv::test {
namespace {

class LevelScreenFrames : public MenuGame, public ::testing::WithParamInterface<int> {
protected:
    int width() const { return GetParam(); }
    int left() const { return (width() - 240) / 2; }

    // Boots at the width, loads level 0 and starts play.
    void playLevel0() {
        applyDisplayConfig(DisplayConfig{width(), false, false});
        startGame(1234, true);
        for (int i = 0; i < 200 && Game::state != GS_SOUND_QUESTION; ++i) tickGame();
        tapUntilLeaves(kKeyRightSoftkey, GS_SOUND_QUESTION);
        tap(digitKey(1));
        ASSERT_EQ(Game::state, GS_MAIN_MENU);
        Game::levelIndex = 0;
        setGameState(GS_LOADING);
        ticks(82);
        tap(kKeyFire);
        ASSERT_EQ(Game::state, GS_PLAYING);
        ticks(2);
    }

    uint32_t pixel(int x, int y) const {
        FrameView f = currentFrame();
        return f.pixels[static_cast<size_t>(y) * static_cast<size_t>(f.width) + static_cast<size_t>(left() + x)] &
               0xFFFFFFu;
    }
    int litPixels(int x, int y, int w, int h) const {
        int n = 0;
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i)
                if (pixel(i, j) != 0) ++n;
        return n;
    }
    void writeFrame(const std::string& name) const {
        FrameView f = currentFrame();
        const std::filesystem::path dir = std::filesystem::path(DKV_BINARY_DIR) / "screen-frames";
        std::filesystem::create_directories(dir);
        std::ofstream out(dir / (name + "-" + std::to_string(width()) + ".ppm"), std::ios::binary);
        out << "P6\n" << f.width << " " << f.height << "\n255\n";
        for (int i = 0; i < f.width * f.height; ++i) {
            const uint32_t p = f.pixels[i];
            const char rgb[3] = {static_cast<char>(p >> 16), static_cast<char>(p >> 8), static_cast<char>(p)};
            out.write(rgb, 3);
        }
    }
};

TEST_P(LevelScreenFrames, DeathScreenAndItsAnswers) {
    playLevel0();
    setGameState(GS_DEATH);
    ticks(3);
    writeFrame("death");
    ASSERT_EQ(Game::state, GS_DEATH);
    EXPECT_EQ(pixel(100, 60), 0u);           // inside the black panel
    EXPECT_GT(litPixels(30, 180, 180, 30), 50);  // the question
    EXPECT_GT(litPixels(0, 300, 240, 20), 50);   // yes / no
    // Yes: the level restarts from the record and play goes on.
    tap(kKeyLeftSoftkey);
    for (int i = 0; i < 8 && Game::state == GS_DEATH; ++i) tickGame();
    EXPECT_EQ(Game::state, GS_PLAYING);
    // No: the map opens on the level.
    setGameState(GS_DEATH);
    ticks(2);
    tap(kKeyRightSoftkey);
    for (int i = 0; i < 8 && Game::state == GS_DEATH; ++i) tickGame();
    EXPECT_EQ(Game::state, GS_WORLD_MAP);
    EXPECT_EQ(Game::s_mapSelectedLevel, 0);
}

TEST_P(LevelScreenFrames, LevelEndCardAtRest) {
    playLevel0();
    setGameState(GS_TRANSITION);
    for (int i = 0; i < 300 && Game::s_transitionPhase != 3; ++i) tickGame();
    ASSERT_EQ(Game::s_transitionPhase, 3);
    tickGame();
    writeFrame("level-end");
    // Both panels rest at (120, 160); the framed panel is black around them.
    EXPECT_GT(litPixels(108, 150, 24, 20), 100);
    EXPECT_EQ(pixel(60, 100), 0u);
    EXPECT_EQ(pixel(180, 220), 0u);
}

TEST_P(LevelScreenFrames, UpgradeScreen) {
    playLevel0();
    Game::s_upgradeScreenKind = 0;
    Game::s_upgradeScreenFrame = 0;
    Game::s_healthPieces = 2;
    Game::state = GS_UPGRADE;
    ticks(12);
    writeFrame("upgrade");
    // Green circles in the black box, the two pieces' slots, the text.
    bool green = false;
    for (int x = 100; x < 140; ++x)
        for (int y = 53; y < 58; ++y) green |= pixel(x, y) == 0x00FF00u || pixel(x, y) == 0x00AA00u;
    EXPECT_TRUE(green);
    EXPECT_EQ(pixel(25, 40), 0u);
    EXPECT_GT(litPixels(30, 190, 180, 14), 50);
}

INSTANTIATE_TEST_SUITE_P(Widths, LevelScreenFrames, ::testing::Values(240, 427));

}  // namespace
}  // namespace dkv::test
