// Decisions of the game window's procedure that need no Windows header:
// where a keyboard message goes, and what an activation change does.
#pragma once

#include <cstdint>

namespace dkv::host {

enum class KeyMessage { KeyDown, KeyUp, SysKeyDown, SysKeyUp };

// lParam bits of keyboard messages.
inline constexpr uint32_t kKeyFlagExtended = 1u << 24;
inline constexpr uint32_t kKeyFlagAltDown = 1u << 29;
inline constexpr uint32_t kKeyFlagWasDown = 1u << 30;  // auto-repeat

struct KeyRoute {
    enum Kind {
        Swallow,           // handled, nothing to do (auto-repeat)
        FunctionKey,       // handleFunctionKey(virtualKey)
        ToggleFullscreen,  // Alt+Enter
        GameKeyDown,       // InputMapper::onKeyDown
        GameKeyUp,         // InputMapper::onKeyUp
        Default,           // DefWindowProc only
    };
    Kind kind = Default;
    // Also hand the message to DefWindowProc after the action (system key
    // releases keep their system meaning).
    bool alsoDefault = false;
};

// Function keys and Alt+Enter act once per press: their auto-repeats are
// swallowed. Alt and the keys pressed or released while it is held (system
// keys) reach the game like any other key, except Alt+Enter (fullscreen),
// F10 (a function key) and the function keys with Alt (Alt+F4 closes the
// window).
KeyRoute routeKeyMessage(KeyMessage message, int virtualKey, uint32_t lParam);

// Whether a key message is a press that the window keeps for itself (a
// function key, Alt+Enter, Alt+F4): it never reaches the game, but a key
// capture still sees it as a key pressed (InputMapper::onHostKeyDown).
bool keptByWindow(KeyMessage message, const KeyRoute& route);

// WM_SYSCOMMAND's keyboard-menu command (SC_KEYMENU).
inline constexpr uint32_t kSysCommandKeyMenu = 0xF100;

// Whether a WM_SYSCOMMAND (wParam) is dropped instead of going to the default
// handler. The keyboard never enters menu mode: releasing Alt or F10 would
// otherwise take the next key away from the game, and Alt+Space reaches the
// game like any key pressed with Alt (the window menu stays on the title
// bar's icon).
bool dropSystemCommand(uint32_t command);

// The key stroke's scan code and extended flag from lParam.
inline int keyScanCode(uint32_t lParam) { return static_cast<int>((lParam >> 16) & 0xFF); }
inline bool keyExtended(uint32_t lParam) { return (lParam & kKeyFlagExtended) != 0; }

struct ActivationOutcome {
    bool releaseKeys = false;  // release every held key (once, even when both reasons hold)
    bool changed = false;      // windowActive changes to newActive
    bool newActive = true;
    // When changed: the game gets a show (newActive) or hide notification.
};

// WM_ACTIVATE: state is the low word of wParam (0 inactive), minimised the
// high word.
ActivationOutcome decideActivation(int state, int minimised, bool pauseOnFocusLoss,
                                   bool windowActive);

}  // namespace dkv::host
