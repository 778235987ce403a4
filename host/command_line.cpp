/*
 * Reads the game program's arguments into a CommandLine and derives start-up choices from it.
 * parseCommandLine fills the fields in one pass. effectiveSaveFolder and chooseSettingsPath then
 * pick the folders and files. applyCommandLine writes the given options over a HostSettings, so it
 * must run after the settings file's values are in place, or they would overwrite the command
 * line.
 */
#include "host/command_line.h"

#include "game/flow/bridge.h"
#include "host/text_fields.h"
#include "host/utf8.h"

namespace dkv::host {

namespace {

// Values are compared by their ASCII spelling; other characters never match
// and are not digits.
std::string narrow(const std::u16string& text) { return dkv::wideToUtf8(text); }

}  // namespace

CommandLine parseCommandLine(const std::vector<std::u16string>& args) {
    CommandLine cl;
    const size_t count = args.size();
    for (size_t i = 0; i < count; ++i) {
        const std::u16string& arg = args[i];
        // A value option takes the next argument, or the empty text when it
        // is the last one.
        auto value = [&]() -> std::u16string {
            if (i + 1 < count) {
                ++i;
                return args[i];
            }
            return std::u16string();
        };
        if (arg == u"--data") {
            cl.dataFolder = value();
        } else if (arg == u"--jar") {
            cl.jarPath = value();
        } else if (arg == u"--config") {
            cl.configPath = value();
        } else if (arg == u"--save-dir") {
            cl.saveDirs.push_back(value());
        } else if (arg == u"--width") {
            const std::string v = narrow(value());
            // Only the exact spelling "auto" gives 0. Anything else goes through
            // leadingIntegerClamped with the logical-width bounds. A repeated option overwrites
            // the earlier one.
            cl.width = v == "auto" ? 0 : leadingIntegerClamped(v, kMinLogicalWidth, kMaxLogicalWidth);
        } else if (arg == u"--fps") {
            const std::string v = narrow(value());
            // The keywords map to the special settings values: -1 follows the display, 0 is
            // unlimited and 20 is native. frameRateText and the F9 cycle use these same values.
            if (v == "display") cl.fps = -1;
            else if (v == "unlimited") cl.fps = 0;
            else if (v == "native") cl.fps = 20;
            else cl.fps = leadingIntegerClamped(v, 1, 1000);
        } else if (arg == u"--scale") {
            cl.windowScale = leadingIntegerClamped(narrow(value()), 1, 8);
        } else if (arg == u"--fullscreen") {
            cl.fullscreen = true;
        } else if (arg == u"--windowed") {
            cl.windowed = true;
        } else if (arg == u"--no-focus-pause") {
            cl.noFocusPause = true;
        } else if (arg == u"--log") {
            cl.logPath = value();
        } else if (arg == u"--original-menus") {
            cl.originalMenus = true;
        } else if (arg == u"--autoplay") {
            cl.autoplayScripts.push_back(value());
        } else if (arg == u"--fail-frames-from") {
            cl.failFramesFrom = leadingIntegerClamped(narrow(value()), 0, INT32_MAX);
        } else if (arg == u"--help" || arg == u"-h" || arg == u"/?") {
            cl.help = true;
            // Parsing stops here, so in "--help --jar x" jarPath stays empty.
            break;
        }
    }
    return cl;
}

const std::u16string& usageText() {
    static const std::u16string text =
        u"Duskveil (desktop port)\n"
        u"\n"
        u"--jar FILE        use this Duskveil J2ME JAR\n"
        u"--data DIR        use an extracted data folder instead\n"
        u"--width N|auto    logical width: 240 original, 427, 569, 747 or auto\n"
        u"--fps N|display|unlimited|native\n"
        u"--scale N         window size as a multiple of the original pixels (1-8)\n"
        u"--fullscreen / --windowed\n"
        u"--no-focus-pause  keep running while another window has focus\n"
        u"--config FILE     settings file (default: settings.ini beside the program, else in "
        u"%LOCALAPPDATA%\\Duskveil101)\n"
        u"--save-dir DIR    where the save record is kept\n"
        u"\n"
        u"Press F1 in the game for controls.";
    return text;
}

std::u16string effectiveSaveFolder(const CommandLine& cl, const std::u16string& defaultFolder) {
    // Walks from the back and skips empty values. With "--save-dir a --save-dir" given last, the
    // result is a. When every value is empty, the default is used.
    for (auto it = cl.saveDirs.rbegin(); it != cl.saveDirs.rend(); ++it) {
        if (!it->empty()) return *it;
    }
    return defaultFolder;
}

std::u16string chooseSettingsPath(const CommandLine& cl, const std::u16string& programFolder,
                                  bool programFolderIniExists,
                                  const std::u16string& saveFolder) {
    // Precedence: a non-empty --config always wins. Otherwise the program folder's settings.ini is
    // used when it exists, else the one in the save folder.
    if (!cl.configPath.empty()) return cl.configPath;
    if (programFolderIniExists) return programFolder + u"\\settings.ini";
    return saveFolder + u"\\settings.ini";
}

void applyCommandLine(const CommandLine& cl, HostSettings& s) {
    // Each optional is tested for presence, not value, so "--width auto" (0) still sets auto
    // width.
    if (cl.width) s.width = *cl.width;
    if (cl.fps) s.fps = *cl.fps;
    if (cl.windowScale) s.window_scale = *cl.windowScale;
    if (cl.fullscreen) s.fullscreen = true;
    // Checked after fullscreen, so giving both options ends windowed.
    if (cl.windowed) s.fullscreen = false;
    if (cl.noFocusPause) s.pause_on_focus_loss = false;
}

}  // namespace dkv::host
