// Actor construction, destruction and the field walk.
#include "actors/core/actor.h"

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
    v.visitInt({"a", "fixedX"}, fixedX);
    v.visitInt({"b", "fixedY"}, fixedY);
    v.visitInt({"c", "flags"}, flags);
    v.visitInt({"animationId", "animationId"}, animationId);
    v.visitInt({"g", "pendingAnimationId"}, pendingAnimationId);
    v.visitInt({"h", "frameIndex"}, frameIndex);
    v.visitInt({"i", "frameTime"}, frameTime);
    v.visitIntArray({"collisionBounds", "collisionBounds"}, collisionBounds.get());
    v.visitIntArray({"k", "attackBounds"}, attackBounds.get());
    v.visitIntArray({"l", "auxBounds"}, auxBounds.get());
    v.visitIntArray({"m", "zoneBounds"}, zoneBounds.get());
    v.visitIntArray({"n", "points"}, points.get());
    v.visitBool({"o", "boundsDirty"}, boundsDirty);
    v.visitRef({"p", "sprite"}, asObject(sprite));
    v.visitRef({"q", "linkedActor"}, asObject(linkedActor));
    v.visitRef({"r", "attachedActor"}, asObject(attachedActor));
    v.visitRef({"s", "child0"}, asObject(child0));
    v.visitRef({"t", "child1"}, asObject(child1));
    v.visitRef({"u", "child2"}, asObject(child2));
    v.visitRef({"v", "child3"}, asObject(child3));
    v.visitRef({"w", "child4"}, asObject(child4));
    v.visitRef({"x", "child5"}, asObject(child5));
    v.visitInt({"y", "childUid0"}, childUid0);
    v.visitInt({"z", "childUid1"}, childUid1);
    v.visitInt({"A", "childUid2"}, childUid2);
    v.visitInt({"B", "childUid3"}, childUid3);
    v.visitInt({"C", "childUid4"}, childUid4);
    v.visitInt({"D", "childUid5"}, childUid5);
    v.visitInt({"G", "velocityX"}, velocityX);
    v.visitInt({"H", "velocityY"}, velocityY);
    v.visitInt({"I", "accelX"}, accelX);
    v.visitInt({"J", "accelY"}, accelY);
    v.visitInt({"positionX", "positionX"}, positionX);
    v.visitInt({"positionY", "positionY"}, positionY);
    v.visitBool({"M", "autoScrolls"}, autoScrolls);
    v.visitBool({"N", "flagN"}, flagN);
    v.visitBool({"O", "solid"}, solid);
    v.visitBool({"P", "flagP"}, flagP);
    v.visitBool({"Q", "stopRequested"}, stopRequested);
    v.visitBool({"R", "flagR"}, flagR);
    v.visitBool({"S", "flagS"}, flagS);
    v.visitRef({"T", "standingOn"}, asObject(standingOn));
    v.visitRef({"U", "auxActor"}, asObject(auxActor));
    v.visitInt({"ac", "targetX"}, targetX);
    v.visitInt({"ad", "targetY"}, targetY);
    v.visitBool({"ae", "flagAe"}, flagAe);
    v.visitInt({"af", "listIndex"}, listIndex);
    v.visitInt({"ag", "valueAg"}, valueAg);
    v.visitInt({"ak", "screenDistance"}, screenDistance);
    v.visitInt({"al", "activeRadius"}, activeRadius);
    v.visitBool({"facingLeft", "facingLeft"}, facingLeft);
    v.visitInt({"an", "uid"}, uid);
    v.visitInt({"type", "type"}, type);
    v.visitInt({"ap", "layer"}, layer);
    v.visitInt({"aq", "state"}, state);
    v.visitInt({"as", "hitPoints"}, hitPoints);
    v.visitBool({"at", "wasUpdated"}, wasUpdated);
    v.visitInt({"au", "work0"}, work0);
    v.visitInt({"av", "work1"}, work1);
    v.visitInt({"aw", "work2"}, work2);
    v.visitInt({"ax", "work3"}, work3);
    v.visitInt({"ay", "work4"}, work4);
    v.visitInt({"az", "work5"}, work5);
    v.visitInt({"aA", "timerA"}, timerA);
    v.visitInt({"aB", "timerB"}, timerB);
    v.visitInt({"aC", "mode"}, mode);
    v.visitInt({"aD", "hurtTimer"}, hurtTimer);
    v.visitInt({"aF", "tableIndex"}, tableIndex);
    v.visitInt({"aG", "linkUid"}, linkUid);
    v.visitInt({"aH", "variantCode"}, variantCode);
    v.visitInt({"aI", "grade"}, grade);
    v.visitIntArray({"aJ", "strikeBounds"}, strikeBounds.get());
    v.visitInt({"aK", "direction"}, direction);
    v.visitInt({"aL", "subMode"}, subMode);
    v.visitInt({"eA", "boxCenterX"}, boxCenterX);
    v.visitInt({"eB", "boxCenterY"}, boxCenterY);
    v.visitInt({"eC", "headTile"}, headTile);
    v.visitInt({"eD", "groundTile"}, groundTile);
    v.visitInt({"eE", "leftWallTile"}, leftWallTile);
    v.visitInt({"eF", "rightWallTile"}, rightWallTile);
    v.visitInt({"eG", "belowHeadTile"}, belowHeadTile);
    v.visitInt({"eH", "feetTile"}, feetTile);
    v.visitInt({"eI", "underGroundTile"}, underGroundTile);
    v.visitInt({"eJ", "groundTileLeft"}, groundTileLeft);
    v.visitInt({"eK", "groundTileRight"}, groundTileRight);
    v.visitBool({"bL", "onGround"}, onGround);
    v.visitBool({"bN", "hitCeiling"}, hitCeiling);
    v.visitBool({"eL", "blockedLeft"}, blockedLeft);
    v.visitBool({"eM", "blockedRight"}, blockedRight);
    v.visitBool({"eN", "verticalFix"}, verticalFix);
    v.visitBool({"cI", "isHeld"}, isHeld);
    v.visitRef({"cJ", "holder"}, asObject(holder));
    v.visitInt({"eX", "travelDistance"}, travelDistance);
    v.visitBool({"ft", "flagFt"}, flagFt);
    v.visitInt({"fu", "rightBound"}, rightBound);
    v.visitInt({"fv", "leftBound"}, leftBound);
    v.visitInt({"fw", "respawnCount"}, respawnCount);
    v.visitBool({"fx", "flagFx"}, flagFx);
}

}  // namespace dkv
