// Camera regions (type 22) and scroll zones (type 49): invisible objects
// that steer the camera. A region bounds the camera to its rectangle while
// the player stands in it; a scroll zone takes the camera over while the
// player is inside it (edge clamps, falling follow, framing with a linked
// actor, auto-scroll that pushes and in the end crushes a lagging player).
#include "actors/core/actor.h"
#include "actors/core/player_control.h"
#include "actors/types/shared_steps.h"
#include "game/flow/game_statics.h"
#include "game/world/actor_tables.h"
#include "game/world/camera.h"
#include "game/world/wide_screen.h"
#include "runtime/java_math.h"

namespace dkv {
namespace {

constexpr int8_t kRecordGone = -99;
constexpr int32_t kWallCode = 21;  // probe codes above this block the player

int32_t clampInt(int32_t v, int32_t low, int32_t high) {
    if (v < low) return low;
    if (v > high) return high;
    return v;
}

// Camera region while it is the focus: keeps the player inside the view of
// a vertical level (kind 3, and level 4 in particular) or inside the region
// across (kind 2).
void keepPlayerInRegion(Actor& region, Actor& player) {
    const Arr<int32_t> box = region.collisionBounds;
    const Arr<int32_t> pbox = player.collisionBounds;
    if (!box || !pbox) return;
    const Arr<int32_t>& view = Game::viewBounds;
    const int32_t kind = levelKind();
    if (kind == 3) {
        const int32_t top = view[1];
        if (top < isub(player.positionY, 55)) {
            if (box[3] < pbox[3]) player.positionY = view[3];
        } else {
            player.positionY = iadd(top, 55);
        }
        if (Game::levelIndex == 4) {
            if (isub(box[3], 30) < pbox[3]) player.positionY = isub(view[3], 30);
            if (player.positionY > 320) Game::s_cameraTargetY = -1;
            if (player.positionY < 20) Game::s_cameraTargetY = 0;
        }
    }
    if (kind == 2) player.positionX = clampInt(player.positionX, box[0], box[2]);
}

// The linked object of a scroll zone has left the level.
bool linkedRecordGone(const Actor& zone) {
    const Arr<int8_t>& states = Game::s_objectStates;
    const int32_t slot = zone.work3;
    return slot >= 0 && slot < states->length && states[slot] == kRecordGone;
}

// The player has left the zone across one of its flagged edges.
bool leftAcrossFlaggedEdge(const Actor& zone, const Arr<int32_t>& zb, const Arr<int32_t>& pb) {
    const int32_t mask = zone.timerB;
    if ((mask & 1) != 0 && pb[0] <= zb[0]) return true;
    if ((mask & 2) != 0 && pb[2] >= zb[2]) return true;
    if ((mask & 4) != 0 && pb[1] <= zb[1]) return true;
    return (mask & 8) != 0 && pb[3] <= zb[3];
}

void clampEdges(const Actor& zone, Actor& player) {
    const Arr<int32_t>& zb = zone.collisionBounds;
    const int32_t mask = zone.timerB;
    if ((mask & 1) != 0) Game::regionLeft = zb[0];
    if ((mask & 2) != 0) Game::regionRight = zb[2];
    if ((mask & 4) != 0) Game::s_cameraZoneTop = zb[1];
    if ((mask & 8) != 0) Game::s_cameraZoneBottom = zb[3];
    player.positionX = clampInt(player.positionX, zb[0], zb[2]);
}

// Modes 4 and 5: the view scrolls at h px per tick toward the flagged edges;
// returns true when the player was crushed between the view and a wall.
bool autoScroll(Actor& zone, Actor& player) {
    player.updateCollisionBounds();
    Game::s_cameraZoneId = zone.uid;
    const int32_t h = zone.child3 ? javaAbs(shr(zone.child3->velocityX, 8)) : zone.work4;
    Actor::s_autoScrollSpeed = h;
    if (h == 12 && !isPlayerAttacking() && !isPlayerSpecialAnim()) player.setAnim(37);
    const Arr<int32_t>& zb = zone.collisionBounds;
    const Arr<int32_t>& pb = player.collisionBounds;
    const Arr<int32_t>& view = Game::viewBounds;
    const bool vertical = levelKind() == 3;
    const int32_t mask = zone.timerB;
    bool crushed = false;
    if ((mask & 1) != 0 && zb[0] < pb[0]) {
        Game::s_cameraTargetX = isub(Game::cameraX, h);
        const int32_t edge = isub(view[2], 10);
        if (player.positionX > edge) {
            if (player.leftWallTile > kWallCode) {
                if (pb[0] < view[2]) {
                    if (!vertical) player.velocityX = 0;
                } else {
                    crushed = true;
                }
            } else {
                player.positionX = edge;
                if (!vertical && player.velocityX > 0) player.velocityX = 0;
            }
        }
        const int32_t left = iadd(iadd(Game::cameraX, playfieldLeft()), 10);
        if (player.positionX < left) player.positionX = left;
        Game::s_cameraFollowY = true;
    }
    if ((mask & 2) != 0 && pb[2] < zb[2]) {
        Game::s_cameraTargetX = iadd(Game::cameraX, h);
        const int32_t edge = iadd(view[0], 30);
        if (player.positionX < edge) {
            if (player.rightWallTile > kWallCode) {
                if (view[0] < player.positionX) player.velocityX = 0;
                else crushed = true;
            } else {
                player.positionX = edge;
                if (!vertical && player.velocityX < 0) player.velocityX = 0;
            }
        } else if (player.positionX > isub(view[2], 10)) {
            player.positionX = isub(view[2], 10);
        }
        Game::s_cameraFollowY = true;
    }
    if ((mask & 4) != 0 && zb[1] < pb[1]) {
        Game::s_cameraTargetY = isub(Game::cameraY, h);
        if (player.positionY > view[3]) crushed = true;
        else if (player.positionY < view[1]) player.positionY = view[1];
        Game::s_cameraFollowY = false;
        if (zone.timerA == 5) {
            player.positionX = clampInt(player.positionX, iadd(iadd(Game::cameraX, playfieldLeft()), 10),
                                        isub(iadd(Game::cameraX, playfieldRight()), 10));
        }
    }
    if ((mask & 8) != 0 && pb[3] < zb[3]) {
        Game::s_cameraTargetY = iadd(Game::cameraY, h);
        if (player.positionY < view[1]) crushed = true;
        else if (player.positionY > view[3]) player.positionY = view[3];
        Game::s_cameraFollowY = false;
    }
    return crushed;
}

// Modes 0 and 3: the camera frames the player together with the linked
// actor.
void frameWithLinked(Actor& zone, Actor& player) {
    const Ref<Actor> other = zone.child3;
    if (!other) return;
    other->updateCollisionBounds();
    if (player.velocityX != 0 || player.velocityY != 0 || zone.timerA == 3) {
        const int32_t minX = player.positionX < other->positionX ? player.positionX : other->positionX;
        const int32_t maxX = player.positionX < other->positionX ? other->positionX : player.positionX;
        const int32_t minY = player.positionY < other->positionY ? player.positionY : other->positionY;
        const int32_t maxY = player.positionY < other->positionY ? other->positionY : player.positionY;
        Game::s_cameraTargetX = isub(iadd(minX, shr(iadd(isub(maxX, minX), 20), 1)), 130);
        Game::s_cameraTargetY = isub(iadd(minY, shr(iadd(isub(maxY, minY), 50), 1)), 210);
    }
    const int32_t tx = Game::s_cameraTargetX;
    const int32_t ty = Game::s_cameraTargetY;
    const int32_t px = player.positionX;
    const int32_t py = player.positionY;
    if (iadd(px, 10) < iadd(tx, 240) && tx < isub(px, 10) && py < iadd(ty, 320) && ty < isub(py, 50)) {
        Game::s_cameraZoneId = zone.uid;
    } else if (zone.timerA == 3) {
        Game::s_cameraZoneId = zone.uid;
        if (iadd(px, 10) >= iadd(tx, 240)) Game::s_cameraTargetX = isub(px, 230);
        else if (tx >= isub(px, 10)) Game::s_cameraTargetX = isub(px, 10);
        else if (py >= iadd(ty, 320)) Game::s_cameraTargetY = isub(py, 320);
        else if (ty >= isub(py, 50)) Game::s_cameraTargetY = isub(py, 50);
    } else {
        Game::s_scrollZoneActive = false;
        Game::s_cameraZoneId = -1;
    }
}

}  // namespace

void Actor::updateType22() {
    Ref<Actor> self(kShare, this);
    const Ref<Actor> player = Game::player;
    if (!player) return;
    if (Game::s_focusActor == self) keepPlayerInRegion(*this, *player);
    const Arr<int32_t> box = collisionBounds;
    if (!box || !pointInRect(player->positionX, player->positionY, box)) return;
    setFocusActor(self);
    if (Game::s_scrollZoneActive) return;
    Game::regionLeft = box[0];
    Game::regionRight = box[2];
    Game::s_cameraZoneTop = box[1];
    Game::s_cameraZoneBottom = box[3];
}

void Actor::updateType49() {
    if (Game::s_focusChanged) return;
    Ref<Actor> self(kShare, this);  // the zone may end below
    const Ref<Actor> player = Game::player;
    if (!player || !collisionBounds || !player->collisionBounds) return;
    if (linkUid != -1 && !child3) {
        child3 = linkUid < 0 ? Ref<Actor>() : findActorById(linkUid);
        if (child3) work3 = child3->listIndex;
    }
    if (child3) {
        if (linkedRecordGone(*this)) {
            detachAndRemove();
            return;
        }
        if (child3->type == 9 && child3->velocityX == 0) return;
    }
    if (rectsOverlapStrict(collisionBounds, player->collisionBounds)) {
        Game::s_scrollZoneActive = true;
        flags |= kFlagAlwaysActive;
    } else {
        // Another zone controls the camera: one that holds it by its UID, or
        // one the player is in that holds none (an edge clamp claims no
        // UID). A zone the player was in, with no zone holding the camera,
        // hands it back as the player leaves (else an edge clamp left
        // behind kept the camera limits for good).
        const bool heldHere = Game::s_cameraZoneId == uid ||
                              (Game::s_cameraZoneId == -1 && (flags & kFlagAlwaysActive) != 0);
        if (!heldHere && Game::s_scrollZoneActive) return;
        Game::s_scrollZoneActive = false;
        if (Game::s_cameraZoneId == uid) {
            Game::s_cameraZoneId = -1;
            // Only the zone that held the camera can have been left.
            if (timerA >= 4 && leftAcrossFlaggedEdge(*this, collisionBounds, player->collisionBounds)) {
                detachAndRemove();
                return;
            }
        }
        flags &= ~kFlagAlwaysActive;
    }
    Game::s_cameraMode = timerA;
    if (timerA == 0 && !child3) {
        Game::s_scrollZoneActive = false;
        Game::s_cameraZoneId = -1;
        return;
    }
    if (!Game::s_scrollZoneActive) {
        Game::s_cameraZoneId = -1;
        return;
    }
    switch (timerA) {
        case 1:
            if (player->velocityY < 1) {
                Game::s_scrollZoneActive = false;
                Game::s_cameraZoneId = -1;
            } else {
                Game::s_cameraTargetY = isub(player->positionY, 160);
                Game::s_cameraZoneId = uid;
            }
            clampEdges(*this, *player);
            break;
        case 2: clampEdges(*this, *player); break;
        case 4:
        case 5:
            if (autoScroll(*this, *player)) {
                player->onHit(4, 10000, 0, self);
                Game::health = -100;
                detachAndRemove();
            }
            break;
        case 0:
        case 3: frameWithLinked(*this, *player); break;
        default: break;
    }
}

void Actor::detachAndRemove() {
    Ref<Actor> self(kShare, this);
    child3 = nullptr;
    linkUid = -1;
    removeActor(self);
    Game::s_scrollZoneActive = false;
    Game::s_cameraZoneId = -1;
}

}  // namespace dkv
