// Sound control over the fake host's sound services.
#include <gtest/gtest.h>

#include <vector>

#include "actors/core/actor.h"
#include "game/flow/bridge.h"
#include "game/flow/sound_control.h"
#include "runtime/midp/player.h"
#include "tests/boot/boot_fixture.h"

namespace dkv {
namespace {

using test::fakeHost;

class SoundControl : public test::BootDataTest {
protected:
    void SetUp() override {
        test::BootDataTest::SetUp();
        if (IsSkipped()) return;
        initActorStatics();
        s_portMenuMode = false;
        s_lastSoundId = -1;
        loadSoundPack();
    }
    void TearDown() override {
        Game::s_soundPlayer = nullptr;
        Actor::s_boss = nullptr;
        s_portMenuMode = false;
    }

    // Sound id whose bytes the host was asked to play in call `k`.
    int32_t idOfCall(size_t k) {
        const auto& bytes = fakeHost().sounds.at(k).bytes;
        for (int32_t id = 0; id < 18; ++id)
            if (test::toBytes(Game::s_soundData[id]) == bytes) return id;
        return -2;
    }
    Ref<Player> player() { return Game::s_soundPlayer; }
    size_t plays() { return fakeHost().sounds.size(); }
};

TEST_F(SoundControl, PackFillsAllEighteenSounds) {
    for (int32_t id = 0; id < 18; ++id) {
        ASSERT_FALSE(Game::s_soundData[id].isNull()) << id;
        EXPECT_GT(Game::s_soundData[id]->length, 0) << id;
    }
    // Ids 4 and 6 are RIFF/WAVE data; still handed over as MIDI.
    EXPECT_EQ(Game::s_soundData[4][0], 'R');
    EXPECT_TRUE(Game::s_packStream.isNull());
    EXPECT_EQ(Game::s_packPosition, 0);
    Game::s_soundOn = true;
    playSound(4, 1);
    ASSERT_EQ(plays(), 1u);
    EXPECT_TRUE(fakeHost().sounds[0].isMidi);
}

TEST_F(SoundControl, MusicLoopsAndEffectsPlayOnce) {
    Game::s_soundOn = true;
    // Level music: each track loops endlessly.
    struct Level {
        int32_t level, id;
    };
    const std::vector<Level> levels = {{-1, 0}, {0, 1}, {6, 1}, {2, 2}, {16, 2}, {7, 3}, {9, 3}, {10, 7}};
    for (const auto& l : levels) {
        Game::levelIndex = l.level;
        Game::s_musicId = 0;
        stopSound();
        const size_t before = plays();
        playLevelMusic();
        ASSERT_EQ(plays(), before + 1) << l.level;
        EXPECT_EQ(idOfCall(before), l.id) << l.level;
        EXPECT_EQ(fakeHost().sounds.back().loopCount, -1) << l.level;
        EXPECT_EQ(Game::s_musicId, l.id);
    }
    // Effects: id 0 loops, all others play once; only music ids become s_musicId.
    for (int32_t id = 0; id < 18; ++id) {
        Game::s_musicId = 99;
        const size_t before = plays();
        playSoundEffect(id);
        ASSERT_EQ(plays(), before + 1) << id;
        EXPECT_EQ(idOfCall(before), id);
        EXPECT_EQ(fakeHost().sounds.back().loopCount, id == 0 ? -1 : 1) << id;
        const bool music = id == 0 || id == 1 || id == 2 || id == 3 || id == 7;
        EXPECT_EQ(Game::s_musicId, music ? id : 99) << id;
        EXPECT_EQ(s_lastSoundId, id);
        EXPECT_EQ(player()->state, Player::STARTED);
    }
}

TEST_F(SoundControl, PlayingTrackIsNotRestarted) {
    Game::s_soundOn = true;
    Game::resumeSoundId = 0;
    const int32_t stops = fakeHost().stopCount;
    playSound(0, -1);
    EXPECT_EQ(Game::resumeSoundId, -1);  // a successful start clears it
    Ref<Player> first = player();
    playSound(0, -1);
    EXPECT_EQ(plays(), 1u);
    EXPECT_EQ(player(), first);  // the same player goes on, never stopped
    EXPECT_EQ(first->state, Player::STARTED);
    fakeHost().soundPlaying = false;  // the host's sound ended: started again
    playSound(0, -1);
    EXPECT_EQ(plays(), 2u);
    EXPECT_NE(player(), first);
    EXPECT_EQ(first->state, Player::CLOSED);
    EXPECT_EQ(fakeHost().stopCount, stops);  // the ended sound needed no stop
}

TEST_F(SoundControl, InterruptedTrackRestartsOnlyWithPortMenus) {
    Game::s_soundOn = true;
    for (bool port : {false, true}) {
        s_portMenuMode = port;
        stopSound();
        playSound(0, -1);
        playSound(9, 1);  // an effect interrupts; s_musicId stays 0
        ASSERT_EQ(Game::s_musicId, 0);
        const size_t before = plays();
        playSound(0, -1);
        EXPECT_EQ(plays(), before + (port ? 1u : 0u)) << port;
        playSound(0, -1);  // now the track itself is the last started
        EXPECT_EQ(plays(), before + (port ? 1u : 0u)) << port;
    }
}

TEST_F(SoundControl, SwitchOffAndMissingIds) {
    Game::s_soundOn = true;
    playSound(1, -1);
    Ref<Player> held = player();
    Game::s_soundOn = false;
    playSound(2, -1);
    EXPECT_EQ(player(), held);
    EXPECT_EQ(held->state, Player::STARTED);
    EXPECT_EQ(plays(), 1u);

    Game::s_soundOn = true;
    playSound(-1, -1);
    Game::s_soundData[5] = nullptr;
    playSound(5, 1);
    EXPECT_EQ(player(), held);
    EXPECT_EQ(test::thrownClass([] { playSound(18, 1); }), "java.lang.ArrayIndexOutOfBoundsException");

    Game::levelIndex = 12;  // no track: the current sound keeps playing
    playLevelMusic();
    EXPECT_EQ(player(), held);
    EXPECT_EQ(plays(), 1u);
}

TEST_F(SoundControl, BossFightPlaysTheBossTrack) {
    Game::s_soundOn = true;
    Game::levelIndex = 0;
    Actor::s_boss = make<Actor>();
    playLevelMusic();
    EXPECT_EQ(idOfCall(0), 7);
    Actor::s_boss = nullptr;
    stopSound();
    playLevelMusic();  // s_musicId is still 7: the boss track again
    EXPECT_EQ(idOfCall(1), 7);
}

TEST_F(SoundControl, StopClosesAndDropsThePlayer) {
    Game::s_soundOn = true;
    playSound(3, -1);
    Ref<Player> p = player();
    const int32_t stops = fakeHost().stopCount;
    stopSound();
    EXPECT_TRUE(Game::s_soundPlayer.isNull());
    EXPECT_EQ(p->state, Player::CLOSED);
    EXPECT_EQ(fakeHost().stopCount, stops + 1);
    EXPECT_FALSE(fakeHost().soundPlaying);
    stopSound();  // nothing held: nothing happens
    EXPECT_EQ(fakeHost().stopCount, stops + 1);

    playSound(6, 1);  // a one-shot that ended stays held until the next stop
    fakeHost().soundPlaying = false;
    EXPECT_FALSE(Game::s_soundPlayer.isNull());
    stopSound();
    EXPECT_EQ(fakeHost().stopCount, stops + 1);  // not playing: no host stop
}

// Pack "/24" of 18 entries holding only entry 5 ("MThd"), every other entry
// absent: written by the data kit (tools/gendata, pack.build_pack), whose
// compression is Python's own LZMA library.
const std::vector<uint8_t> kPackWithOnlyEntry5 = {
    0x00, 0x00, 0x00, 0x28, 0x5d, 0x00, 0x00, 0x01, 0x00, 0x57, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x08, 0xff, 0xfc, 0x2e, 0x24, 0x76, 0xc1, 0x49, 0x49, 0x4d, 0xb5, 0x9f,
    0xcd, 0x01, 0x97, 0xb0, 0x8b, 0xb2, 0x72, 0xef, 0xff, 0xff, 0xeb, 0x86, 0x80, 0x00};

TEST_F(SoundControl, MissingEntriesKeepOldData) {
    enum Pack { kGone, kOnlyEntry5 };
    for (Pack pack : {kGone, kOnlyEntry5}) {
        SCOPED_TRACE(static_cast<int>(pack));
        loadSoundPack();
        std::vector<Arr<int8_t>> before;
        for (int32_t id = 0; id < 18; ++id) before.push_back(Game::s_soundData[id]);
        fakeHost().resourceDir.clear();
        fakeHost().logLines.clear();
        if (pack == kOnlyEntry5) fakeHost().resources["24"] = kPackWithOnlyEntry5;
        test::resetPackState();

        loadSoundPack();
        for (int32_t id = 0; id < 18; ++id) {
            if (pack == kOnlyEntry5 && id == 5) {
                EXPECT_EQ(test::toBytes(Game::s_soundData[5]), (std::vector<uint8_t>{'M', 'T', 'h', 'd'}));
            } else {
                EXPECT_EQ(Game::s_soundData[id], before[static_cast<size_t>(id)]) << id;
            }
        }
        if (pack == kGone) {  // printed, nothing changes
            ASSERT_FALSE(fakeHost().logLines.empty());
            EXPECT_EQ(fakeHost().logLines.back().rfind("exception: ", 0), 0u);
        } else {
            EXPECT_TRUE(fakeHost().logLines.empty());
            EXPECT_TRUE(Game::s_packStream.isNull());  // closed after the last entry
        }
        fakeHost().resources.clear();
        fakeHost().resourceDir = DKV_SAMPLE_DATA_DIR;
        test::resetPackState();
    }
}

}  // namespace
}  // namespace dkv
