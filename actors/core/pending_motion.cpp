// Stand-ins for services built on other branches (tile layers, math,
// actor tables, animation boxes, state entry, creation, strike tests), so
// that the motion code links and can be tested on its own. Each is the
// smallest body its users need. This file goes when those branches join.
#include "actors/core/actor.h"
#include "game/flow/game_statics.h"
#include "game/world/actor_tables.h"
#include "game/world/game_math.h"
#include "game/world/tile_layers.h"
#include "runtime/java_math.h"
#include "runtime/random.h"
#include "sprites/frame_sheet.h"

namespace dkv {







// Own push-out bits, plus 2 or 1 for a touching enemy on the right or left.
int32_t Actor::hitTestPaintList() {
    int32_t s = collideWithActors();
    for (int32_t i = isub(Game::s_paintListCount, 1); i >= 0; --i) {
        const Ref<Actor> q = Game::s_paintList[i];
        if (q.isNull() || q.get() == this || !q->isTypeGroupC()) continue;
        if (!rectsOverlap(q->collisionBounds, collisionBounds) || q->standingOn.get() == this) continue;
        s |= positionX < q->positionX ? 2 : 1;
        break;
    }
    return s;
}

}  // namespace dkv
