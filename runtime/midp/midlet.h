// The application object: one per run, made and held by the bridge. Its
// end notice sets a flag kept here that the bridge reads after each call.
#pragma once

#include "runtime/object.h"
#include "runtime/string.h"

namespace dkv {

class DuskveilMidlet : public Object {
public:
    DuskveilMidlet() noexcept = default;

    // "1.0.1" for exactly "MIDlet-Version"; null for every other key and null.
    Ref<String> getAppProperty(const Ref<String>& key);
    // The game has ended: sets the finished flag; nothing else.
    void notifyDestroyed();

    // The finished flag (false at program start).
    static bool isFinished() noexcept;
    // Clears the flag (a fresh start of the game in the same process).
    static void clearFinished() noexcept;
};

}  // namespace dkv
