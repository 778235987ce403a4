#include <gtest/gtest.h>

#include "host/window_geometry.h"
#include "host/window_messages.h"
#include "host/key_names.h"
#include "recording_sink.h"

using namespace dkv::host;

TEST(WindowGeometry, AutoLogicalWidth) {
    struct Case {
        int32_t setting, w, h, expected;
    };
    const Case cases[] = {
        {0, 1280, 720, 568}, {0, 1024, 768, 426}, {0, 3440, 1440, 746},
        {0, 600, 801, 240},  {0, 0, 720, 240},    {0, 1280, 0, 240},
        {427, 1280, 720, 427}, {0, 240, 320, 240}, {0, 1921, 1080, 568},
        {0, 45, 32, 450},    // 450 exactly
        {0, 363, 240, 484},  // 484.0
        {0, 2139, 1280, 534},  // 534.75 -> 535 -> 534
        {0, 755, 1000, 242},   // 241.6 rounds up to 242
    };
    for (const Case& c : cases) {
        EXPECT_EQ(autoLogicalWidth(c.setting, c.w, c.h), c.expected)
            << c.w << "x" << c.h;
    }
}

// Minimising gives the window a client of 0 x 0: the width in use stays (it
// went to 240 and back, each time resetting the wide camera).
TEST(WindowGeometry, ResizeToNoClientAreaKeepsTheWidth) {
    const struct {
        int32_t setting, w, h, current, expected;
    } cases[] = {
        {0, 0, 0, 569, 569},      // minimised
        {0, 0, 0, 747, 747},
        {0, 1000, 0, 427, 427},   // no height
        {0, 0, 0, 0, 240},        // no width in use yet
        {0, 1707, 960, 569, 568}, // restored: from the client again
        {0, 1280, 960, 747, 426},
        {427, 0, 0, 569, 427},    // a fixed width setting decides
    };
    for (const auto& c : cases) {
        EXPECT_EQ(logicalWidthAfterResize(c.setting, c.w, c.h, c.current), c.expected)
            << c.setting << " " << c.w << "x" << c.h << " " << c.current;
    }
}

TEST(WindowGeometry, InitialClientSizeShrinksByScaleSteps) {
    EXPECT_EQ(initialClientSize(0, 3, 1920, 1040), (Size{1707, 960}));
    EXPECT_EQ(initialClientSize(0, 3, 1366, 728), (Size{1138, 640}));
    EXPECT_EQ(initialClientSize(240, 8, 800, 600), (Size{240, 320}));  // never below one step
    EXPECT_EQ(initialClientSize(960, 8, 100000, 100000), (Size{7680, 2560}));
}

TEST(WindowGeometry, PresenterRect) {
    EXPECT_EQ(presenterRect(1000, 700, 240, 320, true), (Rect{260, 30, 480, 640}));
    EXPECT_EQ(presenterRect(1000, 700, 240, 320, false), (Rect{237, 0, 525, 700}));
    // Smaller than the frame: the fractional scale stays with whole pixels on.
    EXPECT_EQ(presenterRect(120, 100, 240, 320, true), presenterRect(120, 100, 240, 320, false));
    EXPECT_EQ(presenterRect(120, 100, 240, 320, true), (Rect{22, 0, 75, 100}));
    EXPECT_EQ(presenterRect(0, 700, 240, 320, false), Rect{});
    EXPECT_EQ(presenterRect(1000, 700, 0, 320, false), Rect{});
    EXPECT_EQ(presenterRect(1, 1, 960, 320, false).width, 1);  // at least one pixel
}

