// The per-frame passes over the actor tables: the update pass (who is
// updated, in which order), the activation rule, the paint-list pass (who is
// painted, in layer order, with which draw group) and the draw-list pass.
#pragma once

#include <cstdint>

#include "runtime/object.h"

namespace dkv {

class Actor;

// The update pass of one frame of play: the player, the focus-change pass,
// then every active actor of `actors` through the update list, the kind-3
// special actors, the kind-2 tracked group and the slow-motion phase.
void updateActors();

// Whether the update pass takes the actor this frame (flags, player links,
// camera zone, per-type rules, then the activation distance by type).
bool isActorActive(const Ref<Actor>& a);

// Updates every type-22 actor except the focus actor, in slot order, until
// one of them changes the focus.
void updateZoneActors();

// Builds this frame's paint list (steps of the paint-list pass that decide
// who is painted; no drawing): active actors not in the draw list, the
// cinematic actors while a foreground cinematic plays, the player and the
// kind-3 special actors. The level's actors take the list only up to the
// places the later ones need, so that a crowded level never leaves the player
// out; an actor whose step fails (data its sheet cannot show) is left out
// alone (logged once). Out-of-view actors that were updated keep animating.
void buildPaintList();

// How many paint lists have been built since the program started (a build
// that failed midway counts): tells a check whether this frame built one.
uint64_t paintListBuildCount();

// The paint-list pass: clip to the playfield, buildPaintList, then paint each
// entry in its actor draw group and open the world-layer group.
void paintActorList();

// The draw-list pass: paints the active entries of s_drawList and their
// active, visible linked actors.
void paintDrawList();

// The player's special-move effect (type 39, sheet 17) 10 px ahead and 50 px
// up; it becomes entry 0 of s_weapon1Effects.
Ref<Actor> createPlayerEffectActor();

// The kind (low 8 bits) of shade rectangle n.
void setShadeRectKind(int32_t n, int32_t kind);

}  // namespace dkv
