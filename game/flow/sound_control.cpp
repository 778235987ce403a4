/*
 * Keeps one Player for all sound in Game::s_soundPlayer. playSound closes the current player
 * through stopSound, builds a new one from bytes that loadSoundPack put in s_soundData, and starts
 * it. playLevelMusic picks a track from the level index and plays it through playSound. Nothing
 * can play until loadSoundPack has filled s_soundData.
 */
#include "game/flow/sound_control.h"

#include "actors/core/actor.h"
#include "game/flow/bridge.h"
#include "game/flow/game_statics.h"
#include "game/world/resource_pack.h"
#include "runtime/input_stream.h"
#include "runtime/midp/player.h"
#include "runtime/system.h"

namespace dkv {

int32_t s_lastSoundId = -1;

namespace {

bool isMusicTrack(int32_t id) { return id == 0 || id == 1 || id == 2 || id == 3 || id == 7; }

}  // namespace

void playSound(int32_t id, int32_t loops) {
    if (id == -1 || !Game::s_soundOn) return;
    if (Game::s_soundData[id].isNull()) return;
    {
        Ref<Player> p = Game::s_soundPlayer;
        // A request for the music track that is already playing is dropped. In the port's menu
        // mode it restarts, unless this id was also the last one asked for.
        if (id == Game::s_musicId && p && p->getState() == Player::STARTED) {
            if (!s_portMenuMode) return;
            if (s_lastSoundId == id) return;
        }
    }
    if (isMusicTrack(id)) Game::s_musicId = id;
    s_lastSoundId = id;

    // An error while building the player is only printed; the start below then uses whatever
    // s_soundPlayer holds.
    try {
        stopSound();
        Ref<InputStream> in = make<ByteArrayInputStream>(Game::s_soundData[id]);
        Ref<Player> p = Manager::createPlayer(in, u"audio/midi"_js);
        Game::s_soundPlayer = p;
        if (p->getState() < Player::REALIZED) p->state = Player::REALIZED;
    } catch (const JavaThrow& t) {
        t.exception->printStackTrace();
    }

    Ref<Player> p = Game::s_soundPlayer;
    if (p) {
        p->loopCount = loops;
        try {
            p->start();
            // A sound that starts clears the id that was waiting to be resumed.
            Game::resumeSoundId = -1;
        } catch (const JavaThrow& t) {
            reportCaughtException(t.exception, u"play"_js);
            t.exception->printStackTrace();
        }
    }
}

void playSoundEffect(int32_t id) { playSound(id, id == 0 ? -1 : 1); }

void stopSound() {
    try {
        Ref<Player> p = Game::s_soundPlayer;
        if (!p) return;
        if (p->getState() == Player::STARTED) p->stop();
        if (p->getState() == Player::PREFETCHED && p->state == Player::PREFETCHED) p->state = Player::REALIZED;
        p->close();
        Game::s_soundPlayer = nullptr;
    } catch (const JavaThrow&) {
        // The player stays as it was.
    }
}

void playLevelMusic() {
    // Track 7 stays on whatever the level, as long as it is the music or a boss is present.
    if (Game::s_musicId == 7 || Actor::s_boss) {
        playSound(7, -1);
        return;
    }
    int32_t id;
    // Level -1 takes track 0, and level 5 takes track 1; a level outside the table gives -1, which
    // playSound ignores.
    switch (Game::levelIndex) {
        case -1: id = 0; break;
        case 0: case 1: case 5: case 6: id = 1; break;
        case 2: case 3: case 4: case 16: id = 2; break;
        case 7: case 8: case 9: id = 3; break;
        case 10: id = 7; break;
        default: id = -1; break;
    }
    playSound(id, -1);
}

void loadSoundPack() {
    try {
        openPack(u"/24"_js);
        const int32_t count = Game::s_soundData->length;
        for (int32_t i = 0; i < count; ++i) {
            const int32_t size = openPackEntry(i);
            // A negative size counts as an absent entry, and that entry keeps its old bytes.
            if (size < 0) continue;
            Arr<int8_t> bytes = readEntryBytes(size);
            if (bytes) Game::s_soundData[i] = bytes;
        }
        closePack();
    } catch (const JavaThrow& t) {
        t.exception->printStackTrace();
    }
}

}  // namespace dkv
