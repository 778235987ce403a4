// java.io.PrintStream behind System::out: every println is one host log line.
#pragma once

#include "runtime/object.h"

namespace dkv {

class PrintStream : public Object {
public:
    PrintStream() noexcept = default;

    // One hostLog line with the UTF-8 of s (a null s logs "null").
    void println(const Ref<String>& s);
};

}  // namespace dkv
