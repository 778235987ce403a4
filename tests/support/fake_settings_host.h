// A SettingsHost for tests of the function keys and the OPTIONS back end:
// counts and records every effect; the logical width follows the width
// setting (autoWidth while it is auto).
//
//   FakeSettingsHost host;
//   host.settings = &settings;           // needed by width, fullscreen and saves
//   host.settingsFile = dir / "s.ini";   // saveSettings writes the file there
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "host/settings.h"
#include "host/settings_host.h"

namespace dkv::test {

struct FakeSettingsHost : dkv::host::SettingsHost {
    dkv::host::HostSettings* settings = nullptr;
    std::filesystem::path settingsFile;  // empty: saves only count
    double clock = 10.0;
    int32_t autoWidth = 568;
    int32_t refresh = 60;
    bool saveOk = true;
    int saves = 0;
    int resizes = 0;
    std::vector<int32_t> volumes;
    std::vector<bool> interpolation;
    std::vector<bool> fullscreen;

    double now() override { return clock; }
    int32_t logicalWidth() override {
        return settings != nullptr && settings->width != 0 ? settings->width : autoWidth;
    }
    int32_t displayRefreshRate() override { return refresh; }
    int32_t onWindowResized() override {
        ++resizes;
        return logicalWidth();
    }
    void setFullscreen(bool on) override {
        fullscreen.push_back(on);
        if (settings != nullptr) settings->fullscreen = on;
    }
    void applyInterpolation(bool on) override { interpolation.push_back(on); }
    void setMusicVolume(int32_t volume) override { volumes.push_back(volume); }
    bool saveSettings() override {
        ++saves;
        if (!saveOk) return false;
        if (settingsFile.empty() || settings == nullptr) return true;
        return dkv::host::saveSettings(settingsFile, *settings);
    }
};

}  // namespace dkv::test
