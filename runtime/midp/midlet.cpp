/*
 * Keeps one process-wide finished flag; notifyDestroyed sets it, and the static calls let the
 * bridge poll it and clear it on restart.
 */
#include "runtime/midp/midlet.h"

namespace dkv {

namespace {
bool g_finished = false;
}  // namespace

Ref<String> DuskveilMidlet::getAppProperty(const Ref<String>& key) {
    if (key && key->contentEquals(u"MIDlet-Version")) return u"1.0.1"_js;
    return Ref<String>();
}

void DuskveilMidlet::notifyDestroyed() { g_finished = true; }

bool DuskveilMidlet::isFinished() noexcept { return g_finished; }

void DuskveilMidlet::clearFinished() noexcept { g_finished = false; }

}  // namespace dkv
