#include <gtest/gtest.h>

#include "host/key_mapping.h"
#include "host/key_names.h"
#include "host/window_messages.h"
#include "recording_sink.h"

using namespace dkv::host;

namespace {

constexpr int kMenus = ContextMenus;
constexpr int kPlay = ContextPlay;
constexpr int kScripted = ContextScripted;

KeyStroke key(int vk, int scan = 0, bool extended = false) { return KeyStroke{vk, scan, extended}; }

class KeyMapping : public ::testing::Test {
protected:
    KeyMapping() : mapper(settings) { resetDefaultBindings(settings); }
    void down(int vk, int context = kPlay) { mapper.onKeyDown(key(vk), context, sink); }
    void up(int vk) { mapper.onKeyUp(key(vk), sink); }
    HostSettings settings;
    InputMapper mapper;
    RecordingSink sink;
};

PadReading padWith(uint16_t buttons, int16_t x = 0, int16_t y = 0, uint8_t lt = 0,
                   uint8_t rt = 0) {
    PadReading r;
    r.buttons = buttons;
    r.thumbLX = x;
    r.thumbLY = y;
    r.leftTrigger = lt;
    r.rightTrigger = rt;
    return r;
}

}  // namespace

TEST(ActionKeyCode, Table) {
    const int32_t expected[kHostActionCount][3] = {
        {-1, -1, -1}, {-2, -2, -2}, {-3, -3, -3}, {-4, -4, -4},
        {-6, -1, -5}, {-6, -5, -5}, {0, 48, 48},  {0, 57, 57},
        {-6, -5, -5}, {-7, -6, -7}, {-7, -7, -7}, {-6, -6, -6},
    };
    for (int a = 0; a < kHostActionCount; ++a) {
        for (int c = 0; c < 3; ++c) EXPECT_EQ(actionKeyCode(a, c), expected[a][c]) << a << "/" << c;
    }
    EXPECT_EQ(actionKeyCode(12, kPlay), 0);
    EXPECT_EQ(actionKeyCode(-1, kPlay), 0);
}

TEST_F(KeyMapping, TwoKeysForOneCodePressOnce) {
    down('J');
    down('E');
    EXPECT_EQ(sink.take(), (Events{"+-5"}));
    up('J');
    EXPECT_TRUE(sink.take().empty());
    up('E');
    EXPECT_EQ(sink.take(), (Events{"--5"}));
}

TEST_F(KeyMapping, KeyAndPadButtonShareOnePress) {
    PadReading x = padWith(static_cast<uint16_t>(pad::X));
    mapper.onPadPoll(&x, 0.0, kPlay, sink);
    down('J');
    EXPECT_EQ(sink.take(), (Events{"+-5"}));
    PadReading none = padWith(0);
    mapper.onPadPoll(&none, 0.1, kPlay, sink);
    EXPECT_TRUE(sink.take().empty());
    up('J');
    EXPECT_EQ(sink.take(), (Events{"--5"}));
}

TEST_F(KeyMapping, ReleaseSendsTheCodeOfThePressAfterContextChange) {
    down(vk::Space, kMenus);
    EXPECT_EQ(sink.take(), (Events{"+-6"}));
    // The game enters play; Space now means jump (-1), but the held key still
    // holds the soft key until it is released.
    down(vk::Space, kPlay);  // a second press report while held does nothing
    EXPECT_TRUE(sink.take().empty());
    up(vk::Space);
    EXPECT_EQ(sink.take(), (Events{"--6"}));
}

TEST_F(KeyMapping, ContextDecidesAndLaterActionsAreTried) {
    down('K', kMenus);  // magic has no code in menus
    up('K');
    EXPECT_TRUE(sink.take().empty());
    down('K', kPlay);
    up('K');
    EXPECT_EQ(sink.take(), (Events{"+48", "-48"}));

    settings.keyBindings[ActionConfirm].push_back('K');
    down('K', kMenus);  // magic gives 0 in menus, confirm is used
    up('K');
    down(vk::Escape, kScripted);
    up(vk::Escape);
    EXPECT_EQ(sink.take(), (Events{"+-6", "--6", "+-7", "--7"}));
}

