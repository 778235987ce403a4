// Object model: counting, Ref semantics, exceptions, throw hook, casts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/object.h"
#include "runtime/string.h"
#include "tests/support/fake_host.h"
#include "tests/support/java_test_helpers.h"

namespace dkv {
namespace {

// Counts live probes and records destruction order by id.
std::vector<int>& destroyed() {
    // The log outlives each test; RefTest clears it in SetUp.
    static std::vector<int> log;
    return log;
}

// Each Probe logs its id on destruction, which shows when, and in what order, objects are freed.
class Probe : public Object {
public:
    explicit Probe(int id) : id(id) {}
    ~Probe() override { destroyed().push_back(id); }
    int id;
};

// A second Object subclass, unrelated to Probe, for the failing cast and instanceOf cases.
class OtherProbe : public Object {};

class RefTest : public ::testing::Test {
protected:
    void SetUp() override { destroyed().clear(); }
};

TEST_F(RefTest, MakeAdoptsCreationCountAndLastReleaseDestroysAtOnce) {
    // `make` gives an object counted once, with no extra increment; a copy raises the count to 2
    // and its scope end lowers it back to 1.
    Ref<Probe> a = make<Probe>(1);
    EXPECT_EQ(a->refCount, 1);
    {
        Ref<Probe> b = a;
        EXPECT_EQ(a->refCount, 2);
    }
    EXPECT_EQ(a->refCount, 1);
    EXPECT_TRUE(destroyed().empty());
    // `reset` on the last holder destroys the object at once, not later.
    a.reset();
    EXPECT_TRUE(a.isNull());
    EXPECT_EQ(destroyed(), std::vector<int>{1});
}

TEST_F(RefTest, AdoptAndShareConstructors) {
    // A new object already has count 1: kAdopt takes that count without adding to it, while kShare
    // and `refTo` each add one.
    Probe* raw = new Probe(2);  // count 1, owned by nobody yet
    Ref<Probe> owner(kAdopt, raw);
    EXPECT_EQ(raw->refCount, 1);
    {
        Ref<Probe> shared(kShare, raw);
        EXPECT_EQ(raw->refCount, 2);
        Ref<Probe> self = refTo(raw);
        EXPECT_EQ(raw->refCount, 3);
    }
    EXPECT_EQ(raw->refCount, 1);
    EXPECT_TRUE(destroyed().empty());
    // Assigning nullptr drops the owner's count to 0 and destroys the Probe.
    owner = nullptr;
    EXPECT_EQ(destroyed(), std::vector<int>{2});
}

TEST_F(RefTest, SelfAssignmentKeepsObjectAlive) {
    Ref<Probe> a = make<Probe>(3);
    Ref<Probe>& alias = a;
    // Copy-assigning a Ref to itself keeps the count at 1 and the object alive, so the new target
    // is kept before the old one is dropped.
    a = alias;
    ASSERT_FALSE(a.isNull());
    EXPECT_EQ(a->refCount, 1);
    a = std::move(alias);  // move onto itself does nothing
    ASSERT_FALSE(a.isNull());
    EXPECT_EQ(a->id, 3);
    EXPECT_TRUE(destroyed().empty());
}

// A Probe holding a reference to the next Probe, for the chain case below.
struct Node : Probe {
    explicit Node(int id) : Probe(id) {}
    Ref<Probe> next;
};

TEST_F(RefTest, AssignCountsNewTargetBeforeReleasingOld) {
    // `cur` is the only holder of node 1, node 1 the only holder of node 2:
    // stepping `cur = cur->next` frees node 1 while node 2 must survive.
    Ref<Probe> cur = make<Node>(1);
    static_cast<Node*>(cur.get())->next = make<Probe>(2);
    // The right-hand side is a field of node 1. Node 2 must gain its count before node 1 is
    // released: destroying node 1 drops its `next`, which would otherwise be node 2's only holder.
    // Afterwards only node 1 is gone, and node 2 has count 1.
    cur = static_cast<Node*>(cur.get())->next;
    EXPECT_EQ(destroyed(), std::vector<int>{1});
    ASSERT_FALSE(cur.isNull());
    EXPECT_EQ(cur->id, 2);
    EXPECT_EQ(cur->refCount, 1);
}

TEST_F(RefTest, MoveLeavesSourceNullAndUpcastConverts) {
    Ref<Probe> a = make<Probe>(6);
    // A move hands the count across unchanged and leaves the source null; `Ref<Probe>` converts to
    // `Ref<Object>`.
    Ref<Object> o = std::move(a);
    EXPECT_TRUE(a.isNull());
    EXPECT_EQ(o->refCount, 1);
    Ref<Object> copy = o;
    // `==` and `!=` compare the objects held, and a null Ref equals nullptr.
    EXPECT_TRUE(copy == o);
    EXPECT_FALSE(copy != o);
    EXPECT_TRUE(a == nullptr);
}

TEST_F(RefTest, NullAccessRaisesNullPointerException) {
    Ref<Probe> none;
    try {
        (void)none->id;
        FAIL() << "no exception";
    } catch (const JavaThrow& t) {
        EXPECT_STREQ(t.exception->className, "java.lang.NullPointerException");
        EXPECT_EQ(toUtf8(t.exception->toString()), "java.lang.NullPointerException");
    }
}

TEST_F(RefTest, CastWithTypeTest) {
    Ref<Object> none;
    // Casting a null reference gives null without throwing, and instanceOf on null is false.
    EXPECT_NO_THROW(EXPECT_TRUE(cast<Probe>(none).isNull()));
    Ref<Object> p = make<Probe>(7);
    Ref<Probe> back = cast<Probe>(p);
    EXPECT_EQ(back->id, 7);
    // A successful cast shares the object, so the count goes up to 2.
    EXPECT_EQ(p->refCount, 2);
    EXPECT_TRUE(instanceOf<Probe>(p));
    EXPECT_FALSE(instanceOf<OtherProbe>(p));
    EXPECT_FALSE(instanceOf<Probe>(none));
    try {
        // Casting to an unrelated class throws ClassCastException.
        cast<OtherProbe>(p);
        FAIL() << "no exception";
    } catch (const JavaThrow& t) {
        EXPECT_STREQ(t.exception->className, "java.lang.ClassCastException");
    }
}

TEST(ObjectTest, DefaultSlots) {
    Ref<Object> a = make<OtherProbe>();
    Ref<Object> b = make<OtherProbe>();
    // The default `equals` compares identity and is false for null; `hashCode` is the address
    // shifted right by 4 and cut to 32 bits; `toString` gives "Object".
    EXPECT_TRUE(a->equals(a));
    EXPECT_FALSE(a->equals(b));
    EXPECT_FALSE(a->equals(Ref<Object>()));
    EXPECT_EQ(a->hashCode(), static_cast<int32_t>(reinterpret_cast<uintptr_t>(a.get()) >> 4));
    EXPECT_TRUE(a->toString()->contentEquals(u"Object"));
}

// ---- exceptions -----------------------------------------------------------------

using test::raisedText;

TEST(ExceptionTest, TextsOfTheNamedThrowers) {
    struct Case {
        void (*raise)();
        const char* text;
    };
    // The text is the class name, then ": " and the message when there is one; an empty or null
    // message adds nothing, and newEOFException carries the message "EOF".
    const Case cases[] = {
        {[] { throwNullPointer(); }, "java.lang.NullPointerException"},
        {[] { throwArrayIndexOutOfBounds(-1, 3); }, "java.lang.ArrayIndexOutOfBoundsException: -1 (length 3)"},
        {[] { throwArrayIndexOutOfBounds(INT32_MIN, INT32_MAX); },
         "java.lang.ArrayIndexOutOfBoundsException: -2147483648 (length 2147483647)"},
        {[] { throwArithmetic(); }, "java.lang.ArithmeticException: / by zero"},
        {[] { throwNegativeArraySize(); }, "java.lang.NegativeArraySizeException"},
        {[] { throwClassCast(); }, "java.lang.ClassCastException"},
        {[] { throwStringIndexOutOfBounds(-5); }, "java.lang.StringIndexOutOfBoundsException: -5"},
        {[] { throwOutOfMemory(); }, "java.lang.OutOfMemoryError"},
        {[] { throwJava("java.io.IOException", std::string("missing resource ") + "logo.png"); },
         "java.io.IOException: missing resource logo.png"},
        {[] { throwJava("javax.microedition.rms.RecordStoreException", "save failed"); },
         "javax.microedition.rms.RecordStoreException: save failed"},
        {[] { throw JavaThrow{newEOFException()}; }, "java.io.EOFException: EOF"},
        {[] { throw JavaThrow{newRuntimeException(String::fromWide(u""))}; }, "java.lang.RuntimeException"},
        {[] { throw JavaThrow{newRuntimeException(Ref<String>())}; }, "java.lang.RuntimeException"},
    };
    for (const Case& c : cases) EXPECT_EQ(raisedText(c.raise), c.text);
}

TEST(ExceptionTest, MessageIsWidenedBytePerUnit) {
    try {
        // Each byte becomes one UTF-16 unit without UTF-8 decoding, so C3 A9 stays two units
        // instead of becoming é; throwJava with this class name gives a RuntimeException.
        throwJava("java.lang.IllegalStateException", "\xE9t\xC3\xA9");
    } catch (const JavaThrow& t) {
        EXPECT_EQ(t.exception->message->text(), std::u16string(u"\u00E9t\u00C3\u00A9"));
        EXPECT_STREQ(t.exception->className, "java.lang.IllegalStateException");
        EXPECT_NE(dynamic_cast<RuntimeException*>(t.exception.get()), nullptr);
    }
}

// What the throw hook received, kept in a static so the capture-free lambda below can reach it.
struct HookRecord {
    std::vector<std::string> classNames;
    std::vector<std::string> messages;
};
HookRecord& hookRecord() {
    static HookRecord r;
    return r;
}

TEST(ExceptionTest, ThrowHookSeesRuntimeExceptionsButNotEndOfStream) {
    hookRecord() = {};
    // The hook gets each exception's class name and message; the test expects calls for the
    // arithmetic and null-dereference cases only, with an empty message for the null dereference,
    // and none for the EOFException thrown directly.
    throwHook = [](const char* className, const char* message) {
        hookRecord().classNames.push_back(className);
        hookRecord().messages.push_back(message);
    };
    try {
        throwArithmetic();
    } catch (const JavaThrow&) {
    }
    try {
        Ref<Object>()->hashCode();
    } catch (const JavaThrow&) {
    }
    try {
        throw JavaThrow{newEOFException()};
    } catch (const JavaThrow&) {
    }
    // The hook is cleared before checking, so later tests do not write to this record.
    throwHook = nullptr;
    EXPECT_EQ(hookRecord().classNames,
              (std::vector<std::string>{"java.lang.ArithmeticException", "java.lang.NullPointerException"}));
    EXPECT_EQ(hookRecord().messages, (std::vector<std::string>{"/ by zero", ""}));
}

TEST(ExceptionTest, PrintStackTraceLogsOneLine) {
    // The fake host is reset first, so the log holds only the line written here.
    test::resetFakeHost();
    try {
        throwJava("java.lang.IllegalArgumentException", "image size");
    } catch (const JavaThrow& t) {
        // `printStackTrace` logs one line through the host: "exception: " followed by the
        // exception's text.
        t.exception->printStackTrace();
    }
    EXPECT_EQ(test::fakeHost().logLines,
              std::vector<std::string>{"exception: java.lang.IllegalArgumentException: image size"});
}

}  // namespace
}  // namespace dkv
