/*
 * Holds the bridge's globals and runs every host entry against them. startGame builds the statics,
 * the application and game objects and the screen image. tickGame then paints one frame per call
 * into that image, inside a catch that hands failures to the damaged-data watch.
 * renderInterpolated replays the recorded frame into a second image, and s_interpolatedValid
 * decides which of the two currentFrame returns: every tick that passes its checks clears the
 * flag, and only a successful replay sets it. destroyGame, reached from the exit state or from
 * stopGame, saves and marks the game finished, after which ticks and stops do nothing.
 */
#include "game/flow/bridge.h"

#include <string>

#include "actors/core/actor.h"
#include "game/flow/damaged_data_watch.h"
#include "game/flow/game_states.h"
#include "game/flow/game_statics.h"
#include "game/flow/menu_tables.h"
#include "game/flow/options_menu.h"
#include "game/flow/progress_record.h"
#include "game/flow/sound_control.h"
#include "game/world/cinematics.h"
#include "game/world/wide_screen.h"
#include "runtime/host_services.h"
#include "runtime/midp/frame_recorder.h"
#include "runtime/midp/graphics.h"
#include "runtime/midp/image.h"
#include "runtime/midp/midlet.h"
#include "runtime/random.h"
#include "sprites/frame_sheet.h"

namespace dkv {

// The configuration last accepted by applyDisplayConfig; its width sizes the screen image, and
// after start its portMenus flag no longer changes.
DisplayConfig s_displayConfig;
int32_t s_logicalWidth = 0;
bool s_interpolationEnabled = false;
bool s_keyNamePrompts = false;
bool s_portMenuMode = false;
Ref<DuskveilMidlet> s_midletInstance;
Ref<Game> s_gameInstance;
Ref<Image> s_screenImage;
Ref<Graphics> s_screenGraphics;
Ref<Image> s_interpolatedImage;
bool s_interpolatedValid = false;
bool s_gameFinished = false;
bool s_gameStarted = false;

namespace {

// Set only through failEveryFrame; it is read inside the tick's try, so its exception is logged
// and counted like any other failed frame.
bool s_failEveryFrame = false;

void logUncaught(const JavaThrow& t) { hostLog("uncaught: " + exceptionText(t)); }

// Saves the record when one was loaded, then ends the application.
void destroyGame() {
    // Throws before anything is saved when there is no application object; stopGame swallows that,
    // and tickGame counts it as a failed frame.
    if (!s_midletInstance) throwNullPointer();
    if (s_gameInstance && Game::saveLoaded) syncSaveRecord(true);
    s_midletInstance->notifyDestroyed();
    // Reached only if notifyDestroyed returned, so a throwing notifyDestroyed leaves the game
    // unfinished.
    markGameFinished();
}

// States in which the music-resume countdown is held. Play is not one of
// them: a focus return in free play opens the pause menu and arms no
// countdown, so one that runs in play was armed while a cinematic or a modal
// event held the pause menu back, and nothing else would bring the music back.
bool resumeCountdownHeld() {
    const int32_t s = Game::state;
    if (s == GS_LOADING || s == GS_PAUSE_MENU) return true;
    // Help counts as held only when it was opened from the pause menu.
    if (s == GS_HELP && Game::previousState == GS_PAUSE_MENU) return true;
    return false;
}

// Play runs at the slower cinematic pace while a foreground cinematic plays;
// every other screen (a death during a cinematic leaves its frames running)
// keeps the normal one.
bool cinematicPace() { return Game::state == GS_PLAYING && isCinematicPlaying(); }

void resetScreenGraphics(Graphics& g) {
    // Translating by the negated current offset undoes whatever the last frame left: an offset of
    // (5, -3) is undone by (-5, 3).
    g.translate(-g.getTranslateX(), -g.getTranslateY());
    g.setClip(0, 0, s_screenImage->getWidth(), s_screenImage->getHeight());
    g.color = 0xFF000000u;
}

}  // namespace

void applyDisplayConfig(DisplayConfig cfg) {
    // The whole configuration is refused, interpolation included, so nothing of the previous one
    // changes.
    if (cfg.width <= 0) {
        hostLog("display width must be positive: " + std::to_string(cfg.width));
        return;
    }
    if (s_gameStarted && cfg.width != s_displayConfig.width) resetWideCamera();
    s_logicalWidth = cfg.width;
    s_interpolationEnabled = cfg.interpolation;
    // Switching interpolation off clears the frame recorder, so nothing recorded earlier stays.
    if (!cfg.interpolation) resetFrameRecording();
    // The menu tables are installed, or not, once in startGame, so after start the flag keeps its
    // old value.
    if (s_gameStarted) cfg.portMenus = s_displayConfig.portMenus;
    s_displayConfig = cfg;
}

void startGame(uint64_t seed, bool seedRandom) {
    if (s_gameStarted) return;
    // Set before the try, so a start that throws still counts as started and cannot be retried.
    s_gameStarted = true;
    try {
        resetScreenDefaults();
        s_logicalWidth = s_displayConfig.width;
        s_interpolationEnabled = s_displayConfig.interpolation;

        initGameStatics();
        initActorStatics();
        initFrameSheetStatics();
        initOptionsMenu();

        // The only place the port menus are installed, which is why the flag is frozen afterwards.
        if (s_displayConfig.portMenus) {
            installOptionsMenuTables();
            s_keyNamePrompts = true;
            s_portMenuMode = true;
        }

        s_midletInstance = make<DuskveilMidlet>();
        s_gameInstance = make<Game>();
        // The generator's constructor scrambles the seed (once).
        if (seedRandom) Game::random = make<Random>(static_cast<int64_t>(seed));
        // With a width of 0 no image is made, and tickGame returns early until a usable
        // configuration arrives.
        ensureScreenImage();
    } catch (const JavaThrow& t) {
        logUncaught(t);
    }
}

void ensureScreenImage() {
    const int32_t width = s_displayConfig.width;
    if (width <= 0) return;  // no usable configuration yet
    // A width change makes a new image and a new Graphics; the old pair is dropped, not resized.
    if (s_screenImage && s_screenImage->getWidth() == width) return;
    Ref<Image> image = Image::createImage(width, 320);
    // The image starts opaque black.
    for (uint32_t& p : image->pixels) p = 0xFF000000u;
    s_screenImage = image;
    s_screenGraphics = image->getGraphics();
}

void tickGame() {
    if (!s_gameStarted || s_gameFinished) return;
    // A game that cannot go on stands still under the host's notice.
    if (gameStop() != GameStop::None) return;
    try {
        ensureScreenImage();
    } catch (const JavaThrow& t) {
        logUncaught(t);
        return;
    }
    // Covers a width that is still 0, when ensureScreenImage made nothing.
    if (!s_screenImage) return;
    // Cleared before painting so that currentFrame shows this tick's screen image unless a replay
    // succeeds afterwards.
    s_interpolatedValid = false;
    bool recording = false;

    try {
        if (Game::state == GS_EXIT) {
            // No frame is painted and the recorder is left as it is.
            destroyGame();
            return;
        }
        // A suspended game paints nothing; recording stays false, so the recorder is reset at the
        // end of the tick.
        if (!Game::suspended) {
            // Countdown example: at 3 it goes 2, 1, 0 over three ticks; at 0 it plays
            // resumeSoundId and drops to -1, so it stays off until armed again. While held it does
            // not move.
            if (!resumeCountdownHeld() && Game::soundResumeFrames > 0) {
                Game::soundResumeFrames -= 1;
                if (Game::soundResumeFrames == 0) {
                    playSound(Game::resumeSoundId, -1);
                    Game::soundResumeFrames -= 1;
                }
            }

            resetScreenGraphics(*s_screenGraphics);

            Game::paintComplete = false;
            // These 66 and 50 ms match the 0.066 and 0.05 s that tickPeriod reports for the same
            // condition.
            Game::frameDeltaMs = cinematicPace() ? 66 : 50;
            Game::lastPaintMs = 0;

            if (s_displayConfig.interpolation && isRecordedState(Game::state)) {
                beginFrameRecording(s_screenGraphics);
                recording = true;
            }

            if (s_failEveryFrame) throwJava("java.lang.IllegalStateException", "frame fault on request");
            Ref<Game> game = s_gameInstance;
            game->paint(s_screenGraphics);
            // After a good paint this ends the failed run; in the catch, after noteFailedFrame, it
            // lengthens it.
            countFrameOutcome();
        }
    } catch (const JavaThrow& t) {
        logUncaught(t);
        noteFailedFrame(exceptionText(t));
        countFrameOutcome();
    }

    Game::lastPaintMs = 0;
    // If the paint left the recorded states, the recording is dropped instead of being kept for
    // replay.
    if (recording && isRecordedState(Game::state))
        endFrameRecording();
    else
        resetFrameRecording();
}

double tickPeriod() {
    if (s_gameStarted && cinematicPace()) return 0.066;
    return 0.05;
}

bool renderInterpolated(double alpha) {
    if (!s_gameStarted || !s_displayConfig.interpolation || !hasRecordedFrame() || !s_screenImage) return false;
    try {
        // Remade when missing or when the screen width changed; its height follows the screen
        // image.
        if (!s_interpolatedImage || s_interpolatedImage->getWidth() != s_screenImage->getWidth())
            s_interpolatedImage = Image::createImage(s_screenImage->getWidth(), s_screenImage->getHeight());
        Ref<Graphics> g = s_interpolatedImage->getGraphics();
        // On a false result the flag stays cleared, so the host gets the plain screen image.
        if (replayRecordedFrame(alpha, g)) {
            s_interpolatedValid = true;
            return true;
        }
    } catch (const JavaThrow& t) {
        logUncaught(t);
    }
    return false;
}

FrameView currentFrame() {
    const Ref<Image>& image = (s_interpolatedValid && s_interpolatedImage) ? s_interpolatedImage : s_screenImage;
    if (!image) return FrameView{};
    // Points into the image's own pixels, so it lasts only as long as that image is kept.
    return FrameView{image->pixels.data(), image->getWidth(), image->getHeight()};
}

void gameKeyPressed(int32_t keyCode) {
    if (s_gameStarted && s_gameInstance) s_gameInstance->keyPressed(keyCode);
}

void gameKeyReleased(int32_t keyCode) {
    if (s_gameStarted && s_gameInstance) s_gameInstance->keyReleased(keyCode);
}

void gameHideNotify() {
    if (!s_gameStarted) return;
    // Exceptions from focus notifications are dropped without being logged.
    try {
        Ref<Game> game = s_gameInstance;
        game->hideNotify();
    } catch (const JavaThrow&) {
    }
}

void gameShowNotify() {
    if (!s_gameStarted) return;
    try {
        Ref<Game> game = s_gameInstance;
        game->showNotify();
    } catch (const JavaThrow&) {
    }
}

int32_t inputContext() {
    if (!s_gameStarted) return 0;
    // The investment menu maps like a cinematic, even though it is not play.
    if (Game::state == GS_INVEST_MENU) return 2;
    if (Game::state != GS_PLAYING) return 0;
    if (isCinematicPlaying() || Game::dialogText || Game::modalActive) return 2;
    return 1;
}

void stopGame() {
    if (!s_gameStarted || s_gameFinished) return;
    try {
        destroyGame();
    } catch (const JavaThrow&) {
    }
}

bool isGameFinished() { return s_gameFinished; }

void failEveryFrame(bool on) { s_failEveryFrame = on; }

void markGameFinished() { s_gameFinished = true; }

void resetBridge() {
    // The damaged-data watch is reset too, so a game started over begins with no failed frames and
    // no stop.
    resetFrameRecording();
    DuskveilMidlet::clearFinished();
    s_displayConfig = DisplayConfig{};
    s_logicalWidth = 0;
    s_interpolationEnabled = false;
    s_keyNamePrompts = false;
    s_portMenuMode = false;
    s_midletInstance = nullptr;
    s_gameInstance = nullptr;
    s_screenImage = nullptr;
    s_screenGraphics = nullptr;
    s_interpolatedImage = nullptr;
    s_interpolatedValid = false;
    s_gameFinished = false;
    s_gameStarted = false;
    s_failEveryFrame = false;
    resetDamagedDataWatch();
}

}  // namespace dkv
