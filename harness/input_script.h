// Input script of the harness: phone key presses / releases and level
// unlocks at given ticks. One event per line: "tick op value", separated by
// white space; op "+" presses, "N+" (N a game state number in decimal
// digits) presses only while the game is in state N (a key that would act
// elsewhere stays unpressed), "m+" is "2+" (the main menu), "!" unlocks, any
// other word releases. Lines that do not start with those three items are
// ignored.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace dkv::harness {

struct ScriptKeyEvent {
    int32_t tick = 0;
    bool pressed = false;
    int32_t keyCode = 0;  // phone key code
    int32_t onlyInState = kInAnyState;  // op "N+" or "m+"

    static constexpr int32_t kInAnyState = -1;
};

struct ScriptUnlockEvent {
    int32_t tick = 0;
    int32_t level = 0;
};

// Each kind in its own multimap by tick; equal ticks keep file order.
struct InputScript {
    std::multimap<int32_t, ScriptKeyEvent> keys;
    std::multimap<int32_t, ScriptUnlockEvent> unlocks;
};

// Adds the event of one line (without its "\n"); returns false (and adds
// nothing) when the line does not hold a tick, an op and a value.
bool addScriptLine(std::string_view line, InputScript& script);

// Every line of a whole text; lines end at "\n".
void parseScript(std::string_view text, InputScript& script);

// Reads the file line by line. False when it cannot be opened.
bool loadScript(const std::string& path, InputScript& script);

}  // namespace dkv::harness
