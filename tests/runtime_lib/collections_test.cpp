// Vector, Hashtable, Random, System, Thread, PrintStream and the catch reporter.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/hashtable.h"
#include "runtime/random.h"
#include "runtime/string.h"
#include "runtime/system.h"
#include "runtime/vector.h"
#include "tests/support/fake_host.h"
#include "tests/support/java_test_helpers.h"

namespace dkv {
namespace {

using test::fakeHost;
using test::raisedText;

// Tracks how many instances are alive, to see releases.
struct Tracked : Object {
    // Constructor and destructor keep alive in step, so a count back at zero shows every instance
    // was released.
    explicit Tracked(int32_t v) : value(v) { ++alive; }
    ~Tracked() override { --alive; }
    int32_t value;
    // Shared by all tests in the file; both tests that create Tracked objects release them all
    // before ending, which keeps the count meaningful for the next one.
    static inline int32_t alive = 0;
};

// Only called on elements known to be Tracked; null slots are checked with isNull instead.
int32_t valueOf(const Ref<Object>& o) { return cast<Tracked>(o)->value; }

class RuntimeLibTest : public test::FakeHostTest {};

TEST_F(RuntimeLibTest, VectorBoundsTable) {
    Ref<Vector> v = make<Vector>();
    v->insertElementAt(make<Tracked>(1), 0);
    v->insertElementAt(make<Tracked>(3), 1);  // index == size appends
    v->insertElementAt(make<Tracked>(2), 1);  // middle moves later ones up
    // A null element can be stored, and index 3 (the size) appends it.
    v->insertElementAt(nullptr, 3);
    ASSERT_EQ(v->size(), 4);
    EXPECT_EQ(valueOf(v->elementAt(0)), 1);
    EXPECT_EQ(valueOf(v->elementAt(1)), 2);
    EXPECT_EQ(valueOf(v->elementAt(2)), 3);
    EXPECT_TRUE(v->elementAt(3).isNull());

    const char* aioobe = "java.lang.ArrayIndexOutOfBoundsException: ";
    struct Case {
        const char* what;
        std::function<void()> call;
        std::string text;
    };
    // Each message names the refused index and the current size; insert accepts index == size, so
    // 5 is the first refused value with four elements.
    const std::vector<Case> cases = {
        {"insert at size + 1", [&] { v->insertElementAt(nullptr, 5); }, "5 (length 4)"},
        {"insert at -1", [&] { v->insertElementAt(nullptr, -1); }, "-1 (length 4)"},
        {"elementAt size", [&] { (void)v->elementAt(4); }, "4 (length 4)"},
        {"elementAt -1", [&] { (void)v->elementAt(-1); }, "-1 (length 4)"},
        {"elementAt INT_MIN", [&] { (void)v->elementAt(INT32_MIN); }, "-2147483648 (length 4)"},
        {"remove size", [&] { v->removeElementAt(4); }, "4 (length 4)"},
        {"remove -1", [&] { v->removeElementAt(-1); }, "-1 (length 4)"},
    };
    for (const Case& c : cases) EXPECT_EQ(raisedText(c.call), aioobe + c.text) << c.what;
    // A refused call leaves the size unchanged.
    EXPECT_EQ(v->size(), 4);

    v->removeElementAt(1);  // later elements move down
    ASSERT_EQ(v->size(), 3);
    EXPECT_EQ(valueOf(v->elementAt(1)), 3);
    // Removing the element holding 2 leaves the Tracked objects 1 and 3 alive beside the null
    // slot.
    EXPECT_EQ(Tracked::alive, 2);  // the removed element was released
    v.reset();
    EXPECT_EQ(Tracked::alive, 0);  // the destructor releases every element

    Ref<Vector> none;
    // Calling through a null Ref raises NullPointerException.
    EXPECT_EQ(raisedText([&] { (void)none->size(); }), "java.lang.NullPointerException");
}

TEST_F(RuntimeLibTest, HashtableReplacesOnEqualKeysAndKeepsInsertionOrder) {
    Ref<Hashtable> h = make<Hashtable>();
    // put returns the previous value for the key, or null when the key is new.
    EXPECT_TRUE(h->put(make<Integer>(7), make<Tracked>(70)).isNull());
    EXPECT_TRUE(h->put(u"seven"_js, make<Tracked>(700)).isNull());
    EXPECT_TRUE(h->put(make<Integer>(3), make<Tracked>(30)).isNull());
    EXPECT_EQ(h->size(), 3);

    // An equal but distinct Integer (and String) key finds and replaces the pair.
    Ref<Object> old = h->put(make<Integer>(7), make<Tracked>(71));
    EXPECT_EQ(valueOf(old), 70);
    old = h->put(String::fromWide(u"seven"), make<Tracked>(701));
    EXPECT_EQ(valueOf(old), 700);
    old.reset();
    EXPECT_EQ(h->size(), 3);
    // The live values are 71, 701 and 30; 70 went when old was reassigned and 700 when old was
    // reset.
    EXPECT_EQ(Tracked::alive, 3);  // replaced values released once the caller drops them

    EXPECT_EQ(valueOf(h->get(make<Integer>(7))), 71);
    EXPECT_EQ(valueOf(h->get(String::fromWide(u"seven"))), 701);
    EXPECT_EQ(valueOf(h->get(make<Integer>(3))), 30);
    EXPECT_TRUE(h->get(make<Integer>(4)).isNull());
    // An Integer never equals a String with the same digits.
    EXPECT_TRUE(h->get(u"3"_js).isNull());

    EXPECT_EQ(raisedText([&] { (void)h->get(nullptr); }), "java.lang.NullPointerException");
    // A null key and a null value are both refused, and the refused calls leave the size at three.
    EXPECT_EQ(raisedText([&] { (void)h->put(nullptr, make<Integer>(1)); }), "java.lang.NullPointerException");
    EXPECT_EQ(raisedText([&] { (void)h->put(make<Integer>(1), nullptr); }), "java.lang.NullPointerException");
    EXPECT_EQ(h->size(), 3);
    h.reset();
    EXPECT_EQ(Tracked::alive, 0);
}

// The stored key is asked, in insertion order; the first match wins.
TEST_F(RuntimeLibTest, HashtableAsksStoredKeysInInsertionOrder) {
    struct Key : Object {
        Key(std::vector<int32_t>* log, int32_t id, bool matches) : log(log), id(id), matches(matches) {}
        // Logs which stored key was asked and answers from the matches flag, ignoring the
        // argument.
        bool equals(const Ref<Object>&) override {
            log->push_back(id);
            return matches;
        }
        std::vector<int32_t>* log;
        int32_t id;
        bool matches;
    };
    std::vector<int32_t> asked;
    Ref<Hashtable> h = make<Hashtable>();
    Ref<Key> k2 = make<Key>(&asked, 2, false);
    // Each put asks the keys already stored; keys 1 and 2 answer false at this point, so every put
    // adds a new entry.
    h->put(make<Key>(&asked, 1, false), make<Integer>(10));
    h->put(k2, make<Integer>(20));
    h->put(make<Key>(&asked, 3, true), make<Integer>(30));
    EXPECT_EQ(h->size(), 3);
    // Key 2 starts matching only now; key 3 already matches, so the order of asking decides which
    // value comes back.
    k2->matches = true;
    asked.clear();
    // The probe is an Integer, yet key 2 matches because the stored key's equals is the one
    // called; 20 comes back and key 3 is never asked.
    EXPECT_EQ(cast<Integer>(h->get(make<Integer>(0)))->value, 20);
    EXPECT_EQ(asked, (std::vector<int32_t>{1, 2}));
}

TEST_F(RuntimeLibTest, RandomKnownSequences) {
    struct Case {
        int64_t seed;
        std::vector<int32_t> first;
    };
    // Values of java.util.Random for these seeds.
    const std::vector<Case> cases = {
        {0, {-1155484576, -723955400, 1033096058}},
        {42, {-1170105035}},
    };
    for (const Case& c : cases) {
        Random r(c.seed);
        for (size_t i = 0; i < c.first.size(); ++i) EXPECT_EQ(r.nextInt(), c.first[i]) << c.seed << " #" << i;
    }
    // Two generators with the same negative seed must stay in step for 100 draws.
    Random a(-123456789012345LL), b(-123456789012345LL);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(a.nextInt(), b.nextInt());
    // The seed is XORed with 0x5DEECE66D as in java.util.Random, so seed 0 leaves exactly that
    // constant.
    EXPECT_EQ(Random(0).seed, 0x5DEECE66DLL);
    EXPECT_EQ(raisedText([] { Random(1).nextInt(0); }),
              "java.lang.IllegalArgumentException: bound must be positive");
}

TEST_F(RuntimeLibTest, SystemServices) {
    const int64_t t0 = System::currentTimeMillis();
    EXPECT_GT(t0, 1600000000000LL);  // after 2020: real wall-clock milliseconds
    Thread::sleep(0);
    // Zero, negative and the most negative durations all return without raising.
    Thread::sleep(-5);
    Thread::sleep(INT64_MIN);
    const auto start = std::chrono::steady_clock::now();
    Thread::sleep(3);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(3));
    EXPECT_GE(System::currentTimeMillis(), t0);

