// java.lang.System, Thread, Runtime and the catch reporter of the game.
#pragma once

#include <cstdint>

#include "runtime/array.h"
#include "runtime/object.h"
#include "runtime/print_stream.h"

namespace dkv {

class System {
public:
    System() = delete;

    // Milliseconds since 1970-01-01 00:00 UTC from the precise wall clock.
    static int64_t currentTimeMillis() noexcept;

    // Java: System.arraycopy (see dkv::arraycopy).
    template <class T>
    static void arraycopy(const Arr<T>& src, int32_t srcPos, const Arr<T>& dst, int32_t dstPos, int32_t length) {
        dkv::arraycopy(src, srcPos, dst, dstPos, length);
    }

    // The one PrintStream of the run, made at program start.
    static Ref<PrintStream> out;
};

class Thread {
public:
    Thread() = delete;

    // Nothing for 0 or less; otherwise blocks until a monotonic clock has
    // passed now + millis, waiting in whole milliseconds (at most a day per
    // wait) and checking again after every wait.
    static void sleep(int64_t millis);
};

class Runtime : public Object {
public:
    Runtime() noexcept = default;

    // A new Runtime each call; it has no operations the game uses.
    static Ref<Runtime> getRuntime();
};

// Catch blocks that report and go on: prints "ERROR: " + context (null reads
// "null") on System::out, then e's printStackTrace (a null e raises
// NullPointerException after the first line).
void reportCaughtException(const Ref<Throwable>& e, const Ref<String>& context);

}  // namespace dkv
