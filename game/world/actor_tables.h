// The actor tables of the running level.
#pragma once

#include "runtime/object.h"

namespace dkv {

class Actor;

// Takes an actor out of the level's tables (an actor that is gone already:
// nothing happens).
void removeActor(const Ref<Actor>& actor);

}  // namespace dkv
