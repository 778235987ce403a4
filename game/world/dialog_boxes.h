// The in-game text boxes drawn with the game font on the dark panel:
//  - the speaker dialog (modal event 5): a 240 x 70 box at the top that opens
//    from the speaker's screen point, with portrait and name, two lines a page;
//  - the top dialog (modal event 14): a 240 x 70 box that grows from the
//    screen centre, three lines a page (messages, the investment prompt);
//  - the bottom message box (the name of a magic form in the form ring).
// The two modal boxes also consume the select keys: they turn pages and
// close themselves. (The yes/no question is drawConfirmDialog, confirm_box.h.)
#pragma once

#include <cstdint>

namespace dkv {

// Draws the speaker dialog (growing for its first five frames) and handles
// its keys, unless the pause menu shows: select turns the page, or on the
// last page closes the dialog, ends the modal event and clears the key masks.
void paintSpeakerDialog();
// Draws the top dialog whose opening counts from s_beamFrame - startFrame
// (nine frames of a growing panel) and handles its keys: select turns the
// page, or on the last page clears dialogText and the key masks (the scene
// then ends the event); the investment prompt is left only by its softkey.
void paintTopDialog(int32_t startFrame);
// dialogText centred over the panel at the bottom (height s_messageBoxHeight).
void paintBottomMessage();

// Texts reach dialogText through Actor::showMessage.

}  // namespace dkv
