// Actor creation: the level record constructor and init (the common values
// of a level object record and the per-type set-up), run-time actors
// (buildActor, createActor), respawn to the level record, and the small
// reference helpers.
#include <initializer_list>
#include <string>

#include "actors/core/actor.h"
#include "game/flow/game_statics.h"
#include "game/world/actor_tables.h"
#include "game/world/camera.h"
#include "game/world/game_math.h"
#include "game/world/tile_layers.h"
#include "game/world/wide_screen.h"
#include "game/world/resource_pack.h"
#include "runtime/hashtable.h"
#include "runtime/java_math.h"
#include "runtime/string.h"
#include "runtime/system.h"

namespace dkv {

namespace {

// The record value k as a signed 16-bit value.
struct Record {
    // This holds a reference to the record array, so a Record is only valid while that array
    // lives. It is used only inside the init functions.
    const Arr<int16_t>& values;
    int32_t operator()(int32_t k) const { return values[k]; }
    // Positions are read this way, so coordinates from 0 to 65535 survive the signed 16-bit
    // storage.
    int32_t unsignedAt(int32_t k) const { return values[k] & 0xFFFF; }
};

Arr<int32_t> newRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    Arr<int32_t> r = newIntArray(4);
    r[0] = x1;
    r[1] = y1;
    r[2] = x2;
    r[3] = y2;
    return r;
}

// A type-70 ceiling beast whose column has no ceiling to hang from: said
// once per run.
void logCeilingSearchFailed(int32_t uid, int32_t column) {
    // A single function-level flag covers every uid and column, so later failures are silent.
    static bool logged = false;
    if (logged) return;
    logged = true;
    System::out->println(String::fromLatin1("type 70 uid " + std::to_string(uid) + ": no ceiling in column " +
                                            std::to_string(column) + ", kept at its record's position"));
}

}  // namespace

// Not a constructor: init may put the actor in a table (the draw list, the
// tracked actors, an effect's link) and then raise an exception; the actor
// must then stay alive for those tables, which a failed constructor would not
// allow (the object is freed whatever still points at it).
Ref<Actor> Actor::fromRecord(const Arr<int16_t>& record, int32_t recordOffset, int32_t recordLength) {
    Ref<Actor> a = make<Actor>();
    // fromLevel true makes init take the uid from the record and register a respawn row.
    a->init(record, true, recordOffset, recordLength);
    return a;
}

// The fixed list of types is respawnable whatever their flags. Beyond those, only the flag or the
// type-1 and type-11 rules below apply.
bool Actor::isRespawnable() {
    switch (type) {
        case 2: case 3: case 4: case 5: case 13: case 14: case 15: case 70: case 92: case 99:
            return true;
        default:
            break;
    }
    if ((flags & kFlagRespawnable) != 0) return true;
    if (type == 1) return linkUid < 1;
    if (type == 11) {
        const int32_t v = getVariant();
        return v == 2 || v == 0;
    }
    return false;
}

void Actor::init(const Arr<int16_t>& record, bool fromLevel, int32_t recordOffset, int32_t recordLength) {
    const Record r{record};
    // Respawn calls init with fromLevel false, so the actor keeps its uid.
    if (fromLevel) uid = r(1);
    positionX = r.unsignedAt(2);
    positionY = r.unsignedAt(3);
    // The fixed-point copies carry 8 fraction bits: position 100 becomes 25600.
    fixedX = positionX << 8;
    fixedY = positionY << 8;
    type = r(0);
    facingLeft = (r(5) & 1) != 0;
    // Value 5 is the whole flag word, so its bit 0 is both facingLeft and part of flags.
    flags = r(5);
    if (type == 11) variantCode = s_variantCodes[r(10)];
    // Type 94 reads its flags from value 4, the same value used as the initial animation.
    // facingLeft stays from value 5 until initByType recomputes it.
    if (type == 94) flags = r(4);

    // Each respawnable level actor records its offset and length under its uid, and respawn reads
    // them back. A respawn's own init passes fromLevel false, so no second row is added.
    if (fromLevel && isRespawnable()) {
        Arr<int32_t> row = s_spawnRecords[s_spawnRecordCount];
        row[0] = recordOffset;
        row[1] = recordLength;
        s_spawnRecordCount = iadd(s_spawnRecordCount, 1);
        Ref<Object> key = make<Integer>(uid);
        s_spawnRecordByUid->put(key, row);
    }

    const int32_t sheet = s_typeSprite[type];
    // A type with sheet -1 keeps whatever sprite it already had.
    if (sheet != -1) sprite = getFrameSheet(sheet);

    const int32_t initialAnim = r(4);
    setAnimNow(initialAnim);
    // Snapping happens before the zone is placed, so the zone follows the snapped Y.
    if (type == 3) snapToFloor();

    // The zone is an offset from the position plus a size. Example: position (100, 200) with
    // values −10, −20, 40, 30 gives (90, 180, 130, 210).
    if ((flags & kFlagHasZone) != 0) {
        if (!zoneBounds) zoneBounds = newIntArray(4);
        zoneBounds[0] = positionX + r(6);
        zoneBounds[1] = positionY + r(7);
        zoneBounds[2] = zoneBounds[0] + r(8);
        zoneBounds[3] = zoneBounds[1] + r(9);
    }

    // The per-type set-up runs after the zone is set, because types such as 41 and 42 read
    // zoneBounds.
    initByType(record, fromLevel, initialAnim);

    // Type 93 is the only type whose box is not rebuilt here.
    if (type != 93) updateCollisionBounds();
}

