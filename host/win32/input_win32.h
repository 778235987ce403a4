// The XInput gamepad: the first of xinput1_4, xinput1_3 and xinput9_1_0
// that has XInputGetState supplies it; no library means no gamepad.
#pragma once

#include <string>

#include "host/key_mapping.h"

namespace dkv::host {

class XInputPad {
public:
    // Loads the library (once). True when XInputGetState was found.
    bool load();
    bool available() const { return getState_ != nullptr; }
    // The library that supplied XInputGetState; empty when none.
    const std::wstring& libraryName() const { return library_; }
    // Asks pads 0..3 in order; the first that answers fills `out`. False when
    // none answered (or there is no library).
    bool read(PadReading& out) const;

private:
    using GetStateFn = unsigned long(__stdcall*)(unsigned long, void*);
    GetStateFn getState_ = nullptr;
    std::wstring library_;
    bool loaded_ = false;
};

}  // namespace dkv::host
