#include "game/world/actor_passes.h"

#include <string>

#include "actors/core/actor.h"
#include "actors/types/floating_blocks.h"
#include "actors/core/actor_combat.h"
#include "game/flow/game_statics.h"
#include "game/world/actor_tables.h"
#include "game/world/cinematics.h"
#include "game/world/scene_steps.h"
#include "game/world/camera.h"
#include "game/world/game_math.h"
#include "game/world/tile_layers.h"
#include "game/world/wide_screen.h"
#include "runtime/midp/frame_recorder.h"
#include "runtime/log_once.h"
#include "runtime/midp/graphics.h"

namespace dkv {

namespace {

bool isOneOf(int32_t t, std::initializer_list<int32_t> types) {
    for (int32_t x : types) {
        if (x == t) return true;
    }
    return false;
}

// Screens of distance below which an actor of this type is active.
int32_t activationLimit(const Ref<Actor>& a) {
    const int32_t t = a->type;
    if (t == 40 || t == 49) return 7;
    if (t == 33) return 4;
    if (t == 41) return 3;
    if (t == 42 || t == 78) return 14;
    if (t == 72) return 6;
    if (t == 74) return 3;
    if (t == 45) return 4;
    if (a->standingOn || a->auxActor) return 6;
    if (t == 14 || t == 10) return 4;
    if (t == 89 || t == 50 || t == 95 || t == 79) return 3;
    return 2;
}

bool s_loggedUpdateFailure = false;

// One actor's update (or tracked step) in the update pass. An actor whose
// data its own update cannot handle (an animation its sheet lacks, a broken
// link) fails alone, logged once: it stands as it is and the rest of the
// pass runs. The player is not guarded: a game whose player cannot move is
// stopped by the frame's guard and the stop that follows it.
void updateGuarded(const Ref<Actor>& a, void (Actor::*step)() = &Actor::update) {
    try {
        (a.get()->*step)();
    } catch (const JavaThrow&) {
        logLineOnce(s_loggedUpdateFailure, "actor update failed (type " + std::to_string(a->type) + ", UID " +
                                               std::to_string(a->uid) + ", state " + std::to_string(a->state) +
                                               ", animation " + std::to_string(a->animationId) +
                                               "); the frame goes on");
    }
}

// The focus-change pass: reactivates, resets or removes actors by the new
// camera zone.
void focusPass() {
    const Ref<Actor> focus = Game::s_focusActor;
    const Ref<Actor> previous = Game::s_previousFocusActor;
    for (int32_t i = 0; i < Game::actorCount; ++i) {
        Ref<Actor> a = Game::actors[i];
        if (!a) continue;
        if (a->type == 74) {
            if (!a->child0 && a->linkUid != -1) a->child0 = findActorById(a->linkUid);
            if (a->child0) {
                if (a->child0 == focus) {
                    a->flags |= Actor::kFlagAlwaysActive;
                    a->flags &= ~Actor::kFlagDisabled;
                    a->setStateNow(0);
                } else {
                    a->flags &= ~Actor::kFlagAlwaysActive;
                    a->flags |= Actor::kFlagDisabled;
                }
            }
        }
        if (a->isRespawnable()) {
            if (focus && Actor::rectsOverlap(a->collisionBounds, focus->collisionBounds)) {
                a->flags &= ~Actor::kFlagDormant;
                if (a->type == 5) a->resetType5();
            } else if (previous && Actor::rectsOverlap(a->collisionBounds, previous->collisionBounds)) {
                a->resetToSpawn(false);
            }
            a->attachActor(nullptr);
        } else if (a->isTypeGroupA()) {
            if (a->type == 11 && a->getVariant() == 1) continue;
            if (a->state != 0) a->resetToSpawn(false);
        } else if (a == Game::s_auraActor) {
            updateGuarded(a);
        } else if (a->uid == -1) {
            const bool kept = a->type == 8 || a->type == 84 || a->type == 85 || a->type == -103 ||
                              (a->type == 39 && a->animationId == 29);
            if (!kept) {
                if (a->type == 73) removeFromDrawList(a);
                removeActor(a);
            }
        }
    }
    Game::s_focusChanged = false;
}

void updateLevelKind2() {
    Actor::s_levelKind2VyOffset = -512;
    Actor::s_trackedStepCount = 0;
    const Arr<Ref<Actor>>& tracked = Actor::s_trackedActors;
    for (int32_t i = 0; i < 3; ++i) {
        Ref<Actor> t = tracked[i];
        if (t) updateGuarded(t, &Actor::updateTracked);
    }
    if (Actor::s_levelKind2VyOffset >= 0) Actor::s_levelKind2VyOffset = 0;
    if (Actor::s_trackedStepCount == 0) {
        if (isTrackedBelowView()) {
            if (Actor::s_levelKind2VyOffset > -768) {
                if (Actor::s_levelKind2Ready == 0) Actor::s_levelKind2Ready = 1;
                Actor::s_levelKind2VyOffset -= Actor::s_levelKind2Ready * 128;
            } else {
                Actor::s_levelKind2Ready = 0;
                Actor::s_levelKind2VyOffset = -768;
            }
        } else if (Actor::s_levelKind2VyOffset != 0) {
            Actor::s_levelKind2VyOffset = -512;
        }
    }
    for (int32_t i = 0; i < 3; ++i) {
        Ref<Actor> t = tracked[i];
        if (t) updateGuarded(t);
    }
}

bool isTracked(const Ref<Actor>& a) {
    const Arr<Ref<Actor>>& tracked = Actor::s_trackedActors;
    if (!tracked) return false;
    for (int32_t i = 0; i < tracked->length; ++i) {
        if (tracked[i] == a) return true;
    }
    return false;
}

// Paint lists built since the program started (see paintListBuildCount).
uint64_t s_paintListBuilds = 0;
bool s_loggedListStepFailure = false;

bool isShown(const Ref<Actor>& a) { return a && (a->flags & Actor::kFlagHidden) == 0; }

// The places the paint list keeps for the actors added after the level's
// own: the cinematic's actors while one plays, the player and the kind-3
// special actors, each when it exists and is not hidden.
int32_t reservedPaintListPlaces(bool cinematic) {
    int32_t n = 0;
    if (cinematic) {
        for (int32_t i = 0; i < Game::s_cine_actors_num; ++i) n += isShown(Game::s_cineActors[i]) ? 1 : 0;
    }
    n += isShown(Game::player) ? 1 : 0;
    if (levelKind() == 3) {
        n += isShown(Game::s_specialActor1) ? 1 : 0;
        n += isShown(Game::s_specialActor2) ? 1 : 0;
    }
    return n;
}

// One actor of the table in the paint-list pass: an active one marks its
// shade rectangle and the front layer and joins the list (within `room`);
// one out of view that was updated keeps animating.
void listLevelActor(const Ref<Actor>& a, int32_t room) {
    const Ref<Actor>& player = Game::player;
    if (a->isActive()) {
        if (a->type == 41) {
            Game::s_shadeRectFlags[a->timerB] = 1;
            if ((a->flags & Actor::kFlagFrontLayer) != 0) {
                if (player) player->flags |= Actor::kFlagFrontLayer;
                if (Game::s_companion) Game::s_companion->flags |= Actor::kFlagFrontLayer;
                Game::s_drawListHasFront = true;
            }
        }
        if (!isOneOf(a->type, {20, 22, 23, 40, 49, 59}) && (a->flags & Actor::kFlagInDrawList) == 0) {
            // An effect left out of a full list still plays its animation as
            // if painted, so that it ends and frees its places.
            if (!addToPaintList(a, room) && a->type == 39) a->advanceAnimationAsPainted();
        }
    } else if (a->type == 41) {
        Game::s_shadeRectFlags[a->timerB] = 0;
    } else if (a->wasUpdated) {
        a->updateAnimation(Game::s_frameSteps);
    }
}

void paintInGroup(const Ref<Actor>& a) {
    beginActorGroup(a, a->positionX - Game::cameraX + s_wideOffsetX, a->positionY - Game::cameraY);
    paintActorGuarded(a);
}

}  // namespace

bool isActorActive(const Ref<Actor>& a) {
    if ((a->flags & Actor::kFlagDisabled) != 0) return false;
    if ((a->flags & Actor::kFlagAlwaysActive) != 0) return true;
    const Ref<Actor>& player = Game::player;
    if (a == player || (player && a == player->linkedActor) || a == Game::s_companion) return true;
    const Ref<Actor>& focus = Game::s_focusActor;
    if (focus) {
        if (a->collisionBounds && !Actor::rectsOverlapStrict(a->collisionBounds, focus->collisionBounds)) {
            return (a->type == 2 && (a->getVariant() == 3 || a->getVariant() == 13)) ||
                   (a->type == 39 && a->animationId == 58);
        }
    } else if (a->type == 22) {
        return true;
    }
    if (a->type == 81) {
        if (a->state == 101) return true;
        // A bridge without segments has no last segment to show.
        if (a->points && a->work3 >= 1 && a->work3 <= a->points->length) {
            const int32_t v = a->points[a->work3 - 1];
            return v >= 1 && v <= 7;
        }
        return false;
    }
    if (a->type == 49) return player && Actor::rectsOverlap(a->collisionBounds, player->collisionBounds);
    return a->screenDistance < activationLimit(a);
}

void updateActors() {
    Ref<Actor> player = Game::player;
    if (player) {
        player->update();
        if (player->state == 0 && player->animationId == 12) return;
        Ref<Actor> platform = Actor::s_playerPlatform;
        if (platform && platform->type == 33 && player->hitCeiling) platform->velocityY = 0;
    }

    if (Game::s_focusChanged) focusPass();

    for (int32_t i = 0; i < Game::actorCount; ++i) {
        const Ref<Actor>& a = Game::actors[i];
        if (a) a->wasUpdated = false;
    }

    Game::s_updateListCount = 0;
    for (int32_t i = 0; i < Game::actorCount; ++i) {
        Ref<Actor> a = Game::actors[i];
        if (!a || a->isPlayer()) continue;
        if (!isActorActive(a)) {
            if (!a->isOneShotEffect()) continue;
            // A spark made or left out of range would wait there for ever,
            // never updated and never ended: nobody sees it go. One within
            // its range that only the camera zone's box leaves out (wide
            // screens show past the zone) plays on to its end.
            if (a->screenDistance >= activationLimit(a)) {
                removeActor(a);
                continue;
            }
            if ((a->flags & Actor::kFlagDisabled) != 0) continue;
        }
        if (a->type == 23) {
            updateGuarded(a);
        } else {
            addToUpdateList(a);
        }
    }

    // The focus pass above has cleared s_focusChanged: set now, it was set
    // again by an actor of this pass, and the other camera zones wait.
    for (int32_t i = 0; i < Game::s_updateListCount; ++i) {
        Ref<Actor> a = Game::s_updateList[i];
        if (!a || isTracked(a)) continue;
        if (Game::s_focusChanged && a->type == 22) continue;
        updateGuarded(a);
        Ref<Actor> attached = a->attachedActor;
        if (attached && !attached->wasUpdated) updateGuarded(attached);
    }

    if (levelKind() == 3 && Game::s_specialActor1 && Game::s_specialActor2) {
        Ref<Actor> first = Game::s_specialActor1;
        Ref<Actor> second = Game::s_specialActor2;
        updateGuarded(first);
        updateGuarded(second);
    }
    if (levelKind() == 2 && !Game::modalActive) updateLevelKind2();

    if (Actor::s_slowMotion && Actor::s_slowMotionMode != -1) {
        Actor::s_slowMotionPhase += 1;
        // At or past: a foreground cinematic's frame gate, and a background
        // cinematic's besides this pass, raise the phase too, so it can be
        // beyond the divisor when this pass sees it.
        if (Actor::s_slowMotionPhase >= Actor::s_slowMotionDivisor) stopSlowMotion();
    }
}

void updateZoneActors() {
    for (int32_t i = 0; i < Game::actorCount; ++i) {
        Ref<Actor> a = Game::actors[i];
        if (!a || a->type != 22 || a == Game::s_focusActor) continue;
        a->update();
        if (Game::s_focusChanged) return;
    }
}

void buildPaintList() {
    s_paintListBuilds += 1;
    Game::s_paintListCount = 0;
    Game::s_drawListHasFront = false;
    const Ref<Actor>& player = Game::player;
    const bool cinematic = isCinematicPlaying();
    // The actors added after the level's own keep their places: the level's
    // actors fill the list only up to the room the others leave.
    const int32_t room = Game::s_paintListCapacity - reservedPaintListPlaces(cinematic);
    for (int32_t i = 0; i < Game::actorCount; ++i) {
        Ref<Actor> a = Game::actors[i];
        if (!a || (a->flags & Actor::kFlagDormant) != 0) continue;
        // An actor whose data its sheet cannot show fails alone: the rest of
        // the list, the player included, is built and painted.
        try {
            listLevelActor(a, room);
        } catch (const JavaThrow&) {
            logLineOnce(s_loggedListStepFailure, "actor listing failed (type " + std::to_string(a->type) + ", UID " +
                                                     std::to_string(a->uid) + ", animation " +
                                                     std::to_string(a->animationId) + "); the frame goes on");
        }
    }
    if (!Game::s_drawListHasFront && !Game::s_frontLayerActive) {
        if (player) player->flags &= ~Actor::kFlagFrontLayer;
        if (Game::s_companion) Game::s_companion->flags &= ~Actor::kFlagFrontLayer;
    }
    if (cinematic) {
        for (int32_t i = 0; i < Game::s_cine_actors_num; ++i) {
            Ref<Actor> a = Game::s_cineActors[i];
            if (isShown(a)) addToPaintList(a);
        }
    }
    if (isShown(player)) addToPaintList(player);
    if (levelKind() == 3) {
        if (isShown(Game::s_specialActor1)) addToPaintList(Game::s_specialActor1);
        if (isShown(Game::s_specialActor2)) addToPaintList(Game::s_specialActor2);
    }
}

uint64_t paintListBuildCount() { return s_paintListBuilds; }

void paintActorList() {
    clipToPlayfield(Game::graphics);
    buildPaintList();
    for (int32_t i = 0; i < Game::s_paintListCount; ++i) {
        Ref<Actor> a = Game::s_paintList[i];
        if (!a || (a->flags & Actor::kFlagFrontLayer) != 0 || a->type == 41) continue;
        paintInGroup(a);
    }
    beginOffsetGroup(s_wideOffsetX - Game::cameraX, -Game::cameraY);
}

void paintDrawList() {
    for (int32_t i = 0; i < Game::s_drawListCount; ++i) {
        Ref<Actor> a = Game::s_drawList[i];
        if (!a || !a->isActive()) continue;
        paintInGroup(a);
        Ref<Actor> linked = a->linkedActor;
        if (linked && linked->isActive() && (linked->flags & Actor::kFlagHidden) == 0) paintInGroup(linked);
    }
}

Ref<Actor> createPlayerEffectActor() {
    Ref<Actor> player = Game::player;
    const int32_t anim = Actor::s_upgradeTrack2[Actor::s_currentWeapon] == 2 ? 17 : 16;
    const int32_t dx = player->facingLeft ? -10 : 10;
    Ref<Actor> effect = player->createActor(39, 17, anim, dx, -50, 302, false);
    Actor::s_weapon1Effects[0] = effect;
    return effect;
}

void setShadeRectKind(int32_t n, int32_t kind) { Game::s_shadeRects[5 * n + 4] = kind & 0xFF; }

}  // namespace dkv
