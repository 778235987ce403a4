// Bindable actions, Windows virtual-key codes (as plain ints, no Windows
// header), gamepad button bits, and the key and button names of the settings
// file.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace dkv::host {

// Windows virtual-key codes used by the host.
namespace vk {
inline constexpr int Back = 0x08;
inline constexpr int Tab = 0x09;
inline constexpr int Return = 0x0D;
inline constexpr int Shift = 0x10;
inline constexpr int Control = 0x11;
inline constexpr int Menu = 0x12;  // Alt
inline constexpr int Escape = 0x1B;
inline constexpr int Space = 0x20;
inline constexpr int PageUp = 0x21;
inline constexpr int PageDown = 0x22;
inline constexpr int End = 0x23;
inline constexpr int Home = 0x24;
inline constexpr int Left = 0x25;
inline constexpr int Up = 0x26;
inline constexpr int Right = 0x27;
inline constexpr int Down = 0x28;
inline constexpr int Insert = 0x2D;
inline constexpr int Delete = 0x2E;
inline constexpr int Digit0 = 0x30;  // '0'..'9' are 0x30..0x39
inline constexpr int Digit9 = 0x39;
inline constexpr int LetterA = 0x41;  // 'A'..'Z' are 0x41..0x5A
inline constexpr int LetterZ = 0x5A;
inline constexpr int Numpad0 = 0x60;
inline constexpr int Numpad9 = 0x69;
inline constexpr int Multiply = 0x6A;
inline constexpr int Divide = 0x6F;
inline constexpr int F1 = 0x70;
inline constexpr int F2 = 0x71;
inline constexpr int F3 = 0x72;
inline constexpr int F4 = 0x73;
inline constexpr int F5 = 0x74;
inline constexpr int F6 = 0x75;
inline constexpr int F7 = 0x76;
inline constexpr int F8 = 0x77;
inline constexpr int F9 = 0x78;
inline constexpr int F10 = 0x79;
inline constexpr int F11 = 0x7A;
inline constexpr int F12 = 0x7B;
inline constexpr int F24 = 0x87;
inline constexpr int LShift = 0xA0;
inline constexpr int RShift = 0xA1;
inline constexpr int LControl = 0xA2;
inline constexpr int RControl = 0xA3;
inline constexpr int LMenu = 0xA4;
inline constexpr int RMenu = 0xA5;
inline constexpr int OemSemicolon = 0xBA;
inline constexpr int OemPlus = 0xBB;
inline constexpr int OemComma = 0xBC;
inline constexpr int OemMinus = 0xBD;
inline constexpr int OemPeriod = 0xBE;
inline constexpr int OemSlash = 0xBF;
inline constexpr int OemLBracket = 0xDB;
inline constexpr int OemRBracket = 0xDD;
inline constexpr int OemQuote = 0xDE;
}  // namespace vk

// The twelve bindable actions.
enum HostAction : int {
    ActionUp = 0,
    ActionDown = 1,
    ActionLeft = 2,
    ActionRight = 3,
    ActionJump = 4,
    ActionAttack = 5,
    ActionMagic = 6,
    ActionSwitchWeapon = 7,
    ActionConfirm = 8,
    ActionPause = 9,
    ActionBack = 10,
    ActionMenu = 11,
};
inline constexpr int kHostActionCount = 12;

// Settings-file name of an action ("up" ... "menu"); empty out of range.
std::string_view actionName(int action);

// Gamepad buttons: the first ten are XInput wButtons bits, the triggers have
// bits of their own.
namespace pad {
inline constexpr uint32_t DpadUp = 0x0001;
inline constexpr uint32_t DpadDown = 0x0002;
inline constexpr uint32_t DpadLeft = 0x0004;
inline constexpr uint32_t DpadRight = 0x0008;
inline constexpr uint32_t Start = 0x0010;
inline constexpr uint32_t Back = 0x0020;
inline constexpr uint32_t LeftStick = 0x0040;
inline constexpr uint32_t RightStick = 0x0080;
inline constexpr uint32_t LB = 0x0100;
inline constexpr uint32_t RB = 0x0200;
inline constexpr uint32_t A = 0x1000;
inline constexpr uint32_t B = 0x2000;
inline constexpr uint32_t X = 0x4000;
inline constexpr uint32_t Y = 0x8000;
inline constexpr uint32_t LT = 0x10000;
inline constexpr uint32_t RT = 0x20000;
}  // namespace pad

struct PadButtonName {
    const char* name;
    uint32_t bit;
};
// Table order: A B X Y LB RB START BACK LS RS LT RT (capture, value texts and
// the settings file all use this order).
const std::array<PadButtonName, 12>& padButtonTable();

// Names of the buttons in a mask, table order, joined by the separator.
std::string padMaskNames(uint32_t mask, std::string_view separator);

// The bit of an exact (already upper-cased) button name; 0 when unknown.
uint32_t padButtonBit(std::string_view upperName);

// Settings-file name of a virtual key; empty when it has none.
std::string keyName(int virtualKey);

// Virtual key of a name (trimmed and upper-cased first); 0 when unknown.
int parseKeyName(std::string_view text);

}  // namespace dkv::host
