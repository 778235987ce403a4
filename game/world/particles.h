// Procedural weather and ambient particles of the scene. Every random number
// comes from the shared game generator; the number and order of draws is part
// of the replayable game.
#pragma once

namespace dkv {

// Drifting sprites of levels 0 and 1 (three, in level space): painted and
// moved each frame; one that left the view is respawned on a later frame.
void paintAmbientParticles();
// Places every drifting sprite whose picture is negative (four draws each):
// across the view when `initial`, else to the right of it.
void respawnAmbientParticles(bool initial);
// Places every level particle whose picture is negative (three draws each).
void respawnLevelParticles(bool initial);
// Rain with lightning flashes (levels 2 and 3, in a rain zone): the drops are
// set up once per level (120 draws), then one flash draw per frame.
void paintParticlesB();
// Rising sprites of levels 6 to 9 (twenty, in screen space): set up once per
// level (120 draws), then one draw per sprite and frame while they move.
void paintParticlesA();

}  // namespace dkv
