// Fixed-text painters: each draws one text of text bank 0 at a fixed place
// with the game font (the caller sets the font colour and any blinking).
//
// A text that bank 0 lacks (the bank is not loaded, too short, or holds a
// null there) is a data fault: it is logged once per text number and the
// screen is drawn without it, so that its keys keep working.
#pragma once

#include <cstdint>

#include "runtime/object.h"
#include "runtime/string.h"

namespace dkv {

// Bank 0 text `index`, or a new empty String (logged once) when the bank
// does not hold it.
Ref<String> fixedText(int32_t index);
// Forgets which missing texts were already logged (a new game data set).
void resetFixedTextLog();

void paintTextScreenPage();      // 36, page at (120, 160), centred, width 180
void paintHelpTitle();           // 7, line at (120, 5), anchor 17
void paintHelpFirstPage();       // 107, lines 0..9 at (120, 50)
void paintHelpPageText();        // 107, lines 10..29 at (120, 50)
void paintHelpTopicPage();       // 30 + s_menuSelection, page at (120, 160)
void paintDeathQuestion();       // 27, page at (120, 192)
void paintSoundQuestion();       // 22, line at (120, 160), centred
void paintTitlePrompt();         // 106, line at (120, 300), anchor 17
void paintLoadingPrompt();       // 106, line at (120, 280), anchor 17
void paintUpgradePrompt();       // 106, page at (120, 262), anchor 17
void paintInvestHint();          // 111, page at (120, 252), centred
// 26 at (120, 180) on the world map, (120, 205) on the text screens.
void paintMapHint(bool onWorldMap);
// 44 + s_mapSelectedLevel at (120, 283) on the world map; 41 at (120, 260)
// on the text screens.
void paintMapLevelName(bool onWorldMap);
void paintConfirmQuestion86();   // 86, page at (120, 150), width 210
void paintConfirmQuestion95();   // 95
void paintConfirmText();         // 14
void paintConfirmQuestion37();   // 37
void paintYesNoSoftkeys();       // left 15, right 16
void paintOkBackSoftkeys();      // left 17, right 18
// Left 17 (none on the about screen, state 6), right 18.
void paintMenuSoftkeys();

// Text 43, a space and s_mapSelectedLevel + 1.
Ref<String> worldMapLevelLabel();
// label + ": " + (text 23 when s_soundOn, else 24) at (x, baseY + 35 * row),
// centred.
void paintSoundLine(const Ref<String>& label, int32_t x, int32_t row, int32_t baseY);

}  // namespace dkv
