// Least bodies of the operations that the bosses call and whose own code
// comes with the boss defeat and the cell blocks.
#include "actors/core/actor.h"

namespace dkv {

// No event actors to retire yet.
void Actor::clearEventActors() {}

// A cell block with all its cells intact, without the measures of its box.
void Actor::spawnType61At(int32_t anim, int32_t x, int32_t y, int32_t cells) {
    Ref<Actor> block = createActor(61, 38, anim, 0, 0, 101, false);
    block->positionX = x;
    block->positionY = y;
    block->points = newIntArray(cells);
    block->layer = 319;
}

}  // namespace dkv
