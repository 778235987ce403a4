/*
 * Serves the four OPTIONS pages (display, audio, keyboard, gamepad) straight from the shared
 * HostSettings record. count gives each page's item total, label and value give the row texts, and
 * change edits the record and tells the SettingsHost or InputMapper what to apply. A key or button
 * capture is started here, stored by the InputMapper under the action index, and shown by value as
 * a prompt on its row. close ends any capture and writes the file.
 */
#include "host/options_backend.h"

#include <algorithm>
#include <array>

#include "host/function_keys.h"

namespace dkv::host {

namespace {

constexpr std::array<const char*, 8> kDisplayLabels = {
    "WIDTH", "FRAME RATE", "SMOOTH MOTION", "FULLSCREEN", "WHOLE PIXELS", "SOFT SCALING", "FPS COUNTER",
    "PAUSE IN BACKGROUND"};
constexpr std::array<const char*, 12> kKeyboardLabels = {
    "UP", "DOWN", "LEFT", "RIGHT", "JUMP", "ATTACK", "MAGIC", "SWITCH WEAPON", "CONFIRM", "PAUSE",
    "UPGRADE / BACK", "MENU KEY"};
// Gamepad rows start at this action index, so their labels and bindings are looked up at item +
// kFirstPadAction, while keyboard rows use the item index itself.
constexpr int kFirstPadAction = ActionJump;  // gamepad item i binds action i + 4

const char* onOff(bool on) { return on ? "ON" : "OFF"; }

}  // namespace

int32_t OptionsBackend::count(int32_t page) const {
    // These totals must match the cases below: keyboard has 12 bindings plus a reset row, and
    // gamepad has 8 bindings, the deadzone and a reset row.
    switch (page) {
        case 0: return 8;
        case 1: return 2;
        case 2: return 13;
        case 3: return 10;
        default: return 0;
    }
}

std::string OptionsBackend::label(int32_t page, int32_t item) const {
    if (item < 0) return {};
    switch (page) {
        case 0:
            return item < 8 ? kDisplayLabels[static_cast<size_t>(item)] : "";
        case 1:
            // Any item other than 0 reads "MUSIC VOLUME"'s neighbour "MUTE", even beyond the
            // page's count of 2.
            return item == 0 ? "MUSIC VOLUME" : "MUTE";
        case 2:
            // Item 12 and anything above it is the reset row.
            return item < 12 ? kKeyboardLabels[static_cast<size_t>(item)] : "RESET KEYS";
        case 3:
            if (item < 8) return kKeyboardLabels[static_cast<size_t>(item + kFirstPadAction)];
            return item == 8 ? "STICK DEADZONE" : "RESET BUTTONS";
        default:
            return {};
    }
}

std::string OptionsBackend::value(int32_t page, int32_t item) const {
    if (item < 0) return {};
    // The capture stores an action index: keyboard rows pass the item itself, gamepad rows pass
    // item + kFirstPadAction (see change), so each comparison undoes its own offset.
    if (input_.captureActive() && input_.capturePage() == page) {
        if (page == kCapturePageKeyboard && item == input_.captureAction()) return "PRESS A KEY";
        if (page == kCapturePageGamepad && item + kFirstPadAction == input_.captureAction()) return "PRESS A BUTTON";
    }
    const HostSettings& s = settings_;
    switch (page) {
        case 0:
            switch (item) {
                // A width of 0 means automatic and shows the width the host currently uses, e.g.
                // "AUTO 427".
                case 0: return s.width == 0 ? "AUTO " + std::to_string(host_.logicalWidth()) : std::to_string(s.width);
                case 1:
                    // Negative fps follows the display, 0 is unlimited and 20 is shown as ORIGINAL
                    // (the settings file calls it "native").
                    if (s.fps < 0) return "DISPLAY " + std::to_string(host_.displayRefreshRate());
                    if (s.fps == 0) return "UNLIMITED";
                    if (s.fps == 20) return "ORIGINAL";
                    return std::to_string(s.fps);
                case 2: return onOff(s.interpolation);
                case 3: return onOff(s.fullscreen);
                case 4: return onOff(s.integer_scale);
                case 5: return onOff(s.smooth);
                case 6: return onOff(s.show_fps);
                case 7: return onOff(s.pause_on_focus_loss);
                default: return {};
            }
        case 1:
            return item == 0 ? std::to_string(s.volume) : onOff(s.mute);
        case 2: {
            if (item > 11) return {};
            std::string text;
            // Bindings are joined with spaces here, while the settings file joins them with
            // commas.
            for (int32_t key : s.keyBindings[static_cast<size_t>(item)]) {
                if (!text.empty()) text += ' ';
                text += keyName(key);
            }
            return text;
        }
        case 3:
            if (item < 8) return padMaskNames(s.padBindings[static_cast<size_t>(item + kFirstPadAction)], " ");
            if (item == 8) return std::to_string(s.deadzone);
            return {};
        default:
            return {};
    }
}

void OptionsBackend::change(int32_t page, int32_t item, int32_t direction) {
    if (item < 0) return;
    HostSettings& s = settings_;
    switch (page) {
        case 0:
            switch (item) {
                case 0:
                    // Only a negative direction steps back, so activating (0) steps forward like
                    // "next"; the same holds for the frame rate.
                    s.width = direction < 0 ? previousWidth(s.width) : nextWidth(s.width);
                    host_.onWindowResized();
                    break;
                case 1:
                    s.fps = direction < 0 ? previousFrameRate(s.fps) : nextFrameRate(s.fps);
                    break;
                case 2:
                    s.interpolation = !s.interpolation;
                    host_.applyInterpolation(s.interpolation);
                    break;
                // s.fullscreen is not written here; only its negation is handed to the host.
                case 3: host_.setFullscreen(!s.fullscreen); break;
                case 4: s.integer_scale = !s.integer_scale; break;
                case 5: s.smooth = !s.smooth; break;
                case 6: s.show_fps = !s.show_fps; break;
                case 7: s.pause_on_focus_loss = !s.pause_on_focus_loss; break;
                default: break;
            }
            break;
        case 1:
            if (item == 0) {
                // Ten-point steps held to 0..100, e.g. 95 + 10 becomes 100; activating counts as a
                // step up.
                s.volume = std::clamp(s.volume + (direction < 0 ? -10 : 10), 0, 100);
            } else {
                s.mute = !s.mute;
            }
            // The stored volume survives muting: a muted host gets 0, and unmuting restores
            // s.volume.
            host_.setMusicVolume(s.mute ? 0 : s.volume);
            break;
        case 2:
            // Keyboard rows react only to activation; left and right do nothing.
            if (direction != 0) break;
            if (item <= 11) {
                input_.startCapture(kCapturePageKeyboard, item);
            } else {
                // Only the keyboard table is reset; gamepad bindings stay as they are.
                s.keyBindings = defaultKeyBindings();
            }
            break;
        case 3:
            if (item < 8) {
                if (direction == 0) input_.startCapture(kCapturePageGamepad, item + kFirstPadAction);
            } else if (item == 8) {
                // Five-point steps held to 10..90, e.g. 88 + 5 becomes 90, and any direction
                // changes it.
                s.deadzone = std::clamp(s.deadzone + (direction < 0 ? -5 : 5), 10, 90);
            } else if (direction == 0) {
                // Replaces the whole gamepad table with the defaults, unlike resetDefaultBindings,
                // which restores only some actions.
                s.padBindings = defaultPadBindings();
            }
            break;
        default:
            break;
    }
}

bool OptionsBackend::close() {
    // A capture still waiting for a key is dropped before the settings are written, so it cannot
    // change them after the save.
    input_.endCapture();
    return host_.saveSettings();
}

}  // namespace dkv::host
