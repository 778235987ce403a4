/*
 * Turns phone key codes into game-key bits and keeps the key masks that every screen reads. The
 * canvas key entries run between frames: keyPressed ORs the bit into the pending presses and at
 * once into the held and down masks, and keyReleased clears it from those and ORs it into the
 * pending releases. At the end of each frame latchKeys moves the pending masks into s_keysPressed
 * and s_keysReleased for the next frame, and counts held frames and frames since the last press.
 * clearKeys zeroes all six masks. Pointer entries only store or forget a position.
 */
#include "game/flow/game_input.h"

#include "actors/core/actor.h"
#include "game/flow/game_statics.h"

namespace dkv {

int32_t mapGameKey(int32_t keyCode) {
    // Digit keys map by their offset from KEY_NUM0: KEY_NUM5 gives 1 << 5 = 0x20, which is
    // GameKey::kNum5.
    if (keyCode >= Canvas::KEY_NUM0 && keyCode <= Canvas::KEY_NUM9) return 1 << (keyCode - Canvas::KEY_NUM0);
    switch (keyCode) {
        case Canvas::KEY_POUND: return GameKey::kPound;
        case Canvas::KEY_STAR: return GameKey::kStar;
        // The negative codes -1 to -7 become the arrow, fire and softkey bits; any other code maps
        // to 0 and so leaves every mask unchanged.
        case -3: return GameKey::kLeft;
        case -4: return GameKey::kRight;
        case -1: return GameKey::kUp;
        case -2: return GameKey::kDown;
        case -5: return GameKey::kFire;
        case -7: return GameKey::kRightSoftkey;
        case -6: return GameKey::kLeftSoftkey;
        default: return 0;
    }
}

bool isKeyHeld(int32_t mask) { return (Game::s_keysHeld & mask) != 0; }

bool isKeyPressed(int32_t mask) { return (Game::s_keysPressed & mask) != 0; }

void clearKeys() {
    Game::s_keysPressed = 0;
    Game::s_pendingPresses = 0;
    Game::s_keysDown = 0;
    Game::s_keysHeld = 0;
    Game::s_keysReleased = 0;
    Game::s_pendingReleases = 0;
}

void latchKeys() {
    int32_t n;
    // A frame with a new press records its mask and restarts the count, which reads 1 after the +1
    // below; otherwise the count grows by one each frame.
    if (Game::s_keysPressed != 0) {
        Game::s_lastPressedMask = Game::s_keysPressed;
        n = 0;
    } else {
        n = Game::s_framesSincePress;
    }
    Game::s_framesSincePress = n + 1;

    int32_t h = Game::s_heldFrames;
    if (Game::s_keysReleased != 0) {
        h = -1;
        Game::s_heldFrames = -1;
    }
    if (Game::s_keysHeld == Game::s_keysDown && Game::s_keysHeld != 0) {
        Game::s_heldFrames = h + 1;
    } else {
        const Ref<Actor>& p = Game::player;
        // When a hold ends during animation 5 or 6, a hold of at most 2 frames sets the short-jump
        // flag and a longer one clears it; an h below 0 leaves the flag as it was.
        if (p && (p->animationId == 5 || p->animationId == 6) && h >= 0) Actor::s_shortJump = (h <= 2);
        Game::s_heldFrames = Game::s_keysHeld != 0 ? 0 : -1;
    }

    // The pending masks become the next frame's pressed and released masks and are emptied for the
    // entries that arrive before the next latch.
    Game::s_keysHeld = Game::s_keysDown;
    Game::s_keysPressed = Game::s_pendingPresses;
    Game::s_keysReleased = Game::s_pendingReleases;
    Game::s_pendingPresses = 0;
    Game::s_pendingReleases = 0;
}

// ---- canvas key and pointer operations -------------------------------------

void Game::keyPressed(int32_t keyCode) {
    s_lastKeyCode = keyCode;
    // The bit reaches held and down at once, so the next frame already sees it held, but it
    // reaches pressed only at the next latch.
    s_pendingPresses |= mapGameKey(keyCode);
    s_keysHeld |= s_pendingPresses;
    s_keysDown |= s_pendingPresses;
}

void Game::keyReleased(int32_t keyCode) {
    s_pendingReleases |= mapGameKey(keyCode);
    // Held and down drop the bit at once; the release shows in s_keysReleased only after the next
    // latch.
    s_keysDown &= ~s_pendingReleases;
    s_keysHeld &= ~s_pendingReleases;
}

void Game::keyRepeated(int32_t /*keyCode*/) {}

// No host of this build delivers pointer events; the position is only kept.
void Game::pointerPressed(int32_t x, int32_t y) {
    s_pointerX = x;
    s_pointerY = y;
}

void Game::pointerReleased(int32_t /*x*/, int32_t /*y*/) {}

void Game::pointerDragged(int32_t /*x*/, int32_t /*y*/) {}

void Game::handleSoftkeyTouch() {}

void Game::clearPointer() {
    // The -1000 pair marks that no pointer position is kept.
    s_pointerX = -1000;
    s_pointerY = -1000;
}

// The last step of every frame: no pointer reaches the game, so no key is
// produced; the position is forgotten.
void Game::processPointer() { clearPointer(); }

}  // namespace dkv
