// The bridge: the only door between a host and the game core. A host hands
// over a display configuration, starts the game once, calls one tick per
// simulation step, forwards phone key codes, asks for in-between frames and
// for the pixels to show, reports focus changes and stops the game at exit.
// Every entry runs on the host's one game thread, and no game exception
// leaves an entry.
//
//   applyDisplayConfig({240, true, false});
//   startGame(0, false);
//   while (!isGameFinished()) { tickGame(); FrameView f = currentFrame(); ... }
//   stopGame();
#pragma once

#include <cstdint>

#include "runtime/object.h"

namespace dkv {

class DuskveilMidlet;
class Game;
class Graphics;
class Image;

// The logical screen widths the programs accept (from the original 240 to
// a wide 960).
inline constexpr int32_t kMinLogicalWidth = 240;
inline constexpr int32_t kMaxLogicalWidth = 960;

struct DisplayConfig {
    int32_t width = 0;           // logical screen width (the screen image is width x 320)
    bool interpolation = false;  // in-between frames are recorded and replayed
    bool portMenus = false;      // the OPTIONS entry joins the menus (taken only before startGame)
};

// Pixels of the frame to present: 32-bit ARGB words, rows from the top, each
// row directly after the previous one. All zero when there is no image. The
// pointer stays valid until the next entry that replaces the image.
struct FrameView {
    const uint32_t* pixels = nullptr;
    int32_t width = 0;
    int32_t height = 0;
};

// ---- entries ----------------------------------------------------------------
// A width of 0 or less is refused (logged; the previous configuration stays).
void applyDisplayConfig(DisplayConfig cfg);
// Once; a second call does nothing. seedRandom: the game's generator starts
// from `seed` as java.util.Random(seed) would.
void startGame(uint64_t seed, bool seedRandom);
void tickGame();
// Seconds per tick: 0.066 in play while a foreground cinematic plays, else 0.05.
double tickPeriod();
// Draws the in-between frame at alpha (0..1) of the way from the previous
// tick; false when there is nothing to draw.
bool renderInterpolated(double alpha);
FrameView currentFrame();
void gameKeyPressed(int32_t keyCode);
void gameKeyReleased(int32_t keyCode);
void gameHideNotify();
void gameShowNotify();
// How keys should be mapped now: 0 menus, 1 free play, 2 play with a
// cinematic, dialog or modal event running, or the investment menu.
int32_t inputContext();
void stopGame();
bool isGameFinished();
void markGameFinished();
// Makes the screen image when it is missing or its width is not the
// configured one (internal; used by startGame and tickGame).
void ensureScreenImage();

// A diagnostic of the programs' --fail-frames-from option, for trying the
// stop of a game that cannot go on: while on, every tick's frame ends in an
// exception ("java.lang.IllegalStateException: frame fault on request")
// before it is painted. Off at start and after resetBridge.
void failEveryFrame(bool on);

// Back to the program-start state: drops the game, the application object
// and the images (for a host that starts over, and for tests).
void resetBridge();

// ---- globals owned by the bridge -------------------------------------------------
extern DisplayConfig s_displayConfig;
extern int32_t s_logicalWidth;
extern bool s_interpolationEnabled;
extern bool s_keyNamePrompts;
extern bool s_portMenuMode;
extern Ref<DuskveilMidlet> s_midletInstance;
extern Ref<Game> s_gameInstance;
extern Ref<Image> s_screenImage;
extern Ref<Graphics> s_screenGraphics;
extern Ref<Image> s_interpolatedImage;
extern bool s_interpolatedValid;
extern bool s_gameFinished;
extern bool s_gameStarted;

}  // namespace dkv
