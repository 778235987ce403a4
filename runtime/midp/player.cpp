/*
 * Player holds a sound's bytes, and its state tracks host playback. start, stop and close call the
 * host sound service, and getState notices when playback has ended on its own. Manager buffers a
 * whole stream into a new Player.
 */
#include "runtime/midp/player.h"

#include "runtime/array.h"
#include "runtime/host_services.h"

namespace dkv {

Player::~Player() = default;

void Player::start() {
    if (state == CLOSED) throwJava("java.lang.IllegalStateException", "closed player");
    hostPlaySound(data, isMidi, loopCount);
    state = STARTED;
}

void Player::stop() {
    if (state != STARTED) return;
    hostStopSound();
    state = PREFETCHED;
}

int32_t Player::getState() {
    // The host may finish a non-looping sound on its own. The state is only corrected here, when
    // it is read.
    if (state == STARTED && !hostIsSoundPlaying()) state = PREFETCHED;
    return state;
}

void Player::close() {
    if (state == STARTED) hostStopSound();
    state = CLOSED;
}

Ref<Player> Manager::createPlayer(const Ref<InputStream>& stream, const Ref<String>& contentType) {
    if (stream.isNull()) throwNullPointer();
    Ref<Player> player = make<Player>();
    for (;;) {
        const int32_t b = stream->read();
        if (b < 0) break;
        // A stream that never ends must not grow the sound without bound.
        if (player->data.size() >= kMaxArrayBytes) throwOutOfMemory();
        player->data.push_back(static_cast<uint8_t>(b));
    }
    // A null content type also gives MIDI.
    player->isMidi = !(contentType && contentType->indexOf(u"wav"_js) >= 0);
    return player;
}

}  // namespace dkv
