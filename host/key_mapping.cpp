/*
 * Turns keyboard and gamepad input into phone key presses sent to a GameKeySink. A key press is
 * matched to a binding by its sided virtual key, falling back to the keypad digits. The phone code
 * chosen then is stored in heldKeys_, so the release sends that same code even if the context has
 * changed. Pad polls build a button mask and drive setPadButton by fixed ids. Both paths share
 * pressCounts_, so sink calls happen only on a code's first press and last release. While a
 * capture is active, key and pad input edit the bindings in settings_ instead of reaching the
 * sink.
 */
#include "host/key_mapping.h"

#include <algorithm>
#include <vector>

namespace dkv::host {

namespace {

// A Shift reported with this scan code counts as right Shift; every other Shift scan code counts
// as left.
constexpr int kScanRightShift = 0x36;

// Folds a sided key into its generic one, so a binding stored as plain Shift, Control or Menu
// matches either side.
int genericVirtualKey(int key) {
    switch (key) {
        case vk::LShift:
        case vk::RShift:
            return vk::Shift;
        case vk::LControl:
        case vk::RControl:
            return vk::Control;
        case vk::LMenu:
        case vk::RMenu:
            return vk::Menu;
        default:
            return key;
    }
}

bool listHolds(const std::vector<int32_t>& list, int key) {
    return std::find(list.begin(), list.end(), key) != list.end();
}

// Phone code of a key that no action claims: the phone keypad.
int32_t keypadCode(int key) {
    // Keys map by offset: Digit0 + 3 gives Num0 + 3 = 51.
    if (key >= vk::Digit0 && key <= vk::Digit9) return phone::Num0 + (key - vk::Digit0);
    if (key >= vk::Numpad0 && key <= vk::Numpad9) return phone::Num0 + (key - vk::Numpad0);
    if (key == vk::Multiply) return phone::Star;
    if (key == vk::Divide) return phone::Pound;
    return 0;
}

}  // namespace

int32_t actionKeyCode(int action, int context) {
    // Rows: actions; columns: contexts 0, 1, 2.
    static constexpr int32_t kCodes[kHostActionCount][3] = {
        {phone::Up, phone::Up, phone::Up},
        {phone::Down, phone::Down, phone::Down},
        {phone::Left, phone::Left, phone::Left},
        {phone::Right, phone::Right, phone::Right},
        {phone::SoftLeft, phone::Up, phone::Fire},
        {phone::SoftLeft, phone::Fire, phone::Fire},
        {0, phone::Num0, phone::Num0},
        {0, phone::Num9, phone::Num9},
        {phone::SoftLeft, phone::Fire, phone::Fire},
        {phone::SoftRight, phone::SoftLeft, phone::SoftRight},
        {phone::SoftRight, phone::SoftRight, phone::SoftRight},
        {phone::SoftLeft, phone::SoftLeft, phone::SoftLeft},
    };
    // An out-of-range action or context gives 0, the same "no code" answer that callers skip.
    if (action < 0 || action >= kHostActionCount || context < 0 || context > 2) return 0;
    return kCodes[action][context];
}

int sidedVirtualKey(const KeyStroke& key) {
    switch (key.virtualKey) {
        case vk::Shift:
            return key.scanCode == kScanRightShift ? vk::RShift : vk::LShift;
        case vk::Control:
            return key.extended ? vk::RControl : vk::LControl;
        case vk::Menu:
            return key.extended ? vk::RMenu : vk::LMenu;
        default:
            return key.virtualKey;
    }
}

int32_t InputMapper::pressCount(int32_t code) const {
    auto it = pressCounts_.find(code);
    return it == pressCounts_.end() ? 0 : it->second;
}

// Only the first holder sends keyPressed: if a key and a pad button both hold one code, the count
// reaches 2 and the second press sends nothing.
void InputMapper::press(int32_t code, GameKeySink& sink) {
    int32_t& count = pressCounts_[code];
    ++count;
    if (count == 1) sink.keyPressed(code);
}

void InputMapper::release(int32_t code, GameKeySink& sink) {
    auto it = pressCounts_.find(code);
    // A release with no holder is ignored, so keyReleased cannot be sent twice for one press.
    if (it == pressCounts_.end() || it->second <= 0) return;
    --it->second;
    if (it->second == 0) sink.keyReleased(code);
}

void InputMapper::startCapture(int page, int action) {
    captureActive_ = true;
    capturePage_ = page;
    captureAction_ = action;
    captureAlt_ = CaptureAlt::Up;
}

void InputMapper::endCapture() {
    captureActive_ = false;
    captureAlt_ = CaptureAlt::Up;
}

void InputMapper::captureKey(int virtualKey) {
    // Only a named key on the keyboard page binds. Escape cancels the capture unless the pause
    // action is being captured, in which case Escape itself is bound.
    const bool named = capturePage_ == kCapturePageKeyboard && !keyName(virtualKey).empty();
    if (named) {
        if (virtualKey == vk::Escape && captureAction_ != ActionPause) {
            captureActive_ = false;
            return;
        }
        // The key is removed from every action first, so it ends up bound to exactly one action.
        for (auto& list : settings_.keyBindings) {
            list.erase(std::remove(list.begin(), list.end(), virtualKey), list.end());
        }
        if (captureAction_ >= 0 && captureAction_ < kHostActionCount) {
            settings_.keyBindings[static_cast<size_t>(captureAction_)].push_back(virtualKey);
        }
        captureActive_ = false;
        return;
    }
    // On the gamepad page, Escape cancels the capture and any other key is ignored.
    if (capturePage_ == kCapturePageGamepad && virtualKey == vk::Escape) captureActive_ = false;
}

void InputMapper::onKeyDown(const KeyStroke& key, int context, GameKeySink& sink) {
    if (captureActive_) {
        // An Alt press only marks Pending and waits for its release. Any key pressed while Alt is
        // down turns this into a Chord, which binds nothing.
        if (genericVirtualKey(key.virtualKey) == vk::Menu) {
            if (captureAlt_ == CaptureAlt::Up) captureAlt_ = CaptureAlt::Pending;
            return;
        }
        if (captureAlt_ != CaptureAlt::Up) {
            captureAlt_ = CaptureAlt::Chord;
            return;
        }
        // The key as Windows named it (Shift, not left Shift) is what gets bound.
        captureKey(key.virtualKey);
        return;
    }
    const int physical = sidedVirtualKey(key);
    // A physical key already holding a code is not pressed again until its release.
    if (heldKeys_.count(physical) != 0) return;
    const int generic = genericVirtualKey(physical);

    int32_t code = 0;
    // The first action in index order whose list holds the key and that has a code in this context
    // wins. If that action has no code here, the search moves on to later actions.
    for (int a = 0; a < kHostActionCount && code == 0; ++a) {
        const auto& list = settings_.keyBindings[static_cast<size_t>(a)];
        if (listHolds(list, physical) || (generic != physical && listHolds(list, generic))) {
            code = actionKeyCode(a, context);
        }
    }
    if (code == 0) code = keypadCode(key.virtualKey);
    if (code == 0) return;
    heldKeys_[physical] = code;
    press(code, sink);
}

void InputMapper::onHostKeyDown() {
    if (captureAlt_ != CaptureAlt::Up) captureAlt_ = CaptureAlt::Chord;
}

void InputMapper::onKeyUp(const KeyStroke& key, GameKeySink& sink) {
    // An Alt release binds Alt only if it stayed alone and the capture is still running.
    // captureAlt_ is reset in either case.
    if (captureAlt_ != CaptureAlt::Up && genericVirtualKey(key.virtualKey) == vk::Menu) {
        const bool alone = captureAlt_ == CaptureAlt::Pending;
        captureAlt_ = CaptureAlt::Up;
        if (alone && captureActive_) captureKey(vk::Menu);
        return;
    }
    const int physical = sidedVirtualKey(key);
    auto it = heldKeys_.find(physical);
    if (it == heldKeys_.end()) return;
    const int32_t code = it->second;
    heldKeys_.erase(it);
    release(code, sink);
}

void InputMapper::setPadButton(int id, bool down, int action, int context, GameKeySink& sink) {
    auto it = heldButtons_.find(id);
    if (down) {
        // A button already held keeps its recorded code. A code of 0 is never recorded, so its
        // release does nothing.
        if (it != heldButtons_.end()) return;
        const int32_t code = actionKeyCode(action, context);
        if (code == 0) return;
        heldButtons_[id] = code;
        press(code, sink);
        return;
    }
    if (it == heldButtons_.end()) return;
    const int32_t code = it->second;
    heldButtons_.erase(it);
    if (code != 0) release(code, sink);
}

bool InputMapper::padLookupDue(double now) const {
    // While no pad is connected, pads are asked at most once per retry time.
    return padConnected_ || now >= padRetryTime_;
}

void InputMapper::capturePad(uint32_t mask) {
    // Only bits not set at the previous poll count, so a button already held when the capture
    // started does not bind. The new bit replaces the action's whole mask.
    const uint32_t newly = mask & ~padPrevMask_;
    for (const PadButtonName& b : padButtonTable()) {
        if ((newly & b.bit) == 0) continue;
        for (uint32_t& m : settings_.padBindings) m &= ~b.bit;
        if (captureAction_ >= 0 && captureAction_ < kHostActionCount) {
            settings_.padBindings[static_cast<size_t>(captureAction_)] = b.bit;
        }
        captureActive_ = false;
        return;
    }
}

bool InputMapper::onPadPoll(const PadReading* reading, double now, int context,
                            GameKeySink& sink) {
    if (reading == nullptr) {
        if (padConnected_) {
            // Release every button the pad held (ids in ascending order).
            std::vector<int> ids;
            // The ids are copied first because setPadButton erases from heldButtons_ while
            // releasing.
            for (const auto& [id, code] : heldButtons_) ids.push_back(id);
            for (int id : ids) setPadButton(id, false, 0, context, sink);
            padPrevMask_ = 0;
        }
        padConnected_ = false;
        padRetryTime_ = now + 1.0;
        return false;
    }
    // True only on the poll where the pad changes from disconnected to connected.
    const bool connectedNow = !padConnected_;
    padConnected_ = true;

    uint32_t mask = reading->buttons;
    // A trigger counts as pressed above 60 of 255.
    if (reading->leftTrigger > 60) mask |= pad::LT;
    if (reading->rightTrigger > 60) mask |= pad::RT;

    // The dead-zone is a percentage of the stick range: 25 gives 25 * 32767 / 100 = 8191.
    const int32_t threshold = settings_.deadzone * 32767 / 100;
    const int32_t x = reading->thumbLX;
    const int32_t y = reading->thumbLY;
    const bool left = (reading->buttons & pad::DpadLeft) != 0 || x < -threshold;
    const bool right = (reading->buttons & pad::DpadRight) != 0 || x > threshold;
    const bool up = (reading->buttons & pad::DpadUp) != 0 || y > threshold;
    const bool down = (reading->buttons & pad::DpadDown) != 0 || y < -threshold;

    // Ids 0..3 follow the d-pad or the stick, whatever the bindings say. Each later action gets id
    // a + 8 and is held when any of its bound bits is set.
    if (!captureActive_) {
        setPadButton(0, up, ActionUp, context, sink);
        setPadButton(1, down, ActionDown, context, sink);
        setPadButton(2, left, ActionLeft, context, sink);
        setPadButton(3, right, ActionRight, context, sink);
        for (int a = ActionJump; a < kHostActionCount; ++a) {
            const bool held = (mask & settings_.padBindings[static_cast<size_t>(a)]) != 0;
            setPadButton(a + 8, held, a, context, sink);
        }
    } else if (capturePage_ == kCapturePageGamepad) {
        capturePad(mask);
    }
    // Updated on every poll so that capturePad sees only newly pressed buttons.
    padPrevMask_ = mask;
    return connectedNow;
}

void InputMapper::releaseAllKeys(GameKeySink& sink) {
    // Each code still held is released once, in ascending code order, however many holders it had.
    for (const auto& [code, count] : pressCounts_) {
        if (count > 0) sink.keyReleased(code);
    }
    pressCounts_.clear();
    heldKeys_.clear();
    heldButtons_.clear();
    captureAlt_ = CaptureAlt::Up;
}

}  // namespace dkv::host
