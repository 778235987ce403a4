// Function-key shortcuts (F1 help, F3 fps counter, F5 save, F6 mute, F8
// width, F9 frame rate, F10 interpolation, F11 fullscreen), the on-screen
// message line, and the text drawn over the game.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "host/settings.h"
#include "host/settings_host.h"

namespace dkv::host {

inline constexpr double kMessageSeconds = 2.5;
inline constexpr double kHelpSeconds = 8.0;

// The message line: shows while now is below the expiry; a new message
// replaces the old one at once. A standing message (the game cannot go on)
// shows whenever no timed one does.
struct OnScreenMessage {
    std::string text;
    double expiry = 0.0;
    std::string standing;

    void show(std::string_view message, double now, double seconds = kMessageSeconds) {
        text = std::string(message);
        expiry = now + seconds;
    }
    // Shows the message above the one that shows now (both stay until the
    // later of the two would go); with none showing, like show.
    void showAlong(std::string_view message, double now, double seconds = kMessageSeconds) {
        if (!visible(now)) {
            show(message, now, seconds);
            return;
        }
        text = std::string(message) + "\n" + text;
        if (now + seconds > expiry) expiry = now + seconds;
    }
    bool visible(double now) const { return now < expiry; }
};

// The five-line controls help (no line feed at the end).
const std::string& controlsHelpText();
void showControlsHelp(OnScreenMessage& message, double now);

// Width cycle auto (0), 240, 427, 569, 747; a value outside counts as auto.
int32_t nextWidth(int32_t width);
int32_t previousWidth(int32_t width);
// Frame-rate cycle -1, 20, 30, 60, 120, 144, 240, 0; a value outside counts
// as -1.
int32_t nextFrameRate(int32_t fps);
int32_t previousFrameRate(int32_t fps);

// The frame-rate setting as text ("unlimited", "60 fps", ...).
std::string frameRateText(int32_t fpsSetting, int32_t displayRefreshHz);

// What the overlay shows: the message while visible (else the standing
// message), and the fps counter when it is on (three spaces between them).
std::string overlayText(const OnScreenMessage& message, double now, bool showFps,
                        double measuredFps);

// One press of F1..F12 (never an auto-repeat). Other keys do nothing.
void handleFunctionKey(int virtualKey, HostSettings& settings, OnScreenMessage& message,
                       SettingsHost& host);

}  // namespace dkv::host
