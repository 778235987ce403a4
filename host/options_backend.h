// The OPTIONS screen's back end: four pages of items (display, audio,
// keyboard, gamepad) over the host's settings record. The game asks for item
// counts, labels and value texts, and changes items; key and button captures
// run in the InputMapper.
#pragma once

#include <cstdint>
#include <string>

#include "host/key_mapping.h"
#include "host/settings.h"
#include "host/settings_host.h"

namespace dkv::host {

class OptionsBackend {
public:
    OptionsBackend(HostSettings& settings, InputMapper& input, SettingsHost& host)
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
    SettingsHost& host_;
};

}  // namespace dkv::host
