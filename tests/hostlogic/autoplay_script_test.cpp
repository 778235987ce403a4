/*
 * Tests AutoplaySchedule, which reads scripts of "tick op code" triples split by any whitespace;
 * addScript returns how many triples it kept, stopping at the first bad one. apply sends a tick's
 * events in file order, "+" as a press and each other op tested as a release, to a RecordingSink
 * that lists them as "+code" or "-code".
 */
#include <gtest/gtest.h>

#include "host/autoplay_script.h"
#include "recording_sink.h"

using namespace dkv::host;

TEST(AutoplayScript, ParsesTriplesAndKeepsFileOrderWithinATick) {
    AutoplaySchedule s;
    // Five triples are kept, tick -3 included.
    EXPECT_EQ(s.addScript("5 + 49\n 2\t+ -1\r\n5 release 49 5 + 50\n-3 + 1"), 5u);
    RecordingSink sink;
    s.apply(5, sink);
    EXPECT_EQ(sink.take(), (Events{"+49", "-49", "+50"}));
    s.apply(2, sink);
    s.apply(-3, sink);
    s.apply(4, sink);
    // Ticks 2 and -3 give one press each; tick 4 gives none.
    EXPECT_EQ(sink.take(), (Events{"+-1", "+1"}));
}

TEST(AutoplayScript, StopsAtTheFirstBadTriple) {
    struct Case {
        const char* text;
        size_t kept;
    };
    const Case cases[] = {
        {"", 0},
        {"   \n\t ", 0},
        {"1 + 2 3 +", 1},                               // incomplete last triple
        {"1 + 2 x + 3 4 + 5", 1},                       // tick not a number
        {"1 + 2 3 + 4.5 6 + 7", 1},                     // code not a whole number
        {"1 + 2147483647 2 - -2147483648 3 + 2147483648 4 + 1", 2},  // code beyond 32 bits
        {"9223372036854775807 + 1 -9223372036854775808 + 1 9223372036854775808 + 1", 2},
        {"1 + + 2 + 3", 0},                             // a sign alone
        {"1 ++ 2", 1},                                  // "++" is a release token
    };
    for (const Case& c : cases) {
        AutoplaySchedule s;
        EXPECT_EQ(s.addScript(c.text), c.kept) << c.text;
        EXPECT_EQ(s.size(), c.kept) << c.text;
    }
}

TEST(AutoplayScript, OnlyPlusPresses) {
    AutoplaySchedule s;
    // "++", "-" and "+x" all count as releases.
    s.addScript("0 + 1 0 ++ 2 0 - 3 0 +x 4");
    RecordingSink sink;
    s.apply(0, sink);
    EXPECT_EQ(sink.take(), (Events{"+1", "-2", "-3", "-4"}));
}

TEST(AutoplayScript, SecondScriptAddsAfterTheFirst) {
    AutoplaySchedule s;
    s.addScript("1 + 10");
    // Events of a later script follow those of the earlier one at the same tick.
    s.addScript("1 - 10 0 + 11");
    RecordingSink sink;
    s.apply(1, sink);
    EXPECT_EQ(sink.take(), (Events{"+10", "-10"}));
}
