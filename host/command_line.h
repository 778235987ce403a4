// The game program's command line and the start-up choices made from it.
// Arguments are UTF-16 as the platform splitter gives them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/settings.h"

namespace dkv::host {

struct CommandLine {
    std::u16string dataFolder;    // --data
    std::u16string jarPath;       // --jar
    std::u16string configPath;    // --config
    std::u16string logPath;       // --log
    std::optional<int32_t> width;        // --width: 0 auto, else 240..960
    std::optional<int32_t> fps;          // --fps: -1, 0, 20 or 1..1000
    std::optional<int32_t> windowScale;  // --scale: 1..8
    bool fullscreen = false;
    bool windowed = false;
    bool noFocusPause = false;
    bool originalMenus = false;
    // --fail-frames-from TICK: from that tick on every frame fails, to try
    // the stop of a game that cannot go on; -1 when not given.
    int32_t failFramesFrom = -1;
    bool help = false;  // --help, -h or /?: parsing stopped there
    // Every --save-dir value in order; each folder is created at start-up and
    // the last one is the save folder.
    std::vector<std::u16string> saveDirs;
    // Every --autoplay script in order; each is read and added at start-up.
    std::vector<std::u16string> autoplayScripts;
};

// Parses the arguments after the program name (argument 0 is not passed).
// Unknown arguments are ignored; a value option given last takes the empty
// value.
CommandLine parseCommandLine(const std::vector<std::u16string>& args);

// Text of the usage box (lines joined by a line feed) and its title.
const std::u16string& usageText();
inline constexpr char16_t kUsageTitle[] = u"Duskveil";

// The save folder: the last non-empty --save-dir value, else the default.
std::u16string effectiveSaveFolder(const CommandLine& cl, const std::u16string& defaultFolder);

// The settings file in use: the --config value when not empty; else
// programFolder\settings.ini when that file exists; else
// saveFolder\settings.ini.
std::u16string chooseSettingsPath(const CommandLine& cl, const std::u16string& programFolder,
                                  bool programFolderIniExists,
                                  const std::u16string& saveFolder);

// The command-line values over the settings file: width, frame rate and
// window scale when given; --windowed wins over --fullscreen; --no-focus-pause.
void applyCommandLine(const CommandLine& cl, HostSettings& s);

}  // namespace dkv::host
