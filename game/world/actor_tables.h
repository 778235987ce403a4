// The actor tables of a level: the actor table `actors` with its stack of
// freed slots, the per-frame paint and update lists, the layer-sorted draw
// list of actors painted with the tiles, and the table of actors spawned by
// cinematic tracks. All are Game statics allocated once by the class
// initialiser; these operations add, remove, find and clear their entries.
//
// Full tables never write past their end: a full actor table or cinematic
// table prints its diagnostic and takes nothing; a full update list or paint
// list takes no more actors for the frame (logged once per level).
#pragma once

#include <cstdint>

#include "runtime/object.h"

namespace dkv {

class Actor;

// The listIndex of an actor that no level-object record made (addActor
// gives it to every actor; the level loader then sets the record's index).
constexpr int32_t kNotFromList = -98;

// Puts an actor into `actors`: its listIndex becomes kNotFromList; the last freed slot
// is reused first, else the next new slot; a full table prints
// "s_actors_num exceed maxnum<capacity>" and one line per slot.
void addActor(const Ref<Actor>& a);

// Takes an actor out of the game: detaches its attached actor and drops its
// child, standingOn and auxActor links; a respawnable actor (flag 0x2000)
// is only marked 0x400 (and keeps its place in the draw list). Otherwise it
// leaves the draw list when it is marked as listed (0x8000), the slot that
// holds it is freed (its object state becomes -99, a counted kill records its
// UID), and it leaves the update list, the player's effect and shot lists and
// the boss reference. Null and actors that are in no slot (the player,
// type-69 and cinematic actors) are accepted: only the steps that apply run.
void removeActor(const Ref<Actor>& a);

// Appends to s_cineActors; a full table prints
// "s_cine_actors_num exceed maxnum<capacity>" and takes nothing.
void addCineActor(const Ref<Actor>& a);

// This frame's lists (the passes reset their counts). The paint list is
// ordered by ascending layer, later additions after equal layers; it takes
// an actor while it holds fewer than `room` entries (and is not full), and
// tells whether it took it.
bool addToPaintList(const Ref<Actor>& a, int32_t room = INT32_MAX);
void addToUpdateList(const Ref<Actor>& a);

// The draw list (actors painted with the tiles): ascending layer, the newest
// first among equal layers; flag 0x8000 marks its members, which the paint
// list leaves out. It holds an actor at most once: adding a listed actor only
// marks it again. A full list (40) takes nothing more and leaves the actor
// unmarked, so that the paint list paints it (logged once per level).
void addToDrawList(const Ref<Actor>& a);
void removeFromDrawList(const Ref<Actor>& a);
void clearDrawList();

// Empties the paint list, the update list and the cinematic actor table,
// releasing each listed actor's sprite reference.
void clearFrameLists();

// Releases every actor of the level and the references the game keeps to
// level actors, and undoes the level's collision-cell changes.
void freeLevelActors();

// The player when its UID matches, else the first actor in slot order, else
// s_specialActor1 or s_specialActor2; null when none has it.
Ref<Actor> findActorById(int32_t uid);

// The actor a link field names: findActorById for a UID of 0 or more; null
// for a missing link (a negative UID) without searching, so that run-time
// actors, which carry -1, are never found through it.
Ref<Actor> findLinkedUid(int32_t uid);

// The first actor in slot order whose attachedActor is `a`; null for null.
Ref<Actor> findLinkedActor(const Ref<Actor>& a);

// Whether some slot of `actors` below actorCount holds `a`.
bool isInActorTable(const Ref<Actor>& a);

}  // namespace dkv