void Actor::initByType(const Arr<int16_t>& record, bool fromLevel, int32_t initialAnim) {
    const Record r{record};
    // These lambdas bundle the set-up steps shared by many cases. Each reads the stat table
    // through getStat, so grade is assigned before them.
    const auto stats = [this] { hitPoints = getStat(0); };
    const auto respawns = [this] {
        respawnCount = getStat(2);
        // A hidden actor with a non-zero respawn count dies at once.
        if (respawnCount != 0 && (flags & kFlagHidden) != 0) die();
    };
    const auto variantFrom = [this, &r](int32_t k) { variantCode = s_variantCodes[r(k)]; };
    const auto strikeBox = [this] { strikeBounds = newIntArray(4); };
    // solid2 is solidity together with flagP.
    const auto solid2 = [this] {
        solid = true;
        flagP = true;
    };

    switch (type) {
        case 0:
            layer = 101;
            // Type 0 refills health and magic to their maximums each time it is initialised.
            Game::health = Game::maxHealth;
            Game::magic = Game::maxMagic;
            break;
        case 1:
            mode = r(10);
            // Record values above 3 are shifted down by four for the variant and also hide the
            // actor. Example: 5 gives variant index 1, hidden, with mode 5.
            variantCode = s_variantCodes[r(10) > 3 ? r(10) - 4 : r(10)];
            if (r(10) > 3) flags |= kFlagHidden;
            grade = r(11);
            stats();
            respawns();
            strikeBox();
            linkUid = r(12);
            if (linkUid == -1) {
                layer = 81;
                // An unlinked type 1 is solid only in modes below 4. A linked one uses subMode 2,
                // which isVulnerable reports as not vulnerable.
                if (mode < 4) solid = true;
            } else {
                subMode = 2;
                layer = 50;
            }
            break;
        case 2:
            variantFrom(10);
            grade = r(11);
            stats();
            respawns();
            targetY = positionY;
            strikeBox();
            layer = 81;
            flagFx = !facingLeft;
            linkUid = r(12);
            // setAnim here only makes animation 1 pending, because init already set the first
            // animation.
            if (getVariant() == 2 || getVariant() == 3) setAnim(1);
            if (!(levelKind() == 3 || getVariant() == 5 || getVariant() == 6)) solid = true;
            break;
        case 3:
            variantFrom(10);
            grade = r(11);
            stats();
            respawns();
            strikeBox();
            layer = 2;
            linkUid = r(12);
            flagFx = !facingLeft;
            if (levelKind() != 3) solid = true;
            if (getVariant() == 0) subMode = 2;
            if (getVariant() == 1) subMode = 0;
            break;
        case 4:
            variantFrom(10);
            grade = r(11);
            flags |= kFlagFrontLayer;
            strikeBox();
            layer = 100;
            break;
        case 5: {
            variantFrom(6);
            grade = r(7);
            layer = 100;
            work4 = getStat(1);
            work2 = getStat(2);
            // The box is measured at the record position, before any shift below.
            Arr<int32_t> box = updateCollisionBounds();
            const bool v1 = getVariant() == 1;
            if (r(4) == 0) {
                direction = 8;
                if (v1) {
                    timerB = box[3];
                    targetY = positionY;
                    // Vertical variant 1 moves down by its own box height. Example: a box from 200
                    // to 240 moves y from 200 to 240, while targetY keeps 200 and timerB keeps
                    // 240.
                    positionY += box[3] - box[1];
                    work1 = positionY;
                }
            } else if (r(4) == 4) {
                direction = 4;
                if (v1) {
                    timerB = box[1];
                    targetY = positionY;
                    positionY -= box[3] - box[1];
                    work1 = positionY;
                }
            } else if (r(4) == 2) {
                direction = facingLeft ? 2 : 1;
                if (v1) {
                    // For horizontal travel the edge kept in timerB is one pixel inside the box
                    // side the actor faces.
                    timerB = (facingLeft ? box[2] : box[0]) - 1;
                    targetX = positionX;
                    const int32_t width = box[2] - box[0];
                    positionX += facingLeft ? width : -width;
                    work4 = positionX;
                }
            }
            break;
        }
        case 8:
            variantFrom(6);
            grade = r(7);
            stats();
            spawnType8(0, 0);
            targetX = positionX;
            targetY = positionY;
            if (getVariant() == 0) {
                linkUid = r(8);
                addToDrawList(Ref<Actor>(kShare, this));
            } else if (getVariant() == 1) {
                childUid0 = r(8);
                childUid1 = r(9);
                childUid5 = r(10);
                updateCollisionBounds();
                // The record Y is parked in mode across snapToFloor. The collision bottom as it
                // then stands goes to tableIndex, and positionY is put back, so the actor stays at
                // the record height.
                mode = positionY;
                snapToFloor();
                tableIndex = collisionBounds[3];
                positionY = mode;
            }
            layer = 99;
            break;
        case 9:
            variantFrom(10);
            grade = r(11);
            linkUid = r(12);
            layer = 99;
            flags |= kFlagAlwaysActive;
            if (getVariant() == 0) {
                // Variant 0 gets a level edge, chosen by facing: 0 facing left, the level width
                // otherwise.
                timerB = facingLeft ? 0 : Game::levelPixelWidth;
            } else if (getVariant() == 1) {
                flags |= kFlagHidden;
            } else if (getVariant() == 2 || getVariant() == 3) {
                targetX = positionX;
                targetY = positionY;
                work1 = positionY - 50;
                // The top of the body box, measured now: the box is built
                // only after the per-type setup.
                timerB = updateCollisionBounds()[1];
            }
            break;
        case 10:
            variantFrom(10);
            grade = r(11);
            // The target is an offset from the record position.
            work4 = positionX + r(12);
            work1 = positionY + r(13);
            targetX = work4;
            targetY = work1;
            layer = 81;
            // Value 4 sets the direction: 0 gives 8, 8 gives 4, and 4 gives 2 or 1 by facing. Any
            // other value leaves direction unchanged.
            if (r(4) == 0) direction = 8;
            else if (r(4) == 8) direction = 4;
            else if (r(4) == 4) direction = facingLeft ? 2 : 1;
            break;
        case 11:
            variantFrom(10);
            grade = r(11);
            childUid5 = r(12);
            strikeBox();
            stats();
            layer = 98;
            if (getVariant() == 1) flags |= kFlagAlwaysActive;
            solid2();
            break;
        case 13:
            variantFrom(10);
            grade = r(11);
            stats();
            layer = 102;
            if (getVariant() == 1 || getVariant() == 3) subMode = 1;
            if (getVariant() == 2) subMode = 2;
            break;
        case 14:
            variantFrom(10);
            grade = r(11);
            stats();
            respawnCount = getStat(2);
            strikeBox();
            layer = 102;
            solid = true;
            // An actor starting in animation 2 (a hiding animation in takeDamage) begins in state
            // 104 and skips the hidden-death test.
            if (initialAnim == 2) {
                state = 104;
            } else if (respawnCount != 0 && (flags & kFlagHidden) != 0) {
                die();
            }
            break;
        case 15: work1 = positionY; break;
        case 20:
            layer = 300;
            flags |= kFlagHidden;
            timerB = r(11);
            timerA = r(10);
            break;
        case 21: flags |= kFlagFrontLayer; break;
        case 22:
            flags |= kFlagAlwaysActive;
            timerA = r(10);
            timerB = r(11);
            break;
        case 28:
            layer = 102;
            flags |= kFlagHidden;
            break;
        case 31: {
            Arr<int32_t> box = updateCollisionBounds();
            // Animations 4 and 15 select variant 4 with bound 80. Every other animation selects
            // variant 5 with bound 100.
            if (initialAnim == 4 || initialAnim == 15) {
                variantCode = 4;
                leftBound = 80;
            } else {
                variantCode = 5;
                leftBound = 100;
            }
            mode = r(6);
            work5 = positionY;
            work2 = positionX;
            // Mode 9 starts in state 104 and adds its box height to work5. respawn clears the
            // tiles again with setRectTiles(collisionBounds, true) for mode 9.
            if (r(6) == 9) {
                state = 104;
                work5 += box[3] - box[1];
            }
            if (!zoneBounds) zoneBounds = newIntArray(4);
            for (int32_t k = 0; k < 4; ++k) zoneBounds[k] = box[k];
            childUid3 = r(7);
            childUid4 = r(8);
            setRectTiles(zoneBounds, false);
            break;
        }
        case 33:
            timerB = r(10);
            timerA = r(12);
            work2 = timerA;
            // Value 11 is stored with 8 fraction bits.
            work4 = r(11) << 8;
            layer = 3;
            break;
        case 35:
            layer = 75;
            work4 = 1;
            work2 = -1;
            timerA = initialAnim == 6 ? 2 : 1;
            break;
        case 37:
            mode = r(6);
            rightBound = r(7);
            leftBound = r(8);
            respawnCount = r(9);
            flagFx = true;
            // The actor is lowered by 98 minus value 9. Example: 18 lowers it by 80.
            positionY += 98 - r(9);
            state = mode == s_puzzleTarget ? 101 : 100;
            break;
        case 38:
            linkUid = r(7);
            if (linkUid != -1) flags |= kFlagFrontLayer;
            timerA = 3500;
            layer = 3;
            variantCode = r(6);
            mode = initialAnim == 1 ? 0 : 1;
            break;
        case 40:
            flags |= kFlagHidden;
            activeRadius = -1;
            timerA = r(10);
            timerB = r(11);
            work4 = r(12);
            work2 = -1;
            childUid0 = r(13);
            childUid1 = r(14);
            childUid2 = r(15);
            childUid3 = r(16);
            childUid4 = r(17);
            childUid5 = r(18);
            break;
        case 41:
            activeRadius = 5;
            // Only level records append a shade rectangle, so a respawn cannot add a duplicate
            // entry.
            if (fromLevel) {
                const int32_t n = Game::s_shadeRectCount;
                // Value 4 selects the shade kind: 0 gives 0, 2 gives 3, and anything else gives 2.
                const int32_t kind = r(4) == 0 ? 0 : (r(4) == 2 ? 3 : 2);
                // Each entry is five ints: zone left, zone top, the record width, the record
                // height and the kind. The third rectangle (n = 2) fills slots 10 to 14, and
                // timerB keeps n.
                Game::s_shadeRects[5 * n] = zoneBounds[0];
                Game::s_shadeRects[5 * n + 1] = zoneBounds[1];
                Game::s_shadeRects[5 * n + 2] = r(8);
                Game::s_shadeRects[5 * n + 3] = r(9);
                Game::s_shadeRects[5 * n + 4] = kind;
                timerB = n;
                Game::s_shadeRectCount = n + 1;
            }
            break;
        case 42:
            layer = 104;
            activeRadius = 14;
            childUid0 = r(12);
            childUid1 = r(13);
            childUid2 = r(14);
            childUid3 = r(15);
            childUid4 = r(16);
            work1 = 0;
            mode = r(10);
            // work2 never exceeds work3. A zone from 100 to 160 with value 11 of 20 gives work2 =
            // 100 and work3 = 140. With 80 the zone is too short, giving work2 = 80 and work3 =
            // 100.
            if (zoneBounds[3] - zoneBounds[1] < r(11)) {
                work2 = zoneBounds[3] - r(11);
                work3 = zoneBounds[1];
            } else {
                work2 = zoneBounds[1];
                work3 = zoneBounds[3] - r(11);
            }
            if (mode == 1) work5 = r(9);
            break;
        case 45:
            layer = 2;
            activeRadius = 4;
            break;
        case 46:
            work1 = 0;
            work5 = 0;
            break;
        case 48: layer = 99; break;
        case 49:
            timerA = r(10);
            linkUid = r(11);
            timerB = r(12);
            work4 = r(13);
            break;
        case 50: {
            activeRadius = 4;
            work2 = positionX;
            work1 = r(6);
            work5 = positionY + r(6);
            Arr<int32_t> p = newIntArray(12);
            // The first eight of the twelve slots come from record values. The last four stay 0.
            const int32_t values[8] = {r(9), r(9), r(8), r(8), r(7), r(7), r(11), r(7)};
            for (int32_t k = 0; k < 8; ++k) p[k] = values[k];
            points = p;
            mode = r(10);
            layer = 2;
            if (mode == 1) state = 101;
            timerA = 0;
            timerB = r(11);
            work4 = 1;
            work3 = r(7);
            // The zone is built from the body box, 120 px wider on each side, with its top at
            // work5.
            setZoneAroundBody();
            break;
        }
        case 51: activeRadius = 2; break;
        case 52:
            activeRadius = 2;
            work4 = r(6);
            // Read unsigned, only 0 or 1 pass this test, because negative values become 32768 or
            // more. The counted-kill flag needs initial animation 0 as well.
            if (r.unsignedAt(6) < 2 && initialAnim == 0) flags |= kFlagCountedKill;
            layer = 75;
            break;
        case 53:
            activeRadius = 2;
            work1 = r(6);
            work5 = positionY + r(6);
            linkUid = r(7);
            setZoneAroundBody();
            break;
        case 55:
            timerA = r(6);
            work4 = r(7);
            timerB = r(8);
            break;
        case 59:
            flags |= kFlagHidden;
            linkUid = r(10);
            timerA = r(11);
            break;
        case 61:
        case 79: {
            activeRadius = 3;
            Arr<int32_t> box = updateCollisionBounds();
            const int32_t width = box[2] - box[0];
            const int32_t height = box[3] - box[1];
            work4 = width;
            work2 = idiv(width, 20);
            work1 = height;
            // There is one int per 20-px cell. Example: a 60×40 box gives 3 columns by 2 rows, so
            // 6 cells.
            points = newIntArray(imul(idiv(height, 20), idiv(width, 20)));
            if (type == 61) {
                timerA = r(8);
                linkUid = r(6);
                childUid0 = r(7);
                layer = 76;
            } else {
                layer = -2;
            }
            break;
        }
        case 62:
            activeRadius = 4;
            flags |= kFlagDisabled;
            layer = r(8);
            sprite = getFrameSheet(r(9));
            timerA = r(6);
            timerB = r(7);
            // The zone comes from the frame drawn for the sheet set just above.
            updateZoneFromFrame();
            work4 = zoneBounds[2] - zoneBounds[0];
            work1 = zoneBounds[3] - zoneBounds[1];
            // The zone is stretched to timerA copies, horizontally when timerB is 0 and vertically
            // when it is 1. Example: width 20 with timerA 4 gives 80. usesZoneAsBody uses this
            // zone for the body when timerA > 1.
            if (timerB == 0) zoneBounds[2] += imul(work4, timerA - 1);
            if (timerB == 1) zoneBounds[3] += imul(work1, timerA - 1);
            if (r(9) == 39 && initialAnim > 9) addToDrawList(Ref<Actor>(kShare, this));
            break;
        case 64: layer = 5; break;
        case 65: mode = r(10); break;
        case 68:
            variantFrom(10);
            grade = r(12);
            work2 = r(11);
            timerA = r(13);
            break;
        case 69:
            flags |= kFlagAlwaysActive;
            if (initialAnim == 0) layer = 100;
            if (initialAnim == 1) layer = 102;
            break;
        case 70:
            initType70(r.values);
            break;
        case 71:
            linkUid = r(6);
            variantCode = -r(6);
            layer = 97;
            break;
        case 72: {
            linkUid = r(6);
            flagN = true;
            Arr<int32_t> box = updateCollisionBounds();
            work1 = positionY;
            work5 = positionY + (box[3] - box[1]);
            break;
        }
        case 73:
            variantCode = r(10);
            work3 = r(11) << 8;
            flagN = true;
            work5 = 0;
            layer = 100;
            break;
        case 74:
            variantCode = r(12);
            work3 = r(13) << 8;
            direction = r(10);
            timerB = r(11);
            if (r(14) == -2) {
                linkUid = -1;
                mode = 1;
            } else {
                linkUid = r(14);
            }
            work1 = r(15);
            break;
        case 75: variantCode = r(6); break;
        case 78:
            layer = 320;
            activeRadius = 14;
            linkUid = r(12);
            break;
        case 80: {
            work1 = r(6);
            // The zone is cleared first. Type 80 uses its zone as its body, so this lets
            // updateCollisionBounds take the box from the frame. The new zone is that box extended
            // down by work1.
            zoneBounds = nullptr;
            Arr<int32_t> box = updateCollisionBounds();
            zoneBounds = newRect(box[0], box[1], box[2], box[3] + work1);
            flags |= kFlagHidden;
            break;
        }
        case 81:
            subMode = 0;
            mode = r(4);
            childUid3 = r(6);
            work1 = r(7);
            work4 = r(8);
            layer = 3;
            break;
        case 82:
            flagN = true;
            layer = 104;
            timerA = r(6);
            if (r(6) == 2) {
                Arr<int32_t> box = updateCollisionBounds();
                if (!zoneBounds) zoneBounds = newIntArray(4);
                zoneBounds[0] = box[0] - 40;
                zoneBounds[1] = box[1] - 40;
                zoneBounds[2] = box[2] + 40;
                zoneBounds[3] = box[3] - 10;
                // Values 1, 2 and 3 claim tracked slots 0, 2 and 1. A later actor with the same
                // value replaces the earlier one.
                s_trackedActors[2] = Ref<Actor>(kShare, this);
            }
            if (r(6) > 6) flags |= kFlagHidden;
            if (r(6) == 1) s_trackedActors[0] = Ref<Actor>(kShare, this);
            if (r(6) == 3) s_trackedActors[1] = Ref<Actor>(kShare, this);
            break;
        case 83:
            stats();
            childUid3 = r(11);
            childUid4 = r(12);
            variantCode = r(13);
            flags |= kFlagAlwaysActive;
            work1 = positionY;
            layer = 50;
            break;
        case 86:
            work1 = r(6);
            work4 = r(7);
            work5 = 384;
            work2 = positionY;
            timerA = r(7);
            break;
        case 87:
            variantCode = r(10);
            work1 = r(11);
            work5 = r(12);
            work4 = r(13);
            work2 = r(14);
            work3 = r(15);
            linkUid = r(16);
            break;
        case 88:
            mode = r(4);
            variantCode = r(4);
            // Value 35 queues animation 27 as pending and sets mode to 27.
            if (r(4) == 35) {
                setAnim(27);
                mode = 27;
                timerB = 1000;
            }
            break;
        case 89:
            mode = r(6);
            variantCode = initialAnim == 25 ? 0 : 1;
            work4 = r(7);
            work2 = r(8);
            break;
        case 90:
            variantFrom(10);
            grade = r(14);
            stats();
            work4 = r(11);
            work2 = r(12);
            work3 = r(13);
            strikeBox();
            solid2();
            break;
        case 91:
            mode = r(4);
            work1 = r(10);
            break;
        case 92:
            variantCode = r(10);
            grade = r(11);
            stats();
            subMode = 3;
            layer = 1;
            respawnCount = getStat(2);
            // Types 92 and 99 die at once whenever their respawn count is non-zero, hidden or not.
            if (respawnCount != 0) die();
            break;
        case 93:
            initType93(r.values);
            break;
        case 94:
            work1 = r(5);
            facingLeft = (flags & 1) != 0;
            solid2();
            // The flag value doubles as a speed, negated when facing left.
            velocityX = facingLeft ? -r(5) : r(5);
            break;
        case 95:
            setAnimNow(0);
            work1 = r(4);
            // Bit 0 of value 4 selects the axis remembered in work5: X when set, Y otherwise.
            work5 = (r(4) & 1) != 0 ? positionX : positionY;
            work4 = r(10);
            break;
        case 96: layer = 102; break;
        case 99:
            solid2();
            grade = r(6);
            stats();
            work1 = getStat(1);
            work4 = positionX;
            work5 = positionY;
            respawnCount = getStat(2);
            layer = 302;
            if (respawnCount != 0) die();
            break;
        case 100:
            grade = r(11);
            stats();
            solid2();
            layer = 50;
            break;
        default:
            break;
    }
}