TEST_F(KeyMapping, KeypadFallback) {
    const std::pair<int, int> cases[] = {
        {'0', 48}, {'9', 57}, {vk::Numpad0, 48}, {vk::Numpad9, 57},
        {vk::Multiply, 42}, {vk::Divide, 35},
    };
    for (auto [vkCode, phoneCode] : cases) {
        down(vkCode);
        up(vkCode);
        EXPECT_EQ(sink.take(),
                  (Events{"+" + std::to_string(phoneCode), "-" + std::to_string(phoneCode)}))
            << vkCode;
    }
    down(vk::F7);  // unbound, not a keypad key: nothing, not recorded
    up(vk::F7);
    EXPECT_TRUE(sink.take().empty());
    // A digit claimed by an action takes the action's code.
    settings.keyBindings[ActionPause] = {'5'};
    down('5', kPlay);
    EXPECT_EQ(sink.take(), (Events{"+-6"}));
}

TEST_F(KeyMapping, LeftAndRightShiftAndCtrlAreToldApart) {
    settings.keyBindings[ActionJump] = {vk::LShift};
    settings.keyBindings[ActionAttack] = {vk::RControl};
    settings.keyBindings[ActionPause] = {vk::Shift};
    // Windows reports Shift and Ctrl without a side; the scan code (0x2A
    // left, 0x36 right) and the extended flag tell them apart.
    mapper.onKeyDown(key(vk::Shift, 0x2A), kPlay, sink);     // left: jump
    mapper.onKeyDown(key(vk::Shift, 0x36), kPlay, sink);     // right: generic SHIFT
    mapper.onKeyDown(key(vk::Control, 0x1D, true), kPlay, sink);  // right ctrl: attack
    mapper.onKeyDown(key(vk::Control, 0x1D, false), kPlay, sink);  // left ctrl: nothing
    EXPECT_EQ(sink.take(), (Events{"+-1", "+-6", "+-5"}));
    mapper.onKeyUp(key(vk::Shift, 0x2A), sink);
    mapper.onKeyUp(key(vk::Control, 0x1D, true), sink);
    mapper.onKeyUp(key(vk::Shift, 0x36), sink);
    EXPECT_EQ(sink.take(), (Events{"--1", "--5", "--6"}));

    EXPECT_EQ(sidedVirtualKey(key(vk::Menu, 0x38, true)), vk::RMenu);
    EXPECT_EQ(sidedVirtualKey(key(vk::Menu, 0x38, false)), vk::LMenu);
    EXPECT_EQ(sidedVirtualKey(key('A', 0x1E, true)), 'A');
}

TEST_F(KeyMapping, ReleaseAllKeysReleasesInAscendingOrder) {
    down('J');
    down(vk::Up);
    down('K');
    down('E');
    sink.take();
    mapper.releaseAllKeys(sink);
    EXPECT_EQ(sink.take(), (Events{"--5", "--1", "-48"}));
    up('J');  // nothing is held any more
    EXPECT_TRUE(sink.take().empty());
    EXPECT_EQ(mapper.pressCount(-5), 0);
}

TEST_F(KeyMapping, KeyboardCapture) {
    mapper.startCapture(kCapturePageKeyboard, ActionAttack);
    down(vk::Multiply);  // no name: ignored, capture goes on
    EXPECT_TRUE(mapper.captureActive());
    down('W');  // W moves from up to attack
    EXPECT_FALSE(mapper.captureActive());
    EXPECT_EQ(settings.keyBindings[ActionUp], std::vector<int32_t>{vk::Up});
    EXPECT_EQ(settings.keyBindings[ActionAttack], (std::vector<int32_t>{'J', 'E', 'Z', 'W'}));
    EXPECT_TRUE(sink.take().empty());  // captured keys never reach the game

    mapper.startCapture(kCapturePageKeyboard, ActionJump);
    down(vk::Escape);  // cancels for any action but pause
    EXPECT_FALSE(mapper.captureActive());
    EXPECT_EQ(settings.keyBindings[ActionJump], std::vector<int32_t>{vk::Space});

    mapper.startCapture(kCapturePageKeyboard, ActionPause);
    down(vk::Escape);
    EXPECT_EQ(settings.keyBindings[ActionPause], std::vector<int32_t>{vk::Escape});

    mapper.startCapture(kCapturePageGamepad, ActionJump);
    down('Q');  // keys are ignored on the gamepad page
    EXPECT_TRUE(mapper.captureActive());
    down(vk::Escape);
    EXPECT_FALSE(mapper.captureActive());
    EXPECT_TRUE(sink.take().empty());
}

