// Ceiling traps (type 75): a trap hangs from above and, when triggered,
// drops a falling spike, then re-arms. Variant 1 triggers when the player
// passes below it; variant 2 (the arena traps of the chain boss) when a chain
// segment touches it, and waits for the boss to release it; variant 4 is a
// released arena trap; variant 3 the traps of the boss's landing. The falling
// spike itself is the effect actor's animation 55.
#include "actors/types/ceiling_traps.h"

#include "actors/types/level_object_targets.h"
#include "game/flow/game_statics.h"
#include "game/world/actor_tables.h"
#include "runtime/java_math.h"

namespace dkv {
namespace {

bool isChainPart(const Ref<Actor>& r) { return r && (r->type == 83 || r->type == 84 || r->type == 85); }

// A chain segment of the update list overlaps `box`.
bool chainTouches(const Arr<int32_t>& box) {
    if (!box) return false;
    for (int32_t i = 0; i < Game::s_updateListCount; ++i) {
        const Ref<Actor> r = Game::s_updateList[i];
        if (isChainPart(r) && r->collisionBounds && Actor::rectsOverlap(r->collisionBounds, box)) return true;
    }
    return false;
}

}  // namespace

void Actor::updateType75() {
    Ref<Actor> self(kShare, this);
    const Arr<int32_t> box = updateCollisionBounds();
    const Ref<Actor> player = Game::player;
    switch (state) {
        case 0: {
            if (!box) break;
            if (player && player->attackBounds && rectsOverlap(player->attackBounds, box)) {
                reactToTouch(player);
            } else if (playerTouches(box)) {
                player->onHit(4, 10, 0, self);
                reactToTouch(player);
            } else if (variantCode == 1) {
                if (player && javaAbs(isub(player->positionX, positionX)) < 100 && positionY < player->positionY) {
                    state = 109;
                    timerA = 500;
                }
            } else if (variantCode == 2) {
                if (chainTouches(box)) state = 109;
            }
            break;
        }
        case 109:
            tickTimerA();
            if (timerA < 1) {
                state = 102;
                setAnim(49);
            }
            break;
        case 102: {
            Ref<Actor> spike = createActor(39, 17, 55, 0, 0, 302, false);
            if (spike && variantCode == 2) spike->variantCode = 2;
            if (variantCode == 4) {
                state = 110;
            } else {
                timerA = 2200;
                state = 106;
            }
            setAnim(49);
            break;
        }
        case 103:
            if (isAnimEnded()) {
                setAnim(48);
                if (variantCode != 3 && variantCode != 5) {
                    state = 106;
                    timerA = 2200;
                }
            }
            break;
        case 106:
            tickTimerA();
            if (timerA < 1 && variantCode != 2) {
                const bool after48 = animationId == 48;
                state = 104;
                setAnim(after48 ? 50 : 51);
            }
            break;
        case 104:
            if (isAnimEnded()) {
                const bool after50 = animationId == 50;
                state = 0;
                setAnim(after50 ? 52 : 53);
                facingLeft = false;
            }
            break;
        default: break;
    }
}

void updateFallingSpike(Actor& spike) {
    const Ref<Actor> self(kShare, &spike);
    spike.moveAndCollide(true, true);
    spike.velocityY = 2560;
    const Arr<int32_t> box = spike.updateCollisionBounds();
    const Ref<Actor> player = Game::player;
    if (box) {
        for (int32_t i = isub(Game::s_paintListCount, 1); i >= 0; --i) {
            const Ref<Actor> r = Game::s_paintList[i];
            if (!r || r == self || !r->collisionBounds || !Actor::rectsOverlap(r->collisionBounds, box)) continue;
            bool hit = false;
            if (r->isVulnerable() && (r->flags & Actor::kFlagDormant) == 0 && r->hurtTimer <= 0) {
                spike.damageByEffect(r);
                hit = true;
            } else if (r == player) {
                player->onHit(4, 10, 0, self);
                hit = true;
            }
            if (hit) {
                spike.velocityY = 0;
                spike.setAnimNow(56);
            }
        }
    }
    if (spike.onGround) {
        spike.velocityY = 0;
        if (spike.variantCode == 2) {
            if (box && (spike.overlapsAnyPlayerAttack(box) || chainTouches(box))) spike.setAnimNow(56);
        } else {
            spike.setAnimNow(56);
        }
    }
}

}  // namespace dkv
