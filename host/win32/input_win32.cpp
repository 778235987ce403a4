/*
 * Finds XInputGetState in the first XInput library that loads and exports it, then polls pads
 * through that pointer. load searches only once, and later calls just report whether a pointer was
 * found. read returns the state of the lowest-numbered pad that answers.
 */
#include "host/win32/input_win32.h"

#include <windows.h>
#include <xinput.h>

namespace dkv::host {

bool XInputPad::load() {
    if (loaded_) return available();
    loaded_ = true;
    // The order sets the preference: xinput1_4 is used whenever it loads and exports the entry.
    for (const wchar_t* name : {L"xinput1_4.dll", L"xinput1_3.dll", L"xinput9_1_0.dll"}) {
        HMODULE lib = LoadLibraryW(name);
        if (!lib) continue;
        // A library without the entry stays loaded; the search goes on.
        FARPROC fn = GetProcAddress(lib, "XInputGetState");
        if (fn) {
            getState_ = reinterpret_cast<GetStateFn>(reinterpret_cast<void*>(fn));
            library_ = name;
            return true;
        }
    }
    return false;
}

bool XInputPad::read(PadReading& out) const {
    if (!getState_) return false;
    for (DWORD pad = 0; pad < 4; ++pad) {
        XINPUT_STATE state{};
        if (getState_(pad, &state) == ERROR_SUCCESS) {
            out.buttons = state.Gamepad.wButtons;
            out.leftTrigger = state.Gamepad.bLeftTrigger;
            out.rightTrigger = state.Gamepad.bRightTrigger;
            out.thumbLX = state.Gamepad.sThumbLX;
            out.thumbLY = state.Gamepad.sThumbLY;
            return true;
        }
    }
    return false;
}

}  // namespace dkv::host
