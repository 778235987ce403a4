// The host's settings record and the settings.ini text: defaults, reading
// with clamps, writing the commented text.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "host/key_names.h"

namespace dkv::host {

struct HostSettings {
    int32_t width = 0;           // 0 automatic, else 240..960
    int32_t fps = -1;            // -1 display refresh, 0 unlimited, 20 native, else 1..1000
    bool fullscreen = false;
    bool interpolation = true;
    bool integer_scale = false;
    bool smooth = false;
    int32_t volume = 80;         // 0..100
    bool mute = false;
    bool show_fps = false;
    bool pause_on_focus_loss = true;
    int32_t window_scale = 3;    // 1..8
    std::u16string jar;          // remembered game JAR, empty when none
    std::array<std::vector<int32_t>, kHostActionCount> keyBindings{};  // virtual keys per action
    std::array<uint32_t, kHostActionCount> padBindings{};              // button masks per action
    int32_t deadzone = 40;       // left-stick dead-zone in percent

    bool operator==(const HostSettings&) const = default;
};

// Default key lists of the twelve actions, in binding order.
const std::array<std::vector<int32_t>, kHostActionCount>& defaultKeyBindings();
// Default gamepad masks (zero for up, down, left, right, confirm and menu).
const std::array<uint32_t, kHostActionCount>& defaultPadBindings();

// Replaces the twelve key lists with the defaults and sets the masks of
// jump, attack, magic, switch_weapon, pause and back; the other masks stay.
void resetDefaultBindings(HostSettings& s);

// The whole settings.ini text of a record.
std::string settingsText(const HostSettings& s);

// Applies settings.ini text over a record (unknown keys, sections and names
// are ignored; numbers are clamped).
void applySettingsText(std::string_view text, HostSettings& s);

// Reads the file whole and applies it. False, with `s` untouched, when the
// file is missing or cannot be read whole.
bool loadSettings(const std::filesystem::path& path, HostSettings& s);

// Writes settingsText through writeFileAtomic (path + ".tmp", then moved
// over). False when the file could not be written or moved into place.
bool saveSettings(const std::filesystem::path& path, const HostSettings& s);

}  // namespace dkv::host
