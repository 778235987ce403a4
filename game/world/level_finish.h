// The end of a level: the progress is recorded and stored, the level is
// unloaded, and the game goes on at the world map (or, after the scene that
// leads into it, straight into the final level).
#pragma once

namespace dkv {

// Clears the auto-scroll (and its record byte 772), opens the next level on
// the map, drops the owned forms, marks the level finished, writes and
// stores the record and unloads the level. toWorldMap: the map opens with
// the next level selected; otherwise the final level (16) starts loading.
void finishLevel(bool toWorldMap);

}  // namespace dkv
