// The OPTIONS screen (state 40): lists the host's settings pages and items.
#pragma once

#include <cstdint>

#include "runtime/array.h"
#include "runtime/string.h"

namespace dkv {

extern int32_t s_optionsStateId;
extern Ref<String> s_optionsTitle;
extern Arr<Ref<String>> s_optionsTabs;
extern int32_t s_optionsVisibleRows;
extern int32_t s_optionsRowHeight;
extern int32_t s_optionsPage;
extern int32_t s_optionsRow;
extern int32_t s_optionsPageRow;
extern int32_t s_optionsScroll;
extern int32_t s_optionsReturnState;

// Start values of the statics above (run once at game start).
void initOptionsMenu();

// The OPTIONS menu item: remembers the current state to return to, opens
// the page list and enters state 40 directly (no entry actions); all key
// masks are cleared.
void openOptionsMenu();

}  // namespace dkv
