// The player's released effects striking what their attack box touches:
// damage with the weapon resistances and stagger rules, the shared hit
// points of the boss parts, and the reactions of level objects.
#include "actors/core/actor.h"
#include "actors/core/player_forms.h"
#include "actors/types/lamps.h"
#include "game/flow/game_statics.h"
#include "game/world/actor_passes.h"
#include "game/world/camera.h"
#include "game/world/game_math.h"
#include "runtime/java_math.h"

namespace dkv {

namespace {

// strikeActors scans the update list and tests each other actor's box against this effect's attack
// box. A hittable actor goes to hitMode0 or hitMode1 by mode, and any other goes to
// objectReaction. cutTest then runs on every actor whether or not the boxes met. Damage goes
// through strikeByType, which cuts it by resistance and chooses the takeDamage rule by type.
// Type-85 parts pass their damage to the hit points of boss entry 0 via damageBossPart. The effect
// itself is changed as it lands: stopped, restarted as animation 36, or stuck to the actor it hit.
enum class Resist { kWeapon0, kWeapon1, kCurrent };

int32_t resistance(const Actor& r, Resist rule) {
    // kCurrent applies the resistance of whichever weapon is current, which is how rolled weapon
    // damage is checked.
    const bool weapon0 = rule == Resist::kWeapon0 || (rule == Resist::kCurrent && Actor::s_currentWeapon == 0);
    const bool weapon1 = rule == Resist::kWeapon1 || (rule == Resist::kCurrent && Actor::s_currentWeapon == 1);
    // Resistance is a percentage: 80 leaves a fifth of the damage, so 50 becomes (100 - 80) * 50 /
    // 100 = 10.
    if (weapon0 && (r.type == 14 || (r.type == 85 && Actor::s_bossResistWeapon == 0))) return 80;
    if (weapon1 && r.type == 85 && Actor::s_bossResistWeapon == 1) return 80;
    return 0;
}

int32_t weapon0Magic() { return Actor::s_magicDamage[Actor::s_upgradeTrack2[0]]; }
// Weapon 1 reads the table 3 entries further on, so its upgrade level 1 uses entry 4.
int32_t weapon1Magic() { return Actor::s_magicDamage[iadd(3, Actor::s_upgradeTrack2[1])]; }

// Type-85 parts share the hit points of boss entry 0.
void damageBossPart(Actor& r, int32_t amount) {
    const Ref<Actor> boss = Actor::s_bossParts[0];
    if (!boss) {
        r.takeDamage(amount, false);
        return;
    }
    // The part borrows the boss's hit points for the call and writes them back, so every part
    // drains the same pool. When that pool reaches 0 or less, the boss entry goes to state 3.
    r.hitPoints = boss->hitPoints;
    r.takeDamage(amount, false);
    boss->hitPoints = r.hitPoints;
    if (boss->hitPoints < 1) boss->setStateNow(3);
}

// Damage by the type rules shared by the magic effects and the shot.
void strikeByType(Actor& r, int32_t amount, Resist rule) {
    // Integer percentage with truncation: 37 at 80 % resistance gives 740 / 100 = 7.
    const int32_t a = idiv(imul(isub(100, resistance(r, rule)), amount), 100);
    if (r.type == 11) {
        // Variant 1 of type 11 passes s_type11Stagger as the second takeDamage argument; other
        // type-11 actors and most types pass true, and types 90 and 100 pass false.
        r.takeDamage(a, r.getVariant() == 1 ? Actor::s_type11Stagger : true);
    } else if (r.type == 85) {
        damageBossPart(r, a);
    } else if (r.type == 90 || r.type == 100) {
        r.takeDamage(a, false);
    } else {
        r.takeDamage(a, true);
    }
}

void stopEffect(Actor& e) {
    if (e.animationId != 13) e.setAnim(2);
    e.velocityX = 0;
}

bool thrownObject(const Actor& e) { return e.mode == 88 && e.flagFx; }

// The spark is mirrored when the effect and the target face different ways.
void spark(Actor& e, const Actor& r) { e.createActor(39, 17, 1, 0, 0, 302, e.facingLeft != r.facingLeft); }

void faceRight(const Ref<Actor>& a) {
    a->facingLeft = false;
    // The mirror flag is cleared along with facing, so the new actor draws unflipped.
    a->flags &= ~Actor::kFlagMirrorX;
}

void hitMode0(Actor& e, const Ref<Actor>& rr) {
    Actor& r = *rr;
    // A hidden effect strikes nothing in mode 0.
    if ((e.flags & Actor::kFlagHidden) != 0) return;
    if (e.animationId == 9) {
        // Animation 9 on a target in state 4 finishes it: four sparks within 40 px, a type-96
        // actor 70 px above, a shake and state 9.
        if (r.state == 4) {
            for (int32_t i = 0; i < 4; ++i) {
                const int32_t dx = randomRange(-40, 40);
                const int32_t dy = randomRange(-40, 40);
                r.createActor(39, 17, 1, dx, dy, 302, false);
            }
            faceRight(e.createActor(96, 51, 0, 0, -70, 300, false));
            startScreenShake(6, 0);
            r.setState(9, true);
        } else {
            r.takeDamage(idiv(imul(isub(100, resistance(r, Resist::kWeapon0)), weapon0Magic()), 100), true);
        }
    } else if (e.animationId == 35 || e.animationId == 36) {
        spark(e, r);
        // A thrown object deals the first magic entry with no resistance, then stops and plays
        // animation 36. Other effects of these animations keep moving.
        if (!thrownObject(e)) {
            strikeByType(r, weapon0Magic(), Resist::kWeapon0);
        } else {
            r.takeDamage(Actor::s_magicDamage[0], true);
            e.stopMotion();
            e.setAnim(36);
        }
    }
}

void hitMode1(Actor& e, const Ref<Actor>& rr) {
    Actor& r = *rr;
    switch (e.animationId) {
        case 16:
            strikeByType(r, weapon1Magic(), Resist::kWeapon1);
            e.setAnim(2);
            e.velocityX = 0;
            break;
        case 13:
            if (r.type == 90 || r.type == 100) {
                r.takeDamage(weapon1Magic(), false);
            } else {
                // Animation 13 is not stopped by a hit, so it can strike again on a later call.
                strikeByType(r, rollPlayerDamage(), Resist::kCurrent);
            }
            break;
        case 17:
            if (r.type == 90 || r.type == 100) {
                r.takeDamage(weapon1Magic(), false);
            } else if (r.state == 8) {
                r.setState(9, true);
                faceRight(e.createActor(96, 51, 0, 0, -30, 300, false));
                const int32_t anim = (r.type == 1 || r.type == 3) ? 17 : r.type == 11 ? 18 : 16;
                Ref<Actor> mark = r.createActor(61, 38, anim, 0, 0, 302, false);
                mark->timerA = 100;
                startScreenShake(6, 0);
            } else {
                strikeByType(r, Actor::s_magicDamage[5], Resist::kWeapon1);
            }
            break;
        default:
            break;
    }
}

// Reactions of actors that the strike cannot hurt (or that are still hurt).
void objectReaction(Actor& e, const Ref<Actor>& rr, int32_t mode) {
    Actor& r = *rr;
    // Hitting type 90 in states 126 to 128 leaves a trail, and the stopped effect is carried at
    // the auto-scroll speed, shifted left by 8 into velocity units.
    if (mode == 1 && r.type == 90 && r.state >= 126 && r.state <= 128) {
        r.spawnTrailActor();
        e.setAnim(2);
        e.velocityX = shl(Actor::s_autoScrollSpeed, 8);
        return;
    }
    switch (r.type) {
        case 14:
            if (mode != 1) return;
            stopEffect(e);
            // States 104 to 106 are left alone, so repeated hits do not restart the reaction.
            if (r.state < 104 || r.state > 106) r.setStateNow(r.isHeld ? 105 : 104);
            return;
        case 33:
            if (r.animationId == 0 && mode == 1 && Actor::rectsOverlap(r.collisionBounds, e.attackBounds)) {
                // The shot sticks to the object.
                if (e.animationId != 13) e.setAnimNow(18);
                r.attachActor(Ref<Actor>(kShare, &e));
                e.child0 = rr;
                // The effect is placed on the near edge of the object for its facing and keeps its
                // height offset in work1, with the object held in child0.
                e.positionX = e.facingLeft ? r.collisionBounds[2] : r.collisionBounds[0];
                e.work1 = isub(e.positionY, r.positionY);
                e.velocityX = 0;
                e.velocityY = 0;
                return;
            }
            break;
        case 37:
            if (mode == 1 && (Actor::rectsOverlap(r.collisionBounds, e.attackBounds) ||
                              (r.attackBounds && Actor::rectsOverlap(r.attackBounds, e.attackBounds)))) {
                // State 100 is entered once; later hits only stop the effect.
                if (r.state != 100) {
                    r.setStateNow(100);
                    r.setAnim(1);
                    r.timerA = 10000;
                    r.timerB = 500;
                }
                stopEffect(e);
                return;
            }
            break;
        case 38:
            if (mode == 0) {
                const bool wasIdle = r.state == 0;
                if (wasIdle) {
                    r.setStateNow(100);
                    r.timerA = 3500;
                    r.setAnim(2);
                    if (r.linkUid != -1) {
                        if (r.attachedActor) setShadeRectKindChecked(r.attachedActor->timerB, 1);
                        r.rememberActor();
                    }
                }
                // The spark is limited by timerB: after one, 500 must run down before the next.
                if ((!wasIdle || r.linkUid != -1) && r.timerB <= 0) {
                    spark(e, r);
                    r.timerB = 500;
                }
                return;
            }
            break;
        case 41:
            if (mode == 0) {
                // The flag is cleared at the start of every strikeActors call, so it stays set
                // only while a type-41 actor is struck.
                e.flags |= Actor::kFlagFrontLayer;
                return;
            }
            break;
        case 75:
            if (r.state == 0 && (Actor::rectsOverlap(e.collisionBounds, r.collisionBounds) ||
                                 (r.attackBounds && Actor::rectsOverlap(e.collisionBounds, r.attackBounds)))) {
                r.reactToTouch(Ref<Actor>(kShare, &e));
            }
            return;
        default:
            break;
    }
    // Cases above that fall out of the switch with break continue into this chain.
    if (r.type == 89 && r.state == 0 && mode == 0) {
        r.setStateNow(101);
        r.timerA = r.work4;
    } else if (r.type == 16 && mode == 0) {
        if (r.state == 103 || (r.state == 102 && r.timerA <= 0)) r.setStateNow(104);
    } else if (r.type == 61 && mode == 0 && (e.flags & Actor::kFlagHidden) == 0) {
        if (r.animationId <= 12 && r.checkCellGrid(e.collisionBounds, false, 61)) spark(e, r);
    } else if (r.type == 4 && mode == 0) {
        if (r.state < 2 || r.state > 3) r.setStateNow(2);
    } else if (e.isCollectible(rr) && (r.state == 0 || r.state == 102)) {
        r.collect();
    } else if (r.type == 30 && r.tableIndex == 0) {
        if (r.state == 0) {
            r.facePlayer();
            r.setStateNow(102);
            r.setAnim(4);
        } else if (r.state == 101) {
            r.setStateNow(102);
            r.facePlayer();
            r.setAnim(6);
        }
        if (mode == 1) stopEffect(e);
        if (thrownObject(e)) {
            e.stopMotion();
            e.setAnim(36);
        }
    } else if (r.type == 45 && r.state == 0 && r.animationId == 7) {
        Arr<int32_t> test = newIntArray(4);
        for (int32_t i = 0; i < 4; ++i) test[i] = r.collisionBounds[i];
        // The test box is raised 3 px at the top, so an effect resting on the object counts as
        // touching.
        test[1] = isub(test[1], 3);
        if (Actor::rectsOverlap(test, e.collisionBounds)) {
            r.work4 = e.positionX;
            e.setRectTiles(r.collisionBounds, true);
            r.state = 100;
            if (thrownObject(e)) {
                e.stopMotion();
                e.setAnim(36);
            }
        }
    } else if (r.type == 70) {
        // A mode-1 animation-17 strike, or a target already in state 2, gets no reaction here.
        if (!(mode == 1 && e.animationId == 17) && r.state != 2) {
            const int32_t variant = r.variantCode;
            if (variant == 2) {
                if (r.state == 0 || r.state == 110) {
                    r.setStateNow(111);
                } else if (r.state == 111) {
                    r.setStateNow(2);
                }
            } else if (variant == 3) {
                r.points = nullptr;
                r.solid = true;
                r.variantCode = 1;
                r.setStateNow(2);
            } else {
                r.takeDamage(Actor::s_magicDamage[5], true);
            }
            if (mode == 1) stopEffect(e);
        }
    } else if (r.type == 81 && mode == 0) {
        r.type81StartMove();
    } else if (r.type == 88 && thrownObject(e) && rr.get() != e.linkedActor.get()) {
        if (r.mode >= 31 && r.mode <= 34) {
            r.attachEffectAnim35(Ref<Actor>(kShare, &e));
            e.attachedActor = nullptr;
        }
        e.stopMotion();
        e.setAnim(36);
    }
}

// A type-70 rope beast of variant 3 is cut loose when the strike crosses
// its rope.
void cutTest(const Actor& e, Actor& r) {
    if (r.type != 70 || r.variantCode != 3 || (r.state != 114 && r.state != 115)) return;
    const Arr<int32_t> box = r.updateCollisionBounds();
    const int32_t centreY = idiv(iadd(box[1], box[3]), 2);
    // The rope runs from (work2, work5) to the beast's x at its box centre. Any effect box
    // crossing that segment cuts it, with no need to overlap the beast itself.
    if (!Actor::segmentHitsRect(r.work2, r.work5, r.positionX, centreY, e.collisionBounds)) return;
    r.points = nullptr;
    r.solid = true;
    r.variantCode = 1;
    r.setStateNow(2);
}

}  // namespace

void Actor::strikeActors(int32_t mode) {
    if (!collisionBounds) return;
    // A sharing reference to this actor, for calls that take the effect as a Ref.
    Ref<Actor> self(kShare, this);
    flags &= ~kFlagFrontLayer;
    for (int32_t i = 0; i < Game::s_updateListCount; ++i) {
        const Ref<Actor> r = Game::s_updateList[i];
        if (!r || r.get() == this) continue;
        // Actors without a box, in states 5 to 7, or outside the attack box are not struck, but
        // they still reach cutTest.
        const bool skipped = !r->collisionBounds || (r->state >= 5 && r->state <= 7) ||
                             !rectsOverlap(r->collisionBounds, attackBounds);
        if (!skipped) {
            // A dormant actor that overlaps is skipped entirely, including cutTest.
            if ((r->flags & kFlagDormant) != 0) continue;
            bool hittable = r->hurtTimer <= 0 && r->isVulnerable();
            // A type-70 actor that is not vulnerable can still be hit by mode-1 animation 17 or
            // mode-0 animation 9 once its hurt timer has run out.
            if (!hittable && r->type == 70 && r->hurtTimer <= 0) {
                hittable = (mode == 1 && animationId == 17) || (mode == 0 && animationId == 9);
            }
            if (hittable) {
                if (mode == 0) {
                    hitMode0(*this, r);
                } else if (mode == 1) {
                    hitMode1(*this, r);
                }
            } else {
                objectReaction(*this, r, mode);
            }
        }
        // Runs for every other actor in the list, because a rope can be crossed where no box
        // overlaps.
        cutTest(*this, *r);
    }
}

}  // namespace dkv
