// Stand-ins for services built on other branches (tile layers, math,
// actor tables, animation boxes, state entry, creation, strike tests), so
// that the motion code links and can be tested on its own. Each is the
// smallest body its users need. This file goes when those branches join.
#include "actors/core/actor.h"
#include "game/flow/game_statics.h"
#include "game/world/actor_tables.h"
#include "game/world/game_math.h"
#include "game/world/tile_layers.h"
#include "runtime/java_math.h"
#include "runtime/random.h"
#include "sprites/frame_sheet.h"

namespace dkv {







// Drops the actor from the update list and from s_playerPlatform.
void removeActor(const Ref<Actor>& actor) {
    if (actor.isNull()) return;
    if (Actor::s_playerPlatform == actor) Actor::s_playerPlatform = nullptr;
    for (int32_t i = 0; i < Game::s_updateListCount; ++i) {
        if (Game::s_updateList[i] == actor) Game::s_updateList[i] = nullptr;
    }
}

// Body, attack and whole-frame boxes from the current frame, at the position.
Arr<int32_t> Actor::updateCollisionBounds() {
    boundsDirty = false;
    if (collisionBounds.isNull()) {
        collisionBounds = newArray<int32_t>(4);
        attackBounds = newArray<int32_t>(4);
    }
    if (sprite.isNull()) return collisionBounds;
    const Ref<FrameSheet> sheet = sprite;
    sheet->GetAnimFrameRect(collisionBounds, animationId, frameIndex, 0, flags, 0, 0);
    sheet->GetAnimFrameRect(attackBounds, animationId, frameIndex, 1, flags, 0, 0);
    if (auxBounds.isNull()) auxBounds = newArray<int32_t>(4);
    sheet->GetAnimFrameRect(auxBounds, animationId, frameIndex, -1, flags, 0, 0);
    for (int32_t i = 0; i < 4; ++i) {
        const int32_t shift = (i & 1) ? positionY : positionX;
        auxBounds[i] = iadd(auxBounds[i], shift);
        collisionBounds[i] = iadd(collisionBounds[i], shift);
        attackBounds[i] = iadd(attackBounds[i], shift);
    }
    if (collisionBounds[0] == collisionBounds[2] && collisionBounds[1] == collisionBounds[3]) {
        for (int32_t i = 0; i < 4; ++i) collisionBounds[i] = auxBounds[i];
    }
    return collisionBounds;
}

// Switches the animation at once.
void Actor::setAnim(int32_t anim) {
    animationId = anim;
    frameIndex = 0;
    frameTime = 0;
    boundsDirty = true;
}

// Animation with the position snapped by the alignment bits.
void Actor::setAnimAligned(int32_t anim, int32_t alignBits) {
    if ((alignBits & 0x1) == 0) {
        setAnim(anim);
        updateCollisionBounds();
    }
    const Arr<int32_t> box = collisionBounds;
    if (alignBits & 0x800) positionX = box[0];
    else if (alignBits & 0x1000) positionX = box[2];
    else if (alignBits & 0x4) positionX = iadd(positionX, isub(boxCenterX, shr(iadd(box[0], box[2]), 1)));
    else if (alignBits & 0x8) positionX = iadd(imul(idiv(positionX, 20), 20), 10);
    if (alignBits & 0x40) positionY = box[1];
    else if (alignBits & 0x80) positionY = box[3];
    else if (alignBits & 0x2000) positionY = isub(imul(idiv(box[3], 20), 20), 1);
    else if (alignBits & 0x4000) positionY = isub(imul(idiv(iadd(box[3], 10), 20), 20), 1);
    else if (alignBits & 0x100) positionY = isub(imul(idiv(box[1], 20), 20), 1);
    else if (alignBits & 0x200) positionY = iadd(imul(idiv(box[1], 20), 20), 19);
    else if (alignBits & 0x20) positionY = iadd(positionY, isub(boxCenterY, shr(iadd(box[1], box[3]), 1)));
    else if (alignBits & 0x400) positionY = isub(imul(2, positionY), box[1]);
    if (alignBits & 0x10) positionY = iadd(imul(idiv(positionY, 20), 20), 10);
    if (alignBits & 0x1) setAnim(anim);
}

// Stores the state.
void Actor::setStateNow(int32_t newState) { state = newState; }

// A new actor of the type at the offset; not entered in the tables.
Ref<Actor> Actor::createActor(int32_t newType, int32_t /*sprite*/, int32_t anim, int32_t dx, int32_t dy,
                              int32_t newLayer, bool /*flip*/) {
    Ref<Actor> a = make<Actor>();
    a->type = newType;
    a->animationId = anim;
    a->positionX = iadd(positionX, dx);
    a->positionY = iadd(positionY, dy);
    a->layer = newLayer;
    s_lastCreated = a;
    return a;
}

// Own push-out bits, plus 2 or 1 for a touching enemy on the right or left.
int32_t Actor::hitTestPaintList() {
    int32_t s = collideWithActors();
    for (int32_t i = isub(Game::s_paintListCount, 1); i >= 0; --i) {
        const Ref<Actor> q = Game::s_paintList[i];
        if (q.isNull() || q.get() == this || !q->isTypeGroupC()) continue;
        if (!rectsOverlap(q->collisionBounds, collisionBounds) || q->standingOn.get() == this) continue;
        s |= positionX < q->positionX ? 2 : 1;
        break;
    }
    return s;
}

}  // namespace dkv
