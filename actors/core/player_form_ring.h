// The magic-form ring: a modal selection wheel of the owned forms, opened at
// a transformation point. These helpers build the ring's counts, tell which
// forms the player may take right now, and paint the open ring.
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

// One painted frame of the ring's turn toward the selection: a quarter of
// the slot angle per frame, stopping at the slot angle in the turn's
// direction. Nothing with a single form.
void stepFormRingRotation();
// The ring while the form ring is open (screen coordinates): panel, ring,
// icons, the selection's marker, arrows, name and soft-key labels.
void paintFormRing();
// Two circles (radius r2 about (x2, y2), r1 about (x1, y1)) and two
// triangles inscribed in the first, turned by `angle`, in the ring colour.
void paintRing(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t r1, int32_t r2, int32_t angle);

}  // namespace dkv