    Arr<int32_t> a = newIntArray(4);
    for (int32_t i = 0; i < 4; ++i) a[i] = i;
    // Overlapping ranges copy as if through a temporary: {0,1,2,3} becomes {0,0,1,2}, where a
    // forward element-by-element copy would give {0,0,0,0}.
    System::arraycopy(a, 0, a, 1, 3);
    EXPECT_EQ(a[3], 2);
    // Two calls give two different objects.
    EXPECT_FALSE(Runtime::getRuntime() == Runtime::getRuntime());
}

TEST_F(RuntimeLibTest, PrintlnAndCatchReporter) {
    System::out->println(String::fromWide(u"caf\u00e9"));
    // A null argument prints the line "null".
    System::out->println(nullptr);
    Ref<Throwable> e = newRuntimeException(String::fromWide(u"boom"));
    reportCaughtException(e, u"play"_js);
    reportCaughtException(e, nullptr);
    EXPECT_EQ(raisedText([] { reportCaughtException(nullptr, u"ctx"_js); }), "java.lang.NullPointerException");
    // Each report writes an ERROR line with the context, null shown as "null", then the exception
    // line; with a null exception only the ERROR line is written before NullPointerException is
    // raised.
    const std::vector<std::string> expected = {
        "caf\xC3\xA9",
        "null",
        "ERROR: play",
        "exception: java.lang.RuntimeException: boom",
        "ERROR: null",
        "exception: java.lang.RuntimeException: boom",
        "ERROR: ctx",
    };
    EXPECT_EQ(fakeHost().logLines, expected);
}

}  // namespace
}  // namespace dkv
