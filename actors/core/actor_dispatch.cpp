// The per-type step of update: each actor type's behaviour, chosen by type.
#include "actors/core/actor.h"
#include "game/flow/game_statics.h"

namespace dkv {

// Each step runs exactly one handler, chosen by the actor's type code. Positive and negative codes
// have separate handlers, so -100 and 100 run different code. Any code without a case here, such
// as 6, 7 or 12, falls to the default and gets no per-type update.
void Actor::updateByType() {
    switch (type) {
        case 0:
            updatePlayer();
            // stopMotion runs after updatePlayer, so while a modal is active it cancels whatever
            // motion the player set this step. Modal type 16 is the one exception, and under it
            // the player keeps moving.
            if (Game::modalActive && Game::s_modalType != 16) stopMotion();
            break;
        case 1: updateType1(); break;
        case 2: updateType2(); break;
        case 3: updateType3(); break;
        case 4: updateType4(); break;
        case 5: updateType5(); break;
        case 8: updateType8(); break;
        case 9: updateType9(); break;
        case 10: updateType10(); break;
        case 11: updateType11(); break;
        case 13: updateType13(); break;
        case 14: updateType14(); break;
        case 15: updateType15(); break;
        case 16: updateType16(); break;
        case 18: updateType18(); break;
        case 19: updateType19(); break;
        case 20: updateType20(); break;
        case 21: updateType21(); break;
        case 22: updateType22(); break;
        case 23: updateType23(); break;
        case 28: updateType28(); break;
        case 30: updateType30(); break;
        case 31: updateType31(); break;
        case 33: updateType33(); break;
        case 35: updateType35(); break;
        case 37: updateType37(); break;
        case 38: updateType38(); break;
        case 40: updateType40(); break;
        case 41: updateType41(); break;
        case 42: updateType42(); break;
        case 45: updateType45(); break;
        case 46: updateType46(); break;
        case 48: updateType48(); break;
        case 49: updateType49(); break;
        case 50: updateType50(); break;
        case 51: updateType51(); break;
        case 52: updateType52(); break;
        case 53: updateType53(); break;
        case 54: updateType54(); break;
        case 55: updateType55(); break;
        case 56: updateType56(); break;
        case 58: updateType58(); break;
        case 59: updateType59(); break;
        case 64: updateType64(); break;
        case 65: updateType65(); break;
        case 68: updateType68(); break;
        case 69: updateType69(); break;
        case 70: updateType70(); break;
        case 71: updateType71(); break;
        case 72: updateType72(); break;
        case 73: updateType73(); break;
        case 74: updateType74(); break;
        case 75: updateType75(); break;
        case 78: updateType78(); break;
        case 79: updateType79(); break;
        case 80: updateType80(); break;
        case 81: updateType81(); break;
        case 82: updateType82(); break;
        case 83: updateType83(); break;
        case 86: updateType86(); break;
        case 88: updateType88(); break;
        case 89: updateType89(); break;
        case 90: updateType90(); break;
        case 91: updateType91(); break;
        case 92: updateType92(); break;
        case 94: updateType94(); break;
        case 95: updateType95(); break;
        case 96: updateType96(); break;
        case 98: updateType98(); break;
        case 99: updateType99(); break;
        case 100: updateType100(); break;
        // The negative codes are listed after the positive ones, but a switch matches by value, so
        // their order here does not matter.
        case -102: updateTypeNeg102(); break;
        case -100: updateTypeNeg100(); break;
        case -53: updateTypeNeg53(); break;
        case -41: updateTypeNeg41(); break;
        case -40: updateTypeNeg40(); break;
        case -37: updateTypeNeg37(); break;
        case 39:
            // Type 39 splits on an inclusive animationId range. For example, 37 and 47 both go to
            // updateType39Anim37to47, while 36 and 48 go to updateType39.
            if (animationId >= 37 && animationId <= 47) {
                updateType39Anim37to47();
            } else {
                updateType39();
            }
            break;
        case 61:
            // Type 61 only updates for animationId 0..12 or 16..18. Any other value, such as 13 to
            // 15, a negative id or anything above 18, gets no update this step.
            if (animationId >= 0 && animationId <= 12) {
                updateType61();
            } else if (animationId >= 16 && animationId <= 18) {
                // The 16..18 animations have no handler of their own: they tick timerA, call
                // setVyLevelKind2(0) and wait for the timer to run out.
                tickTimerA();
                setVyLevelKind2(0);
                // When timerA drops below zero, setAnim(0) is called, and 0 lies in the 0..12
                // range that updateType61 handles.
                if (timerA < 0) setAnim(0);
            }
            break;
        // Unknown or unhandled type codes are ignored rather than treated as errors.
        default:
            break;
    }
}

}  // namespace dkv
