// The world map (game state 19) and the scenery band it shares with the
// story screen: five map areas (level data 11 to 15) each show their tile
// layers as a slowly scrolling band, with the dotted path of the area, one
// node per level, the marker that walks between nodes and the cursor on the
// selected level. Moving past an area's first or last level wipes the band
// shut, loads the neighbouring area one step a frame and wipes it open.
//
// Phases (s_mapPhase): 0 band shown, 1 wiping shut, 2 loading, 3 wiping open.
// Marker stages (s_markerStage): 0 walking, 1 first target reached, 2 idle.
#pragma once

#include <cstdint>

namespace dkv {

// The state-19 frame.
void paintWorldMap();
// The band: true on the world map, false on the story and about screens.
void paintWorldMapBackdrop(bool worldMap);
// One load step of the area scenery (only while the phase is 2).
void loadWorldMapStep();
// Starts the marker walk from the selected level toward the next node.
void updateWorldMapMarker();
// Moves the selection one level; past the area's ends it starts the change
// of area (phase 1) or, on a map that does not wrap, stays at the end.
void moveWorldMapCursor(bool backward);
// Puts the selection on levelIndex + levelOffset and moves the area forward
// to the one that holds it (11 wraps to level 0 in area 11).
void updateWorldMapNode(int32_t levelOffset);
// `count` lines from y on, alternately from the left and the right edge,
// min(step, 10) * 24 px long, in the current colour.
void paintWipeLines(int32_t count, int32_t step, int32_t y);

}  // namespace dkv
