// A game that records the phone key events it receives.
#pragma once

#include <string>
#include <vector>

#include "host/game_key_sink.h"

// Presses are stored as "+code" and releases as "-code", in the order they arrive.
struct RecordingSink : dkv::host::GameKeySink {
    std::vector<std::string> events;
    void keyPressed(int32_t code) override { events.push_back("+" + std::to_string(code)); }
    void keyReleased(int32_t code) override { events.push_back("-" + std::to_string(code)); }
    // Swaps the list out, so the sink starts empty again and each check sees only the events since
    // the last take.
    std::vector<std::string> take() {
        std::vector<std::string> out;
        out.swap(events);
        return out;
    }
};

using Events = std::vector<std::string>;
