/*
 * Converts between the settings file's text names and the numeric codes of actions, keyboard keys
 * and gamepad buttons, in both directions. Each kind of code has a fixed lookup table here.
 * keyName and parseKeyName build letters, digits, F keys and numpad keys arithmetically from the
 * vk constants, and look up every other key in kNamedKeys. The pad functions read kPadButtons, so
 * its order decides the order of any joined button text.
 */
#include "host/key_names.h"

#include "host/text_fields.h"

namespace dkv::host {

namespace {

// Indexed by the HostAction value, so the entries must stay in enum order, with exactly
// kHostActionCount of them.
constexpr std::array<std::string_view, kHostActionCount> kActionNames = {
    "up", "down", "left", "right", "jump", "attack",
    "magic", "switch_weapon", "confirm", "pause", "back", "menu"};

// One row serves both directions: keyName matches on key, parseKeyName on name.
struct NamedKey {
    std::string_view name;
    int key;
};

// Searched in this order.
constexpr std::array<NamedKey, 31> kNamedKeys = {{
    {"LEFT", vk::Left},         {"RIGHT", vk::Right},       {"UP", vk::Up},
    {"DOWN", vk::Down},         {"SPACE", vk::Space},       {"ENTER", vk::Return},
    {"ESC", vk::Escape},        {"TAB", vk::Tab},           {"BACKSPACE", vk::Back},
    {"SHIFT", vk::Shift},       {"CTRL", vk::Control},      {"ALT", vk::Menu},
    {"LSHIFT", vk::LShift},     {"RSHIFT", vk::RShift},     {"LCTRL", vk::LControl},
    {"RCTRL", vk::RControl},    {"INSERT", vk::Insert},     {"DELETE", vk::Delete},
    {"HOME", vk::Home},         {"END", vk::End},           {"PAGEUP", vk::PageUp},
    {"PAGEDOWN", vk::PageDown}, {"COMMA", vk::OemComma},    {"PERIOD", vk::OemPeriod},
    {"SLASH", vk::OemSlash},    {"SEMICOLON", vk::OemSemicolon},
    {"QUOTE", vk::OemQuote},    {"LBRACKET", vk::OemLBracket},
    {"RBRACKET", vk::OemRBracket}, {"MINUS", vk::OemMinus}, {"EQUALS", vk::OemPlus},
}};

// padMaskNames walks this array, so its order is the order of joined names; the Dpad bits have no
// entry.
constexpr std::array<PadButtonName, 12> kPadButtons = {{
    {"A", pad::A},          {"B", pad::B},         {"X", pad::X},
    {"Y", pad::Y},          {"LB", pad::LB},       {"RB", pad::RB},
    {"START", pad::Start},  {"BACK", pad::Back},   {"LS", pad::LeftStick},
    {"RS", pad::RightStick}, {"LT", pad::LT},      {"RT", pad::RT},
}};

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string_view actionName(int action) {
    // Negative or too-large values give an empty view rather than indexing past the array.
    if (action < 0 || action >= kHostActionCount) return {};
    return kActionNames[static_cast<size_t>(action)];
}

const std::array<PadButtonName, 12>& padButtonTable() { return kPadButtons; }

// Bits with no table entry, such as the Dpad bits, are ignored. For example, A|LB with ", " gives
// "A, LB", and mask 0 gives an empty string.
std::string padMaskNames(uint32_t mask, std::string_view separator) {
    std::string out;
    bool first = true;
    for (const PadButtonName& b : kPadButtons) {
        if ((mask & b.bit) == 0) continue;
        if (!first) out += separator;
        out += b.name;
        first = false;
    }
    return out;
}

uint32_t padButtonBit(std::string_view upperName) {
    for (const PadButtonName& b : kPadButtons) {
        // Exact, case-sensitive match, so "a" returns 0; callers upper-case first.
        if (upperName == b.name) return b.bit;
    }
    return 0;
}

std::string keyName(int virtualKey) {
    // Letter and digit virtual keys equal their ASCII characters, so the code itself is the name.
    if ((virtualKey >= vk::LetterA && virtualKey <= vk::LetterZ) ||
        (virtualKey >= vk::Digit0 && virtualKey <= vk::Digit9)) {
        return std::string(1, static_cast<char>(virtualKey));
    }
    if (virtualKey >= vk::F1 && virtualKey <= vk::F24) {
        // 0x6F is one below F1 (0x70), so F1 gives "F1" and F24 (0x87) gives "F24".
        return "F" + std::to_string(virtualKey - 0x6F);
    }
    if (virtualKey >= vk::Numpad0 && virtualKey <= vk::Numpad9) {
        // For example, Numpad0 + 3 gives "NUMPAD3".
        return "NUMPAD" + std::string(1, static_cast<char>('0' + (virtualKey - vk::Numpad0)));
    }
    for (const NamedKey& k : kNamedKeys) {
        if (k.key == virtualKey) return std::string(k.name);
    }
    return {};
}

int parseKeyName(std::string_view text) {
    // Trimming and upper-casing first makes " f12 " and "F12" parse alike.
    const std::string name = toUpperText(trimText(text));
    if (name.size() == 1) {
        char c = name[0];
        // A lone "F" takes this branch and returns the letter F, not an F key.
        if ((c >= 'A' && c <= 'Z') || isDigit(c)) return static_cast<unsigned char>(c);
    }
    if (name.size() > 1 && name[0] == 'F' && isDigit(name[1])) {
        int64_t n = leadingInteger(std::string_view(name).substr(1));
        // For example, "F12" gives 12 and 0x6F + 12 = 0x7B, which is F12. "F25" fails here and
        // then finds no table entry, so it returns 0.
        if (n >= 1 && n <= 24) return 0x6F + static_cast<int>(n);
    }
    // Exactly one digit after NUMPAD, so "NUMPAD7" gives Numpad0 + 7.
    if (name.size() == 7 && name.compare(0, 6, "NUMPAD") == 0 && isDigit(name[6])) {
        return vk::Numpad0 + (name[6] - '0');
    }
    for (const NamedKey& k : kNamedKeys) {
        if (k.name == name) return k.key;
    }
    return 0;
}

}  // namespace dkv::host
