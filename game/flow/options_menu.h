// The OPTIONS screen (state 40): lists the host's settings pages and items,
// shows each item's label and value, forwards changes to the host and
// returns to the screen that opened it.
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

// The state 40 frame: black screen, framed panel, title, up to twelve rows
// (the page list, or one page's label and value), the "+" scroll marks and
// the softkeys; then the keys (none while the host captures a key). The key
// masks are cleared while a capture runs and when the screen is left.
void updateOptionsMenu();

// The host's options services as the game uses them. Texts arrive as bytes,
// each byte one character.
bool isKeyCapturePending();
// direction -1 previous value, +1 next value, 0 activate.
void changeOption(int32_t page, int32_t item, int32_t direction);
int32_t optionCount(int32_t page);
Ref<String> optionLabel(int32_t page, int32_t item);
Ref<String> optionValue(int32_t page, int32_t item);
// Ends any capture; the host writes its settings file (the result is not
// the game's concern).
void applyOptions();

}  // namespace dkv
