// Cell blocks (type 61, sheet 38): walls of 20 x 20 px cells that the
// player's attacks break one by one (checkCellGrid). In levels of kind 2
// and 3 touching an intact cell breaks it and hurts the player. Up to two
// actors can rest on a block (attachedActor, child0); they lose their
// support once no intact cell lies under them. A block with no intact cell
// left is removed. The fragments that breaking leaves are type-61 actors of
// animation 0, removed when their animation ends.
#include "actors/types/cell_blocks.h"

#include "actors/core/actor.h"
#include "actors/types/shared_steps.h"
#include "game/flow/game_statics.h"
#include "game/world/actor_tables.h"
#include "runtime/java_math.h"

namespace dkv {
namespace {

constexpr int32_t kContactDamage = 5;

Arr<int32_t> rect(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    Arr<int32_t> r = newIntArray(4);
    r[0] = x1;
    r[1] = y1;
    r[2] = x2;
    r[3] = y2;
    return r;
}

bool allCellsBroken(const Arr<int32_t>& cells) {
    if (!cells) return true;
    const int32_t n = arrayLength(cells);
    for (int32_t i = 0; i < n; ++i) {
        if (cells[i] == 0) return false;
    }
    return true;
}

// An intact cell of `block` lies under `rider`'s body box.
bool carries(Actor& block, const Ref<Actor>& rider) {
    const Arr<int32_t> box = rider->collisionBounds;
    return box && block.checkCellGrid(box, true, 61);
}

// Contact with the player: breaks the touched cells and costs the player
// the contact damage when one broke (levels of kind 2 and 3).
void touchPlayer(Actor& block, const Ref<Actor>& self, const Ref<Actor>& player) {
    const Arr<int32_t> body = block.collisionBounds;
    const int32_t kind = levelKind();
    if (kind == 3) {
        const Arr<int32_t> p = player->collisionBounds;
        if (!p) return;
        const Arr<int32_t> r = rect(p[0], isub(p[1], 20), iadd(p[2], 20), iadd(p[3], 10));
        if (Actor::rectsOverlap(r, body) && block.checkCellGrid(r, false, 61)) {
            player->onHit(4, kContactDamage, 0, self);
        }
    } else if (kind == 2) {
        const Arr<int32_t> p = player->updateCollisionBounds();
        if (!p) return;
        const Arr<int32_t> r = rect(p[0], isub(p[1], 3), p[2], p[3]);
        if (Actor::rectsOverlapStrict(r, body) && block.checkCellGrid(r, false, 61)) {
            player->onHit(4, kContactDamage, 0, self);
        }
    }
}

}  // namespace

Ref<Actor> spawnCellBlock(Actor& creator, int32_t anim, int32_t x, int32_t y, int32_t cells) {
    Ref<Actor> block = creator.createActor(61, 38, anim, 0, 0, 101, false);
    block->positionX = x;
    block->positionY = y;
    // A block made at run time has nothing resting on it (UID 0, the
    // player's, would otherwise be looked up).
    block->childUid0 = -1;
    const Arr<int32_t> box = block->updateCollisionBounds();
    const int32_t width = box ? isub(box[2], box[0]) : 0;
    block->work4 = width;
    block->work2 = idiv(width, 20);
    block->work1 = box ? isub(box[3], box[1]) : 0;
    block->points = newIntArray(cells);
    block->layer = 319;
    return block;
}

void Actor::spawnType61At(int32_t anim, int32_t x, int32_t y, int32_t cells) {
    spawnCellBlock(*this, anim, x, y, cells);
}

void Actor::updateType61() {
    Ref<Actor> self(kShare, this);  // removes itself when nothing is left
    if (animationId == 0 || animationId == 2) {
        if (isAnimEnded()) removeActor(self);
        return;
    }
    if (linkUid != -1 && !attachedActor) attachActor(findActorById(linkUid));
    if (childUid0 != -1 && !child0) child0 = findActorById(childUid0);

    // A block too narrow for one cell per row (or without a cell list) has
    // no grid to test.
    const bool hasGrid = work2 > 0 && points && collisionBounds;
    Ref<Actor> player = Game::player;
    if (hasGrid && player) {
        const Arr<int32_t> reach = player->attackBounds;
        if (reach && rectsOverlap(reach, collisionBounds)) {
            checkCellGrid(reach, false, 61);
        } else {
            touchPlayer(*this, self, player);
        }
    }

    Ref<Actor> rider = attachedActor;
    if (rider) {
        if (hasGrid && carries(*this, rider)) {
            rider->flagFt = true;
        } else {
            rider->flagFt = false;
            rider->setStateNow(103);
            attachActor(nullptr);
            linkUid = -1;
        }
    }
    Ref<Actor> second = child0;
    if (second) {
        if (hasGrid && carries(*this, second)) {
            second->flagFt = true;
        } else {
            second->flagFt = false;
            child0 = nullptr;
            childUid0 = -1;
        }
    }

    if (allCellsBroken(points)) {
        removeActor(self);
        return;
    }
    if ((animationId == 9 || animationId == 11) && isAnimEnded()) setAnim(animationId + 1);
}

}  // namespace dkv
