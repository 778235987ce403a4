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
// kind-3 special actors. Out-of-view actors that were updated keep animating.
void buildDrawList();

// The paint-list pass: clip to the playfield, buildDrawList, then paint each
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
