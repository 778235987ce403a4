#include "tests/bridge/bridge_fixture.h"

namespace dkv::test {
namespace {

constexpr int32_t kFire = -5;
constexpr int32_t kLeftSoft = -6;

TEST(MapGameKey, PhoneCodesToBits) {
    struct Case {
        int32_t code;
        int32_t bit;
    } cases[] = {{48, 0x1},       {53, 0x20},      {57, 0x200},     {35, 0x400},     {42, 0x800},
                 {-3, 0x1000},    {-4, 0x2000},    {-1, 0x4000},    {-2, 0x8000},    {-5, 0x10000},
                 {-7, 0x20000},   {-6, 0x40000},   {65, 0},         {47, 0},         {58, 0},
                 {-8, 0},         {0, 0}};
    for (const Case& c : cases) EXPECT_EQ(mapGameKey(c.code), c.bit) << "code " << c.code;
    // The left softkey belongs to select, the right one does not.
    EXPECT_NE(GameKey::kSelectAny & mapGameKey(-6), 0);
    EXPECT_EQ(GameKey::kSelectAny & mapGameKey(-7), 0);
}

TEST_F(BridgeTest, PressIsHeldInTheNextTickAndPressedInTheOneAfter) {
    enterDirectly(GS_PLAYING);  // free play: a new left softkey press opens the pause menu
    tickGame();                 // tick N
    ASSERT_EQ(Game::state, GS_PLAYING);

    gameKeyPressed(kLeftSoft);  // between tick N and N+1
    EXPECT_TRUE(isKeyHeld(GameKey::kLeftSoftkey));
    EXPECT_FALSE(isKeyPressed(GameKey::kLeftSoftkey));

    tickGame();  // tick N+1: held only, so play goes on
    EXPECT_EQ(Game::state, GS_PLAYING);
    EXPECT_TRUE(isKeyPressed(GameKey::kLeftSoftkey));  // latched for tick N+2

    tickGame();  // tick N+2: the press acts
    EXPECT_EQ(Game::state, GS_PAUSE_MENU);
    // The new state does not see the key that caused the change.
    EXPECT_EQ(Game::s_keysPressed, 0);
    EXPECT_EQ(Game::s_keysHeld, 0);
    EXPECT_EQ(Game::s_keysDown, 0);
}

TEST_F(BridgeTest, PressAndReleaseBetweenTheSameTicksCountOnce) {
    enterDirectly(GS_BOOT + 2);  // a state without a handler
    gameKeyPressed(kFire);
    gameKeyReleased(kFire);
    EXPECT_EQ(Game::s_keysHeld, 0);
    tickGame();  // first frame: nothing held
    EXPECT_EQ(Game::s_keysPressed, GameKey::kFire);
    EXPECT_EQ(Game::s_keysReleased, GameKey::kFire);
    EXPECT_EQ(Game::s_keysHeld, 0);
    tickGame();  // second frame saw the press; gone afterwards
    EXPECT_EQ(Game::s_keysPressed, 0);
    EXPECT_EQ(Game::s_keysReleased, 0);
    EXPECT_EQ(Game::s_lastPressedMask, GameKey::kFire);
    EXPECT_EQ(Game::s_framesSincePress, 1);
}

TEST_F(BridgeTest, HeldKeyIsPressedOnceAndCountsHeldFrames) {
    enterDirectly(3);
    gameKeyPressed(kFire);
    std::vector<int32_t> pressed;
    std::vector<int32_t> held;
    for (int i = 0; i < 5; ++i) {
        tickGame();
        pressed.push_back(Game::s_keysPressed);
        held.push_back(Game::s_heldFrames);
    }
    EXPECT_EQ(pressed, (std::vector<int32_t>{GameKey::kFire, 0, 0, 0, 0}));
    EXPECT_EQ(held, (std::vector<int32_t>{0, 1, 2, 3, 4}));
    gameKeyReleased(kFire);
    tickGame();  // the release clears the held mask at once
    EXPECT_EQ(Game::s_heldFrames, -1);
    EXPECT_EQ(Game::s_keysReleased, GameKey::kFire);
}

TEST_F(BridgeTest, UnmappedCodeOnlyRecordsTheCode) {
    enterDirectly(3);
    gameKeyPressed(65);
    EXPECT_EQ(Game::s_lastKeyCode, 65);
    EXPECT_EQ(Game::s_pendingPresses, 0);
    EXPECT_EQ(Game::s_keysHeld, 0);
    EXPECT_EQ(Game::s_keysDown, 0);
}

TEST_F(BridgeTest, ShortTapFollowsHeldFramesOfThePlayer) {
    enterDirectly(3);
    Game::player = make<Actor>();
    Game::player->animationId = 5;
    for (int frames : {2, 3}) {
        Actor::s_shortJump = frames != 2;
        gameKeyPressed(kFire);
        for (int i = 0; i <= frames; ++i) tickGame();  // heldFrames reaches `frames`
        gameKeyReleased(kFire);
        tickGame();
        EXPECT_EQ(Actor::s_shortJump, frames <= 2) << frames;
        tickGame();
    }
    Game::player = nullptr;
}

TEST_F(BridgeTest, PointerIsForgottenAtTheEndOfAFrame) {
    enterDirectly(3);
    s_gameInstance->pointerPressed(10, 20);
    EXPECT_EQ(Game::s_pointerX, 10);
    tickGame();
    EXPECT_EQ(Game::s_pointerX, -1000);
    EXPECT_EQ(Game::s_pointerY, -1000);
    EXPECT_EQ(Game::s_keysPressed, 0);
}

}  // namespace
}  // namespace dkv::test
