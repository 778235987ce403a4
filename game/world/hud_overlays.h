// Overlays of the in-game frame outside the stat bars: the bottom HUD bar
// with its three icon slots and their key-press animations, the softkey icons
// with the ring pulse of an affordable upgrade, the boss health bar and the
// letterbox bars of cinematics.
#pragma once

#include <cstdint>

#include "runtime/array.h"

namespace dkv {

// The bottom bar (attack, magic regeneration and weapon icons) across the
// full width. A held attack key, key 0 (magic regeneration owned) or key 9
// (second weapon owned, not in a magic form) starts the icon's press
// animation; the weapon-switch one hides the weapon icon and blocks new
// animations until its last picture.
void paintBottomHudBar();
// The softkey icons (or, while the investment prompt shows, the arrow to the
// right softkey) and the ring pulse around the right one when the current
// weapon has an upgrade the points pay for.
void paintHudIcons();
// An upgrade row of the weapon the points pay for now.
bool isUpgradeAffordable(int32_t weapon);
// The boss bar at (35, 255); nothing while the letterbox shows.
void paintBossHealthBar(int32_t hitPoints, int32_t startHitPoints);
// Moves the letterbox bars toward their target (from closed only during a
// modal event) and paints them across the logical width.
void paintLetterbox();

}  // namespace dkv
