// The per-type entry rows that setState dispatches into (through
// runTypeEntryActions). Each function runs the entry actions of `newState`
// for its type and returns false when the actions ended the call early (the
// actor then keeps the state an inner call gave it). A type without a
// function here has no entry actions: its state is only stored.
#pragma once

#include <cstdint>

#include "actors/core/actor.h"

namespace dkv {

bool enterStateType1(Actor& a, int32_t newState);   // ground soldier
bool enterStateType2(Actor& a, int32_t newState);   // flying enemy
bool enterStateType3(Actor& a, int32_t newState);   // bomb thrower
bool enterStateType4(Actor& a, int32_t newState);   // chasing wisp
bool enterStateType5(Actor& a, int32_t newState);   // piston trap
bool enterStateType9(Actor& a, int32_t newState);   // falling crusher
bool enterStateType10(Actor& a, int32_t newState);  // beam turret
bool enterStateType13(Actor& a, int32_t newState);  // floater
bool enterStateType14(Actor& a, int32_t newState);  // freezable caster
bool enterStateType15(Actor& a, int32_t newState);  // rail charger
bool enterStateType11(Actor& a, int32_t newState);  // charger and its boss variant
bool enterStateType8(Actor& a, int32_t newState);   // beam eye and its boss variant
bool enterStateType16(Actor& a, int32_t newState);  // carried bomb
bool enterStateType18(Actor& a, int32_t newState);  // homing shot
bool enterStateType19(Actor& a, int32_t newState);  // shot of the flying enemy
bool enterStateType52(Actor& a, int32_t newState);  // container
bool enterStateType54(Actor& a, int32_t newState);  // short animation with sparks
bool enterStateType56(Actor& a, int32_t newState);  // timed collapse
bool enterStateType68(Actor& a, int32_t newState);  // squad spawner
bool enterStateType70(Actor& a, int32_t newState);  // beast
bool enterStateType73(Actor& a, int32_t newState);  // rolling or falling object
bool enterStateType83(Actor& a, int32_t newState);  // head of the boss chain
bool enterStateType89(Actor& a, int32_t newState);  // weapon switch
bool enterStateType92(Actor& a, int32_t newState);  // hover gunner (after its shared stop and turn)
bool enterStateType99(Actor& a, int32_t newState);  // portal grabber (after its shared turn)
bool enterStateType90(Actor& a, int32_t newState);  // block thrower and flying boss
bool enterStateType100(Actor& a, int32_t newState); // floating boss with beams and orbs

}  // namespace dkv