void Actor::initType70(const Arr<int16_t>& record) {
    const Record r{record};
    variantCode = r(10);
    flagFx = r(11) == 1;
    // The bound is given in 20-px cells. Variant 3 with 0 gets 80 px instead.
    leftBound = r(12) * 20;
    if (variantCode == 3 && r(12) == 0) leftBound = 80;
    grade = r(13);
    hitPoints = getStat(0);
    respawnCount = getStat(2);
    if (respawnCount != 0 && (flags & kFlagHidden) != 0) die();
    layer = 81;
    if (variantCode == 1) {
        setAnimNow(0);
        // Y is rounded to the nearest multiple of 20: 215 gives 220, and 209 gives 200.
        positionY = idiv(positionY + 10, 20) * 20;
    } else if (variantCode == 2 || variantCode == 3) {
        setAnimNow(9);
        // Hangs under the ceiling: down through solid cells, then up while
        // the cell above is free. A column solid to the map's bottom (the
        // rows below the map count as solid) or free to its top (level kind
        // 3 counts the rows above as free) has no such place: both walks stop
        // at the map's rows and the actor keeps the record's position.
        const int32_t recordY = positionY;
        const int32_t col = idiv(positionX, 20);
        int32_t y = idiv(positionY, 20) * 20;
        bool found = true;
        // Cells above 14 count as solid, and cells below 15 as free, by these two tests. The
        // search starts at the top of positionY's cell row.
        while (found && getCollisionCell(col, idiv(y, 20)) > 14) {
            if (idiv(y, 20) >= Game::s_mapHeight) found = false;
            else y += 20;
        }
        while (found && getCollisionCell(col, idiv(y, 20) - 1) < 15) {
            if (idiv(y, 20) <= 0) found = false;
            else y -= 20;
        }
        if (found) {
            positionY = y;
        } else {
            positionY = recordY;
            logCeilingSearchFailed(uid, col);
        }
    }
}

