// Actor construction, destruction and the field walk.
#include "actors/core/actor.h"

#include "sprites/frame_sheet.h"

namespace dkv {

Actor::Actor() noexcept = default;

Actor::~Actor() {
    // Reference fields in reverse order of declaration. Each reset may run
    // the destructor of the released object (a linked actor) at once.
    holder.reset();
    strikeBounds.reset();
    auxActor.reset();
    standingOn.reset();
    child5.reset();
    child4.reset();
    child3.reset();
    child2.reset();
    child1.reset();
    child0.reset();
    attachedActor.reset();
    linkedActor.reset();
    sprite.reset();
    points.reset();
    zoneBounds.reset();
    auxBounds.reset();
    attackBounds.reset();
    collisionBounds.reset();
}

void Actor::visitFields(StaticVisitor& v) const {
#define ACTOR_FIELD(type, name, key, start) visitValue(v, {key, #name}, name);
#include "actors/core/actor_fields.def"
}

}  // namespace dkv
