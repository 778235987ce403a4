// Game keys: the canvas turns each phone key code into one bit of a game-key
// mask. Key entries collect bits in pending masks between frames; the key
// latch at the end of each frame makes them visible to the next frame.
//
// Timing: a key pressed between two ticks is in s_keysHeld during the very
// next frame (the entries update it at once) and in s_keysPressed during the
// frame after that, for exactly one frame.
#pragma once

#include <cstdint>

namespace dkv {

// Game-key bits and the combined masks the screens test.
struct GameKey {
    static constexpr int32_t kNum0 = 0x1;  // digit n is bit n
    static constexpr int32_t kNum2 = 0x4;
    static constexpr int32_t kNum4 = 0x10;
    static constexpr int32_t kNum5 = 0x20;
    static constexpr int32_t kNum6 = 0x40;
    static constexpr int32_t kNum8 = 0x100;
    static constexpr int32_t kNum9 = 0x200;
    static constexpr int32_t kPound = 0x400;
    static constexpr int32_t kStar = 0x800;
    static constexpr int32_t kLeft = 0x1000;
    static constexpr int32_t kRight = 0x2000;
    static constexpr int32_t kUp = 0x4000;
    static constexpr int32_t kDown = 0x8000;
    static constexpr int32_t kFire = 0x10000;
    static constexpr int32_t kRightSoftkey = 0x20000;
    static constexpr int32_t kLeftSoftkey = 0x40000;

    static constexpr int32_t kSelectAny = 0x50020;  // fire, left softkey or 5
    static constexpr int32_t kUpAny = 0x4004;       // up or 2
    static constexpr int32_t kDownAny = 0x8100;     // down or 8
    static constexpr int32_t kLeftAny = 0x1010;     // left or 4
    static constexpr int32_t kRightAny = 0x2040;    // right or 6
};

// Phone key code -> game-key bit; 0 for codes without one.
int32_t mapGameKey(int32_t keyCode);

// Any bit of mask held / newly pressed in the current frame.
bool isKeyHeld(int32_t mask);
bool isKeyPressed(int32_t mask);

// The six masks s_keysPressed, s_pendingPresses, s_keysDown, s_keysHeld,
// s_keysReleased and s_pendingReleases := 0.
void clearKeys();

// The key latch at the end of a frame's state handler: this frame's pending
// presses and releases become the masks of the next frame; counts held
// frames and frames since the last press, and sets the player's short-tap flag.
void latchKeys();

}  // namespace dkv
