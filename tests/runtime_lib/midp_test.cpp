// Player, RecordStore and the application object.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/input_stream.h"
#include "runtime/midp/midlet.h"
#include "runtime/midp/player.h"
#include "runtime/midp/record_store.h"
#include "tests/support/fake_host.h"
#include "tests/support/java_test_helpers.h"

namespace dkv {
namespace {

using test::fakeHost;
using test::raisedText;
using test::toByteArray;

// Wraps the bytes in a fresh ByteArrayInputStream positioned at the start.
Ref<InputStream> streamOf(const std::vector<uint8_t>& v) { return make<ByteArrayInputStream>(toByteArray(v)); }

class MidpTest : public ::testing::Test {
protected:
    // The fake host and the finished flag outlive a single test, so both are reset before each
    // one.
    void SetUp() override {
        test::resetFakeHost();
        DuskveilMidlet::clearFinished();
    }
};

TEST_F(MidpTest, CreatePlayerReadsTheWholeStreamAndGuessesTheKind) {
    struct Case {
        Ref<String> type;
        bool midi;
    };
    // Only the exact types "audio/x-wav" and "wav" give a sampled player; a null type and any
    // other text, a different letter case included, count as MIDI.
    const std::vector<Case> cases = {
        {u"audio/x-wav"_js, false}, {u"wav"_js, false},     {u"audio/midi"_js, true},
        {nullptr, true},            {u"audio/WAV"_js, true},  // case-sensitive
    };
    for (const Case& c : cases) {
        Ref<InputStream> s = streamOf({1, 2, 0xFF});
        s->read();  // a stream already advanced gives the rest
        Ref<Player> p = Manager::createPlayer(s, c.type);
        EXPECT_EQ(p->isMidi, c.midi) << toUtf8(c.type);
        // The player keeps only the bytes after the one already read, so the stream position at
        // the call decides the data.
        EXPECT_EQ(p->data, (std::vector<uint8_t>{2, 0xFF}));
        EXPECT_EQ(p->getState(), Player::UNREALIZED);
        // A new player plays once by default.
        EXPECT_EQ(p->loopCount, 1);
    }
    EXPECT_EQ(raisedText([] { Manager::createPlayer(nullptr, nullptr); }), "java.lang.NullPointerException");
}

TEST_F(MidpTest, PlayerStateMachine) {
    Ref<Player> p = Manager::createPlayer(streamOf({'M', 'T'}), u"audio/midi"_js);
    // stop on a player never started does not reach the host.
    p->stop();  // never started: nothing
    EXPECT_EQ(fakeHost().stopCount, 0);
    EXPECT_EQ(p->getState(), Player::UNREALIZED);

    // The state is set directly, so start works from a REALIZED player without any realize step.
    p->state = Player::REALIZED;
    p->loopCount = -1;
    p->start();
    ASSERT_EQ(fakeHost().sounds.size(), 1u);
    // start passes the stored bytes, the MIDI flag and the loop count, -1 included, to the host
    // unchanged.
    EXPECT_EQ(fakeHost().sounds[0].bytes, (std::vector<uint8_t>{'M', 'T'}));
    EXPECT_TRUE(fakeHost().sounds[0].isMidi);
    EXPECT_EQ(fakeHost().sounds[0].loopCount, -1);
    EXPECT_EQ(p->getState(), Player::STARTED);  // still playing

    fakeHost().soundPlaying = false;  // the host reports the end
    // getState asks the host whether the sound still plays and drops from STARTED to PREFETCHED
    // once it has ended, without calling stop.
    EXPECT_EQ(p->getState(), Player::PREFETCHED);
    EXPECT_EQ(fakeHost().stopCount, 0);

    p->start();
    p->start();  // started again while started: plays again
    // Each start plays again: one earlier and two here make three sounds.
    EXPECT_EQ(fakeHost().sounds.size(), 3u);
    p->stop();
    // stop calls the host for a started player and leaves it PREFETCHED.
    EXPECT_EQ(fakeHost().stopCount, 1);
    EXPECT_EQ(p->getState(), Player::PREFETCHED);

    p->start();
    p->close();
    // close on a started player stops the sound first.
    EXPECT_EQ(fakeHost().stopCount, 2);
    EXPECT_EQ(p->getState(), Player::CLOSED);
    p->close();  // closing a closed player stops nothing
    EXPECT_EQ(fakeHost().stopCount, 2);
    // start on a closed player raises before anything reaches the host, so the count stays at
    // four.
    EXPECT_EQ(raisedText([&] { p->start(); }), "java.lang.IllegalStateException: closed player");
    EXPECT_EQ(fakeHost().sounds.size(), 4u);
    EXPECT_EQ(p->getState(), Player::CLOSED);
}

TEST_F(MidpTest, RecordStoreRoundTrip) {
    // Leading slashes are stripped, so "///kestrel.sav" is stored as "kestrel.sav".
    Ref<RecordStore> s = RecordStore::openRecordStore(u"///kestrel.sav"_js, true);
    EXPECT_EQ(s->name, "kestrel.sav");
    EXPECT_FALSE(s->hasRecord);
    // With nothing saved yet, asking for record 1 raises InvalidRecordIDException.
    EXPECT_EQ(raisedText([&] { s->getRecord(1, newByteArray(4), 0); }),
              "javax.microedition.rms.InvalidRecordIDException");

    // addRecord saves count bytes from offset, here array bytes 1 to 3, and returns 1 as the
    // record id.
    EXPECT_EQ(s->addRecord(toByteArray({9, 1, 2, 3, 9}), 1, 3), 1);
    EXPECT_EQ(fakeHost().saves["kestrel.sav"], (std::vector<uint8_t>{1, 2, 3}));
    s.reset();

    // Reopening reads the save written above, so the record is back without a new add.
    s = RecordStore::openRecordStore(u"/kestrel.sav"_js, false);
    ASSERT_TRUE(s->hasRecord);
    Arr<int8_t> buf = newByteArray(5);
    // getRecord copies the record into buf from the offset and returns its length, filling buf[2]
    // to buf[4].
    EXPECT_EQ(s->getRecord(1, buf, 2), 3);
    EXPECT_EQ(buf[2], 1);
    EXPECT_EQ(buf[4], 3);
    EXPECT_EQ(raisedText([&] { s->getRecord(1, newByteArray(5), 3); }),
              "java.lang.ArrayIndexOutOfBoundsException: 3 (length 5)");  // one byte too short
    EXPECT_EQ(raisedText([&] { s->getRecord(1, buf, -1); }), "java.lang.ArrayIndexOutOfBoundsException: -1 (length 5)");
    EXPECT_EQ(raisedText([&] { s->getRecord(1, nullptr, 0); }), "java.lang.NullPointerException");

    // The id 7 is not checked: setRecord replaces the one record and rewrites the save.
    s->setRecord(7, toByteArray({4, 5}), 0, 2);
    EXPECT_EQ(fakeHost().saves["kestrel.sav"], (std::vector<uint8_t>{4, 5}));
    s->setRecord(1, toByteArray({}), 0, 0);  // an empty record is still a record
    EXPECT_TRUE(fakeHost().saves["kestrel.sav"].empty());
    EXPECT_EQ(s->getRecord(1, newByteArray(0), 0), 0);

    // A null name becomes the text "null".
    EXPECT_EQ(RecordStore::openRecordStore(nullptr, true)->name, "null");
    // Each open reads the save under its name, so three opens give three reads.
    EXPECT_EQ(fakeHost().saveReads, (std::vector<std::string>{"kestrel.sav", "kestrel.sav", "null"}));
}

TEST_F(MidpTest, RecordStoreRefusesBadRangesAndReportsFailedWrites) {
    Ref<RecordStore> s = RecordStore::openRecordStore(u"kestrel.sav"_js, true);
    struct Case {
        int32_t offset, count;
        const char* text;
    };
    // Each refused range names the offset: count -1 reports offset 0, and INT32_MAX twice checks
    // that a sum past the int32 range is still refused.
    const Case cases[] = {
        {-1, 1, "java.lang.ArrayIndexOutOfBoundsException: -1 (length 4)"},
        {0, -1, "java.lang.ArrayIndexOutOfBoundsException: 0 (length 4)"},
        {2, 3, "java.lang.ArrayIndexOutOfBoundsException: 2 (length 4)"},
        {INT32_MAX, INT32_MAX, "java.lang.ArrayIndexOutOfBoundsException: 2147483647 (length 4)"},
    };
    Arr<int8_t> data = toByteArray({1, 2, 3, 4});
    for (const Case& c : cases)
        EXPECT_EQ(raisedText([&] { s->addRecord(data, c.offset, c.count); }), c.text) << c.offset;
    EXPECT_EQ(raisedText([&] { s->addRecord(nullptr, 0, 0); }), "java.lang.NullPointerException");
    // Refused calls leave the store without a record and write nothing.
    EXPECT_FALSE(s->hasRecord);
    EXPECT_TRUE(fakeHost().saveWrites.empty());

    // The save changes only in the host; the store in memory does not read it again.
    fakeHost().saves["kestrel.sav"] = {7, 7};
    fakeHost().failWrites = true;
    EXPECT_EQ(raisedText([&] { s->addRecord(data, 0, 4); }),
              "javax.microedition.rms.RecordStoreException: save failed");
    EXPECT_EQ(raisedText([&] { s->setRecord(1, data, 0, 1); }),
              "javax.microedition.rms.RecordStoreException: save failed");
    EXPECT_EQ(fakeHost().saves["kestrel.sav"], (std::vector<uint8_t>{7, 7}));  // old save kept
    EXPECT_TRUE(s->hasRecord);  // the record in memory is the new one
    // The last failed call still replaced the record in memory with its one byte.
    EXPECT_EQ(s->record, (std::vector<uint8_t>{1}));
}

TEST_F(MidpTest, ApplicationPropertiesAndEndNotice) {
    Ref<DuskveilMidlet> m = make<DuskveilMidlet>();
    // Only the exact key "MIDlet-Version" has a value.
    EXPECT_EQ(toUtf8(m->getAppProperty(u"MIDlet-Version"_js)), "1.0.1");
    // Other keys, a key in another letter case and one with a trailing space all give null.
    for (const char16_t* key : {u"KV-Censored", u"MIDlet-Name", u"MIDlet-Vendor", u"midlet-version", u"MIDlet-Version "})
        EXPECT_TRUE(m->getAppProperty(String::fromWide(key)).isNull()) << toUtf8(std::u16string_view(key));
    EXPECT_TRUE(m->getAppProperty(nullptr).isNull());

    EXPECT_FALSE(DuskveilMidlet::isFinished());
    m->notifyDestroyed();
    // notifyDestroyed sets a flag shared by the class, which stays set until clearFinished.
    EXPECT_TRUE(DuskveilMidlet::isFinished());
    DuskveilMidlet::clearFinished();
    EXPECT_FALSE(DuskveilMidlet::isFinished());
}

}  // namespace
}  // namespace dkv
