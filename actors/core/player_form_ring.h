// The magic-form ring: a modal selection wheel of the owned forms, opened at
// a transformation point. These helpers build the ring's counts and tell
// which forms the player may take right now.
#pragma once

#include <cstdint>

namespace dkv {

// Counts the owned forms (s_ringFormCount) and the usable ones, finds how
// many shown forms come before the selection, and sets the slot angle and
// the name of the selection. With selectFirst the first owned form becomes
// the selection. Nothing past the counts when no form is owned.
void buildFormRing(bool selectFirst);
// The form of actor type `type` is owned and may be taken now: 15 only while
// the player hangs from a holder, 70 only while it does not.
bool isFormUsable(int32_t type);

}  // namespace dkv