void Actor::initType93(const Arr<int16_t>& record) {
    const Record r{record};
    const int32_t r4 = r(4);
    mode = r4;
    // Value 4 is split in base 3 within blocks of 9. Example: 14 gives work3 = (14 % 9) / 3 = 1
    // and work2 = 14 % 3 = 2. Since 14 is above 8, work4 becomes 70 with sides 1 and 0.
    work3 = idiv(irem(r4, 9), 3);
    work2 = irem(r4, 3);
    work4 = r4 > 8 ? 70 : 60;
    leftBound = r4 > 8 ? 1 : 3;
    rightBound = r4 > 8 ? 0 : 2;
    layer = 0;
    work1 = r(6);
    work5 = r(7);
    // Mode 18 gets no points.
    if (mode == 18) return;
    const int32_t y = positionY;
    const int32_t L = leftBound;
    const int32_t R = rightBound;
    // points holds pairs of a Y and a side code (leftBound or rightBound). The Y values are spaced
    // by random gaps and capped below the actor's Y by 54, 94, or 101 and 134 for the three
    // layouts.
    if (work3 == 0) {
        Arr<int32_t> p = newIntArray(6);
        p[0] = y + randomRange(10, 20);
        p[1] = L;
        p[2] = p[0] + randomRange(-5, 5) + 26;
        p[3] = L;
        p[4] = p[2] + randomRange(-5, 5) + 26;
        if (p[4] > y + 54) p[4] = y + 54;
        p[5] = L;
        points = p;
    } else if (work3 == 1) {
        Arr<int32_t> p = newIntArray(8);
        p[0] = y + randomRange(10, 20);
        p[1] = L;
        p[2] = p[0] - randomRange(5, 10) + 24;
        p[3] = R;
        p[4] = p[2] - randomRange(5, 10) + 36;
        p[5] = L;
        p[6] = p[4] + randomRange(5, 10) + 26;
        if (p[6] > y + 94) p[6] = y + 94;
        p[7] = L;
        points = p;
    } else if (work3 == 2) {
        Arr<int32_t> p = newIntArray(10);
        p[0] = y + randomRange(10, 20);
        p[1] = R;
        p[2] = p[0] - randomRange(5, 10) + 38;
        p[3] = R;
        p[4] = p[2] + randomRange(5, 10) + 38;
        p[5] = L;
        p[6] = p[4] + randomRange(5, 10) + 26;
        if (p[6] > y + 101) p[6] = y + 101;
        p[7] = R;
        p[8] = p[6] - randomRange(5, 10) + 38;
        if (p[8] > y + 134) p[8] = y + 134;
        p[9] = L;
        points = p;
    }
}

