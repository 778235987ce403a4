// The screen routine the form ring's painter needs whose own code comes with
// the dialog boxes; pending_forms.cpp holds its least body until that code
// joins.
#pragma once

namespace dkv {

// The bottom message box with dialogText at s_messageTextY.
void paintBottomMessage();

}  // namespace dkv
