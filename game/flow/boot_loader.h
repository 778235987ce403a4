// The start-up screens: the boot loader (state 1) that shows the logo and a
// loading bar while it loads, over 47 frames, everything the menus need;
// the sound question (state 23) and the title screen (state 18); and the
// title picture loader the title, main menu and world map share.
//
// Boot steps by stateFrame: 1 logo, 2 font (pack "/1"), 7 sounds ("/24"),
// 12 interface sheets 16, 33, 31 ("/2"), 17 sheet 17 and the censoring
// setting, 22 progress record, 27 text bank 0, 32 sine table, 37 integer
// tables, 47 hand-over to the sound question (with sound off). A step that
// raises is not repeated: the next frame runs the next step number.
#pragma once

#include <cstdint>

#include "runtime/object.h"
#include "runtime/string.h"

namespace dkv {

// One boot frame (called by the frame while state is GS_BOOT).
void paintBootLoader();
// Pack "/2": sheets 16, 33 and 31 into s_frameSheets; sheet 31 keeps only
// its ready images. The pack stays open for sheet 17.
void loadInterfaceSprites();
// Pack "/1": fromSheet1 -> s_titleSheet := sheet 1 and s_titleModuleImage :=
// its module 0 in `palette`; otherwise s_titleSheet := sheet 2 and
// s_titleImage := its module 0 in palette 0. Errors are printed and leave
// the static as it was (the caller tries again on its next frame).
void loadTitleImage(int32_t palette, bool fromSheet1);
// The blood-censoring setting from the application properties: a
// "KV-Censored" value decides ("true", any case, blanks around); without
// one, a "BLOOD" value of "0" censors; with neither, s_censored is kept.
void applyCensoringSetting(const Ref<String>& kvCensored, const Ref<String>& blood);

// State 23: "sound?" question; the left softkey answers yes (title music
// starts), the right one no; both lead to the title.
void paintSoundQuestionScreen();
// State 18: the title picture and the blinking prompt; any key opens the
// main menu.
void paintTitleScreen();

}  // namespace dkv
