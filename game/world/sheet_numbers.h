// Sprite sheets of pack "/2" that the code names by their number in the
// sprite table (Game::s_frameSheets).
#pragma once

#include <cstdint>

namespace dkv {

constexpr int32_t kHudSheet = 16;           // HUD, softkey key icons
constexpr int32_t kPlayerEffectSheet = 17;  // the player's effects; menu sparkles
constexpr int32_t kTextIconSheet = 31;      // icons inside texts ("~d")
constexpr int32_t kInterfaceSheet = 33;     // menu bars, boxes, panels, arrows

}  // namespace dkv