TEST(WindowMessages, KeyRouting) {
    const uint32_t repeat = kKeyFlagWasDown;
    const uint32_t alt = kKeyFlagAltDown;
    struct Case {
        KeyMessage msg;
        int vk;
        uint32_t lParam;
        KeyRoute::Kind kind;
        bool alsoDefault;
    };
    const Case cases[] = {
        {KeyMessage::KeyDown, 'J', 0, KeyRoute::GameKeyDown, false},
        {KeyMessage::KeyDown, 'J', repeat, KeyRoute::Swallow, false},
        {KeyMessage::KeyDown, vk::F8, 0, KeyRoute::FunctionKey, false},
        {KeyMessage::KeyDown, vk::F8, repeat, KeyRoute::Swallow, false},
        {KeyMessage::KeyDown, vk::F12, 0, KeyRoute::FunctionKey, false},
        {KeyMessage::KeyDown, vk::F1 + 12, 0, KeyRoute::GameKeyDown, false},  // F13
        {KeyMessage::KeyUp, 'J', 0, KeyRoute::GameKeyUp, false},
        {KeyMessage::SysKeyDown, vk::Return, alt, KeyRoute::ToggleFullscreen, false},
        {KeyMessage::SysKeyDown, vk::Return, alt | repeat, KeyRoute::Swallow, false},
        {KeyMessage::SysKeyDown, vk::F10, 0, KeyRoute::FunctionKey, false},
        {KeyMessage::SysKeyDown, vk::F10, repeat, KeyRoute::Swallow, false},
        {KeyMessage::SysKeyDown, vk::F10, alt, KeyRoute::FunctionKey, false},
        // Alt itself (a bound key) and the keys pressed while it is held reach the game.
        {KeyMessage::SysKeyDown, vk::Menu, alt, KeyRoute::GameKeyDown, false},
        {KeyMessage::SysKeyDown, vk::Menu, alt | repeat, KeyRoute::Swallow, false},
        {KeyMessage::SysKeyDown, 'J', alt, KeyRoute::GameKeyDown, false},
        {KeyMessage::SysKeyDown, 'J', alt | repeat, KeyRoute::Swallow, false},
        {KeyMessage::SysKeyDown, vk::Space, alt, KeyRoute::GameKeyDown, false},
        {KeyMessage::SysKeyDown, vk::Right, alt, KeyRoute::GameKeyDown, false},
        {KeyMessage::SysKeyDown, vk::Return, 0, KeyRoute::GameKeyDown, false},
        // Alt+F4 (and the other function keys with Alt) go to the default handler.
        {KeyMessage::SysKeyDown, vk::F4, alt, KeyRoute::Default, false},
        {KeyMessage::SysKeyDown, vk::F4, alt | repeat, KeyRoute::Default, false},
        {KeyMessage::SysKeyDown, vk::F8, alt, KeyRoute::Default, false},
        // Releases while Alt is held, and of Alt itself, reach the game and the default handler.
        {KeyMessage::SysKeyUp, vk::Right, alt, KeyRoute::GameKeyUp, true},
        {KeyMessage::SysKeyUp, vk::Menu, 0, KeyRoute::GameKeyUp, true},
    };
    for (const Case& c : cases) {
        KeyRoute r = routeKeyMessage(c.msg, c.vk, c.lParam);
        EXPECT_EQ(r.kind, c.kind) << static_cast<int>(c.msg) << " vk " << c.vk;
        EXPECT_EQ(r.alsoDefault, c.alsoDefault) << static_cast<int>(c.msg) << " vk " << c.vk;
    }
    const uint32_t lp = (0x36u << 16) | kKeyFlagExtended;
    EXPECT_EQ(keyScanCode(lp), 0x36);
    EXPECT_TRUE(keyExtended(lp));
}