void Actor::buildActor(int32_t newType, int32_t sheet, int32_t anim, int32_t dx, int32_t dy, int32_t newLayer,
                       bool flip) {
    // The new actor is handed back through s_lastCreated, which createActor reads after this call.
    s_lastCreated = make<Actor>();
    Ref<Actor> a = s_lastCreated;
    // uid −1 makes respawn take its removal path rather than re-reading a record.
    a->uid = -1;
    a->linkUid = -1;
    a->screenDistance = 1;
    a->type = newType;
    a->sprite = getFrameSheet(sheet);
    a->setAnimNow(anim);
    if (newType == 35) {
        a->work4 = 6000;
        a->work2 = 0;
        if (Game::player) a->flags |= Game::player->flags & kFlagFrontLayer;
        // For type 35, flip scatters the pickup. It enters state 105 with 2–4 px of speed per axis
        // (shifted into 8-bit fractions), each axis with a random sign. Its facing is also
        // inverted below.
        if (flip) {
            a->state = 105;
            a->hurtTimer = 500;
            a->velocityX = randomRange(2, 4) << 8;
            if (randomRange(0, 2) == 0) a->velocityX = -a->velocityX;
            a->velocityY = randomRange(2, 4) << 8;
            if (randomRange(0, 2) == 0) a->velocityY = -a->velocityY;
        }
    }
    a->layer = newLayer;
    // The offset is applied from this actor's position, so the creator places what it spawns.
    a->positionX = positionX + dx;
    a->positionY = positionY + dy;
    a->facingLeft = flip ? !facingLeft : facingLeft;
    if (a->facingLeft) {
        a->flags |= kFlagMirrorX;
    } else {
        a->flags &= ~kFlagMirrorX;
    }
    a->updateCollisionBounds();
}

