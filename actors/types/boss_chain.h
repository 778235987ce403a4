// The boss chain: a head actor followed by nine body segments, a tail and
// nine ornaments, kept in the Actor statics s_bossParts / s_bossPartsB with
// the segments' trails in s_pairTable. The per-segment operations are Actor
// members (boss_chain.cpp); this header holds the static ones.
#pragma once

#include <cstdint>

namespace dkv {

// Takes every segment and ornament out of the draw list and out of the game
// and empties all chain tables (parts, ornaments, positions, cooldowns,
// trails).
void clearBossParts();

// Chain indexes: 0 the head, 1..9 the body segments, 10 the tail.
inline constexpr int32_t kChainLength = 11;
inline constexpr int32_t kChainTail = 10;

}  // namespace dkv