// The presses the window keeps for itself, which a key capture must still
// see (a key pressed with Alt makes the Alt a chord).
TEST(WindowMessages, PressesKeptByTheWindow) {
    const uint32_t alt = kKeyFlagAltDown;
    const uint32_t repeat = kKeyFlagWasDown;
    const struct {
        KeyMessage msg;
        int vk;
        uint32_t lParam;
        bool kept;
    } cases[] = {
        {KeyMessage::SysKeyDown, vk::F4, alt, true},       // Alt+F4
        {KeyMessage::SysKeyDown, vk::Return, alt, true},   // Alt+Enter
        {KeyMessage::SysKeyDown, vk::F10, 0, true},
        {KeyMessage::KeyDown, vk::F5, 0, true},
        {KeyMessage::SysKeyDown, vk::Tab, alt, false},     // reaches the game's path
        {KeyMessage::SysKeyDown, vk::Menu, alt, false},
        {KeyMessage::KeyDown, 'J', 0, false},
        {KeyMessage::KeyDown, vk::F5, repeat, false},      // swallowed repeat
        {KeyMessage::SysKeyDown, vk::Return, alt | repeat, false},
        {KeyMessage::SysKeyUp, vk::F4, alt, false},        // releases are not presses
        {KeyMessage::KeyUp, vk::F5, 0, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(keptByWindow(c.msg, routeKeyMessage(c.msg, c.vk, c.lParam)), c.kept)
            << static_cast<int>(c.msg) << " vk " << c.vk;
    }
}

// The window procedure hands the keyboard messages and the focus loss over
// by their Windows numbers; what goes on to the default handler after it.
TEST(WindowMessages, HandedOverMessagesThatGoOnToTheDefaultHandler) {
    const uint32_t alt = kKeyFlagAltDown;
    const struct {
        uint32_t msg;  // WM_...
        int vk;
        uint32_t lParam;
        KeyRoute::Kind kind;
        bool toDefault;
    } cases[] = {
        {0x0100, 'J', 0, KeyRoute::GameKeyDown, false},
        {0x0100, vk::F5, 0, KeyRoute::FunctionKey, false},
        {0x0101, 'J', 0, KeyRoute::GameKeyUp, false},
        {0x0104, vk::Menu, alt, KeyRoute::GameKeyDown, false},
        {0x0104, vk::Return, alt, KeyRoute::ToggleFullscreen, false},
        {0x0104, vk::F4, alt, KeyRoute::Default, true},  // Alt+F4 closes the window
        {0x0105, vk::Menu, 0, KeyRoute::GameKeyUp, true},
        {0x0008, 0, 0, KeyRoute::Default, true},         // the focus loss
        {0x0102, 'j', 0, KeyRoute::Default, true},       // a character: not the mapper's
    };
    RecordingSink sink;
    for (const auto& c : cases) {
        const KeyRoute r = passInputMessage(c.msg, c.vk, c.lParam, nullptr, 0, sink);
        EXPECT_EQ(r.kind, c.kind) << std::hex << c.msg << " vk " << c.vk;
        EXPECT_EQ(goesToDefaultHandler(r), c.toDefault) << std::hex << c.msg << " vk " << c.vk;
    }
    EXPECT_TRUE(sink.take().empty());
}

TEST(WindowMessages, TheKeyboardNeverOpensAMenu) {
    // SC_KEYMENU from releasing Alt or F10, from Alt+letter and from
    // Alt+Space (low four bits are the system's own); other commands pass.
    const std::pair<uint32_t, bool> rows[] = {
        {0xF100, true}, {0xF101, true}, {0xF10F, true},
        {0xF060, false},  // SC_CLOSE (Alt+F4)
        {0xF090, false},  // SC_MOUSEMENU: the window menu by the mouse
        {0xF020, false},  // SC_MINIMIZE
        {0xF120, false},  // SC_RESTORE
    };
    for (auto [command, dropped] : rows) EXPECT_EQ(dropSystemCommand(command), dropped) << std::hex << command;
}

TEST(WindowMessages, Activation) {
    // Focus loss with pausing: inactive, keys released, hide notification.
    ActivationOutcome o = decideActivation(0, 0, true, true);
    EXPECT_TRUE(o.releaseKeys);
    EXPECT_TRUE(o.changed);
    EXPECT_FALSE(o.newActive);
    // Without pausing: keys still released, but the game keeps running.
    o = decideActivation(0, 0, false, true);
    EXPECT_TRUE(o.releaseKeys);
    EXPECT_FALSE(o.changed);
    // Minimised counts as inactive even with an active state.
    o = decideActivation(1, 1, true, true);
    EXPECT_TRUE(o.changed);
    EXPECT_FALSE(o.newActive);
    EXPECT_TRUE(o.releaseKeys);
    // Activation again (state 2: click-active).
    o = decideActivation(2, 0, true, false);
    EXPECT_TRUE(o.changed);
    EXPECT_TRUE(o.newActive);
    // Already active: nothing.
    o = decideActivation(1, 0, true, true);
    EXPECT_FALSE(o.changed);
    EXPECT_FALSE(o.releaseKeys);
}