namespace {

// Keyboard messages as the game window receives them, and the other events
// that reach the mapper. The keyboard messages and the focus loss go through
// the hand-over the window procedure itself calls (passInputMessage); the
// deactivation and the OPTIONS screen's closing call the mapper directly, as
// the program does.
enum class Ev { Down, Up, SysDown, SysUp, SysRepeat, FocusLost, Deactivated, OptionsClosed };
struct Step {
    Ev ev;
    int vk = 0;
    bool extended = false;
};

void feed(InputMapper& mapper, RecordingSink& sink, const Step& s) {
    constexpr uint32_t kAltScan = 0x38u << 16;
    uint32_t lParam = kAltScan | (s.extended ? kKeyFlagExtended : 0u);
    uint32_t message = kMessageKeyDown;
    switch (s.ev) {
        case Ev::Deactivated: mapper.releaseAllKeys(sink); return;
        case Ev::OptionsClosed: mapper.endCapture(); return;
        case Ev::FocusLost: message = kMessageKillFocus; lParam = 0; break;
        case Ev::Down: message = kMessageKeyDown; break;
        case Ev::Up: message = kMessageKeyUp; break;
        case Ev::SysDown: message = kMessageSysKeyDown; lParam |= kKeyFlagAltDown; break;
        case Ev::SysRepeat: message = kMessageSysKeyDown; lParam |= kKeyFlagAltDown | kKeyFlagWasDown; break;
        case Ev::SysUp: message = kMessageSysKeyUp; break;
    }
    passInputMessage(message, s.vk, lParam, &mapper, kMenus, sink);
}

}  // namespace

// Alt is bindable, but it also begins the window's shortcuts: during a
// capture it binds on its release, when no other key was pressed while it
// was down; a chord binds nothing and the capture goes on; focus lost while
// it is down forgets it.
TEST_F(KeyMapping, AltDuringAKeyboardCapture) {
    const int alt = vk::Menu;
    const struct Case {
        const char* name;
        std::vector<Step> steps;
        std::vector<int32_t> jump;  // the jump keys afterwards
        bool stillWaiting;
    } cases[] = {
        {"Alt alone", {{Ev::SysDown, alt}, {Ev::SysUp, alt}}, {vk::Space, alt}, false},
        {"right Alt alone", {{Ev::SysDown, alt, true}, {Ev::SysUp, alt, true}}, {vk::Space, alt}, false},
        {"Alt held (repeats)", {{Ev::SysDown, alt}, {Ev::SysRepeat, alt}, {Ev::SysRepeat, alt}, {Ev::SysUp, alt}},
         {vk::Space, alt}, false},
        {"Alt+F4", {{Ev::SysDown, alt}, {Ev::SysDown, vk::F4}, {Ev::SysUp, vk::F4}, {Ev::Up, alt}}, {vk::Space}, true},
        {"Alt+F4, window closed before the releases", {{Ev::SysDown, alt}, {Ev::SysDown, vk::F4}}, {vk::Space}, true},
        {"Alt+Enter", {{Ev::SysDown, alt}, {Ev::SysDown, vk::Return}, {Ev::SysUp, vk::Return}, {Ev::SysUp, alt}},
         {vk::Space}, true},
        {"Alt+Enter, Alt released first",
         {{Ev::SysDown, alt}, {Ev::SysDown, vk::Return}, {Ev::Up, alt}, {Ev::Up, vk::Return}}, {vk::Space}, true},
        {"Alt+Tab reaching the window", {{Ev::SysDown, alt}, {Ev::SysDown, vk::Tab}, {Ev::SysUp, vk::Tab}, {Ev::SysUp, alt}},
         {vk::Space}, true},
        {"Alt, then focus lost (Alt+Tab)", {{Ev::SysDown, alt}, {Ev::FocusLost}}, {vk::Space}, true},
        {"Alt, focus lost, released on return", {{Ev::SysDown, alt}, {Ev::FocusLost}, {Ev::SysUp, alt}}, {vk::Space}, true},
        {"Alt, deactivated, released on return", {{Ev::SysDown, alt}, {Ev::Deactivated}, {Ev::SysUp, alt}},
         {vk::Space}, true},
        {"Alt, focus lost, then Alt alone again",
         {{Ev::SysDown, alt}, {Ev::FocusLost}, {Ev::SysDown, alt}, {Ev::SysUp, alt}}, {vk::Space, alt}, false},
        {"Alt+F5", {{Ev::SysDown, alt}, {Ev::SysDown, vk::F5}, {Ev::SysUp, vk::F5}, {Ev::SysUp, alt}}, {vk::Space}, true},
        {"Alt+J binds neither", {{Ev::SysDown, alt}, {Ev::SysDown, 'J'}, {Ev::SysUp, 'J'}, {Ev::SysUp, alt}},
         {vk::Space}, true},
        {"Alt+J, then J alone", {{Ev::SysDown, alt}, {Ev::SysDown, 'J'}, {Ev::SysUp, 'J'}, {Ev::SysUp, alt},
                                 {Ev::Down, 'J'}, {Ev::Up, 'J'}},
         {vk::Space, 'J'}, false},
        {"Alt+Esc does not cancel", {{Ev::SysDown, alt}, {Ev::SysDown, vk::Escape}, {Ev::Up, alt}}, {vk::Space}, true},
        {"Alt, then OPTIONS closed", {{Ev::SysDown, alt}, {Ev::OptionsClosed}, {Ev::SysUp, alt}}, {vk::Space}, false},
        {"F4 alone is a function key", {{Ev::Down, vk::F4}, {Ev::Up, vk::F4}, {Ev::SysDown, alt}, {Ev::SysUp, alt}},
         {vk::Space, alt}, false},
    };
    for (const Case& c : cases) {
        HostSettings s;
        resetDefaultBindings(s);
        InputMapper m(s);
        RecordingSink events;
        m.startCapture(kCapturePageKeyboard, ActionJump);
        for (const Step& step : c.steps) feed(m, events, step);
        EXPECT_EQ(s.keyBindings[ActionJump], c.jump) << c.name;
        EXPECT_EQ(m.captureActive(), c.stillWaiting) << c.name;
        EXPECT_TRUE(events.take().empty()) << c.name << ": a key reached the game";
    }
}

