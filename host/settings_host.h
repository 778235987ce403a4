// What a change of the settings record does outside the record: the
// program's side of the function keys and of the OPTIONS screen's back end.
// The game program implements it over its window, game and music player;
// tests implement it with counters.
#pragma once

#include <cstdint>

namespace dkv::host {

class SettingsHost {
public:
    virtual ~SettingsHost() = default;
    // Monotonic seconds (for the on-screen messages).
    virtual double now() = 0;
    // The logical width handed to the game (shown for the automatic width).
    virtual int32_t logicalWidth() = 0;
    virtual int32_t displayRefreshRate() = 0;
    // After a width change: recomputes the logical width, hands it to the
    // game when it changed, and returns it.
    virtual int32_t onWindowResized() = 0;
    // Enters or leaves fullscreen and records it in the fullscreen setting.
    virtual void setFullscreen(bool on) = 0;
    // Hands the interpolation choice to the game (with the current logical width).
    virtual void applyInterpolation(bool on) = 0;
    // Creates the music player when there is none and sets its volume.
    virtual void setMusicVolume(int32_t volume) = 0;
    // Writes the settings file; false when it failed.
    virtual bool saveSettings() = 0;
};

}  // namespace dkv::host
