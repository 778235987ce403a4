// Where phone key presses and releases go: the bridge's keyPressed /
// keyReleased in the program, a recording fake in tests.
#pragma once

#include <cstdint>

namespace dkv::host {

// Phone key codes (MIDP Canvas codes).
namespace phone {
inline constexpr int32_t Up = -1;
inline constexpr int32_t Down = -2;
inline constexpr int32_t Left = -3;
inline constexpr int32_t Right = -4;
inline constexpr int32_t Fire = -5;
inline constexpr int32_t SoftLeft = -6;
inline constexpr int32_t SoftRight = -7;
inline constexpr int32_t Num0 = 48;
inline constexpr int32_t Num9 = 57;
inline constexpr int32_t Star = 42;
inline constexpr int32_t Pound = 35;
}  // namespace phone

class GameKeySink {
public:
    virtual ~GameKeySink() = default;
    virtual void keyPressed(int32_t code) = 0;
    virtual void keyReleased(int32_t code) = 0;
};

}  // namespace dkv::host
