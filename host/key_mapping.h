// Keyboard and gamepad to phone key codes. Keys and buttons are bound to
// actions; an action becomes a phone code by the game's input context at the
// moment of the press, and the release sends the code recorded at the press.
// A press count per phone code lets several keys and buttons hold one phone
// key together. Also runs the key/button capture of the OPTIONS screen.
#pragma once

#include <cstdint>
#include <map>

#include "host/game_key_sink.h"
#include "host/settings.h"

namespace dkv::host {

// The game's input context (the bridge's inputContext()).
enum InputContext : int {
    ContextMenus = 0,     // not started, or not in play
    ContextPlay = 1,      // play without cinematic, dialog or modal
    ContextScripted = 2,  // cinematic, dialog or modal during play; investment menu
};

// Phone code of an action in a context; 0 when it has none there.
int32_t actionKeyCode(int action, int context);

// One keyboard message's key as Windows reports it: the virtual key, the
// scan code (lParam bits 16-23) and the extended-key flag (lParam bit 24).
struct KeyStroke {
    int virtualKey = 0;
    int scanCode = 0;
    bool extended = false;
};

// Physical identity of a key: Shift, Ctrl and Alt become their left or right
// virtual key (Shift by scan code, Ctrl and Alt by the extended flag); other
// keys are their own virtual key.
int sidedVirtualKey(const KeyStroke& key);

// One read of the first gamepad that answered.
struct PadReading {
    uint16_t buttons = 0;       // XInput wButtons
    uint8_t leftTrigger = 0;    // 0..255
    uint8_t rightTrigger = 0;
    int16_t thumbLX = 0;
    int16_t thumbLY = 0;
};

// Capture pages of the OPTIONS screen.
inline constexpr int kCapturePageKeyboard = 2;
inline constexpr int kCapturePageGamepad = 3;

class InputMapper {
public:
    // Bindings and dead-zone are read from (and captures written to) `settings`,
    // which must outlive the mapper.
    explicit InputMapper(HostSettings& settings) : settings_(settings) {}

    // Key press without auto-repeat (function keys are handled before).
    void onKeyDown(const KeyStroke& key, int context, GameKeySink& sink);
    // A key press the window keeps for itself (a function key, Alt+Enter,
    // Alt+F4): it never reaches the game, but during a capture it is a key
    // pressed with Alt like any other.
    void onHostKeyDown();
    // Key release (also a release reported while Alt is held).
    void onKeyUp(const KeyStroke& key, GameKeySink& sink);
    // The window lost the keyboard focus: an Alt pressed during a capture is
    // forgotten (its release, if it comes, binds nothing).
    void onFocusLost() { captureAlt_ = CaptureAlt::Up; }

    // Pad button id: 0 up, 1 down, 2 left, 3 right, 12..19 actions 4..11.
    void setPadButton(int id, bool down, int action, int context, GameKeySink& sink);

    // Whether the pads should be asked this pass: false while no pad is
    // connected and the one-second retry time has not come.
    bool padLookupDue(double now) const;
    // Result of asking pads 0..3 (null when none answered). Returns true when
    // a pad has just been connected (the caller shows "Gamepad connected").
    bool onPadPoll(const PadReading* reading, double now, int context, GameKeySink& sink);

    // Releases every held phone code (ascending) and forgets all held keys
    // and buttons, an Alt pressed during a capture included.
    void releaseAllKeys(GameKeySink& sink);

    // Capture for the OPTIONS screen. The first named key pressed is bound,
    // except Alt: it also begins the window's own shortcuts (Alt+F4 closes,
    // Alt+Enter goes fullscreen, Alt+Tab leaves), so it is bound on its
    // release, and only when no other key was pressed while it was down; a
    // key pressed with Alt binds nothing, and the capture goes on.
    void startCapture(int page, int action);
    void endCapture();
    bool captureActive() const { return captureActive_; }
    int capturePage() const { return capturePage_; }
    int captureAction() const { return captureAction_; }

    bool padConnected() const { return padConnected_; }
    // Number of keys and buttons holding a phone code.
    int32_t pressCount(int32_t code) const;

private:
    // Where an Alt pressed during a capture stands.
    enum class CaptureAlt {
        Up,       // not pressed during the capture
        Pending,  // down, alone so far: its release binds it
        Chord,    // down, and another key was pressed: binds nothing
    };

    void press(int32_t code, GameKeySink& sink);
    void release(int32_t code, GameKeySink& sink);
    void captureKey(int virtualKey);
    void capturePad(uint32_t mask);

    HostSettings& settings_;
    std::map<int, int32_t> heldKeys_;     // sided virtual key -> phone code
    std::map<int, int32_t> heldButtons_;  // pad button id -> phone code
    std::map<int32_t, int32_t> pressCounts_;
    bool captureActive_ = false;
    int capturePage_ = 0;
    int captureAction_ = 0;
    CaptureAlt captureAlt_ = CaptureAlt::Up;
    bool padConnected_ = false;
    double padRetryTime_ = 0.0;
    uint32_t padPrevMask_ = 0;
};

}  // namespace dkv::host
