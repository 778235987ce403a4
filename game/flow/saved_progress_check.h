// The check of the progress record's global fields before Continue or the
// world map plays them: only values the game itself can write are played.
// A record that fails is refused: the host keeps the file aside and tells
// the player why, and the game goes on as with no save.
#pragma once

#include <cstdint>
#include <string>

#include "runtime/array.h"

namespace dkv {

// Why the record's global progress cannot be played, or empty when it can:
// the level (byte 14) is a played level (0..10, or 16 after the last level's
// save point) and the highest level reached (byte 15) 0..11, or 17 after an
// exit of the final level; the current
// weapon 0 or 1; the weapon levels and upgrade tracks 0..their caps; the
// health and magic pieces 0 or more; the maximum health
// kStartingStat..kStatCap and the health at most the maximum (0 and below
// are stored by the game); the points 0 or more.
std::string savedProgressFault();
// The same check of any progress record's bytes (Game::s_saveRecord above).
std::string savedProgressFault(const Arr<int8_t>& record);

// The field a fault of the check is about, as its text names it ("the
// maximum health" for "the maximum health is 0 (60 to 120 expected)");
// empty for no fault. Two faults are about the same field when these match.
std::string savedProgressFaultField(const std::string& fault);

// When savedProgressFault() names a fault: logs it, asks the host to set the
// save file aside and tell the player, clears the record and its loaded mark
// (no Continue, nothing saved at exit) and shows the main menu again. True
// when the record was refused; false (nothing done) when it can be played.
bool refuseDamagedSave();

}  // namespace dkv
