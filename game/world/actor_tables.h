// The actor tables and lists of the running level.
#pragma once

#include "runtime/object.h"

namespace dkv {

class Actor;

// Takes an actor out of the game; a null or already removed actor is ignored.
void removeActor(const Ref<Actor>& actor);

}  // namespace dkv
