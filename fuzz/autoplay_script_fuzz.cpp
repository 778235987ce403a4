// The game program's --autoplay script: parsed, then every tick it names
// applied to a key sink.
// Links: dkv_hostlogic dkv_runtime
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "host/autoplay_script.h"
#include "host/game_key_sink.h"

namespace {
struct CountingSink final : dkv::host::GameKeySink {
    int presses = 0;
    void keyPressed(int32_t) override { ++presses; }
    void keyReleased(int32_t) override { --presses; }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    dkv::host::AutoplaySchedule schedule;
    schedule.addScript(std::string_view(reinterpret_cast<const char*>(data), size));
    CountingSink sink;
    const auto& events = schedule.events();
    for (auto it = events.begin(); it != events.end(); it = events.upper_bound(it->first))
        schedule.apply(it->first, sink);
    return 0;
}
