// The --autoplay script: whitespace-separated triples "tick token code".
// Token "+" presses the phone code, any other token releases it; the events
// of a tick are applied just before that tick runs, in file order, without
// press counting.
#pragma once

#include <cstdint>
#include <map>
#include <string_view>

#include "host/game_key_sink.h"

namespace dkv::host {

struct AutoplayEvent {
    bool press = false;
    int32_t code = 0;
    bool operator==(const AutoplayEvent&) const = default;
};

class AutoplaySchedule {
public:
    // Adds the triples of a script. Reading stops at the first triple that
    // is incomplete or has a tick that is not a signed 64-bit decimal number
    // or a code that is not a signed 32-bit decimal number; the triples
    // before it are kept. Returns the number of events added.
    size_t addScript(std::string_view text);

    // Hands the events filed under `tick` to the sink, in file order.
    void apply(int64_t tick, GameKeySink& sink) const;

    bool empty() const { return events_.empty(); }
    size_t size() const { return events_.size(); }
    const std::multimap<int64_t, AutoplayEvent>& events() const { return events_; }

private:
    std::multimap<int64_t, AutoplayEvent> events_;
};

}  // namespace dkv::host
