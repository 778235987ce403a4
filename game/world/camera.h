// The camera: the top-left corner (cameraX, cameraY) of the game's 240 x 320
// view in level pixels. Once per frame of play it eases toward a target
// derived from the player (a look-ahead in the facing direction and a
// vertical anchor), stays inside the camera region and the focus zone, obeys
// the camera-zone actors' modes, then runs one step of the screen shake and
// publishes the view rectangle. While a cinematic plays only the shake runs.
#pragma once

#include <cstdint>

#include "runtime/object.h"

namespace dkv {

class Actor;

// One camera update: `how` with bit 0 places the camera (snap), 2 follows
// (ease). The in-game update passes s_cameraSnap, or 2 when that is -1.
void updateCamera(int32_t how);
// Back to the player at the start of a level: wide camera reset, then (unless
// a camera zone of a kind-2 level or of level 9 holds the camera) position,
// targets and steps 0, unfrozen, and one placing update.
void resetCamera();
// Keeps the camera inside the camera region and zone limits, runs one shake
// step, and keeps the region edge in view for a player walking toward it.
void clampCamera();
// viewBounds := (cameraX, cameraY, cameraX + 240, cameraY + 320), widened to
// the visible level part on a wide screen.
void updateViewBounds();

// The easing step: accelerate by `accel` toward the distance d, never more
// than half of it (truncated) and never more than `limit` px.
int32_t cameraEaseStep(int32_t step, int32_t distance, int32_t accel, int32_t limit);

// Starts a shake unless one runs on that axis: the horizontal amplitude made
// even (|2 * (horizontal >> 1)|), the vertical one |vertical|.
void startScreenShake(int32_t horizontal, int32_t vertical);
// Starts a vertical shake of |amplitude| unless one runs: the shake of
// Game::s_shakeY (dump key aN), which moves cameraY. The actors' guards
// ("no shake running yet") read that same static.
void startVerticalShake(int32_t amplitude);
// One step of each running shake (amplitudes fall by 1 per call), then the
// camera kept inside the level.
void updateScreenShake();

// Makes `actor` the focus actor: its collision box bounds the view, the
// letterbox opens from closed and the next camera update snaps.
void setFocusActor(const Ref<Actor>& actor);

}  // namespace dkv
