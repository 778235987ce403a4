/*
 * Handles the function-key shortcuts and the text drawn over the game. Width and frame-rate
 * settings step through fixed cycles through stepCycle. handleFunctionKey changes HostSettings and
 * calls SettingsHost for side effects such as volume, resizing, interpolation or fullscreen. It
 * reports through OnScreenMessage, and overlayText later merges that message with the fps counter.
 */
#include "host/function_keys.h"

#include <array>
#include <cmath>
#include <cstdio>

#include "host/key_names.h"

namespace dkv::host {

namespace {

// A width of 0 means auto. In the frame-rate cycle, -1, 20 and 0 are the display, native and
// unlimited values that frameRateText spells out.
constexpr std::array<int32_t, 5> kWidthCycle = {0, 240, 427, 569, 747};
constexpr std::array<int32_t, 8> kFrameRateCycle = {-1, 20, 30, 60, 120, 144, 240, 0};

template <size_t N>
int32_t stepCycle(const std::array<int32_t, N>& cycle, int32_t value, int step) {
    size_t index = 0;  // a value outside the cycle counts as its first entry
    for (size_t i = 0; i < N; ++i) {
        if (cycle[i] == value) {
            index = i;
            break;
        }
    }
    // Adding N before the modulo keeps a backward step non-negative. For index 0, step -1 and N=5:
    // (0+4)%5 = 4, which gives 747. This holds only for steps no larger than N; the callers pass
    // ±1.
    return cycle[(index + static_cast<size_t>(step + static_cast<int>(N))) % N];
}

}  // namespace

const std::string& controlsHelpText() {
    static const std::string text =
        "Settings are in the game: OPTIONS in the main menu and the pause menu (display, audio, "
        "keyboard, gamepad).\n"
        "Move: arrows / WASD   Jump: Space   Attack: J / E / Z / Enter   Magic: K / X   Switch "
        "weapon: Q / L / C\n"
        "Pause: Esc   Upgrade weapon / back / skip: U or Backspace   Phone keypad: 0-9\n"
        "Gamepad: A jump, X attack, B magic, Y switch, Start pause, Back upgrade / skip\n"
        "Shortcuts: F1 help  F8 width  F9 frame rate  F10 smooth motion  F11 fullscreen  F6 mute  "
        "F3 fps";
    return text;
}

void showControlsHelp(OnScreenMessage& message, double now) {
    message.show(controlsHelpText(), now, kHelpSeconds);
}

int32_t nextWidth(int32_t width) { return stepCycle(kWidthCycle, width, 1); }
int32_t previousWidth(int32_t width) { return stepCycle(kWidthCycle, width, -1); }
int32_t nextFrameRate(int32_t fps) { return stepCycle(kFrameRateCycle, fps, 1); }
int32_t previousFrameRate(int32_t fps) { return stepCycle(kFrameRateCycle, fps, -1); }

std::string frameRateText(int32_t fpsSetting, int32_t displayRefreshHz) {
    if (fpsSetting < 0) return "display refresh (" + std::to_string(displayRefreshHz) + " Hz)";
    if (fpsSetting == 0) return "unlimited";
    if (fpsSetting == 20) return "native (one frame per tick, original cadence)";
    return std::to_string(fpsSetting) + " fps";
}

std::string overlayText(const OnScreenMessage& message, double now, bool showFps,
                        double measuredFps) {
    // The standing message shows only while no timed message is visible.
    std::string text = message.visible(now) ? message.text : message.standing;
    if (showFps) {
        char counter[64];
        // %.0f rounds, so 59.6 is shown as "60 fps".
        std::snprintf(counter, sizeof counter, "%.0f fps", measuredFps);
        text = text.empty() ? std::string(counter) : text + "   " + counter;
    }
    return text;
}

void handleFunctionKey(int virtualKey, HostSettings& settings, OnScreenMessage& message,
                       SettingsHost& host) {
    switch (virtualKey) {
        case vk::F1:
            showControlsHelp(message, host.now());
            break;
        case vk::F3:
            settings.show_fps = !settings.show_fps;
            break;
        case vk::F5: {
            const bool ok = host.saveSettings();
            // The message reports whatever the host's save returned.
            message.show(ok ? "Settings saved" : "Could not save settings", host.now());
            break;
        }
        case vk::F6:
            settings.mute = !settings.mute;
            // Muting sends 0 to the host but leaves settings.volume alone, so unmuting restores
            // the old level.
            host.setMusicVolume(settings.mute ? 0 : settings.volume);
            message.show(settings.mute ? "Music muted" : "Music on", host.now());
            break;
        case vk::F8: {
            settings.width = nextWidth(settings.width);
            // The host is told after the width changes. Its returned logical width is shown only
            // for auto, where it depends on the window.
            const int32_t logical = host.onWindowResized();
            std::string text;
            if (settings.width == 0) {
                text = "Width: auto (" + std::to_string(logical) + ", follows the window)";
            } else {
                text = "Width: " + std::to_string(settings.width);
                if (settings.width == 240) text += " (original)";
            }
            message.show(text, host.now());
            break;
        }
        case vk::F9:
            // F9 only changes the setting and names it; unlike F10, no host call is made here.
            settings.fps = nextFrameRate(settings.fps);
            message.show("Frame rate: " + frameRateText(settings.fps, host.displayRefreshRate()),
                         host.now());
            break;
        case vk::F10:
            settings.interpolation = !settings.interpolation;
            host.applyInterpolation(settings.interpolation);
            message.show(settings.interpolation ? "Interpolation on"
                                                : "Interpolation off (original 20 fps motion)",
                         host.now());
            break;
        case vk::F11:
            // settings.fullscreen is not changed here; the host is only asked for the opposite
            // state.
            host.setFullscreen(!settings.fullscreen);
            break;
        default:
            break;
    }
}

}  // namespace dkv::host
