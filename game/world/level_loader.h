// The level loader: a level loads while the game is in the loading state,
// one step per frame (steps 1 to 79), so that the loading screen keeps
// moving. Also the choice of the sprite sheets a level needs, the staged
// loading of the level's layer sheets from pack "/21", and the release of
// everything level-bound.
#pragma once

#include <cstdint>

namespace dkv {

// The number of load steps; step kLevelLoadSteps reports completion.
constexpr int32_t kLevelLoadSteps = 79;

// One load step of level `levelIndex`; true for step 79 and above. An
// exception of a step is logged and the step returns false, so loading goes
// on with the next step in the next frame.
bool loadLevelStep(int32_t step);

// Fills s_spriteNeeded for the current level and its object list.
void markNeededSprites();

// Sub-step 0..9 of loading the "/21" sheets of a level (others: nothing).
void loadLevelGraphics(int32_t step, int32_t level);

// The same with every exception dropped (the world map's backdrops).
void loadLevelGraphicsCatching(int32_t level, int32_t step);

// Releases all level-bound data: the actors, object list, cinematic tables,
// maps, layer sheets, tint image, the level's sprite sheets (the interface
// sheets 16, 17, 31 and 33 stay), the zoom cache and text banks 1 to 12.
void unloadLevel();

// Drops the nine map arrays (far, back, bottom and upper tiles and
// transforms, and the collision map) and zeroes the far and back layers'
// sizes.
void freeLevelResources();

}  // namespace dkv
