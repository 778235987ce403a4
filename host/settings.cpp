/*
 * Converts HostSettings to and from an INI-style text with display, audio, game, keyboard and
 * gamepad sections, and holds the default key and button tables. settingsText writes every field
 * with explanatory comment lines; applySettingsText reads any such text line by line, changing
 * only the fields it names. loadSettings and saveSettings connect the two to a file on disk.
 */
#include "host/settings.h"

#include "game/flow/bridge.h"
#include "host/atomic_file.h"
#include "host/text_fields.h"
#include "host/utf8.h"

namespace dkv::host {

namespace {

// Flags are written as 1 or 0 and read back as "leading integer is not zero".
const char* flag(bool b) { return b ? "1" : "0"; }

// Handles every line outside KEYBOARD and GAMEPAD, including lines before any section header;
// `upper` lets word values match in any case, e.g. "Auto". Unknown keys are ignored.
void applyGeneralKey(const std::string& key, const std::string& value,
                     const std::string& upper, HostSettings& s) {
    auto on = [&]() { return leadingInteger(value) != 0; };
    if (key == "width") {
        s.width = upper == "AUTO" ? 0 : leadingIntegerClamped(value, kMinLogicalWidth, kMaxLogicalWidth);
    } else if (key == "fps") {
        // The words give -1, 0 and 20, and numbers are clamped to 1..1000, so a written 20 reads
        // the same as "native".
        if (upper == "DISPLAY") s.fps = -1;
        else if (upper == "UNLIMITED") s.fps = 0;
        else if (upper == "NATIVE") s.fps = 20;
        else s.fps = leadingIntegerClamped(value, 1, 1000);
    } else if (key == "fullscreen") {
        s.fullscreen = on();
    } else if (key == "interpolation") {
        s.interpolation = on();
    } else if (key == "integer_scale") {
        s.integer_scale = on();
    } else if (key == "smooth") {
        s.smooth = on();
    } else if (key == "mute") {
        s.mute = on();
    } else if (key == "show_fps") {
        s.show_fps = on();
    } else if (key == "pause_on_focus_loss") {
        s.pause_on_focus_loss = on();
    } else if (key == "volume") {
        s.volume = leadingIntegerClamped(value, 0, 100);
    } else if (key == "window_scale") {
        s.window_scale = leadingIntegerClamped(value, 1, 8);
    } else if (key == "jar") {
        // The path is stored wide and read from UTF-8, the inverse of the write in settingsText.
        s.jar = dkv::utf8ToWide(value);
    }
}

}  // namespace

const std::array<std::vector<int32_t>, kHostActionCount>& defaultKeyBindings() {
    // One list per action index, in the same order as the action names; letters are their
    // uppercase character codes.
    static const std::array<std::vector<int32_t>, kHostActionCount> keys = {{
        {vk::Up, 'W'},
        {vk::Down, 'S'},
        {vk::Left, 'A'},
        {vk::Right, 'D'},
        {vk::Space},
        {'J', 'E', 'Z'},
        {'K', 'X'},
        {'Q', 'L', 'C'},
        {vk::Return},
        {vk::Escape},
        {vk::Back, 'U'},
        {vk::Tab},
    }};
    return keys;
}

const std::array<uint32_t, kHostActionCount>& defaultPadBindings() {
    // Zero means no button; the first four actions get none, since the d-pad and left stick steer.
    static const std::array<uint32_t, kHostActionCount> masks = {
        0, 0, 0, 0,
        pad::A,
        pad::X | pad::RT,
        pad::B,
        pad::Y | pad::LB | pad::RB,
        0,
        pad::Start,
        pad::Back,
        0,
    };
    return masks;
}

void resetDefaultBindings(HostSettings& s) {
    s.keyBindings = defaultKeyBindings();
    // All keys return to their defaults, but only these six gamepad actions; any other pad binding
    // keeps its value.
    for (int a : {ActionJump, ActionAttack, ActionMagic, ActionSwitchWeapon, ActionPause,
                  ActionBack}) {
        s.padBindings[static_cast<size_t>(a)] = defaultPadBindings()[static_cast<size_t>(a)];
    }
}

std::string settingsText(const HostSettings& s) {
    std::string t;
    t += "; Duskveil desktop settings. Delete this file to restore defaults.\n[display]\n";
    t += "; width: logical width in original pixels (height is always 320). auto follows the window shape;\n";
    t += ";        240 = original portrait, 427 = 4:3, 569 = 16:9, 747 = 21:9.\n";
    t += "width=";
    // Width 0 is written as "auto" and read back as 0 by applyGeneralKey.
    t += s.width == 0 ? std::string("auto") : std::to_string(s.width);
    t += "\n";
    t += "; fps: display (monitor refresh rate), unlimited, native (one frame per original tick, 20 fps) or a number.\n";
    t += "fps=";
    if (s.fps < 0) t += "display";
    else if (s.fps == 0) t += "unlimited";
    else if (s.fps == 20) t += "native";
    else t += std::to_string(s.fps);
    t += "\n";
    t += "; interpolation: draw in-between frames; the simulation always runs at the original 50 ms tick (66 ms in cutscenes).\n";
    t += "interpolation=";
    t += flag(s.interpolation);
    t += "\nfullscreen=";
    t += flag(s.fullscreen);
    t += "\ninteger_scale=";
    t += flag(s.integer_scale);
    t += "\nsmooth=";
    t += flag(s.smooth);
    t += "\nwindow_scale=";
    t += std::to_string(s.window_scale);
    t += "\nshow_fps=";
    t += flag(s.show_fps);
    t += "\n";
    t += "\n[audio]\nvolume=";
    t += std::to_string(s.volume);
    t += "\nmute=";
    t += flag(s.mute);
    t += "\n";
    t += "\n[game]\npause_on_focus_loss=";
    t += flag(s.pause_on_focus_loss);
    t += "\n";
    // The jar line appears only when a path is set.
    if (!s.jar.empty()) {
        t += "jar=";
        t += dkv::wideToUtf8(s.jar);
        t += "\n";
    }
    t += "\n[keyboard]\n; Comma separated keys: letters, digits, LEFT RIGHT UP DOWN SPACE ENTER ESC TAB BACKSPACE SHIFT CTRL ALT F1..F12 NUMPAD0..9\n";
    t += "; Digits 0-9 and numpad always act as the phone keypad too (numpad * and / are the * and # keys).\n";
    // An empty list is written as "NAME=", which reads back as an emptied list, not as the
    // defaults.
    for (int a = 0; a < kHostActionCount; ++a) {
        t += actionName(a);
        t += "=";
        bool first = true;
        for (int32_t key : s.keyBindings[static_cast<size_t>(a)]) {
            if (!first) t += ",";
            t += keyName(key);
            first = false;
        }
        t += "\n";
    }
    t += "\n[gamepad]\n; XInput buttons: A B X Y LB RB LT RT START BACK LS RS. The d-pad and left stick always steer.\n";
    // Only actions from ActionJump on are written, though the reader accepts a line for any
    // action.
    for (int a = ActionJump; a < kHostActionCount; ++a) {
        t += actionName(a);
        t += "=";
        t += padMaskNames(s.padBindings[static_cast<size_t>(a)], ",");
        t += "\n";
    }
    t += "deadzone=";
    t += std::to_string(s.deadzone);
    t += "\n";
    return t;
}

void applySettingsText(std::string_view text, HostSettings& s) {
    std::string section;
    size_t start = 0;
    // Using <= reads a last line that has no newline; text ending in '\n' yields one final empty
    // line, which is skipped. E.g. "a=1": cut is 3, start becomes 4 and the loop ends.
    while (start <= text.size()) {
        size_t cut = text.find('\n', start);
        if (cut == std::string_view::npos) cut = text.size();
        const std::string line = trimText(text.substr(start, cut - start));
        start = cut + 1;

        if (line.empty() || line[0] == ';' || line[0] == '#') continue;
        if (line[0] == '[') {
            // The name runs from after '[' to ']' (hence close - 1) or to the line's end without
            // one, trimmed and uppercased: "[ keyboard ]" becomes "KEYBOARD".
            size_t close = line.find(']', 1);
            size_t len = close == std::string::npos ? std::string::npos : close - 1;
            section = toUpperText(trimText(std::string_view(line).substr(1, len)));
            continue;
        }
        const size_t eq = line.find('=');
        // Lines without '=' are skipped.
        if (eq == std::string::npos) continue;
        const std::string key = trimText(std::string_view(line).substr(0, eq));
        const std::string value = trimText(std::string_view(line).substr(eq + 1));
        const std::string upper = toUpperText(value);

        if (section == "KEYBOARD") {
            for (int a = 0; a < kHostActionCount; ++a) {
                // Key names match actionName exactly, as they are not uppercased; a matching line
                // replaces the whole list, so a repeated line wins, and keys that parse to 0 are
                // dropped.
                if (key != actionName(a)) continue;
                auto& list = s.keyBindings[static_cast<size_t>(a)];
                list.clear();
                for (const std::string& item : splitList(value, ',')) {
                    int code = parseKeyName(item);
                    if (code != 0) list.push_back(code);
                }
            }
        } else if (section == "GAMEPAD") {
            for (int a = 0; a < kHostActionCount; ++a) {
                if (key != actionName(a)) continue;
                uint32_t mask = 0;
                // Button names are taken from the uppercased value, and the mask replaces the old
                // one.
                for (const std::string& item : splitList(upper, ',')) mask |= padButtonBit(item);
                s.padBindings[static_cast<size_t>(a)] = mask;
            }
            // The file accepts 5..95, a wider range than the menu's 10..90 steps.
            if (key == "deadzone") s.deadzone = leadingIntegerClamped(value, 5, 95);
        } else {
            applyGeneralKey(key, value, upper, s);
        }
    }
}

bool loadSettings(const std::filesystem::path& path, HostSettings& s) {
    std::vector<uint8_t> bytes;
    // On a failed read `s` is left untouched; after a read, fields the text does not name keep
    // their current values.
    if (!readWholeFile(path, bytes, kMaxSettingsFileBytes)) return false;
    applySettingsText(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                      s);
    return true;
}

bool saveSettings(const std::filesystem::path& path, const HostSettings& s) {
    // The text goes through writeFileAtomic.
    return writeFileAtomic(path, settingsText(s));
}

}  // namespace dkv::host
