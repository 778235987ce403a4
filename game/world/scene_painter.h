// The scene painter: the world layers, actors, effects and HUD of one frame.
#pragma once

namespace dkv {

void s_paintActors();

}  // namespace dkv
