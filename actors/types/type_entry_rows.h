// The per-type entry rows that setState dispatches into (through
// runTypeEntryActions). Each function runs the entry actions of `newState`
// for its type and returns false when the actions ended the call early (the
// actor then keeps the state an inner call gave it). A type without a
// function here has no entry actions: its state is only stored.
#pragma once

#include <cstdint>

#include "actors/core/actor.h"

namespace dkv {

bool enterStateType16(Actor& a, int32_t newState);  // carried bomb
bool enterStateType18(Actor& a, int32_t newState);  // homing shot
bool enterStateType89(Actor& a, int32_t newState);  // weapon switch

}  // namespace dkv
