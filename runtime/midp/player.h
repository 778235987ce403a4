// MIDP media: Manager::createPlayer and the Player state machine over the
// host's sound services.
#pragma once

#include <cstdint>
#include <vector>

#include "runtime/input_stream.h"
#include "runtime/object.h"
#include "runtime/string.h"

namespace dkv {

class Player : public Object {
public:
    static constexpr int32_t CLOSED = 0;
    static constexpr int32_t UNREALIZED = 100;
    static constexpr int32_t REALIZED = 200;
    static constexpr int32_t PREFETCHED = 300;
    static constexpr int32_t STARTED = 400;

    Player() noexcept = default;
    // Frees the bytes; a playing sound is left to the host.
    ~Player() override;

    // Closed: raises IllegalStateException "closed player". Otherwise plays
    // the bytes through the host and the state becomes STARTED.
    void start();
    // STARTED: stops the host's sound, state PREFETCHED. Otherwise nothing.
    void stop();
    // STARTED while the host no longer plays: PREFETCHED first.
    int32_t getState();
    // STARTED: stops the host's sound. The state becomes CLOSED for good.
    void close();

    std::vector<uint8_t> data;
    bool isMidi = true;
    int32_t state = UNREALIZED;
    int32_t loopCount = 1;
};

class Manager {
public:
    Manager() = delete;

    // A null stream raises NullPointerException. Reads the stream to its end
    // byte by byte (it is not closed); the sound is MIDI unless contentType
    // contains "wav".
    static Ref<Player> createPlayer(const Ref<InputStream>& stream, const Ref<String>& contentType);
};

}  // namespace dkv
