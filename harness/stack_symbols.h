// The throw tracer's view of the stack: capturing return addresses and
// naming the code they point into. One back end per platform:
// harness/win32/ (the debug-help library) and harness/elf/ (the program's
// own ELF symbol table). Exactly one of them is linked into a program.
#pragma once

#include <string>

namespace dkv::harness {

// Fills `frames` with at most `max` return addresses of the calling thread's
// stack, innermost first, leaving out the caller of captureStack and the
// `skip` frames above it. Returns the number filled.
int captureStack(void** frames, int max, int skip) noexcept;

// Name of the function that holds `address` ("" when unknown) and, where the
// platform gives it, its source file and line (file "" when unknown). Names
// are given without return type and parameter list ("dkv::Actor::update").
void describeAddress(const void* address, std::string& name, std::string& file, unsigned long& line);

}  // namespace dkv::harness
