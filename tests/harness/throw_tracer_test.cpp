/*
 * Tests the tracer that writes a "[throw] " header and indented frame lines for each Java
 * exception raised, up to a budget. formatFrameLine builds one frame line; installThrowTracer,
 * setThrowTraceStream and setThrowTraceBudget together send the first budget throws to a chosen
 * stream; symbolNameAt turns an address into a function name. The tests that change the global
 * hook or stream set them back before checking, so no trace reaches later tests.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "harness/throw_tracer.h"
#include "runtime/object.h"
#include "tests/support/java_test_helpers.h"

namespace dkv::harness {
namespace {

using dkv::test::readAll;
using dkv::test::splitLines;

TEST(ThrowTracer, FrameLineFormat) {
    EXPECT_EQ(formatFrameLine("dkv::Actor::update", "", 0), "    dkv::Actor::update\n");
    EXPECT_EQ(formatFrameLine("", "", 0), "    ?\n");
    // A path with backslashes is cut to its file name, while a path with forward slashes below
    // stays whole.
    EXPECT_EQ(formatFrameLine("f", "C:\\src\\actor.cpp", 120), "    f (actor.cpp:120)\n");
    EXPECT_EQ(formatFrameLine("f", "actor.cpp", 7), "    f (actor.cpp:7)\n");
    EXPECT_EQ(formatFrameLine("f", "/work/src/actor.cpp", 7), "    f (/work/src/actor.cpp:7)\n");
}

// Kept out of line so it shows as a frame of its own and has an address of its own for
// symbolNameAt.
[[gnu::noinline]] void raiseFromHere(int n) {
    if (n > 0) throwJava("java.lang.IllegalStateException", "test");
}

TEST(ThrowTracer, ReportsTheFirstBudgetThrowsWithNames) {
    std::FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    // installThrowTracer replaces the global hook; it is put back after the loop.
    ThrowHook saved = throwHook;
    setThrowTraceStream(f);
    // Three throws against a budget of two: every throw is still caught, but only two blocks are
    // written and the budget ends at 0.
    setThrowTraceBudget(2);
    installThrowTracer();
    int caught = 0;
    for (int i = 0; i < 3; ++i) {
        try {
            raiseFromHere(1);
        } catch (const JavaThrow&) {
            ++caught;
        }
    }
    throwHook = saved;
    setThrowTraceStream(nullptr);
    EXPECT_EQ(caught, 3);
    EXPECT_EQ(throwTraceBudget(), 0);

    std::vector<std::string> lines = splitLines(readAll(f));
    std::fclose(f);
    std::vector<size_t> headers;
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].rfind("[throw] ", 0) == 0) headers.push_back(i);
    ASSERT_EQ(headers.size(), 2u);
    EXPECT_EQ(lines[headers[0]], "[throw] java.lang.IllegalStateException");
    EXPECT_EQ(headers[0], 0u);
    // Both blocks come from the same call path, so the second must have as many frame lines as the
    // first.
    size_t frames = headers[1] - headers[0] - 1;
    EXPECT_GE(frames, 2u);
    EXPECT_LE(frames, 10u);
    EXPECT_EQ(lines.size() - headers[1] - 1, frames);
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i != headers[0] && i != headers[1]) {
            EXPECT_EQ(lines[i].rfind("    ", 0), 0u) << lines[i];
        }
    }
    // The frames start at the runtime's raiser (how many of its own helpers
    // show depends on inlining), so the caller shows among the first three.
    bool callerShown = false;
    // Only the first three frames of the first block are searched.
    for (size_t i = 1; i <= 3 && i < headers[1]; ++i)
        callerShown = callerShown || lines[i].find("raiseFromHere") != std::string::npos;
    EXPECT_TRUE(callerShown) << lines[1] << "\n" << lines[2];
}

TEST(ThrowTracer, ZeroBudgetPrintsNothing) {
    std::FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    setThrowTraceStream(f);
    setThrowTraceBudget(0);
    traceThrow("java.lang.NullPointerException", nullptr);
    // A negative budget prints nothing either.
    setThrowTraceBudget(-4);
    traceThrow("java.lang.NullPointerException", nullptr);
    setThrowTraceStream(nullptr);
    EXPECT_EQ(readAll(f), "");
    std::fclose(f);
}

TEST(ThrowTracer, NamesFunctionsOfTheProgram) {
    // One byte past the start, so the lookup must resolve an address inside the function.
    std::string name = symbolNameAt(reinterpret_cast<const char*>(&raiseFromHere) + 1);
    EXPECT_NE(name.find("raiseFromHere"), std::string::npos) << name;
    // The first "(" in the name, if any, must open "(anonymous namespace)", so a name that lost
    // its namespace path but kept a parameter list fails.
    EXPECT_EQ(name.find('('), name.find("(anonymous namespace)")) << name;
}

}  // namespace
}  // namespace dkv::harness
