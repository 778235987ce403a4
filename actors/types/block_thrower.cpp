// Type 90, the large flyer of the auto-scrolling levels. Variant 0 throws
// three blocks of wall cells across the player's path and flies off;
// variant 1 is a boss that hovers at the side of the view: it tracks the
// player's height and fires a beam, sends a ring of orbs, comes close to
// grab, and can be countered into a scripted combo of the player's.
// Positions taken relative to the view's left edge keep it in place while
// the view scrolls. Also the entry rows of the type.
#include "actors/core/actor.h"
#include "actors/core/player_forms.h"
#include "actors/types/type_entry_rows.h"
#include "game/flow/game_input.h"
#include "game/flow/game_statics.h"
#include "game/world/actor_tables.h"
#include "game/world/cinematics.h"
#include "game/world/game_math.h"
#include "runtime/java_math.h"

namespace dkv {
namespace {

// The key mask tested both by the counter press in the grab window and by the mashing in the
// struggle, so the same keys serve both.
constexpr int32_t kFireKeys = 0x10020;

// The view's left edge in world coordinates. The boss's home x (targetX) and the x of its
// orb-attack mark are kept relative to it, so adding it back each tick keeps those points at the
// same place on screen while the view scrolls.
int32_t viewLeft() { return Game::viewBounds[0]; }

void removeAndClear(Ref<Actor>& link) {
    // Clears the slot before removing, so the slot never holds the removed actor; an empty slot is
    // left as it is.
    if (!link) return;
    Ref<Actor> gone = link;
    link = nullptr;
    removeActor(gone);
}

// Heads for (x, y) at `speed`; the distance is kept in travelDistance. Right
// on the point there is no direction: it stands still (and the caller's
// arrival test passes).
int32_t flyTo(Actor& a, int32_t x, int32_t y, int32_t speed) {
    // The goal x is stored in work2 on every call, whatever the goal is.
    a.work2 = x;
    const int32_t dx = isub(x, a.positionX);
    const int32_t dy = isub(y, a.positionY);
    const int32_t d = approxDistance(dx, dy);
    a.travelDistance = d;
    // Zero distance is handled apart, which keeps the divisions below from dividing by zero.
    if (d == 0) {
        a.velocityX = 0;
        a.velocityY = 0;
    } else {
        // Each component is scaled by speed over the distance, so the velocity's length is about
        // `speed`: if dx = 30 and dy = 40 give a distance of 50, speed 1024 yields velocities 614
        // and 819.
        a.velocityX = idiv(imul(dx, speed), d);
        a.velocityY = idiv(imul(dy, speed), d);
    }
    return d;
}

// Flies toward the home point at 2560 and returns the distance still left; state 119 treats under
// 11 as arrival, state 123 treats 10 or less.
int32_t flyHome(Actor& a) { return flyTo(a, iadd(viewLeft(), a.targetX), a.targetY, 2560); }

// States 108 and 110: follow the player's height, kept inside the arena
// (20 px under its top, 10 px over its bottom).
void trackPlayer(Actor& a, int32_t step) {
    a.velocityY = a.stepTowardPlayerY(step);
    const Ref<Actor>& focus = Game::s_focusActor;
    // The focus actor's collision box serves as the arena. Without it or without the boss's own
    // box, the player's height is followed with no clamp.
    const Arr<int32_t> arena = focus ? focus->collisionBounds : Arr<int32_t>();
    const Arr<int32_t> body = a.collisionBounds;
    if (!arena || !body) return;
    // Rising too high stops it and sets positionY to the arena top plus 20 plus the body height.
    // Either stop leaves velocityY at 0, and that is the signal state 108 uses to fire its beam.
    if (a.velocityY < 0 && body[1] < iadd(arena[1], 20)) {
        a.velocityY = 0;
        a.positionY = iadd(iadd(arena[1], 20), isub(body[3], body[1]));
    } else if (a.velocityY > 0 && a.positionY > isub(arena[3], 10)) {
        a.velocityY = 0;
        a.positionY = isub(arena[3], 10);
    }
}

void setOrbsState(int32_t newState) {
    // Skips empty slots, so orbs that have already been removed are not touched.
    const Arr<Ref<Actor>> orbs = Actor::s_type90Parts;
    if (!orbs) return;
    for (int32_t i = 0; i < orbs->length; ++i) {
        if (const Ref<Actor> o = orbs[i]) o->setStateNow(newState);
    }
}

void removeOrbs() {
    Arr<Ref<Actor>> orbs = Actor::s_type90Parts;
    if (!orbs) return;
    // Each slot is emptied, but the table itself stays in s_type90Parts.
    for (int32_t i = 0; i < orbs->length; ++i) removeAndClear(orbs[i]);
}

// State 112: six orbs that open into a ring around the boss.
void spawnOrbs(Actor& boss) {
    Arr<Ref<Actor>> orbs = newArray<Ref<Actor>>(6);
    // The table is published before the orbs are made. Each orb gets its index 0..5 in timerB, 500
    // ms in timerA, 0 in work4 and the boss's stat 4 in work1, then starts in state 101.
    Actor::s_type90Parts = orbs;
    for (int32_t i = 0; i < 6; ++i) {
        Ref<Actor> o = boss.createActor(-102, 15, 0, 0, -37, 302, false);
        orbs[i] = o;
        o->flags |= Actor::kFlagAlwaysActive;
        o->timerB = i;
        o->timerA = 500;
        o->work4 = 0;
        o->work1 = boss.getStat(4);
        o->setStateNow(101);
    }
}

void spawnEscorts(Actor& boss) {
    const int32_t code = Actor::s_variantCodes[39];
    // Both escorts come from variant code 39. Either may be missing and is then skipped below.
    boss.child0 = boss.spawnType2Enemy(code, 4);
    boss.child1 = boss.spawnType2Enemy(code, 8);
    for (Actor* e : {boss.child0.get(), boss.child1.get()}) {
        if (!e) continue;
        e->facingLeft = true;
        e->grade = boss.getStat(2);
        e->timerA = 400;
        e->timerB = 900;
        e->flags |= Actor::kFlagAlwaysActive;
    }
}

// State 121: the grab window. A new fire press with the player's body
// inside the strike box starts the counter.
void grabWindow(Actor& a) {
    Ref<Actor> player = Game::player;
    // The strike box is placed every tick of the window. The timeout is checked before the
    // counter, so a press on the tick the timer runs out does not count.
    a.tickTimerA();
    a.placeStrikeBox(Actor::s_strikeBoxType90);
    if (a.timerA < 1) {
        a.setStateNow(122);
        a.removeLinkedActor();
        removeAndClear(a.child5);
        a.spawnLinkedType21(27, isub(a.positionX, 35), isub(a.positionY, 90));
    } else if (player && Actor::rectContains(a.strikeBounds, player->collisionBounds) && isKeyPressed(kFireKeys)) {
        player->startAnimChain(Actor::s_type90Chain);
        a.removeLinkedActor();
        removeAndClear(a.child5);
        a.spawnLinkedType21(26, isub(a.positionX, 35), isub(a.positionY, 90));
        a.setStateNow(124);
        switchWeapon(0);
    }
}

// State 126: the player mashes fire to break free.
void struggle(Actor& a) {
    Ref<Actor> player = Game::player;
    // Either exit clears s_grabStruggle and hands control back, which state 126's entry took away.
    a.tickTimerA();
    if (a.timerA < 1) {
        a.setStateNow(122);
        a.removeLinkedActor();
        Actor::s_grabStruggle = 0;
        Actor::s_playerControlOff = false;
        if (player) player->setAnim(1);
    } else if (a.mashToEscape(kFireKeys)) {
        Actor::s_grabStruggle = 0;
        Actor::s_playerControlOff = false;
        a.setStateNow(127);
        a.removeLinkedActor();
        if (player) player->startScriptedMoves(Actor::s_type90MovesLong);
    }
}

void updateBlockThrower(Actor& a) {
    // States 101 and 103 are plain waits of 500 and 1000 ms from the entry rows, leading to 102
    // and 104.
    switch (a.state) {
        case 101:
        case 103:
            a.tickTimerA();
            if (a.timerA < 1) a.setStateNow(a.state == 101 ? 102 : 104);
            break;
        case 102:
            a.tickTimerA();
            if (a.timerA < 1) {
                // work1 counts the throws 0..2 and picks work4, work2 or work3 as the height. The
                // first argument is 9 for throws 0 and 2 and 11 for throw 1 (9 + 2 × 1). Every
                // throw lands at view left + 160.
                a.work5 = a.work1 == 0 ? a.work4 : a.work1 == 1 ? a.work2 : a.work3;
                a.spawnType61At(iadd(9, imul(2, irem(a.work1, 2))), iadd(viewLeft(), 160), a.work5, 6);
                a.work1 = iadd(a.work1, 1);
                if (a.work1 < 3) {
                    a.timerA = 1000;
                } else {
                    a.setStateNow(103);
                }
            }
            break;
        default:
            break;
    }
}

// One tick of the boss's states; false when it removed itself.
bool updateFlyingBoss(Actor& a, const Ref<Actor>& self) {
    Ref<Actor> player = Game::player;
    // Only the timed states tick timerA here. States 121 and 126 tick it inside their helpers, and
    // the flying states 114, 119 and 123 wait on distance instead.
    switch (a.state) {
        case 105: case 106: case 107: case 109: case 111: case 112: case 113:
        case 115: case 116: case 117: case 118: case 120: case 122: case 128:
        case 129:
            a.tickTimerA();
            break;
        default:
            break;
    }
    // Computed once, after the tick, so every state below sees the same answer.
    const bool due = a.timerA < 1;
    switch (a.state) {
        case 105: if (due) a.setStateNow(106); break;
        case 106:
            if (due) {
                a.setStateNow(107);
                // The escorts appear as the boss leaves 106 for the 2300 ms wait of 107.
                spawnEscorts(a);
            }
            break;
        case 107: if (due) a.setStateNow(112); break;
        case 108:
            trackPlayer(a, 2560);
            if (a.velocityY == 0) {
                // The first beam piece (type -101, animation 0) is held as attachedActor; state
                // 109 swaps it for animation 1 after 1000 ms.
                a.attachActor(a.createActor(-101, 14, 0, 0, 0, 302, false));
                a.setStateNow(109);
            }
            break;
        case 109:
            if (due) {
                Ref<Actor> beam = a.attachedActor;
                if (beam) removeActor(beam);
                a.attachActor(a.createActor(-101, 14, 1, 0, 0, 302, false));
                a.setStateNow(110);
            }
            break;
        case 110: {
            trackPlayer(a, 1280);
            if (a.child3) a.placeRelative(a.child3, 0, 0);
            Ref<Actor> beam = a.attachedActor;
            // The beam phase lasts as long as the second piece's animation.
            if (beam && beam->isAnimEnded()) {
                removeActor(beam);
                a.attachActor(Ref<Actor>());
                a.setStateNow(111);
            }
            break;
        }
        case 111:
            if (due) {
                // work5 counts beam rounds since 120 or 123 reset it: 0 becomes 1 and the boss
                // tracks again, 1 becomes 2 and it moves on to the grab window.
                a.work5 = iadd(a.work5, 1);
                a.setStateNow(a.work5 < 2 ? 108 : 121);
            }
            break;
        case 112:
            if (due) {
                a.setStateNow(113);
                spawnOrbs(a);
            }
            break;
        case 113: if (due) a.setStateNow(114); break;
        case 114:
            // Flies at 1024 to view left + 120 at the height chosen on entry to 114.
            if (flyTo(a, iadd(viewLeft(), a.work4), a.work1, 1024) < 5) a.setStateNow(115);
            break;
        case 115:
            if (due) {
                a.setStateNow(116);
                setOrbsState(102);
            }
            break;
        case 116:
            if (a.child3) a.placeRelative(a.child3, 0, 0);
            if (due) {
                a.setStateNow(117);
                setOrbsState(103);
            }
            break;
        case 117: if (due) a.setStateNow(118); break;
        case 118: if (due) a.setStateNow(119); break;
        case 119:
            if (flyHome(a) < 11) {
                a.stopMotion();
                a.setStateNow(120);
                // The orbs go away only once the boss is home.
                removeOrbs();
            }
            break;
        case 120:
            if (due) {
                a.setStateNow(108);
                a.work5 = 0;
            }
            break;
        case 121: grabWindow(a); break;
        case 122: if (due) a.setStateNow(123); break;
        case 123:
            if (flyHome(a) <= 10) {
                a.stopMotion();
                a.setStateNow(105);
                a.work5 = 0;
            }
            break;
        case 124:
            // The counter runs as three stages: the animation chain, then the short scripted moves
            // (125), then the struggle (126). Each waits on a global the player's code clears.
            if (!Actor::s_animChainActive) {
                a.setStateNow(125);
                if (player) player->startScriptedMoves(Actor::s_type90MovesShort);
            }
            break;
        case 125:
            if (!Actor::s_scriptedMovesActive) {
                a.setStateNow(126);
                // The player's velocity is set to the auto-scroll speed shifted left by 8.
                if (player) player->velocityX = shl(Actor::s_autoScrollSpeed, 8);
                switchWeapon(1);
            }
            break;
        case 126: struggle(a); break;
        case 127:
            if (!Actor::s_scriptedMovesActive) {
                a.setStateNow(128);
                if (player) player->velocityX = shl(Actor::s_autoScrollSpeed, 8);
            }
            break;
        case 128:
            // The hit animation plays once and then deals a fixed 80 damage.
            if (a.animationId == 8 && a.isAnimEnded()) {
                a.setAnim(6);
                a.takeDamage(80, false);
            }
            // Re-checked because takeDamage may itself have moved the boss to another state.
            if (a.state == 128 && a.timerA < 1) a.setStateNow(123);
            break;
        case 129:
            if (due) {
                // State 3 waits for the cinematic to end, then unhides the player and removes the
                // boss. Returning false skips afterBossTick on the removed actor.
                a.startCinematicAndRemove(328, 0);
                a.setStateNow(3);
                Actor::clearEventActors();
                clearKeys();
            }
            break;
        case 3:
            if (!isCinematicPlaying()) {
                if (player) player->flags &= ~Actor::kFlagHidden;
                removeActor(self);
                return false;
            }
            break;
        default:
            break;
    }
    return true;
}

// The actors that ride on the boss, the beam's touch and the player's hits.
void afterBossTick(Actor& a, const Ref<Actor>& self) {
    Ref<Actor> player = Game::player;
    if (const Ref<Actor> marker = a.linkedActor) {
        // During the struggle the marker rides with the player. Otherwise it rides with the boss,
        // and markers 26 and 27 remove themselves when their animation ends while 25 stays.
        if (a.state == 126) {
            if (player) {
                marker->positionX = iadd(player->positionX, 35);
                marker->positionY = isub(player->positionY, 100);
            }
        } else {
            a.placeRelative(marker, -35, -90);
            if ((marker->animationId == 26 || marker->animationId == 27) && marker->isAnimEnded()) {
                a.removeLinkedActor();
            }
        }
    }
    if (a.child5) a.placeRelative(a.child5, -35, -10);
    if (a.child3) a.placeRelative(a.child3, 0, -4);
    const Ref<Actor> beam = a.attachedActor;
    // The beam hurts only in 109 and 110. Touching either the boss's body or the beam deals its
    // stat 3.
    if ((a.state == 109 || a.state == 110) && beam) {
        a.placeRelative(beam, -152, -53);
        beam->updateCollisionBounds();
        if (player && (Actor::rectsOverlap(player->collisionBounds, a.collisionBounds) ||
                       Actor::rectsOverlap(player->collisionBounds, beam->collisionBounds))) {
            const int32_t damage = a.getStat(3);
            player->onHit(4, damage, 0, self);
        }
    }
}

}  // namespace

void Actor::updateType90() {
    Ref<Actor> self(kShare, this);  // variant 0 and the beaten boss remove themselves
    const int32_t v = getVariant();
    if (state == 0) {
        // Nothing happens until the zone box overlaps the view. Variants other than 0 and 1 never
        // leave state 0.
        if (zoneBounds && rectsOverlap(zoneBounds, Game::viewBounds)) {
            if (v == 0) {
                work1 = 0;
                autoScrolls = true;
                setStateNow(101);
            } else if (v == 1) {
                work1 = 0;
                autoScrolls = true;
                work5 = 0;
                // The home x is stored relative to the view's left edge, which keeps it fixed on
                // screen while the view scrolls.
                targetX = isub(positionX, viewLeft());
                targetY = positionY;
                s_boss = self;
                s_bossStartHp = hitPoints;
                setStateNow(105);
            }
        }
    } else if (v == 0) {
        if (state == 104) {
            // In state 104 (flying off at 2048) the thrower only checks whether it has left the
            // view, and removes itself once it has.
            if (!rectsOverlap(collisionBounds, Game::viewBounds)) {
                removeActor(self);
                return;
            }
        } else {
            updateBlockThrower(*this);
        }
    } else if (v == 1) {
        if (!updateFlyingBoss(*this, self)) return;
    }
    afterBossTick(*this, self);
    if (v == 1) {
        // Checked every tick of the boss. From 124 on, a hit shows animation 8, and animation 8
        // falls back to 6 when it ends.
        const bool hit = checkPlayerHit(false);
        if (state >= 124) {
            if (hit) {
                setAnim(8);
            } else if (animationId == 8 && isAnimEnded()) {
                setAnim(6);
            }
        }
    }
}

bool enterStateType90(Actor& a, int32_t newState) {
    Ref<Actor> player = Game::player;
    switch (newState) {
        case 2:
            // A stagger (a bomb, a blast, a crusher) does not break the
            // boss's pattern: it shows its hit animation and keeps its state.
            a.setAnim(8);
            return false;
        case 3:
            // A defeat can come in the middle of the combo, so every scripted-move and chain
            // global is reset and control is handed back to the player.
            a.setAnim(0);
            a.stopMotion();
            a.timerA = 2500;
            a.removeLinkedActor();
            removeAndClear(a.child5);
            Actor::s_scriptedMovesActive = false;
            Actor::s_scriptedMoveIndex = 0;
            Actor::s_scriptedMoveTimer = 0;
            Actor::s_scriptedMoveFlag = false;
            Actor::s_playerControlOff = false;
            Actor::s_animChainActive = false;
            Actor::s_animChainIndex = 0;
            break;
        case 101:
            a.setAnim(0);
            a.timerA = 500;
            break;
        case 102:
            a.setAnim(5);
            a.timerA = 100;
            break;
        case 103:
        case 120:
            a.setAnim(0);
            a.timerA = 1000;
            break;
        case 129:
            a.timerA = 1000;
            break;
        case 104:
            a.setAnim(2);
            a.velocityX = 2048;
            break;
        case 105:
            a.setAnim(0);
            a.timerA = 800;
            break;
        case 106:
            a.setAnim(5);
            a.timerA = 1000;
            break;
        case 107:
            a.setAnim(0);
            a.timerA = 2300;
            break;
        case 109:
            a.setAnim(5);
            a.timerA = 1000;
            a.child3 = a.createActor(16, 3, 4, 0, 0, 302, false);
            a.stopMotion();
            break;
        case 110:
            a.setAnim(5);
            a.stopMotion();
            break;
        case 111:
            a.setAnim(0);
            a.timerA = 1200;
            a.stopMotion();
            removeAndClear(a.child3);
            break;
        case 112:
            a.setAnim(4);
            a.timerA = 600;
            break;
        case 113:
            a.timerA = 800;
            break;
        case 114: {
            a.setAnim(0);
            a.work4 = 120;
            const int32_t row = randomRange(-1, 2);
            // The row is drawn from -1 up, giving heights around 197 in steps of 80; for example,
            // row 1 gives 277.
            a.work1 = iadd(197, imul(80, row));
            break;
        }
        case 115:
            a.timerA = 500;
            a.stopMotion();
            break;
        case 116:
            a.setAnim(3);
            a.timerA = 1000;
            a.child3 = a.createActor(16, 3, 4, 0, 0, 302, false);
            break;
        case 117:
            a.setAnim(4);
            a.timerA = 500;
            removeAndClear(a.child3);
            break;
        case 118:
            a.setAnim(0);
            // A zero timer makes state 118 due on its first tick, so it passes straight on to the
            // flight home in 119.
            a.timerA = 0;
            break;
        case 119:
            a.setAnim(2);
            break;
        case 121:
            a.setAnim(6);
            a.timerA = 3000;
            a.removeLinkedActor();
            a.spawnLinkedType21(25, isub(a.positionX, 35), isub(a.positionY, 90));
            a.child5 = a.spawnType21At(14, isub(a.positionX, 35), isub(a.positionY, 10));
            break;
        case 122:
            a.setAnim(7);
            a.timerA = 1000;
            break;
        case 123:
            a.setAnim(0);
            break;
        case 124:
            player.checked();
            // The player is placed at the same offset from the boss (-35, -10) as the marker
            // child5.
            player->positionX = isub(a.positionX, 35);
            player->positionY = isub(a.positionY, 10);
            player->stopMotion();
            break;
        case 126:
            a.timerA = 3000;
            // Control stays off until struggle() ends either way.
            Actor::s_playerControlOff = true;
            a.work3 = 0;
            a.removeLinkedActor();
            player.checked();
            a.spawnLinkedType21(25, isub(player->positionX, 35), isub(player->positionY, 90));
            player->setAnim(33);
            break;
        case 128:
            a.setAnim(8);
            a.timerA = 1500;
            removeAndClear(a.child3);
            for (int32_t i = 0; i < 6; ++i) {
                Ref<Actor> cell = a.createActor(61, 38, 0, 0, 0, 101, false);
                const int32_t jx = randomRange(-7, 7);
                // Six cells in two columns by three rows: i & 1 picks x - 15 or x + 15, and i >> 1
                // lifts the row by 0, 30 or 60, plus jitter. For example, i = 5 lands near x + 15,
                // y - 60.
                cell->positionX = iadd(iadd(isub(a.positionX, 15), imul(30, i & 1)), jx);
                const int32_t jy = randomRange(-15, 15);
                cell->positionY = iadd(isub(a.positionY, imul(30, i >> 1)), jy);
                cell->layer = 319;
                cell->velocityX = imul(Actor::s_autoScrollSpeed, 256);
            }
            break;
        default:
            break;
    }
    return true;
}

}  // namespace dkv
