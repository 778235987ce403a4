// Least body of pending_forms.h until the dialog boxes join.
#include "actors/types/pending_forms.h"

namespace dkv {

// The bottom message box: nothing is drawn.
void paintBottomMessage() {}

}  // namespace dkv
