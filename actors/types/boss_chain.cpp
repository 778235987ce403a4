// The boss chain: the head (type 83), nine body segments (84), the tail (85)
// and nine ornaments (-103) that ride on the body segments. Every segment
// walks the trail its leader left; the head drives the whole chain once per
// tick. Also here: the path markers (type 87) that steer the head during the
// ride, the debris the chain shakes loose, and the operations that switch
// the chain into or out of the draw list and move it between the two arenas.
#include "actors/types/boss_chain.h"

#include "actors/core/actor.h"
#include "actors/core/actor_sprite_access.h"
#include "actors/types/level_object_targets.h"
#include "game/flow/game_statics.h"
#include "game/world/actor_tables.h"
#include "game/world/camera.h"
#include "game/world/game_math.h"
#include "runtime/java_math.h"
#include "runtime/string.h"
#include "runtime/vector.h"
#include "sprites/frame_sheet.h"

namespace dkv {
namespace {

// Builds, drives and relocates a chain of actors held in the shared tables: segments in
// s_bossParts (head at 0, tail at kChainTail), ornaments in s_bossPartsB, and one trail Vector per
// leader/follower pair in s_pairTable. registerBossPart must run first, because it creates the
// segments, links each one to the next with attachActor and creates and seeds the trails. After
// that, updateBossPart recurses from a part down the attached links, so each segment feeds its
// follower's trail before that follower moves. Markers call followBossPart to retarget the head.
// The debris helpers share the cooldown and timer statics. setBossPartsActive and placeBossParts
// move the whole table set into or out of the draw list and between arenas.
void takeOutOfGame(const Ref<Actor>& a) {
    if (!a) return;
    removeFromDrawList(a);
    removeActor(a);
}

// False when the actor is null or has no collision bounds yet, so callers can pass empty table
// slots.
bool boxesOverlap(const Ref<Actor>& a, const Arr<int32_t>& rect) {
    return a && a->collisionBounds && Actor::rectsOverlap(a->collisionBounds, rect);
}

// One piece of debris under `source`'s top edge at a random x of xMin..xMax.
void dropDebris(Actor& maker, const Ref<Actor>& source, int32_t xMin, int32_t xMax) {
    // The random x is drawn before the null check, so the random sequence advances even when no
    // debris actor could be created.
    Ref<Actor> d = maker.createActor(-53, 18, 2, 0, 0, 308, false);
    const int32_t x = randomRange(xMin, xMax);
    if (!d) return;
    d->positionX = x;
    if (source && source->collisionBounds) d->positionY = source->collisionBounds[1];
    d->subMode = 1;
    d->child3 = source;
}

// The 1-px strip along the top edge of a body box.
Arr<int32_t> topStrip(const Arr<int32_t>& b) {
    // Bounds are read as left, top, right, bottom. Example: {10, 40, 60, 90} gives {10, 40, 60,
    // 41}.
    Arr<int32_t> r = newIntArray(4);
    r[0] = b[0];
    r[1] = b[1];
    r[2] = b[2];
    r[3] = iadd(b[1], 1);
    return r;
}

}  // namespace

// Each slot is emptied before its actor is taken out, so the tables never point at a removed
// actor. s_pairTable has one entry per pair, so only indices below kChainTail exist there.
void clearBossParts() {
    Arr<Ref<Actor>> parts = Actor::s_bossParts;
    Arr<Ref<Actor>> ornaments = Actor::s_bossPartsB;
    for (int32_t i = 0; i < kChainLength; ++i) {
        const Ref<Actor> p = parts[i];
        const Ref<Actor> o = ornaments[i];
        parts[i] = nullptr;
        ornaments[i] = nullptr;
        takeOutOfGame(p);
        takeOutOfGame(o);
        Actor::s_partPositionsA[i] = 0;
        Actor::s_partPositionsB[i] = 0;
        Actor::s_partCooldowns[i] = 0;
        if (i < kChainTail) Actor::s_pairTable[i] = nullptr;
    }
}

// The caller becomes the head in slot 0 and every other slot is rebuilt from scratch. Any segment
// already there is taken out first, so a second call replaces the chain rather than doubling it.
void Actor::registerBossPart() {
    Ref<Actor> self(kShare, this);
    Arr<Ref<Actor>> parts = s_bossParts;
    parts[0] = self;
    tableIndex = 0;
    for (int32_t i = 1; i < kChainLength; ++i) {
        const Ref<Actor> old = parts[i];
        parts[i] = nullptr;
        takeOutOfGame(old);
        const bool tail = i == kChainTail;
        // Each segment is drawn one layer below its leader.
        Ref<Actor> seg = createActor(tail ? 85 : 84, 47, tail ? 2 : 1, 0, 0, isub(layer, i), false);
        parts[i] = seg;
        if (!seg) continue;
        // Body segment i starts 24*i+1 px right of the head, so for i=2 it is at head+49. Its
        // travelDistance is then 49-25 = 24. The tail's gap is 237 minus the last body segment's
        // offset.
        seg->positionX = tail ? iadd(positionX, 237) : iadd(iadd(positionX, imul(24, i)), 1);
        seg->positionY = positionY;
        seg->tableIndex = i;
        seg->variantCode = variantCode;
        const Ref<Actor> prev = parts[isub(i, 1)];
        if (prev) prev->attachActor(seg);
        // Trail i-1 belongs to the pair of segment i-1 and segment i. It is created empty here and
        // seeded in the next loop.
        s_pairTable[isub(i, 1)] = make<Vector>();
        seg->travelDistance = prev ? isub(seg->positionX, prev->positionX) : 0;
        seg->direction = direction;
        seg->setSegmentAnim();
    }
    // Seeding runs only after every segment exists, so each leader records its follower's start
    // position.
    for (int32_t j = 0; j < kChainTail; ++j) {
        const Ref<Actor> leader = parts[j];
        const Ref<Actor> follower = parts[iadd(j, 1)];
        if (leader && follower) leader->checkPairTable(follower->positionX, follower->positionY, direction);
    }
    // Ornaments exist only for body slots. They are hidden for any nonzero variantCode; otherwise
    // they start at a random frame so they do not animate in step.
    for (int32_t k = 1; k < kChainTail; ++k) {
        Ref<Actor> o = createActor(-103, 21, 12, 0, 0, iadd(isub(layer, k), 16), false);
        s_bossPartsB[k] = o;
        if (!o) continue;
        if (variantCode != 0) {
            o->flags |= kFlagHidden;
        } else {
            o->frameTime = randomRange(0, sheetFrameCount(o->sprite, 12));
        }
    }
}

void Actor::setSegmentAnim() {
    // Role 0 is the head, 1 a body segment, 2 the tail. It is added to a per-direction base: 0 for
    // directions 1 and 2 (mirrored, facing left for 1), 3 for 4, 6 for 8. A tail moving in
    // direction 8 gets anim 8. Any other direction keeps the current animation.
    const int32_t role = tableIndex == 0 ? 0 : tableIndex == kChainTail ? 2 : 1;
    switch (direction) {
        case 1:
        case 2:
            facingLeft = direction == 1;
            setAnim(role);
            break;
        case 4: setAnim(iadd(3, role)); break;
        case 8: setAnim(iadd(6, role)); break;
        default: break;
    }
}

// The self Ref keeps this actor alive through the recursive call. Positions are recorded before
// followPath moves the segment.
void Actor::updateBossPart() {
    Ref<Actor> self(kShare, this);
    const int32_t i = tableIndex;
    if (i < 0 || i >= kChainLength) return;
    s_partPositionsA[i] = positionX;
    s_partPositionsB[i] = positionY;
    followPath();
    const Ref<Actor> head = s_bossParts[0];
    const Ref<Actor> next = attachedActor;
    if (!next) {
        // The tail: the one segment that takes damage, on the head's behalf.
        if (head && head->variantCode == 0 && head->state != 117) {
            // The head's hit points are lent to this segment for the hit check and then written
            // back. The head enters state 3 when they drop below 1.
            state = 0;
            hitPoints = head->hitPoints;
            checkPlayerHit(false);
            head->hitPoints = hitPoints;
            if (head->hitPoints < 1) head->setStateNow(3);
        }
        return;
    }
    // The trail is updated before next->updateBossPart, so the follower sees this segment's
    // position for the current tick.
    checkPairTable(positionX, positionY, direction);
    next->updateBossPart();
    updateCollisionBounds();
    const Ref<Actor> player = Game::player;
    if (head && player) {
        // Contact hurts the player in variant 0 unless the head is in state 117, and in variant 1
        // only in states 152 and 153. The damage uses the head's stat 1.
        const bool hurts = (head->variantCode == 0 && head->state != 117) ||
                           (head->variantCode == 1 && (head->state == 152 || head->state == 153));
        if (hurts && playerTouches(collisionBounds)) player->onHit(4, head->getStat(1), 0, self);
    }
    // Only the body slots 1 to 9 carry an ornament.
    if (i < 1 || i > 9) return;
    const Ref<Actor> o = s_bossPartsB[i];
    if (!o) return;
    if (s_bossResistWeapon == 0) {
        int32_t anim = -1;
        if (direction == 1 || direction == 2) {
            o->facingLeft = !facingLeft;
            o->positionX = facingLeft ? iadd(positionX, 20) : isub(positionX, 20);
            o->positionY = isub(positionY, 14);
            anim = 12;
        } else if (direction == 4) {
            o->positionX = positionX;
            o->positionY = isub(positionY, 12);
            anim = 13;
        } else if (direction == 8) {
            o->positionX = positionX;
            o->positionY = iadd(positionY, 12);
            anim = 14;
        }
        // In mode 0 the animation restarts, at a random frame, only when it changes. Mode 1 calls
        // setAnimNow every tick.
        if (anim >= 0 && o->animationId != anim) {
            o->setAnimNow(anim);
            o->frameTime = randomRange(0, sheetFrameCount(o->sprite, anim));
        }
    } else if (s_bossResistWeapon == 1) {
        if (direction == 1 || direction == 2) {
            o->facingLeft = !facingLeft;
            o->positionX = facingLeft ? iadd(positionX, 10) : isub(positionX, 10);
            o->positionY = isub(positionY, 8);
            o->setAnimNow(68);
        } else if (direction == 4 || direction == 8) {
            o->positionX = positionX;
            o->positionY = direction == 4 ? isub(positionY, 12) : iadd(positionY, 12);
            o->setAnimNow(69);
        }
    }
}

// The player stands on at most one segment at a time, recorded in s_playerPlatform. previousX is
// this segment's x before it moved this tick.
void Actor::carryPlayerOnSegment(int32_t previousX) {
    Ref<Actor> self(kShare, this);
    const Arr<int32_t> box = updateCollisionBounds();
    const Ref<Actor> player = Game::player;
    if (!player || !box) return;
    Actor& p = *player;
    const Arr<int32_t> pb = p.collisionBounds ? p.collisionBounds : p.updateCollisionBounds();
    if (!pb) return;
    const int32_t top = box[1];
    if (!s_playerPlatform) {
        // Landing needs the player falling or still, at or above the top edge, and overlapping the
        // box horizontally.
        if (p.velocityY < 0 || top < p.positionY) return;
        if (!(box[0] < pb[2] && pb[0] < box[2])) return;
        // fixedY carries 8 fraction bits. Example: fixedY 25600 and velocityY 512 give nextY 102,
        // so a top at 101 is reached and the player lands.
        const int32_t nextY = shr(iadd(p.fixedY, p.velocityY), 8);
        if (nextY < top && nextY < iadd(top, shr(velocityY, 8))) return;
        s_playerPlatform = self;
        p.setAnim(9);
        p.positionY = top;
        p.velocityX = velocityX;
        p.velocityY = velocityY;
        return;
    }
    if (s_playerPlatform != self) return;
    const Arr<int32_t> pb2 = p.updateCollisionBounds();
    // The player stays held while in animation 7, touching the box, or not rising faster than the
    // segment.
    const bool held = p.animationId == 7 || rectsOverlap(pb2, box) || isub(p.velocityY, velocityY) >= 0;
    const bool within = p.positionX >= box[0] && p.positionX <= box[2];
    if (held && within) {
        // The player moves by the segment's own step. Example: previousX 100 and positionX 104
        // move the player 4 px right.
        p.positionX = iadd(p.positionX, isub(positionX, previousX));
        p.positionY = isub(top, 1);
        return;
    }
    // Hand the player on to the neighbour on the side it left by.
    Ref<Actor> target;
    if (p.positionX > box[2] || p.positionX < box[0]) {
        const bool right = p.positionX > box[2];
        // The leader is tried first, then the follower. The chosen one must lie on the side the
        // player walked off.
        const int32_t candidates[2] = {isub(tableIndex, 1), iadd(tableIndex, 1)};
        for (int32_t c : candidates) {
            if (c < 0 || c >= kChainLength) continue;
            const Ref<Actor> n = s_bossParts[c];
            if (!n) continue;
            if (right ? n->positionX > positionX : n->positionX < positionX) {
                target = n;
                break;
            }
        }
    }
    if (target) {
        s_playerPlatform = target;
        return;
    }
    // With no neighbour to take the player, it is dropped and its velocity cleared.
    s_playerPlatform = nullptr;
    p.velocityX = 0;
    p.velocityY = 0;
}

// Fires once, when the head's position point lies inside this marker's box. The marker removes
// itself afterwards, on every path that gets past the early returns.
void Actor::followBossPart() {
    Ref<Actor> self(kShare, this);
    const Ref<Actor> head = s_bossParts[0];
    const Ref<Actor> player = Game::player;
    if (!head || head->state == 0) return;
    if (player && player->state == 3) return;
    const Arr<int32_t> box = updateCollisionBounds();
    if (!box || !pointInRect(head->positionX, head->positionY, box)) return;
    Actor& h = *head;
    switch (variantCode) {
        case 0:
            h.stopMotion();
            // work1 and work5 are whole pixels moved into the 8-bit fixed-point velocity. Example:
            // work1 = 3 gives velocityX 768.
            h.velocityX = shl(work1, 8);
            h.velocityY = shl(work5, 8);
            h.setStateNow(150);
            break;
        case 1:
        case 6:
            h.stopMotion();
            h.work4 = work4;
            h.work2 = work2;
            h.work3 = work3;
            h.work1 = work1;
            h.work5 = work5;
            h.setStateNow(variantCode == 1 ? 151 : 154);
            break;
        case 2:
            h.stopMotion();
            h.work4 = work4;
            h.work1 = work1;
            h.work5 = work5;
            h.setStateNow(152);
            break;
        case 3:
            // Variant 3 does not stop the head. It moves the head back 120 px, makes that its
            // target and puts the player into state 3.
            h.positionX = isub(h.positionX, 120);
            h.velocityX = shl(work1, 8);
            h.targetX = h.positionX;
            h.targetY = h.positionY;
            if (player) player->setPlayerState(3);
            break;
        case 4:
            h.stopMotion();
            h.velocityY = shl(work5, 8);
            h.setStateNow(153);
            break;
        case 5: {
            // The chain is handed to a new head; the old head leaves the game
            // while its own update still runs (it holds itself).
            s_checkpointId1 = h.uid;
            // The checkpoint id is taken from the old head before clearBossParts drops it from
            // slot 0.
            clearBossParts();
            if (linkUid != -1) {
                Ref<Actor> next = findActorById(linkUid);
                if (next) {
                    next->flags &= ~kFlagDisabled;
                    s_bossParts[0] = next;
                    next->registerBossPart();
                }
            }
            removeActor(self);
            return;
        }
        default: break;
    }
    // child0 is set to an empty Ref when the marker has no link.
    h.child0 = linkUid == -1 ? Ref<Actor>() : findActorById(linkUid);
    removeActor(self);
}

void Actor::wobbleTail() {
    // t runs 0 to 250 and back over 500 units of timerA. Each offset t*a/125-a then spans -a to
    // +a. Example: a = 9 gives -9 at t 0 and +9 at t 250.
    const int32_t r = javaAbs(irem(timerA, 500));
    const int32_t t = r < 250 ? r : isub(500, r);
    static constexpr int32_t kAmplitude[4] = {9, 6, 4, 2};
    for (int32_t k = 0; k < 4; ++k) {
        // The tail moves most and the fourth segment from the end least. The offset is added to
        // the current y on each call.
        const Ref<Actor> seg = s_bossParts[isub(kChainTail, k)];
        if (!seg) continue;
        const int32_t a = kAmplitude[k];
        seg->positionY = iadd(seg->positionY, isub(idiv(imul(t, a), 125), a));
    }
}

void Actor::smashWallCells() {
    const Arr<int32_t> box = updateCollisionBounds();
    if (!box) return;
    // s_focusClamp is reused as scratch space and its contents are overwritten.
    Arr<int32_t> grown = s_focusClamp;
    grown[0] = isub(box[0], 10);
    grown[1] = isub(box[1], 10);
    grown[2] = iadd(box[2], 10);
    grown[3] = iadd(box[3], 10);
    // The grown box reaches 10 px beyond the body. Only type 79 actors that overlap it are asked
    // to break cells.
    for (int32_t i = 0; i < Game::s_updateListCount; ++i) {
        const Ref<Actor> r = Game::s_updateList[i];
        if (!r || r->type != 79 || !boxesOverlap(r, grown)) continue;
        r->checkCellGrid(grown, false, 79);
    }
}

// For each type 78 actor, every segment touching its top strip drops debris within that segment's
// x span.
void Actor::dropDebrisOnCrusher() {
    for (int32_t i = 0; i < Game::s_updateListCount; ++i) {
        const Ref<Actor> r = Game::s_updateList[i];
        if (!r || r->type != 78 || !r->collisionBounds) continue;
        const Arr<int32_t> strip = topStrip(r->collisionBounds);
        for (int32_t k = 0; k < kChainLength; ++k) {
            const Ref<Actor> seg = s_bossParts[k];
            if (!boxesOverlap(seg, strip)) continue;
            // The cooldown slot is this actor's tableIndex, so all overlapping segments in one
            // call count down the same slot.
            tickDebrisCooldown(r, tableIndex, seg->collisionBounds[0], seg->collisionBounds[2]);
        }
    }
}

// An out-of-range index does nothing. Debris falls once the slot reaches 0 and the slot then
// resets to 1000 ms. At 50 ms frames that is every 20 calls.
void Actor::tickDebrisCooldown(const Ref<Actor>& source, int32_t index, int32_t xMin, int32_t xMax) {
    if (index < 0 || index >= kChainLength) return;
    s_partCooldowns[index] = isub(s_partCooldowns[index], Game::s_frameMs);
    if (s_partCooldowns[index] > 0) return;
    dropDebris(*this, source, xMin, xMax);
    s_partCooldowns[index] = 1000;
}

void Actor::scrapeCeiling() {
    // Only the first segment touching child3's top strip scrapes it on each call.
    if (!child3 || !child3->collisionBounds) return;
    const Arr<int32_t> strip = topStrip(child3->collisionBounds);
    for (int32_t k = 0; k < kChainLength; ++k) {
        const Ref<Actor> seg = s_bossParts[k];
        if (!boxesOverlap(seg, strip)) continue;
        seg->spawnDebrisTimed(seg->collisionBounds[0], seg->collisionBounds[2], false);
        return;
    }
}

void Actor::spawnDebrisTimed(int32_t xMin, int32_t xMax, bool shake) {
    // s_debrisTimer is one timer shared by every caller, so debris never falls more often than it
    // allows.
    s_debrisTimer = isub(s_debrisTimer, Game::s_frameMs);
    if (s_debrisTimer < 1) {
        // A body segment has no crusher of its own: it drops from the head's.
        Ref<Actor> source = child3;
        if (!source && s_bossParts[0]) source = s_bossParts[0]->child3;
        dropDebris(*this, source, xMin, xMax);
        s_debrisTimer = randomRange(80, 600);
    }
    // The shake timer runs only while no vertical shake is active.
    if (shake && Game::s_shakeY < 1) {
        s_debrisShakeTimer = isub(s_debrisShakeTimer, Game::s_frameMs);
        if (s_debrisShakeTimer <= 0) {
            const int32_t amplitude = randomRange(2, 5);
            startVerticalShake(amplitude);
            s_debrisShakeTimer = randomRange(80, 600);
        }
    }
}

void Actor::setBossPartsActive(bool on) {
    // Switching on twice would add every part to the draw list again. Switching off always runs.
    if (on && s_bossPartsActive) return;
    s_bossPartsActive = on;
    for (int32_t i = 0; i < kChainLength; ++i) {
        const Ref<Actor> p = s_bossParts[i];
        const Ref<Actor> o = s_bossPartsB[i];
        // A missing part is skipped both ways.
        if (on) {
            if (p) addToDrawList(p);
            if (o) addToDrawList(o);
        } else {
            if (p) removeFromDrawList(p);
            if (o) removeFromDrawList(o);
        }
    }
}

void Actor::placeBossParts(int32_t arena) {
    // Arena 0 moves by the negated shift and other arenas by the shift itself. This makes the two
    // moves inverses, as long as the shift values are not changed in between.
    const int32_t dx = arena == 0 ? ineg(s_arenaShiftX) : s_arenaShiftX;
    const int32_t dy = arena == 0 ? ineg(s_arenaShiftY) : s_arenaShiftY;
    for (int32_t i = 0; i < kChainLength; ++i) {
        const Ref<Actor> p = s_bossParts[i];
        if (p) {
            p->subMode = arena != 0 ? 1 : 0;
            p->positionX = iadd(p->positionX, dx);
            p->positionY = iadd(p->positionY, dy);
        }
        if (i >= kChainTail) continue;
        const Ref<Vector> trail = s_pairTable[i];
        if (!trail) continue;
        // Trail entries come in groups of three, with x and y first. The e+1 bound guarantees the
        // y exists. Each remove/insert replaces one value in place.
        for (int32_t e = 0; iadd(e, 1) < trail->size(); e = iadd(e, 3)) {
            const int32_t x = intValueOf(trail->elementAt(e));
            const int32_t y = intValueOf(trail->elementAt(iadd(e, 1)));
            trail->removeElementAt(e);
            trail->insertElementAt(make<Integer>(iadd(x, dx)), e);
            trail->removeElementAt(iadd(e, 1));
            trail->insertElementAt(make<Integer>(iadd(y, dy)), iadd(e, 1));
        }
    }
    // Ornaments are rebuilt for the new arena. Arena 0 gets all body slots with animation 12,
    // arena 1 only the odd slots, and any other arena none.
    for (int32_t i = 1; i < kChainTail; ++i) {
        const Ref<Actor> old = s_bossPartsB[i];
        s_bossPartsB[i] = nullptr;
        takeOutOfGame(old);
        Ref<Actor> o;
        if (arena == 0) {
            o = createActor(-103, 21, 12, 0, 0, iadd(isub(layer, i), 11), false);
            if (o) o->frameTime = randomRange(0, sheetFrameCount(o->sprite, 12));
        } else if (arena == 1 && (i & 1) != 0) {
            o = createActor(-103, 17, 68, 0, 0, iadd(isub(layer, i), 11), false);
        }
        s_bossPartsB[i] = o;
        // New ornaments are drawn only if the chain is currently active.
        if (o && s_bossPartsActive) addToDrawList(o);
    }
    const Ref<Actor> player = Game::player;
    if (player) {
        // The player moves with the chain, so its position relative to the segments is kept.
        player->positionX = iadd(player->positionX, dx);
        player->positionY = iadd(player->positionY, dy);
    }
}

}  // namespace dkv
