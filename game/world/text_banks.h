// Text banks: every text the game shows comes from the banks of pack "/20".
// Bank 0 holds the general texts (loaded at boot); banks 1..12 belong to the
// levels (bank L + 1 to level L for levels 0..10, bank 12 to level 16). The
// banks live in Game::s_texts; texts are stored upper-cased and trimmed.
//
// Bank 0 texts listed in Game::s_softkeyTextIds carry the mark "#SK" where
// the attack key's name belongs; loadTextBank puts the name (bank 0 text 29
// through keyPromptText) in its place and then drops text 29.
#pragma once

#include <cstdint>

#include "runtime/array.h"
#include "runtime/object.h"
#include "runtime/string.h"

namespace dkv {

// Loads bank `bank` of pack "/20" into s_texts (an absent entry leaves the
// bank as it was), then applies the key-name substitution to bank 0. Pack
// reader errors propagate; parse errors are swallowed by parseTextBank.
void loadTextBank(int32_t bank);

// Entry layout (big-endian): 6 unused bytes, s16 count n, n modified-UTF-8
// strings. s_texts[bank] := new String[n], filled in order with each text
// upper-cased and trimmed. Nothing for null data. Any exception is swallowed
// silently: the texts read so far stay, the rest of the bank stays null.
void parseTextBank(int32_t bank, const Arr<int8_t>& data);

// Every occurrence of key in text replaced; the text object itself when key
// does not occur. At most 14 occurrences (a 15th raises
// ArrayIndexOutOfBoundsException); null text or key raises NullPointerException.
Ref<String> replaceAll(const Ref<String>& text, const Ref<String>& key, const Ref<String>& replacement);

// The prompt with the bound attack key's name: unchanged unless the port's
// key-name prompts are on; then "{" + the first word of the host's KEYBOARD
// option 10 + "} {KEY}", or unchanged when that option is empty or "-".
Ref<String> keyPromptText(const Ref<String>& prompt);

// s_texts[bank][index]: a bank that is not loaded raises NullPointerException,
// a bad bank or text number ArrayIndexOutOfBoundsException.
Ref<String> getText(int32_t bank, int32_t index);

}  // namespace dkv
