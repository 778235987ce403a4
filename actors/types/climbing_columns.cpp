// The climbing column (type 42) and its release posts (type 46).
//
// A column is a climbable body whose top edge (zone y1 - work1) moves: the
// player grabs it while falling onto it and hangs on it; up to two hanging
// platforms (children 3 and 4, type 65) ride on its top; up to three posts
// (type 46) or switches (type 89) in children 0..2 decide when it rises or
// sinks. Columns of mode 1 collapse 5 s after a post released them; modes 2
// and 3 sink or rise while the player holds them.
//
// A post lets a rope down when struck (state 101); the column rises until
// its top passes the post (post state 102) and then rests or counts down.
#include "actors/core/actor.h"
#include "actors/core/player_forms.h"
#include "game/flow/game_statics.h"
#include "game/world/actor_tables.h"
#include "runtime/java_math.h"

namespace dkv {

namespace {

bool isPost(const Ref<Actor>& a) { return a && a->type == 46; }

// Removes a post's rope from the game and forgets it.
void dropRope(Actor& post) {
    const Ref<Actor> rope = post.linkedActor;
    post.setLinkedActor(nullptr);
    removeActor(rope);
}

// The column starts moving the way its mode says while the player holds it.
void startHeldMove(Actor& column) {
    if (column.mode == 2) column.setStateNow(103);
    if (column.mode == 3) column.setStateNow(105);
}

}  // namespace

void Actor::updateType42() {
    Ref<Actor> self(kShare, this);
    Arr<int32_t> box = updateCollisionBounds();

    // 1. Children: looked up once their UIDs name a present actor.
    Ref<Actor>* const slots[5] = {&child0, &child1, &child2, &child3, &child4};
    const int32_t uids[5] = {childUid0, childUid1, childUid2, childUid3, childUid4};
    for (int32_t k = 0; k < 5; ++k) {
        if (uids[k] > 0 && slots[k]->isNull()) *slots[k] = findActorById(uids[k]);
    }
    for (int32_t k = 0; k < 3; ++k) {
        const Ref<Actor> c = *slots[k];
        if (c.isNull()) continue;
        c->updateCollisionBounds();
        if (c->type == 46) c->work1 = isub(box[1], c->positionY);
    }

    // 2. Posts and switches.
    const int32_t before = work1;
    const auto raiseFor = [this, &box](Actor& post) {
        setStateNow(0);
        work1 = iadd(work1, 1);
        box = updateCollisionBounds();
        if (box[1] < post.positionY) post.setStateNow(102);
    };
    for (int32_t k = 0; k < 3; ++k) {
        const Ref<Actor> c = *slots[k];
        if (c.isNull()) continue;
        if (c->type == 46) {
            if (c->state == 101) {
                raiseFor(*c);
            } else if (c->state == 102 && state == 0) {
                setStateNow(104);
                timerA = 5000;
                const Ref<Actor> next = k < 2 ? *slots[k + 1] : Ref<Actor>();
                if (next && next->state == 101) {
                    c->setStateNow(104);
                    dropRope(*c);
                }
            }
        } else if (c->type == 89 && k < 2 && c->state == 101) {
            if (mode == 2 && state != 103) setStateNow(103);
            if (mode == 3 && state != 105) setStateNow(105);
        }
    }

    // 3. Posts keep their distance to the moving top; their ropes follow it.
    if (work1 != before) {
        const int32_t shift = isub(before, work1);
        for (int32_t k = 0; k < 3; ++k) {
            const Ref<Actor> c = *slots[k];
            if (c.isNull()) continue;
            c->work1 = iadd(c->work1, shift);
            if (c->linkedActor) c->linkedActor->positionY = iadd(c->linkedActor->positionY, shift);
        }
    }
    box = updateCollisionBounds();

    const Ref<Actor> player = Game::player;
    // 4. Hanging platforms ride on the top.
    for (int32_t k = 3; k < 5; ++k) {
        const Ref<Actor> hp = *slots[k];
        if (hp.isNull()) continue;
        hp->positionY = iadd(box[1], 2);
        if (hp->mode == 1) hp->positionY = iadd(hp->positionY, hp->work1);
        if (player && s_playerPlatform == hp) {
            if (player->holder != self) player->holder = self;
            player->positionY = hp->updateCollisionBounds()[1];
            if (state == 0) startHeldMove(*this);
        }
    }
    if (player.isNull()) return;
    Actor& p = *player;

    // 5. Grabbing: only a player falling onto the column (or at rest on it).
    const Arr<int32_t> pb = p.updateCollisionBounds();
    if (rectsOverlap(box, pb) && p.velocityY >= 0) {
        bool grabs = true;
        if (p.state == 0) {
            if (isub(p.positionY, box[1]) < 35) {
                grabs = false;
            } else if (p.animationId != 21 && p.animationId != 30 && p.animationId != 35) {
                p.setAnim(35);
            }
        }
        if (grabs && (p.state == 0 || p.state == 1)) {
            if (!p.isHeld) p.createActor(39, 18, 0, 0, isub(box[1], p.positionY), 203, false);
            p.isHeld = true;
            p.holder = self;
        }
    }

    // 6. Letting go. A player standing on one of the hanging platforms
    // holds the column without touching it.
    const bool onHanging = s_playerPlatform && (s_playerPlatform == child3 || s_playerPlatform == child4);
    if (p.holder == self && !onHanging && !rectsOverlap(box, p.updateCollisionBounds())) {
        p.isHeld = false;
        p.holder = nullptr;
        if (p.state != 1) {
            s_ropeFree = false;
            setWeaponAura(s_currentWeapon);
        }
    }

    // 7. By state.
    switch (state) {
        case 0:
            timerA = 5000;
            for (int32_t k = 0; k < 3; ++k) {
                const Ref<Actor> c = *slots[k];
                if (isPost(c) && c->state == 0 && box[1] < c->positionY) c->setStateNow(104);
            }
            if (p.isHeld && p.holder == self) startHeldMove(*this);
            break;
        case 103:
            work1 = isub(work1, 1);
            box = updateCollisionBounds();
            if (box[1] >= work3) setStateNow(104);
            break;
        case 104:
            if (mode != 1) break;
            if (tickTimerAToState(106)) {
                for (int32_t k = 2; k >= 0; --k) {
                    const Ref<Actor> c = *slots[k];
                    if (!isPost(c) || box[1] >= c->positionY || c->animationId != 4) continue;
                    c->setAnim(7);
                    dropRope(*c);
                }
            }
            break;
        case 105:
            work1 = iadd(work1, 1);
            box = updateCollisionBounds();
            if (work2 >= box[1]) setStateNow(104);
            break;
        case 106: {
            work1 = isub(work1, 1);
            box = updateCollisionBounds();
            const int32_t order[3] = {1, 2, 0};
            for (int32_t k : order) {
                const Ref<Actor> c = *slots[k];
                if (!isPost(c)) continue;
                if (c->positionY < box[1]) {
                    c->setStateNow(0);
                    c->setAnim(3);
                }
                if (c->animationId == 7 && c->isAnimEnded()) c->setAnim(8);
                c->work1 = isub(box[1], c->positionY);
            }
            if (work5 >= isub(box[3], box[1])) setStateNow(0);
            break;
        }
        default:
            break;
    }
}

void Actor::updateType46() {
    Ref<Actor> self(kShare, this);
    const Arr<int32_t> box = updateCollisionBounds();
    if (state == 0) {
        if (animationId == 3 && overlapsAnyPlayerAttack(box)) {
            setStateNow(101);
            setAnim(4);
            const Ref<Actor> rope = createActor(46, 39, 5, 0, work1, 3, false);
            if (rope) {
                rope->work5 = positionY;
                rope->setStateNow(103);
                setLinkedActor(rope);
            }
        }
    } else if (state == 104) {
        if (animationId == 3 || animationId == 4) {
            setAnim(7);
        } else if (animationId == 7 && isAnimEnded()) {
            setAnim(8);
        }
    }
}

}  // namespace dkv