Ref<Actor> Actor::createActor(int32_t newType, int32_t sheet, int32_t anim, int32_t dx, int32_t dy,
                              int32_t newLayer, bool flip) {
    buildActor(newType, sheet, anim, dx, dy, newLayer, flip);
    Ref<Actor> a = s_lastCreated;
    addActor(a);
    return a;
}

void Actor::resetToSpawn(bool defeated) { respawn(defeated, false); }

void Actor::respawn(bool defeated, bool valuable) {
    // respawn may remove this actor from the tables: hold it to the end.
    Ref<Actor> self(kShare, this);
    if (defeated) dropLoot(valuable);
    solid = false;
    standingOn = nullptr;
    auxActor = nullptr;
    int32_t remaining = 0;
    // The count drops by one per defeat. From 1 it goes to 0, and the actor reappears. From 0 it
    // goes to −1, and the actor reappears only with kFlagAlwaysReappear. A respawn that is not a
    // defeat never reappears by this test.
    if (defeated) {
        respawnCount = isub(respawnCount, 1);
        remaining = respawnCount > -1 ? respawnCount : -1;
    }
    bool reappear = defeated;
    if ((flags & kFlagAlwaysReappear) == 0 && remaining < 0) reappear = false;
    state = 0;
    if (type == 31 && mode == 9) setRectTiles(collisionBounds, true);
    velocityX = 0;
    velocityY = 0;
    accelX = 0;
    accelY = 0;
    // Kept aside because init replaces flags from the record.
    const int32_t countedKill = flags & kFlagCountedKill;

    if (uid >= 0 && isRespawnable()) {
        Ref<Object> found = s_spawnRecordByUid->get(make<Integer>(uid));
        if (found) {
            Arr<int32_t> row = cast<JArray<int32_t>>(found);
            const int32_t offset = row[0];
            const int32_t length = row[1];
            for (int32_t k = 0; k < length; ++k) {
                const int32_t pos = offset + 2 * k;
                // Each record value is two bytes, low byte first: bytes 52 and 1 give 308.
                const int32_t lo = Game::s_objectList[pos] & 0xFF;
                const int32_t hi = Game::s_objectList[pos + 1] & 0xFF;
                Game::s_objectRecord[k] = static_cast<int16_t>(lo | (hi << 8));
            }
            init(Game::s_objectRecord, false, offset, length);
            if (reappear) {
                flags &= ~kFlagDisabled;
                if (type == 70 && variantCode < 2) snapToFloor();
            }
            // init reloads respawnCount from the stats, so the decremented value is written back.
            if (defeated) respawnCount = remaining;
        }
    } else {
        if (countedKill != 0) flags |= kFlagCountedKill;
        removeActor(self);
    }

    if (countedKill != 0) flags |= kFlagCountedKill;
    // The remembered flags decide between die and removal. Removal happens only for a defeat that
    // will not reappear.
    flags |= kFlagDormant;
    const int32_t remembered = flags;
    if ((remembered & kFlagRemoveWhenDefeated) != 0 && defeated) {
        if (reappear) {
            die();
        } else {
            removeActor(self);
        }
    } else if (reappear) {
        die();
    }
}

