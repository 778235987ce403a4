#include "game/world/actor_tables.h"
#include "sprites/frame_sheet.h"

#include <string>

#include "actors/core/actor.h"
#include "game/flow/game_statics.h"
#include "game/world/modal_events.h"
#include "game/world/camera.h"
#include "game/world/game_math.h"
#include "game/world/level_data.h"
#include "game/world/tile_layers.h"
#include "game/world/wide_screen.h"
#include "runtime/log_once.h"
#include "runtime/java_math.h"
#include "runtime/print_stream.h"
#include "runtime/string.h"
#include "runtime/system.h"

namespace dkv {

namespace {

// One log line per level for each list that overflowed (reset by
// freeLevelActors).
bool s_updateListFullLogged = false;
bool s_paintListFullLogged = false;
bool s_drawListFullLogged = false;
bool s_killedListFullLogged = false;
// The full actor table's diagnostic (the whole table) is printed for the
// first actor refused in a level only: a broken object list with thousands
// of records too many would otherwise print the table thousands of times.
bool s_actorTableFullLogged = false;

// Nulls the first element of `list` that is `a` (whole array; null list:
// nothing).
void nullFirstIn(const Arr<Ref<Actor>>& list, const Ref<Actor>& a) {
    if (!list) return;
    for (int32_t i = 0; i < list->length; ++i) {
        if (list[i] == a) {
            list[i] = nullptr;
            return;
        }
    }
}

void printLine(const Ref<String>& s) { System::out->println(s); }

// Records a counted kill. The killed list holds 30 UIDs; later kills of the
// level keep their object state but are not recorded (logged once).
void recordKill(const Ref<Actor>& a) {
    const Arr<int16_t>& ids = Game::s_levelKilledIds;
    if (!ids || Game::s_killedCount < 0 || Game::s_killedCount >= ids->length) {
        logLineOnce(s_killedListFullLogged, "level killed list full: uid " + std::to_string(a->uid) + " not recorded");
        return;
    }
    ids[Game::s_killedCount] = static_cast<int16_t>(a->uid);
    Game::s_killedCount = iadd(Game::s_killedCount, 1);
}

}  // namespace

void addActor(const Ref<Actor>& a) {
    a->listIndex = kNotFromList;
    if (Game::s_freeActorSlotCount > 0) {
        Game::s_freeActorSlotCount -= 1;
        const int32_t slot = Game::s_freeActorSlots[Game::s_freeActorSlotCount];
        Game::actors[slot] = a;
        return;
    }
    if (Game::actorCount < Game::s_actorCapacity && Game::actorCount < Game::actors->length) {
        Game::actors[Game::actorCount] = a;
        Game::actorCount += 1;
        return;
    }
    if (s_actorTableFullLogged) return;
    s_actorTableFullLogged = true;
    printLine(concat(u"s_actors_num exceed maxnum"_js, Game::s_actorCapacity));
    for (int32_t i = 0; i < Game::actorCount; ++i) {
        Ref<Actor> slot = Game::actors[i];
        if (!slot) {
            printLine(concat(i, u" actor == null"_js));
            continue;
        }
        printLine(concat(i, u" actor == "_js, slot->type, u"   anim: "_js, slot->animationId));
    }
}

void removeActor(const Ref<Actor>& a) {
    if (!a) return;
    // The caller may hold the only other reference: keep the actor alive to
    // the end of this call.
    Ref<Actor> keep = a;
    keep->attachActor(nullptr);
    keep->child0 = nullptr;
    keep->child1 = nullptr;
    keep->child2 = nullptr;
    keep->child3 = nullptr;
    keep->child4 = nullptr;
    keep->child5 = nullptr;
    keep->standingOn = nullptr;
    keep->auxActor = nullptr;
    if ((keep->flags & Actor::kFlagRespawnable) != 0) {
        keep->flags |= Actor::kFlagDormant;
        return;
    }
    // An actor leaving the game leaves the draw list with it: a stale entry
    // would hold a place of the list for the rest of the level.
    if ((keep->flags & Actor::kFlagInDrawList) != 0) removeFromDrawList(keep);
    if (Actor::s_playerPlatform == keep) Actor::s_playerPlatform = nullptr;

    for (int32_t i = 0; i < Game::actorCount; ++i) {
        if (Game::actors[i] != keep) continue;
        if (keep->listIndex != kNotFromList) Game::s_objectStates[keep->listIndex] = kObjectRemoved;
        if ((keep->flags & Actor::kFlagCountedKill) != 0 && !Actor::s_rangeRemoval) recordKill(keep);
        keep->releaseRefs();
        Game::actors[i] = nullptr;
        Game::s_freeActorSlots[Game::s_freeActorSlotCount] = i;
        Game::s_freeActorSlotCount += 1;
        break;
    }

    for (int32_t i = 0; i < Game::s_updateListCount; ++i) {
        if (Game::s_updateList[i] == keep) {
            Game::s_updateList[i] = nullptr;
            break;
        }
    }
    nullFirstIn(Actor::s_weapon1Effects, keep);
    nullFirstIn(Actor::s_weapon0Effects, keep);
    nullFirstIn(Actor::s_playerShots, keep);
    if (Actor::s_boss == keep) Actor::s_boss = nullptr;
}

void addCineActor(const Ref<Actor>& a) {
    if (Game::s_cine_actors_num < Game::s_cineActorCapacity) {
        Game::s_cineActors[Game::s_cine_actors_num] = a;
        Game::s_cine_actors_num += 1;
        return;
    }
    printLine(concat(u"s_cine_actors_num exceed maxnum"_js, Game::s_cineActorCapacity));
}

bool addToPaintList(const Ref<Actor>& a, int32_t room) {
    const int32_t count = Game::s_paintListCount;
    if (count >= room || count >= Game::s_paintListCapacity || count >= Game::s_paintList->length) {
        logLineOnce(s_paintListFullLogged, "paint list full (" + std::to_string(count) + "): type " +
                                           std::to_string(a->type) + " and later actors are not painted");
        return false;
    }
    int32_t at = count;
    for (int32_t i = 0; i < count; ++i) {
        if (Game::s_paintList[i]->layer > a->layer) {
            at = i;
            break;
        }
    }
    for (int32_t i = count; i > at; --i) Game::s_paintList[i] = Game::s_paintList[i - 1];
    Game::s_paintList[at] = a;
    Game::s_paintListCount = count + 1;
    return true;
}

void addToUpdateList(const Ref<Actor>& a) {
    const int32_t count = Game::s_updateListCount;
    if (count >= Game::s_updateListCapacity || count >= Game::s_updateList->length) {
        logLineOnce(s_updateListFullLogged, "update list full (" + std::to_string(count) + "): type " +
                                            std::to_string(a->type) + " and later actors are not updated");
        return;
    }
    Game::s_updateList[count] = a;
    Game::s_updateListCount = count + 1;
}

void addToDrawList(const Ref<Actor>& a) {
    const int32_t count = Game::s_drawListCount;
    for (int32_t i = 0; i < count; ++i) {
        if (Game::s_drawList[i] != a) continue;
        // Listed already (a charge begun again, an actor set up again on
        // its respawn): it keeps its one place and its mark.
        a->flags |= Actor::kFlagInDrawList;
        return;
    }
    if (count >= Game::s_drawList->length) {
        // Left unmarked, the actor is painted with the other actors instead.
        logLineOnce(s_drawListFullLogged, "draw list full: type " + std::to_string(a->type) + " not added");
        return;
    }
    a->flags |= Actor::kFlagInDrawList;
    int32_t at = count;
    for (int32_t i = 0; i < count; ++i) {
        const Ref<Actor>& e = Game::s_drawList[i];
        if (!e || e->layer >= a->layer) {
            at = i;
            break;
        }
    }
    for (int32_t i = count; i > at; --i) Game::s_drawList[i] = Game::s_drawList[i - 1];
    Game::s_drawList[at] = a;
    Game::s_drawListCount = count + 1;
}

void removeFromDrawList(const Ref<Actor>& a) {
    a->flags &= ~Actor::kFlagInDrawList;
    const int32_t count = Game::s_drawListCount;
    for (int32_t i = 0; i < count; ++i) {
        if (Game::s_drawList[i] != a) continue;
        for (int32_t j = i; j < count - 1; ++j) Game::s_drawList[j] = Game::s_drawList[j + 1];
        Game::s_drawList[count - 1] = nullptr;
        Game::s_drawListCount = count - 1;
        return;
    }
}

void clearDrawList() {
    for (int32_t i = 0; i < Game::s_drawListCount; ++i) Game::s_drawList[i] = nullptr;
    Game::s_drawListCount = 0;
}

void clearFrameLists() {
    const auto clearAll = [](const Arr<Ref<Actor>>& list) {
        if (!list) return;
        for (int32_t i = 0; i < list->length; ++i) {
            Ref<Actor> a = list[i];
            if (!a) continue;
            a->sprite = nullptr;
            list[i] = nullptr;
        }
    };
    clearAll(Game::s_paintList);
    clearAll(Game::s_updateList);
    Game::s_paintListCount = 0;
    Game::s_updateListCount = 0;
    Game::s_cine_actors_num = 0;
    clearAll(Game::s_cineActors);
}

void freeLevelActors() {
    for (int32_t i = 0; i < Game::actorCount; ++i) {
        Ref<Actor> a = Game::actors[i];
        if (!a) continue;
        a->releaseRefs();
        Game::actors[i] = nullptr;
    }
    // The player need not sit in the table; its links go too.
    if (Game::player) Game::player->releaseRefs();
    clearFrameLists();
    dropModal();
    Actor::s_type90Parts = nullptr;
    Actor::s_type100Effects = nullptr;
    Game::player = nullptr;
    Game::actorCount = 0;
    Game::s_freeActorSlotCount = 0;
    Game::s_shadeRectCount = 0;
    Game::s_specialActor1 = nullptr;
    Game::s_specialActor2 = nullptr;
    Game::s_auraActor = nullptr;
    Game::s_focusActor = nullptr;
    Game::s_companion = nullptr;
    Actor::s_playerShots = nullptr;
    Actor::s_weapon0Effects = nullptr;
    Actor::s_weapon1Effects = nullptr;
    Game::s_cameraZoneId = -1;
    Game::s_scrollZoneActive = false;
    // The camera limits of the freed level's regions and zones go with it;
    // the next level (or the restarted one) gets its own from its regions.
    Game::regionLeft = 0;
    Game::regionRight = 0;
    Game::s_cameraZoneTop = 0;
    Game::s_cameraZoneBottom = 0;
    Game::s_previousFocusActor = nullptr;
    s_updateListFullLogged = false;
    s_paintListFullLogged = false;
    s_drawListFullLogged = false;
    s_killedListFullLogged = false;
    s_actorTableFullLogged = false;
    restoreCollisionCells();
}

Ref<Actor> findActorById(int32_t uid) {
    if (Game::player && Game::player->uid == uid) return Game::player;
    for (int32_t i = 0; i < Game::actorCount; ++i) {
        const Ref<Actor>& a = Game::actors[i];
        if (a && a->uid == uid) return a;
    }
    if (Game::s_specialActor1 && Game::s_specialActor1->uid == uid) return Game::s_specialActor1;
    if (Game::s_specialActor2 && Game::s_specialActor2->uid == uid) return Game::s_specialActor2;
    return nullptr;
}

Ref<Actor> findLinkedUid(int32_t uid) { return uid < 0 ? Ref<Actor>() : findActorById(uid); }

Ref<Actor> findLinkedActor(const Ref<Actor>& a) {
    if (!a) return nullptr;
    for (int32_t i = 0; i < Game::actorCount; ++i) {
        const Ref<Actor>& e = Game::actors[i];
        if (e && e->attachedActor == a) return e;
    }
    return nullptr;
}

bool isInActorTable(const Ref<Actor>& a) {
    if (!a) return false;
    for (int32_t i = 0; i < Game::actorCount; ++i) {
        if (Game::actors[i] == a) return true;
    }
    return false;
}

}  // namespace dkv
