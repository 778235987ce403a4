// Songs whose messages all lie at the start of a pass, played endlessly by
// the music scheduler on a simulated clock: the thread woken at each
// deadline it asks for, on time or late (a little each time, once by most
// of a second, held up past a second, held up for passes). Checked: a MIDI
// cable could carry what each wake sends before the next wake sends more
// (so passes start at least their message count x 0.96 ms apart), woken on
// time every wake sends one whole pass, and no note the song sent is left
// sounding after a wake (each pass sends its note ends with its notes).
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/music_scheduler.h"

namespace dkv::test {

// One message on a MIDI cable: 31,250 bit/s, ten bits a byte, three bytes.
constexpr int64_t kCableMessageNs = 30LL * 1000000000 / 31250;

// The notes sounding on a synthesizer that receives the messages.
class SoundingNotes {
public:
    void receive(uint32_t m) {
        const int channel = int(m & 0x0F), key = int((m >> 8) & 0x7F), kind = int(m & 0xF0);
        const int velocity = int((m >> 16) & 0x7F);
        int& n = count_[size_t(channel * 128 + key)];
        if (kind == 0x90 && velocity > 0) {
            ++n;
        } else if ((kind == 0x80 || kind == 0x90) && n > 0) {
            --n;
        } else if (kind == 0xB0 && (key == 123 || key == 120)) {
            for (int k = 0; k < 128; ++k) count_[size_t(channel * 128 + k)] = 0;
        }
    }
    int sounding() const {
        int total = 0;
        for (int n : count_) total += n;
        return total;
    }

private:
    std::array<int, 16 * 128> count_{};
};

namespace song_pacing {

struct CountingSink final : host::MidiSink {
    int64_t messages = 0;
    int64_t noteOns = 0;
    SoundingNotes notes;
    void send(uint32_t m) override {
        ++messages;
        noteOns += (m & 0xF0) == 0x90 && ((m >> 16) & 0x7F) != 0;
        notes.receive(m);
    }
};

// How late the thread wakes after a deadline: `lateNs` at wake `atWake`
// (counted from 1; wake 0 starts the song), or at every wake when atWake
// is 0.
struct WakePattern {
    const char* name;
    int atWake;
    int64_t lateNs;
    double passesLate;  // and this many passes of the song on the cable
};

}  // namespace song_pacing

// `song`: every message at its start. Played endlessly through `wakes`
// wakes in each pattern, then stopped.
inline void expectPassesPacedByTheCable(const std::shared_ptr<const host::MidiSong>& song, int wakes = 8) {
    using host::MusicScheduler;
    using song_pacing::WakePattern;
    const int64_t count = int64_t(song->events.size());
    const int64_t cablePassNs = count * kCableMessageNs;
    const WakePattern patterns[] = {
        {"on time", 0, 0, 0.0},
        {"0.5 ms late at every wake", 0, 500000, 0.0},
        {"0.7 s late once", 2, 700000000, 0.0},
        {"held up 1.5 s once", 2, 1500000000, 0.0},
        // Woken late in a pass, the span skipped: what the thread sends
        // then counts against that pass's time on the cable.
        {"held up 10.9 passes once", 2, 0, 10.9},
    };
    for (const WakePattern& p : patterns) {
        SCOPED_TRACE(p.name);
        MusicScheduler s;
        song_pacing::CountingSink sink;
        s.play(song, -1);
        int64_t now = 0;
        int64_t lastSendNs = -1, lastSent = 0;  // the last wake that sent the song's messages
        for (int wake = 0; wake <= wakes; ++wake) {
            SCOPED_TRACE(testing::Message() << "wake " << wake << " at " << now << " ns");
            const int64_t before = sink.messages;
            MusicScheduler::Wait w;
            int steps = 0;
            do {
                w = s.step(now, sink);
            } while (w.kind == MusicScheduler::Wait::Again && ++steps < 3);
            ASSERT_LE(steps, 1);
            // The first wake also sends the new song's channel set-up.
            const int64_t sent = sink.messages - before - (wake == 0 ? 80 : 0);
            if (sent > 0) {
                if (lastSendNs >= 0) EXPECT_GE(now - lastSendNs, lastSent * kCableMessageNs);
                lastSendNs = now;
                lastSent = sent;
            }
            EXPECT_LE(sent, count);
            if (p.atWake == 0) EXPECT_EQ(sent, count);
            EXPECT_EQ(sink.notes.sounding(), 0);
            ASSERT_EQ(w.kind, MusicScheduler::Wait::Until);
            ASSERT_GT(w.deadlineNs, now);
            const bool late = p.atWake == 0 || p.atWake == wake + 1;
            now = w.deadlineNs + (late ? p.lateNs + int64_t(p.passesLate * double(cablePassNs)) : 0);
        }
        EXPECT_GT(sink.noteOns, 0);
        s.stop();
        EXPECT_EQ(s.step(now, sink).kind, MusicScheduler::Wait::Forever);
        EXPECT_EQ(sink.notes.sounding(), 0);
    }
}

}  // namespace dkv::test