void Actor::setLinkedActor(const Ref<Actor>& a) { linkedActor = a; }

namespace {

// Drops a field that holds other actors; other fields stay.
template <class T>
void dropActorLinks(T&) {}
// These overloads are exact matches, so they win over the template. Only actor fields are cleared.
void dropActorLinks(Ref<Actor>& field) { field = nullptr; }
void dropActorLinks(Arr<Ref<Actor>>& field) { field = nullptr; }

}  // namespace

void Actor::releaseRefs() {
    collisionBounds = nullptr;
    attackBounds = nullptr;
    auxBounds = nullptr;
    // Every link to another actor goes, so that actors linked both ways (a
    // chain, a holder and its rider, a shot and its maker) are freed.
#define ACTOR_FIELD(type, name, key, start) dropActorLinks(name);
#include "actors/core/actor_fields.def"
}

void Actor::removeWithAttached() {
    Ref<Actor> self(kShare, this);
    Ref<Actor> attached = attachedActor;
    removeActor(attached);
    // Removal comes first, then the link is dropped, then this actor, which self keeps alive until
    // the end.
    attachActor(nullptr);
    removeActor(self);
}

void clearActorMemory() {
    const Arr<int32_t>& memory = Game::s_actorMemory;
    // Seven entries are zeroed, every third index from 0 to 18.
    for (int32_t i = 0; i <= 18; i += 3) memory[i] = 0;
}

}  // namespace dkv
