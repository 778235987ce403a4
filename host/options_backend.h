// The OPTIONS screen's back end: four pages of items (display, audio,
// keyboard, gamepad) over the host's settings record. The game asks for item
// counts, labels and value texts, and changes items; key and button captures
// run in the InputMapper.
#pragma once

#include <cstdint>
#include <string>

#include "host/key_mapping.h"
#include "host/settings.h"

namespace dkvhost {

// Effects of option changes outside the settings record.
class OptionsHost {
public:
    virtual ~OptionsHost() = default;
    // The logical width handed to the game (shown for the automatic width).
    virtual int32_t logicalWidth() = 0;
    virtual int32_t displayRefreshRate() = 0;
    // After a width change: recompute the logical width and hand it over.
    virtual void onWindowResized() = 0;
    virtual void applyInterpolation(bool on) = 0;
    virtual void setFullscreen(bool on) = 0;
    // Creates the music player when there is none and sets its volume.
    virtual void setMusicVolume(int32_t volume) = 0;
    virtual bool saveSettings() = 0;
};

class OptionsBackend {
public:
    OptionsBackend(HostSettings& settings, InputMapper& input, OptionsHost& host)
        : settings_(settings), input_(input), host_(host) {}

    int32_t count(int32_t page) const;
    std::string label(int32_t page, int32_t item) const;
    std::string value(int32_t page, int32_t item) const;
    // direction < 0 previous, > 0 next, 0 activate.
    void change(int32_t page, int32_t item, int32_t direction);
    bool capturePending() const { return input_.captureActive(); }
    // Ends a capture and writes the settings file; false when it failed.
    bool close();

private:
    HostSettings& settings_;
    InputMapper& input_;
    OptionsHost& host_;
};

}  // namespace dkvhost
