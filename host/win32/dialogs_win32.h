// The game-data search's dialogs as Windows message boxes and the open-file
// dialog. They have no owner window.
#pragma once

#include "host/game_data_locator.h"

namespace dkv::host {

class Win32GameDataDialogs final : public dkv::GameDataDialogs {
public:
    bool showMessage(dkv::GameDataMessageStyle style, const std::u16string& text) override;
    bool chooseJarFile(std::u16string& path) override;
};

// A message box without owner titled "Duskveil"; `type` is the MB_* style.
int showOwnerlessMessage(const std::u16string& text, unsigned type);

}  // namespace dkv::host