// Outside a capture a bound Alt acts on its press, like any key.
TEST_F(KeyMapping, BoundAltActsOnItsPress) {
    settings.keyBindings[ActionJump].push_back(vk::Menu);
    feed(mapper, sink, {Ev::SysDown, vk::Menu});
    EXPECT_EQ(sink.take(), (Events{"+-6"}));
    feed(mapper, sink, {Ev::SysDown, vk::Return});  // Alt+Enter: fullscreen, not a game key
    EXPECT_TRUE(sink.take().empty());
    feed(mapper, sink, {Ev::SysUp, vk::Menu});
    EXPECT_EQ(sink.take(), (Events{"--6"}));
}

TEST_F(KeyMapping, GamepadCaptureTakesOnlyNewlyPressedButtons) {
    PadReading a = padWith(static_cast<uint16_t>(pad::A));
    mapper.onPadPoll(&a, 0.0, kPlay, sink);
    EXPECT_EQ(sink.take(), (Events{"+-1"}));
    mapper.startCapture(kCapturePageGamepad, ActionMagic);
    PadReading ab = padWith(static_cast<uint16_t>(pad::A | pad::Y));
    mapper.onPadPoll(&ab, 0.1, kPlay, sink);
    EXPECT_FALSE(mapper.captureActive());
    EXPECT_EQ(settings.padBindings[ActionMagic], pad::Y);
    EXPECT_EQ(settings.padBindings[ActionSwitchWeapon], pad::LB | pad::RB);
    EXPECT_EQ(settings.padBindings[ActionJump], pad::A);
    EXPECT_TRUE(sink.take().empty());
}

TEST_F(KeyMapping, GamepadStickTriggersAndDisconnect) {
    settings.deadzone = 40;
    const int16_t threshold = 40 * 32767 / 100;  // 13106
    double now = 0.0;
    EXPECT_TRUE(mapper.padLookupDue(now));
    PadReading r = padWith(0, static_cast<int16_t>(threshold), 0, 60, 61);
    EXPECT_TRUE(mapper.onPadPoll(&r, now, kPlay, sink));  // newly connected
    EXPECT_EQ(sink.take(), (Events{"+-5"}));               // RT attacks; LT at 60 is not pressed
    r = padWith(0, static_cast<int16_t>(threshold + 1), static_cast<int16_t>(-threshold - 1));
    EXPECT_FALSE(mapper.onPadPoll(&r, now, kPlay, sink));
    EXPECT_EQ(sink.take(), (Events{"+-2", "+-4", "--5"}));
    // The pad goes away: everything it held is released; the next look-up
    // waits one second.
    EXPECT_FALSE(mapper.onPadPoll(nullptr, 1.0, kPlay, sink));
    EXPECT_EQ(sink.take(), (Events{"--2", "--4"}));
    EXPECT_FALSE(mapper.padLookupDue(1.5));
    EXPECT_TRUE(mapper.padLookupDue(2.0));
}
