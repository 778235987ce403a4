// The actor update pass: one tick of every actor in the update list.
#pragma once

namespace dkv {

void updateActors();

}  // namespace dkv
