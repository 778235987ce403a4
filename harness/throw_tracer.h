// Throw tracer of "--trace-throws": installed as the runtime's throw hook,
// it prints "[throw] <class name>" and up to ten symbolised frames of the
// stack that raised the Java exception, for the first N throws of the run.
//
//   [throw] java.lang.NullPointerException
//       dkv::throwNullPointer (object.cpp:120)
//       dkv::Actor::update
//       ?
//
// Windows reads names and source lines through the debug-help library;
// other systems read the function names from the program's own symbol table
// (no source lines). A frame without a name prints "?".
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace dkv::harness {

// Throws still to report; 0 or less: none.
void setThrowTraceBudget(int32_t budget) noexcept;
int32_t throwTraceBudget() noexcept;
// Where the trace goes (stderr unless a test changes it).
void setThrowTraceStream(std::FILE* stream) noexcept;

// The hook (signature of dkv::ThrowHook). Never throws.
void traceThrow(const char* className, const char* message) noexcept;

// Installs traceThrow as the runtime's throw hook.
void installThrowTracer() noexcept;

// One frame line: "    " + name (or "?" when empty) + " (file:line)" when
// file is not empty + "\n". `file` is shortened to the text after the last
// backslash.
std::string formatFrameLine(const std::string& name, const std::string& file, unsigned long line);

// Name of the function that holds `address` ("" when unknown); for tests.
std::string symbolNameAt(const void* address);

}  // namespace dkv::harness
