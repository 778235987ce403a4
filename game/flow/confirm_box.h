// The yes/no confirmation dialog over a blacked-out screen. The question
// comes from s_confirmKind:
//   0..3  an upgrade was bought (texts 87, 113, 89, 112 of bank 0, with "#"
//         replaced by the new level of the chosen investment row),
//   4     no points left (text 86; only the right softkey, text 18),
//   5     row at its maximum (text 95),
//   6     quit / restart / exit (text 14),
//   7     new game over the saved one (text 37);
// any other kind draws no question. The keys are handled by the screen that
// opened the box (the left softkey answers yes, the right softkey no).
#pragma once

namespace dkv {

void drawConfirmDialog();

}  // namespace dkv
