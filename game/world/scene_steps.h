// The steps of the in-game frame drawn around the layers and the actors:
// effects behind and in front of the actors, particles, HUD and overlays.
// s_paintActors calls them in this order.
#pragma once

#include "runtime/object.h"

namespace dkv {

class Actor;

// The actor's paint; an actor whose painting raises a game exception is
// skipped for this frame (logged once) and the frame goes on.
void paintActorGuarded(const Ref<Actor>& a);

// Before the actors: the light beam of modes 0 and 1.
void paintSceneBackEffects();
// After the actors: the boss-defeat sequence while a beam of mode 2 or more runs.
void paintSceneBossDefeat();
// After the shade rectangles: the arena ring, the player's special moves,
// the modal-event overlays and the weapon-switch ring.
void paintSceneModalEffects();
// After the front layer: ambient particles, the ambient side bars and the
// two particle lists.
void paintSceneParticles();
// The bottom HUD bar, top dialog, letterbox, speaker dialog, fade and
// closing card, softkeys, health bar of a magic form, stat bars and icons,
// boss bar.
void paintSceneOverlays();

// The steps use these operations of the magic forms and the level-end
// screens (declared again where they are built; identical declarations):
// the magic-form ring of modal event 1 with the name of the selection.
void paintFormRing();
// The end of a level (toWorldMap false: the final level follows).
void finishLevel(bool toWorldMap);
// The closing card of modal event 18.
void paintClosingCard();

}  // namespace dkv
