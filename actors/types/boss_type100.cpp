// The floating boss of type 100: it sweeps four light beams around itself,
// drops to the floor where it can be hurt, splits off a twin and fires rings
// of orbs with it, and calls rows of falling rocks. Also here: its beam
// emitters (type-39 effects of animation 30), the orbs (type -102, shared
// with the type-90 boss), the rock row of the arena's region actor and the
// boss's entry rows. The arena is the body box of the focus actor.
#include "actors/core/actor.h"
#include "actors/types/boss_type100.h"
#include "actors/types/type_entry_rows.h"
#include "game/flow/game_input.h"
#include "game/flow/game_statics.h"
#include "game/world/actor_tables.h"
#include "game/world/cinematics.h"
#include "game/world/game_math.h"
#include "runtime/java_math.h"
#include "runtime/random.h"

namespace dkv {
namespace {

// Gives the focus actor's body box, or an empty array when there is no focus actor. The states
// that move the boss to the arena test for this and wait until a box is there.
Arr<int32_t> arenaBox() {
    const Ref<Actor>& focus = Game::s_focusActor;
    return focus ? focus->collisionBounds : Arr<int32_t>();
}

// The box is read as left, top, right, bottom, and a midpoint is half their sum. For example, left
// 100 and right 300 give 200.
int32_t arenaMidX(const Arr<int32_t>& r) { return shr(iadd(r[0], r[2]), 1); }
int32_t arenaMidY(const Arr<int32_t>& r) { return shr(iadd(r[1], r[3]), 1); }

// Clears the link before removing the actor, which `gone` keeps alive meanwhile. A null link does
// nothing.
void removeAndClear(Ref<Actor>& link) {
    if (!link) return;
    Ref<Actor> gone = link;
    link = nullptr;
    removeActor(gone);
}

// The hit points in percent of the starting hit points. A boss that starts
// with none has no share to show: 0.
int32_t healthPercent(const Actor& a) {
    if (Actor::s_bossStartHp == 0) return 0;
    // For example, 150 of a 600 start gives 25. The division truncates, so 599 of 600 gives 99.
    // States 104 and 108 and the beam sweep compare this value against 33, 67 and 98.
    return idiv(imul(a.hitPoints, 100), Actor::s_bossStartHp);
}

// State 101: four emitters start at the boss and sweep in the sense that
// turns toward the player's side of the arena.
void spawnBeamEmitters(Actor& boss, const Arr<int32_t>& arena) {
    // The sweep sense is -1 when the player stands right of the arena middle, otherwise 1. This
    // includes when there is no player or no arena.
    const Ref<Actor>& player = Game::player;
    int32_t sense = 1;
    if (player && arena && player->positionX > arenaMidX(arena)) sense = -1;
    Arr<Ref<Actor>> emitters = newArray<Ref<Actor>>(4);
    // The table is published before it is filled. It also marks the attack as started, so state
    // 101 spawns emitters only once.
    Actor::s_type100Effects = emitters;
    for (int32_t i = 0; i < 4; ++i) {
        Ref<Actor> e = boss.createActor(39, 17, 30, 0, 0, 302, false);
        emitters[i] = e;
        // timerB is the emitter's slot, which spaces the four by 90 degrees and picks its beam
        // end. work4 is the turned angle, work2 counts sweep steps, and work1 is the degrees added
        // per step.
        e->timerB = i;
        e->timerA = 1000;
        e->work4 = 0;
        e->work2 = 0;
        e->work1 = sense;
        e->state = 101;
    }
}

// State 102: the segment from each emitter to its beam end hurts the player.
void beamsHitPlayer(Actor& boss) {
    Ref<Actor> player = Game::player;
    const Arr<Ref<Actor>> emitters = Actor::s_type100Effects;
    const Arr<Ref<Actor>> ends = Actor::s_type100BeamEnds;
    if (!player || !emitters || !ends) return;
    Ref<Actor> self(kShare, &boss);
    // Each of the four beams is tested on its own, so two beams crossing the player in one tick
    // hit twice. Each hit does stat-1 damage, with the boss given as the source.
    for (int32_t i = 0; i < 4; ++i) {
        const Ref<Actor> e = emitters[i];
        const Ref<Actor> end = ends[i];
        if (!e || !end) continue;
        if (Actor::segmentHitsRect(e->positionX, e->positionY, end->positionX, end->positionY,
                                   player->collisionBounds)) {
            const int32_t damage = boss.getStat(1);
            player->onHit(4, damage, 0, self);
        }
    }
}

void removeOrbs() {
    Arr<Ref<Actor>> orbs = Actor::s_type100Effects;
    // The table is emptied before the orbs are removed. Null slots are skipped.
    Actor::s_type100Effects = nullptr;
    if (!orbs) return;
    for (int32_t i = 0; i < orbs->length; ++i) {
        if (const Ref<Actor> o = orbs[i]) removeActor(o);
    }
}

// State 108: the twelve orbs, then the boss waits until none is left in the
// arena.
void orbAttack(Actor& boss, const Arr<int32_t>& arena) {
    Ref<Actor> twin = boss.child3;
    // State 108 starts with timerA at 6000 and the table empty after the beams, so the orbs come
    // on its first tick and only once.
    if (boss.timerA >= 3000 && !Actor::s_type100Effects) {
        boss.setAnim(4);
        if (twin) twin->setAnim(4);
        const int32_t w = Game::random->nextInt();
        // On half of the random draws, the ring is turned by 30 degrees, which is half the
        // 60-degree gap between orbs.
        const int32_t offset = (w & 1) != 0 ? 30 : 0;
        Arr<Ref<Actor>> orbs = newArray<Ref<Actor>>(12);
        Actor::s_type100Effects = orbs;
        for (int32_t i = 0; i < 12; ++i) {
            // Orbs 0 to 5 circle the boss and 6 to 11 circle the twin. This matches
            // updateTypeNeg102, which centres slot 6 and up on child3. Without a twin, the boss
            // makes all twelve.
            Actor& maker = (i >= 6 && twin) ? *twin : boss;
            Ref<Actor> o = maker.createActor(-102, 15, 0, 0, -40, 302, false);
            orbs[i] = o;
            o->flags |= Actor::kFlagAlwaysActive;
            o->timerB = i;
            o->timerA = 1000;
            o->state = 110;
            o->work4 = offset;
            o->work2 = 0;
            // work1 is the orb's contact damage, which is stat 2 of the boss.
            o->work1 = boss.getStat(2);
        }
        return;
    }
    const Arr<Ref<Actor>> orbs = Actor::s_type100Effects;
    // The boss goes on only after its timer has run out and orb 0 has reached state 112 (pushed
    // outward). It waits while any orb is still inside the arena box.
    if (boss.timerA > 0 || !orbs || !orbs[0] || orbs[0]->state != 112 || !arena) return;
    for (int32_t i = 0; i < orbs->length; ++i) {
        const Ref<Actor>& o = orbs[i];
        if (o && Actor::pointInRect(o->positionX, o->positionY, arena)) return;
    }
    // After the twin dance, work4 is left at 90. So a round after the dance leads to the rock
    // drops. A first round goes back to the beams above 33 percent, and below that the pair dance
    // first.
    if (boss.work4 != 0) {
        boss.work4 = 0;
        boss.setStateNow(110);
        removeAndClear(boss.child3);
    } else if (boss.mode > 33) {
        boss.setStateNow(100);
        removeAndClear(boss.child3);
    } else {
        boss.setStateNow(109);
    }
    removeOrbs();
}

// State 109: the boss and its twin turn a quarter circle around the arena
// middle, on opposite sides.
void twinDance(Actor& boss, const Arr<int32_t>& arena) {
    boss.work4 = iadd(boss.work4, 5);
    if (arena) {
        // The offset is 60 times the sine and cosine, shifted back down by 8 bits. At angle 0 the
        // boss is above the middle and the twin below. At 90 the boss is on the right and the twin
        // on the left.
        const int32_t dx = shr(imul(sinDeg(boss.work4), 60), 8);
        const int32_t dy = ineg(shr(imul(cosDeg(boss.work4), 60), 8));
        boss.positionX = iadd(arenaMidX(arena), dx);
        boss.positionY = iadd(arenaMidY(arena), dy);
        if (const Ref<Actor>& twin = boss.child3) {
            twin->positionX = isub(arenaMidX(arena), dx);
            twin->positionY = isub(arenaMidY(arena), dy);
        }
    }
    // At 5 degrees per tick, the quarter turn takes 18 ticks.
    if (boss.work4 >= 90) boss.setStateNow(107);
}

// State 111: two rock drops, each announced by animations 3 and 4.
void rockDrops(Actor& boss) {
    // The sequence is animation 10 (the drop into place), then 3 with 400 to wait, then 4 with
    // rocks and 400 more. After that comes animation 1 with a long wait, then the count in timerB
    // is taken down.
    if (boss.animationId == 10) {
        if (boss.isAnimEnded()) {
            boss.setAnim(3);
            boss.timerA = 400;
        }
    } else if (boss.animationId == 3) {
        if (boss.timerA < 0) {
            if (Ref<Actor> region = Game::s_focusActor) region->scatterSpawn();
            boss.setAnim(4);
            boss.timerA = 400;
        }
    } else if (boss.animationId == 4) {
        if (boss.timerA < 0) {
            boss.setAnim(1);
            // State 110 sets timerB to 2. So the first drop is followed by 3000 and the second by
            // 4000, after which timerB reaches 0 and the boss goes back to state 100.
            boss.timerA = boss.timerB == 2 ? 3000 : 4000;
        }
    } else if (boss.timerA <= 0) {
        boss.timerB = isub(boss.timerB, 1);
        if (boss.timerB < 1) {
            boss.setStateNow(100);
        } else {
            boss.setState(111, true);
            boss.setAnim(3);
            boss.timerA = 400;
        }
    }
}

// State 112: the closing cinematic, the defeat rays and the end of the event.
void startDefeat(Actor& boss) {
    boss.startCinematicAndRemove(19, 8);
    for (int32_t i = 0; i < 10; ++i) {
        // These tables are the ten defeat rays that updateBossDefeat draws. Ray i starts at a
        // random angle in the first half of its own 36-degree tenth of the circle and spans 5 to
        // 15 degrees.
        const int32_t from = imul(36, i);
        Actor::s_eventTableA[i] = randomRange(from, iadd(from, 18));
        Actor::s_eventTableB[i] = randomRange(5, 15);
    }
    boss.setStateNow(3);
    Actor::clearEventActors();
    clearKeys();
}

}  // namespace

void Actor::updateType100() {
    // The self reference keeps this actor alive through removeActor in state 3.
    Ref<Actor> self(kShare, this);  // removes itself after the closing cinematic
    tickTimerA();
    const Arr<int32_t> arena = arenaBox();
    switch (state) {
        case 0:
            // The boss becomes the current boss only once its zone is in view. It records its
            // starting hit points as the base for every health percent.
            if (zoneBounds && rectsOverlap(zoneBounds, Game::viewBounds)) {
                s_boss = self;
                s_bossStartHp = hitPoints;
                setStateNow(100);
            }
            break;
        case 100:
            if (isAnimEnded() && arena) {
                positionX = arenaMidX(arena);
                positionY = iadd(arenaMidY(arena), 20);
                setStateNow(101);
            }
            break;
        case 101:
            if (animationId == 10 && isAnimEnded()) setAnim(3);
            if (timerA < 1 && !s_type100Effects) spawnBeamEmitters(*this, arena);
            break;
        case 102:
            beamsHitPlayer(*this);
            break;
        case 103:
            // The fall speed is capped at 1536. The boss is hurt only in states 103 and 104, when
            // it is on the floor.
            accelY = 256;
            if (velocityY > 1536) velocityY = 1536;
            moveAndCollide(false, true);
            if (onGround) setStateNow(104);
            break;
        case 104:
            if (animationId == 8 && isAnimEnded()) setAnim(6);
            // Below 67 percent, the boss goes to the twin phase instead of another beam round.
            if (timerA < 1) setStateNow(mode < 67 ? 105 : 100);
            break;
        case 105:
            if (isAnimEnded() && arena) {
                positionX = arenaMidX(arena);
                positionY = arenaMidY(arena);
                setStateNow(106);
            }
            break;
        case 106:
            if (timerA <= 0) {
                // The twin is created 60 to the right of the arena middle. Entering state 108 from
                // 106 moves the boss 60 left, so the pair stand 120 apart around the middle.
                child3 = createActor(100, 13, 1, 60, 0, 300, false);
                setStateNow(108);
            }
            break;
        case 107:
            if (timerA <= 0) setStateNow(108);
            break;
        case 108:
            velocityX = 0;
            orbAttack(*this, arena);
            break;
        case 109:
            twinDance(*this, arena);
            break;
        case 110:
            if (isAnimEnded() && arena) {
                setAnim(10);
                positionX = arenaMidX(arena);
                // The rock drops are called from 60 below the arena top.
                positionY = iadd(arena[1], 60);
                setStateNow(111);
            }
            break;
        case 111:
            rockDrops(*this);
            break;
        case 112:
            if (timerA < 1) startDefeat(*this);
            break;
        case 3:
            if (!isCinematicPlaying()) {
                if (Game::player) Game::player->flags &= ~kFlagHidden;
                removeActor(self);
                // Returning here skips the health update for an actor that has just been removed.
                return;
            }
            break;
        default:
            break;
    }
    if (state == 103 || state == 104) {
        if (checkPlayerHit(false)) setAnim(8);
    }
    // mode follows health from the first state change onward. State 0 leaves it alone.
    if (state != 0) mode = healthPercent(*this);
}

// Animation 30 of the effect actor: one of the boss's four beam emitters.
void updateBeamEmitter(Actor& e) {
    Ref<Actor> boss = Actor::s_boss;
    if (!boss || boss->type != 100) return;
    switch (e.state) {
        case 101:
            e.work3 = iadd(e.work3, 5);
            // The radius grows by 5 per tick up to 30, which takes six ticks. The first emitter to
            // arrive moves the boss to state 102, where the beam ends are made.
            if (e.work3 >= 30) {
                e.work3 = 30;
                e.state = 102;
                if (boss->state == 101) boss->setStateNow(102);
            }
            break;
        case 102: {
            e.work3 = 30;
            if (e.timerA < 1) {
                e.work4 = iadd(e.work4, e.work1);
                e.work2 = iadd(e.work2, 1);
            }
            // The sweep lasts 270 minus 90 times (mode / 33) steps, with mode capped at 98 so the
            // quotient is at most 2. For example, mode 98 gives 90 steps, mode 50 gives 180, and
            // mode 20 gives 270, so a weaker boss sweeps longer.
            const int32_t mode = boss->mode < 98 ? boss->mode : 98;
            if (e.work2 >= isub(270, imul(90, idiv(mode, 33)))) {
                e.state = 103;
                e.timerA = 1000;
            }
            break;
        }
        case 103:
            if (e.timerA < 1) {
                // The first emitter to finish removes all four emitters and all four ends, itself
                // included, and drops the boss. It returns so that it does not place itself after
                // removal.
                Ref<Actor> self(kShare, &e);
                Arr<Ref<Actor>> emitters = Actor::s_type100Effects;
                Arr<Ref<Actor>> ends = Actor::s_type100BeamEnds;
                Actor::s_type100Effects = nullptr;
                Actor::s_type100BeamEnds = nullptr;
                for (int32_t i = 0; i < 4; ++i) {
                    if (emitters && i < emitters->length && emitters[i]) removeActor(emitters[i]);
                    if (ends && i < ends->length && ends[i]) removeActor(ends[i]);
                }
                boss->setStateNow(103);
                return;
            }
            break;
        default:
            return;
    }
    // Emitters sit on a circle of radius work3 around a point 40 above the boss. Each beam end
    // goes where the ray from that point through its emitter stops.
    const int32_t angle = iadd(imul(e.timerB, 90), e.work4);
    e.positionX = iadd(boss->positionX, shr(imul(sinDeg(angle), e.work3), 8));
    e.positionY = iadd(isub(boss->positionY, 40), shr(imul(cosDeg(angle), e.work3), 8));
    const Arr<Ref<Actor>> ends = Actor::s_type100BeamEnds;
    if (ends && e.timerB >= 0 && e.timerB < ends->length && ends[e.timerB]) {
        Actor::castRay(boss->positionX, isub(boss->positionY, 40), e.positionX, e.positionY, Actor::s_pointResult);
        ends[e.timerB]->positionX = Actor::s_pointResult[0];
        ends[e.timerB]->positionY = Actor::s_pointResult[1];
    }
}

void Actor::updateTypeNeg102() {
    Ref<Actor> self(kShare, this);
    tickTimerA();
    Ref<Actor> boss = s_boss;
    Ref<Actor> centre = boss;
    // Orbs in slots 6 and up circle the twin. When there is no boss they have no centre and keep
    // their place.
    if (timerB >= 6) centre = boss ? boss->child3 : Ref<Actor>();
    Ref<Actor> twin = boss ? boss->child3 : Ref<Actor>();
    int32_t r = 0;
    switch (state) {
        case 101: {
            int32_t angle = imul(timerB, 60);
            if (timerA >= 0) {
                // For example, timerA 250 gives a radius of (22500 - 11250) / 500 = 22. The radius
                // reaches 45 at timerA 0, and after that the ring spins 10 degrees per tick.
                r = idiv(isub(22500, imul(45, timerA)), 500);
            } else {
                r = 45;
                work4 = iadd(work4, 10);
                angle = iadd(angle, work4);
            }
            if (centre) {
                positionX = iadd(centre->positionX, shr(imul(sinDeg(angle), r), 8));
                positionY = iadd(isub(centre->positionY, 37), shr(imul(cosDeg(angle), r), 8));
            }
            break;
        }
        case 103: {
            const int32_t angle = iadd(imul(timerB, 60), work4);
            // The orb flies straight out along its ring angle, at 8 times the sine and cosine.
            velocityX = shr(shl(sinDeg(angle), 11), 8);
            velocityY = shr(shl(cosDeg(angle), 11), 8);
            flags &= ~kFlagAlwaysActive;
            break;
        }
        case 110:
        case 111:
        case 112: {
            if (state == 110) {
                if (timerA >= 0) {
                    // The ring grows from radius 0 at timerA 1000 to 50 at timerA 0. For example,
                    // timerA 500 gives 25.
                    r = idiv(isub(50000, imul(50, timerA)), 1000);
                } else {
                    state = 111;
                    if (boss) boss->setAnim(1);
                    if (twin) twin->setAnim(1);
                    r = 50;
                }
            } else if (state == 111) {
                r = 50;
                work4 = iadd(work4, 5);
                work2 = iadd(work2, 5);
                // The ring spins 5 degrees per tick for 36 ticks, then holds for 2000. Each owner
                // gets one type-16 effect while it holds.
                if (work2 > 179) {
                    state = 112;
                    timerA = 2000;
                    for (Actor* owner : {boss.get(), twin.get()}) {
                        if (!owner) continue;
                        owner->setAnim(3);
                        if (!owner->child4) owner->child4 = owner->createActor(16, 3, 4, 0, 0, 302, false);
                    }
                }
            } else if (timerA >= 1) {
                r = 50;
            } else {
                // After the hold, the radius keeps growing as timerA goes negative. For example,
                // timerA -250 gives 100. So the ring leaves the arena, which orbAttack waits for.
                r = isub(50, idiv(timerA, 5));
                for (Actor* owner : {boss.get(), twin.get()}) {
                    if (!owner) continue;
                    owner->setAnim(4);
                    removeAndClear(owner->child4);
                }
            }
            if (centre) {
                const int32_t angle = iadd(imul(timerB, 60), work4);
                positionX = iadd(centre->positionX, shr(imul(sinDeg(angle), r), 8));
                positionY = iadd(isub(centre->positionY, 40), shr(imul(cosDeg(angle), r), 8));
            }
            break;
        }
        default:
            break;
    }
    Ref<Actor> player = Game::player;
    // The orb hurts the player with work1 damage on every tick their boxes overlap.
    if (player && collisionBounds && rectsOverlap(player->collisionBounds, collisionBounds)) {
        player->onHit(4, work1, 0, self);
    }
}

void Actor::scatterSpawn() {
    const Arr<int32_t> box = collisionBounds;
    box.checked();
    const int32_t x1 = box[0];
    const int32_t y1 = box[1];
    // a, b and c are three distinct draws, so three rock columns get the special heights. Column 0
    // is never one of them.
    const int32_t a = randomRange(1, 6);
    int32_t b = randomRange(1, 6);
    while (b == a) b = randomRange(1, 6);
    int32_t c = randomRange(1, 6);
    while (c == a || c == b) c = randomRange(1, 6);
    for (int32_t k = 0; k < 7; ++k) {
        Ref<Actor> rock = createActor(73, 44, 2, 0, isub(y1, 25), 100, false);
        // The seven rocks are spaced 51 apart from 25 inside the box's left edge. For example,
        // rock 3 lands at left + 178.
        rock->positionX = iadd(iadd(x1, 25), imul(51, k));
        int32_t rise = 225;
        if (k == a) {
            rise = 25;
        } else if (k == b) {
            rise = 125;
        } else if (k == c) {
            rise = 325;
        }
        rock->positionY = isub(y1, rise);
        rock->flags |= kFlagAlwaysActive;
        rock->work5 = 1;
        rock->setStateNow(102);
    }
}

// Returns false only for state 2, keeping the current state. Every other state is entered.
bool enterStateType100(Actor& a, int32_t newState) {
    switch (newState) {
        case 2:
            // A stagger (a bomb, a blast, a crusher) is taken like a blow of
            // the player's: the hit animation where it can be hurt, and no
            // change of state.
            if (a.state == 103 || a.state == 104) a.setAnim(8);
            return false;
        case 100:
            a.stopMotion();
            a.setAnim(9);
            a.timerA = 1000;
            break;
        case 105:
            a.setAnim(9);
            a.timerA = 1000;
            break;
        case 101:
        case 106:
            a.setAnim(10);
            a.timerA = 1000;
            break;
        case 102: {
            a.setAnim(4);
            Arr<Ref<Actor>> ends = newArray<Ref<Actor>>(4);
            Actor::s_type100BeamEnds = ends;
            for (int32_t i = 0; i < 4; ++i) {
                Ref<Actor> end = a.createActor(39, 17, 29, 0, 0, 302, false);
                ends[i] = end;
                const Arr<Ref<Actor>> emitters = Actor::s_type100Effects;
                // State 102 is entered only when an emitter in state 101 reaches full radius. By
                // then the emitter table is filled.
                emitters.checked();
                const Ref<Actor> e = emitters[i];
                e.checked();
                Actor::castRay(a.positionX, isub(a.positionY, 40), e->positionX, e->positionY, Actor::s_pointResult);
                end->positionX = Actor::s_pointResult[0];
                end->positionY = Actor::s_pointResult[1];
            }
            break;
        }
        case 103:
            a.timerA = 1000;
            a.setAnim(3);
            break;
        case 104:
            a.stopMotion();
            a.setAnim(6);
            a.timerA = 4000;
            break;
        case 107: {
            a.setAnim(3);
            const Ref<Actor> twin = a.child3;
            // States 107 and 109 both need the twin.
            twin.checked();
            twin->setAnim(3);
            a.timerA = 1000;
            break;
        }
        case 108:
            a.setAnim(1);
            if (a.child3) a.child3->setAnim(1);
            a.timerA = 6000;
            if (a.state == 106) a.positionX = isub(a.positionX, 60);
            break;
        case 109: {
            a.setAnim(0);
            const Ref<Actor> twin = a.child3;
            twin.checked();
            twin->setAnim(0);
            a.work4 = 0;
            twin->work4 = 0;
            break;
        }
        case 110:
            // timerB counts the two rock drops of state 111.
            a.timerB = 2;
            a.setAnim(9);
            break;
        case 111:
            a.timerA = 400;
            break;
        case 112:
            a.stopMotion();
            a.timerA = 1000;
            break;
        default:
            break;
    }
    return true;
}

}  // namespace dkv
