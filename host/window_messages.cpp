/*
 * Turns keyboard, focus and activation messages into decisions without including Windows headers.
 * routeKeyMessage classifies a key message, keptByWindow picks out the presses the window acts on
 * itself, and passInputMessage joins the two and passes them to the InputMapper. The window
 * procedure then acts on the returned route and asks goesToDefaultHandler whether DefWindowProc
 * also runs. decideActivation and dropSystemCommand are separate, stateless checks.
 */
#include "host/window_messages.h"

#include "host/key_mapping.h"
#include "host/key_names.h"

namespace dkv::host {

KeyRoute routeKeyMessage(KeyMessage message, int virtualKey, uint32_t lParam) {
    // Bit 30 is set when the key was already down, which marks an auto-repeat.
    const bool repeat = (lParam & kKeyFlagWasDown) != 0;
    switch (message) {
        case KeyMessage::KeyDown:
            // Every repeated plain press is swallowed before any other check, so game keys reach
            // the mapper once per press as well.
            if (repeat) return {KeyRoute::Swallow, false};
            if (virtualKey >= vk::F1 && virtualKey <= vk::F12) return {KeyRoute::FunctionKey, false};
            return {KeyRoute::GameKeyDown, false};
        case KeyMessage::KeyUp:
            return {KeyRoute::GameKeyUp, false};
        case KeyMessage::SysKeyDown: {
            // Alt itself and every key pressed while it is held arrive here.
            const bool alt = (lParam & kKeyFlagAltDown) != 0;
            // F10 arrives as a system key even without Alt, whereas Enter counts only when the Alt
            // context bit is set.
            if ((virtualKey == vk::Return && alt) || virtualKey == vk::F10) {
                if (repeat) return {KeyRoute::Swallow, false};
                return {virtualKey == vk::F10 ? KeyRoute::FunctionKey : KeyRoute::ToggleFullscreen,
                        false};
            }
            // Alt+F4 closes the window; the other function keys with Alt do
            // nothing here.
            if (virtualKey >= vk::F1 && virtualKey <= vk::F12) return {KeyRoute::Default, false};
            if (repeat) return {KeyRoute::Swallow, false};
            return {KeyRoute::GameKeyDown, false};
        }
        case KeyMessage::SysKeyUp:
            // Each system key release also goes to DefWindowProc after the game sees it.
            return {KeyRoute::GameKeyUp, true};
    }
    // Reached only for a value outside the four enumerators.
    return {KeyRoute::Default, false};
}

bool keptByWindow(KeyMessage message, const KeyRoute& route) {
    if (message != KeyMessage::KeyDown && message != KeyMessage::SysKeyDown) return false;
    // From a KeyDown the route is never Default. Default here comes only from Alt with a function
    // key, and Swallow is excluded so repeats are not reported as presses.
    return route.kind == KeyRoute::FunctionKey || route.kind == KeyRoute::ToggleFullscreen ||
           route.kind == KeyRoute::Default;
}

KeyRoute passInputMessage(uint32_t message, int virtualKey, uint32_t lParam, InputMapper* mapper,
                          int context, GameKeySink& sink) {
    // Each case that goes on to routing overwrites this value.
    KeyMessage kind = KeyMessage::KeyDown;
    switch (message) {
        case kMessageKeyDown: kind = KeyMessage::KeyDown; break;
        case kMessageKeyUp: kind = KeyMessage::KeyUp; break;
        case kMessageSysKeyDown: kind = KeyMessage::SysKeyDown; break;
        case kMessageSysKeyUp: kind = KeyMessage::SysKeyUp; break;
        case kMessageKillFocus:
            // The focus loss reaches the mapper and then falls to the default handler like any
            // other message.
            if (mapper) mapper->onFocusLost();
            return {KeyRoute::Default, false};
        default:
            return {KeyRoute::Default, false};
    }
    const KeyRoute route = routeKeyMessage(kind, virtualKey, lParam);
    // Without a mapper, the route is returned without any notification.
    if (!mapper) return route;
    // A kept press is never GameKeyDown, so at most one of these mapper calls runs for a message.
    if (keptByWindow(kind, route)) mapper->onHostKeyDown();
    // The scan code comes from lParam bits 16 to 23 and the extended flag from bit 24.
    const KeyStroke stroke{virtualKey, keyScanCode(lParam), keyExtended(lParam)};
    if (route.kind == KeyRoute::GameKeyDown) mapper->onKeyDown(stroke, context, sink);
    if (route.kind == KeyRoute::GameKeyUp) mapper->onKeyUp(stroke, sink);
    return route;
}

// The low four bits of a system command are used internally by Windows, so they are masked off
// before the comparison.
bool dropSystemCommand(uint32_t command) { return (command & 0xFFF0u) == kSysCommandKeyMenu; }

ActivationOutcome decideActivation(int state, int minimised, bool pauseOnFocusLoss,
                                   bool windowActive) {
    ActivationOutcome out;
    const bool inactive = state == 0;
    // With pausing off, the window always counts as active. With it on, it is active only when
    // activated (state non-zero) and not minimised.
    out.newActive = !pauseOnFocusLoss || (!inactive && minimised == 0);
    out.changed = out.newActive != windowActive;
    // Keys are released on any deactivation, even when pausing is off and the active state doesn't
    // change.
    out.releaseKeys = inactive || out.changed;
    return out;
}

}  // namespace dkv::host
