// Decisions of the game window's procedure that need no Windows header:
// where a keyboard message goes, what the keyboard and focus messages do to
// the input mapper, and what an activation change does.
#pragma once

#include <cstdint>

namespace dkv::host {

class InputMapper;
class GameKeySink;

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

// The window messages of the keyboard and of the focus loss, by their
// Windows numbers (WM_KILLFOCUS, WM_KEYDOWN, WM_KEYUP, WM_SYSKEYDOWN,
// WM_SYSKEYUP).
inline constexpr uint32_t kMessageKillFocus = 0x0008;
inline constexpr uint32_t kMessageKeyDown = 0x0100;
inline constexpr uint32_t kMessageKeyUp = 0x0101;
inline constexpr uint32_t kMessageSysKeyDown = 0x0104;
inline constexpr uint32_t kMessageSysKeyUp = 0x0105;

// What the window procedure does with one of those messages (wParam the
// virtual key, lParam as Windows gives it), up to the window's own actions:
// a press the window keeps for itself is shown to the mapper as a key
// pressed (onHostKeyDown), a game key goes to onKeyDown in the given input
// context or to onKeyUp, and the focus loss to onFocusLost. The mapper may
// be absent (before the game window has one): the route is the same.
// Returns the key's route: the window then acts on FunctionKey and
// ToggleFullscreen itself. The focus loss and any other message route to
// Default.
KeyRoute passInputMessage(uint32_t message, int virtualKey, uint32_t lParam, InputMapper* mapper,
                          int context, GameKeySink& sink);

// Whether a message so routed goes on to DefWindowProc (Alt+F4 keeps its
// meaning, system key releases theirs).
inline bool goesToDefaultHandler(const KeyRoute& route) {
    return route.kind == KeyRoute::Default || route.alsoDefault;
}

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
