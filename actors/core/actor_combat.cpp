// Harm in both directions: hits the player receives (damage scaled by the
// maximum health, invulnerability, hurt reaction and knock-back), damage the
// player deals to other actors (number, spark, hurt time, defeat), which
// actors can be hit at all, the loot of a defeated enemy and slow motion.
#include "actors/core/actor_combat.h"

#include "actors/core/actor.h"
#include "actors/core/player_control.h"
#include "actors/core/player_forms.h"
#include "game/flow/game_statics.h"
#include "game/world/game_math.h"
#include "runtime/java_math.h"
#include "runtime/random.h"

namespace dkv {

namespace {

// checkPlayerHit refuses every new hit while hurtTimer is above zero. takeDamage sets this value
// only when the actor survives the hit.
constexpr int32_t kHurtTimeMs = 200;
// This is the horizontal push used when onHit passes a knockback of 0. knockBack sets its sign
// from the player's facing.
constexpr int32_t kDefaultKnockback = 3072;

// This covers both the player's own immune animations and whole-game situations: a level of kind 3
// while s_contactFlag is set, or an active modal of type 6, 7 or 8. In any of these, onHit returns
// before any damage, reaction or push.
bool ignoresHits(const Actor& p) {
    const int32_t a = p.animationId;
    if (a == 12 || a == 24 || a == 25 || a == 32 || a == 33 || (a >= 38 && a <= 46)) return true;
    if (Game::s_levelKinds[Game::levelIndex] == 3 && Actor::s_contactFlag) return true;
    const int32_t modal = Game::s_modalType;
    return Game::modalActive && (modal == 6 || modal == 7 || modal == 8);
}

// The hurt reaction by the player's control state.
void hurtReaction(Actor& p, int32_t kind, const Ref<Actor>& source) {
    // State 1 picks a form-specific hurt animation first. The state test at the next step still
    // decides whether the common reaction also runs.
    if (p.state == 1) {
        const int32_t form = Actor::s_chosenFormType;
        if (form == 14) {
            p.setAnimNow(8);
        } else if (form == 15) {
            p.setAnimNow(5);
        } else if (form == 70 && source && source->type == 33 && source.get() == p.linkedActor.get()) {
            // Hanging below the type-33 actor that carries the form.
            p.setAnimNow(6);
            // The player's own box is rebuilt at once, because the hanging height below needs its
            // current height.
            p.updateCollisionBounds();
            p.work1 = source->updateCollisionBounds()[3];
            p.work5 = 20;
            const int32_t halfHeight = idiv(isub(p.collisionBounds[3], p.collisionBounds[1]), 2);
            // The player hangs half its body height plus 20 below the bottom of the carrier's box.
            // Example: a body 40 high under a box bottom at 300 gives positionY = 20 + 20 + 300 =
            // 340.
            p.positionY = iadd(iadd(halfHeight, 20), p.work1);
            p.work4 = p.positionX;
            Actor::s_swingAngle = 0;
            Actor::s_swingSpeed = 0;
            Actor::s_formSubState = 2;
            p.velocityX = 0;
        }
    }
    // Any state other than 0 or 2 gets only a vertical stop. That includes state 1 after its form
    // animation.
    if (p.state != 0 && p.state != 2) {
        p.velocityY = 0;
        return;
    }
    // Kind 42 pops the player upward and keeps the companion. Every other kind kills the
    // companion.
    if (kind == 42) {
        p.velocityY = -768;
        p.setAnim(47);
    } else {
        // The alternative animation 51 goes through setAnim, so it is only pending. Animation 11
        // is shown at once, and onHit treats it as already hurt.
        if (Actor::s_altHurtAnim) {
            p.setAnim(51);
        } else {
            p.setAnimNow(11);
        }
        killActor(Game::s_companion);
    }
}

// Facing toward (or by) the source and the knock-back away from it.
void knockBack(Actor& p, int32_t knockback, const Ref<Actor>& source) {
    // A missing source, or a source of type 42, leaves facing and velocity unchanged.
    if (!source || source->type == 42) return;
    const Actor& s = *source;
    if (s.type == 94) {
        p.facingLeft = s.facingLeft;
    } else if (s.type == 11) {
        p.facingLeft = !s.facingLeft;
    } else if (s.type == 10 && source->getVariant() == 0 && s.direction < 8) {
        // A type-10 source in variant 0 with a direction below 8 is measured from a point 15 px to
        // one side of its position. Direction 1 uses the right side, any other direction the left.
        const int32_t edge = s.direction == 1 ? iadd(s.positionX, 15) : isub(s.positionX, 15);
        p.facingLeft = edge < p.positionX;
    } else {
        p.facingLeft = s.positionX < p.positionX;
    }
    // The default push is +3072 when facing left and -3072 otherwise. An explicit knockback is
    // instead negated when facing left. The two cases therefore use opposite sign conventions.
    if (knockback == 0) {
        p.velocityX = p.facingLeft ? kDefaultKnockback : -kDefaultKnockback;
    } else {
        p.velocityX = p.facingLeft ? ineg(knockback) : knockback;
    }
    // Being blocked behind cancels the push. accelX is still set from the zeroed velocity, giving
    // +1024.
    if (p.isBlockedBehind()) p.velocityX = 0;
    // accelX always gets the opposite sign to velocityX. Example: velocityX -3072 gives accelX
    // +1024.
    p.accelX = p.velocityX > 0 ? -1024 : 1024;
    if (s.type == 11) p.accelX = p.facingLeft ? -1024 : 1024;
    // A type-99 source turns the player but never moves it.
    if (s.type == 99) {
        p.velocityX = 0;
        p.accelX = 0;
    }
}

}  // namespace

// The kind selects the meaning of the other arguments. For kind 6 they are an animation (amount),
// an X position (knockback) and a Y taken from the source. Only kinds 4 and 42 are damage.
void Actor::onHit(int32_t kind, int32_t amount, int32_t knockback, const Ref<Actor>& source) {
    // Held so that killing the companion or creating actors cannot free this actor during the
    // call.
    Ref<Actor> self(kShare, this);
    if (kind == 6) {
        setAnim(amount);
        positionX = knockback;
        if (source) positionY = source->positionY;
        accelY = 0;
        velocityX = 0;
        velocityY = 0;
        return;
    }
    if (kind != 4 && kind != 42) return;
    // Any hit of kind 4 or 42 unfreezes the player and releases a grab effect in animations 42–47.
    // This happens even when ignoresHits then discards the damage.
    s_playerFrozen = false;
    const Ref<Actor> grab = s_grabEffect;
    if (grab && grab->type == 39 && grab->animationId >= 42 && grab->animationId <= 47) {
        grab->setAnim(47);
        s_grabEffect = nullptr;
    }
    if (ignoresHits(*this)) return;
    bool damaged = false;
    // Damage needs two things. The player must not already be in hurt animation 11, unless pinned.
    // The invulnerability timer must have run out, unless the amount is 500 or more, which always
    // gets through.
    if ((animationId != 11 || s_playerPinned) && (s_playerInvulnerableTimer <= 0 || amount >= 500)) {
        // The window restarts on every damaging hit, and isHeld doubles its length.
        s_playerInvulnerableTimer = isHeld ? imul(s_hitInvulnerabilityMs, 2) : s_hitInvulnerabilityMs;
        if (Game::health > 0) {
            // Damage is scaled by maximum health in 1/256 steps. maxHealth 60 gives factor 256, so
            // damage equals amount. maxHealth 120 gives 128 + 256 = 384, so amount 10 costs 3840
            // >> 8 = 15. maxHealth 30 gives 192.
            const int32_t factor = iadd(idiv(shl(isub(Game::maxHealth, 60), 7), 60), 256);
            Game::health = isub(Game::health, shr(imul(amount, factor), 8));
            if (Game::health < 0) Game::health = 0;
        }
        damaged = true;
    } else {
        // Without damage only the side blow of a type-10 beam still pushes.
        const bool pushes = source && source->type == 10 && source->getStat(2) == 0 && source->direction >= 4;
        if (pushes) knockBack(*this, knockback, source);
        return;
    }
    hurtReaction(*this, kind, source);
    if (damaged) {
        const int32_t anim = randomSparkAnim();
        const int32_t up = randomRange(10, 50);
        const bool flip = (Game::random->nextInt() & 1) == 0;
        createActor(39, 17, anim, 0, ineg(up), 302, flip);
    }
    knockBack(*this, knockback, source);
}

void Actor::takeDamage(int32_t amount, bool stagger) {
    Ref<Actor> self(kShare, this);
    // The floating number shows the raw amount in work4. It is shown before the weapon reduction
    // below is applied.
    Ref<Actor> number = createActor(39, 17, 58, 0, -50, 302, false);
    number->timerA = 1000;
    number->work4 = amount;

    const int32_t weapon = s_currentWeapon;
    // k is the percentage of the amount that reaches hitPoints. Weapon level 3 gives 90, upgrade 4
    // gives 85, and both give 75. Example: amount 40 with both costs 30 hit points.
    int32_t k = 100;
    const bool levelled = weapon >= 0 && weapon < s_weaponLevel->length && s_weaponLevel[weapon] == 3;
    const bool upgraded = weapon >= 0 && weapon < s_upgradeTrack1->length && s_upgradeTrack1[weapon] == 4;
    if (levelled) k = 90;
    if (upgraded) k = levelled ? 75 : 85;
    hitPoints = isub(hitPoints, idiv(imul(amount, k), 100));

    // Animations 2 and 3 count as hiding for type 14. A hiding type 14 gets a spark instead of a
    // thrown piece, and a separate defeat state.
    const bool hiding = animationId == 2 || animationId == 3;
    if (type == 14 && !hiding) {
        const int32_t up = randomRange(10, 50);
        const bool flip = (Game::random->nextInt() & 1) == 0;
        Ref<Actor> piece = createActor(18, 12, 6, 0, ineg(up), 302, flip);
        piece->setStateNow(3);
    } else {
        const int32_t anim = randomSparkAnim();
        const int32_t up = randomRange(10, 50);
        createActor(39, 17, anim, 0, ineg(up), 302, true);
    }

    // tryFinisher gets the first chance at a defeat. The per-type defeat states apply only when it
    // returns false.
    if (hitPoints < 1) {
        if (!tryFinisher(type)) {
            // A hiding type 14 already in state 107 falls through to the generic state 3.
            if (type == 14 && hiding && state != 107) {
                setStateNow(107);
            } else if (type == 100) {
                setStateNow(112);
            } else if (type == 90) {
                setStateNow(129);
            } else {
                setStateNow(3);
            }
        }
        if (type == 2 || type == 3) throwHeldType16(0, 0);
    } else {
        // Only survivors get the hurt time. A defeated actor keeps its old hurtTimer.
        if (stagger) setState(2, true);
        hurtTimer = kHurtTimeMs;
    }
    // During a modal, every damaging hit starts slow motion with divisor 3 and mode 0. This has
    // the same effect as setSlowMotion(3, 0).
    if (Game::modalActive) {
        s_slowMotion = true;
        s_slowMotionMode = 0;
        s_slowMotionDivisor = 3;
        s_slowMotionPhase = -1;
    }
}

void Actor::takeDamageStaggered(int32_t amount) { takeDamage(amount, true); }

bool Actor::checkPlayerHit(bool stagger) {
    // States 3 and 9 never take hits. State 4 takes them only for type 11.
    if (state == 3 || state == 9) return false;
    if (state == 4 && type != 11) return false;
    // Slow motion blocks all player hits. Since takeDamage starts it during a modal, only one hit
    // lands until stopSlowMotion runs.
    if (hurtTimer > 0 || (flags & kFlagsNoUpdate) != 0 || s_slowMotion) return false;
    const Arr<Ref<Actor>>& list = Game::s_updateList;
    // A single type-99 actor in states 102–104 or 106 makes every actor in the update list immune.
    // Those are the same states in which isVulnerable reports type 99 itself as not vulnerable.
    for (int32_t i = 0; i < Game::s_updateListCount; ++i) {
        const Ref<Actor> a = list[i];
        if (a && a->type == 99 && ((a->state >= 102 && a->state <= 104) || a->state == 106)) return false;
    }
    // The body box is rebuilt here so that player shots are tested against the current frame.
    if (!isHitByPlayerAttackBox() && !overlapsPlayerShots(updateCollisionBounds())) return false;
    const int32_t d = rollPlayerDamage();
    // r is a percentage resistance. With r = 80 only a fifth of the rolled damage is passed on, so
    // a roll of 50 becomes 20 × 50 / 100 = 10.
    int32_t r = 0;
    if (s_currentWeapon == 0) {
        if (type == 14 || (type == 85 && s_bossResistWeapon == 0)) r = 80;
    } else if (s_currentWeapon == 1) {
        if (type == 85 && s_bossResistWeapon == 1) r = 80;
    }
    takeDamage(idiv(imul(isub(100, r), d), 100), stagger);
    spawnAttackSpark();
    return true;
}

bool Actor::checkPlayerHitStaggered() { return checkPlayerHit(true); }

bool Actor::isVulnerable() {
    if ((flags & kFlagNotVulnerable) != 0) return false;
    // These state exclusions apply to every type before the per-type rules.
    if (state == 3 || (state >= 5 && state <= 7) || state == 9) return false;
    // A type-1 actor whose record value was above 3 (mode 4 and up) cannot be hit while in state 0
    // or 104.
    if (type == 1 && (state == 0 || state == 104) && mode > 3) return false;
    switch (type) {
        case 2: case 3: case 13: case 14: case 15: case 92: return true;
        case 1: return subMode != 2;
        case 8: return state == 109;
        case 90: return state >= 105 && state <= 123;
        case 70: return state == 103 && !flagFx;
        case 100: return state == 103 || state == 104;
        case 85: return variantCode == 0;
        case 99: return !((state >= 102 && state <= 104) || state == 106);
        // Variant 1 of type 11 has its own vulnerable states. It is also shielded while
        // s_type11PhaseChange or s_type11Guard is set.
        case 11:
            if (getVariant() != 1) return state == 2 || state == 117 || state == 153;
            return (state == 2 || state == 105 || state == 112 || state == 113 || state == 117) &&
                   !s_type11PhaseChange && !s_type11Guard;
        default: return false;
    }
}

void Actor::dropLoot(bool valuable) {
    // Health: certain at 0 percent, about 12 percent near full health.
    const int32_t p = idiv(imul(Game::health, 100), Game::maxHealth);
    // The chance is p² − 187.5p + 10000 in hundredths of a percent, using integer steps. p = 50
    // gives 2500 − 9375 + 10000 = 3125.
    const int32_t healthChance = iadd(isub(imul(p, p), shr(imul(p, 1500), 3)), 10000);
    if (randomRange(0, 10000) < healthChance) {
        const int32_t dx = randomRange(-40, 40);
        const int32_t dy = randomRange(-20, -100);
        createActor(35, 31, 0, dx, dy, 308, false)->startExpiry();
    }
    // Magic, when low (read as a single test: as a loop it would never end).
    if (s_magicRegenOwned && idiv(imul(Game::maxMagic, 40), 100) >= Game::magic) {
        // The magic drop is tried only at or below 40 percent of maximum magic. m runs from 0 to
        // 24, so the chance falls from 100 to 76 percent as magic approaches that limit.
        const int32_t m = idiv(imul(Game::magic, 60), Game::maxMagic);
        if (randomRange(0, 100) < isub(100, m)) {
            const int32_t dx = randomRange(-40, 40);
            const int32_t dy = randomRange(-20, -100);
            createActor(35, 31, 2, dx, dy, 308, false)->startExpiry();
        }
    }
    // Currency by the enemy's first stat.
    const int32_t g = imul(getStat(0), 10);
    // g/128 is rounded to the nearest whole number and added to a random base. Example: stat 20
    // gives g = 200, which is 1 remainder 72. Since 72 ≥ 64, two extra coins are added.
    int32_t n = iadd(randomRange(1, 3), idiv(g, 128));
    if (irem(g, 128) >= 64) n = iadd(n, 1);
    for (int32_t i = 0; i < n; ++i) {
        const int32_t dx = randomRange(-40, 40);
        const int32_t dy = randomRange(-20, -100);
        createActor(35, 31, valuable ? 5 : 4, dx, dy, 308, false)->startExpiry();
    }
}

// The phase is reset to -1 on every start, so a restart also begins a new cycle.
void setSlowMotion(int32_t divisor, int32_t mode) {
    Actor::s_slowMotion = true;
    Actor::s_slowMotionMode = mode;
    Actor::s_slowMotionDivisor = divisor;
    Actor::s_slowMotionPhase = -1;
}

// The divisor and phase are kept. Only the on switch and the mode are cleared.
void stopSlowMotion() {
    Actor::s_slowMotion = false;
    Actor::s_slowMotionMode = -1;
}

}  // namespace dkv
