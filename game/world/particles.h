// Procedural weather and ambient particles of the scene. Every random number
// comes from the shared game generator; the number and order of draws is part
// of the replayable game.
#pragma once

namespace dkv {

// Places every level particle whose picture is negative (three draws each).
void respawnLevelParticles(bool initial);
// Rain with lightning flashes (levels 2 and 3, in a rain zone): the drops are
// set up once per level (120 draws), then one flash draw per frame.
void paintParticlesB();

}  // namespace dkv
