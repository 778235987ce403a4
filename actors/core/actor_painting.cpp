// Actor painting: Actor::paint draws one actor per painted frame and then
// advances its animation (the animation of a painted actor moves here, not
// in update). Per type it chooses the palette, sets a clip line, filters
// frame parts, adds beams, numbers, badges and bars, and skips what is not to
// be seen. The paint settings it sets on a sheet (clip line, part filter,
// colour effects) are cleared again after the actor is drawn, so they never
// leak to the next actor that shares the sheet; palettes stay as set.
//
// Coordinates: actors live in level pixels; sx, sy below are the actor's
// position relative to the camera. Sheets of the sprite table are painted at
// screen points with offsets (0, 0) unless stated.
#include "actors/core/actor.h"
#include "actors/core/actor_sprite_access.h"
#include "game/flow/game_statics.h"
#include "game/flow/screen_access.h"
#include "game/flow/ui_primitives.h"
#include "game/world/game_math.h"
#include "game/world/scene_painter.h"
#include "game/world/wide_screen.h"
#include "runtime/java_math.h"
#include "runtime/midp/image.h"
#include "runtime/string.h"

namespace dkv {

namespace {

using screens::sheet;

// Sheet 33 holds the small glyphs: frame = character code - 46.
constexpr int32_t kGlyphSheet = 33;

// Whether the actor's sprite is entry `index` of the sprite table.
bool spriteIsSheet(const Actor& a, int32_t index) {
    const Arr<Ref<FrameSheet>>& table = Game::s_frameSheets;
    // False when the actor has no sprite, the table is null or the index lies past its end, so a
    // sheet a level did not load is simply not matched. Otherwise the test is identity of the
    // sheet object, not equality of contents.
    if (!a.sprite || table.isNull() || index >= table->length) return false;
    return table[index].get() == a.sprite.get();
}

// A floating number badge anchored at screen point (bx, by): the two
// background pieces, then the characters 6 px apart.
void paintBadge(int32_t bx, int32_t by, const Ref<String>& text) {
    Ref<FrameSheet> glyphs = sheet(kGlyphSheet);
    Ref<Graphics> g = actorGraphics();
    // Frame 1 sits 61 px left of and 29 px above the anchor, and frame 12 sits at the anchor
    // itself. The text then starts 7 px right of the anchor.
    glyphs->PaintFrame(g, 1, isub(bx, 61), isub(by, 29), 0, 0, 0);
    glyphs->PaintFrame(g, 12, bx, by, 0, 0, 0);
    const int32_t n = text->length();
    for (int32_t i = 0; i < n; ++i) {
        // Each character picks its frame by subtracting 46 from its code. For example, '1' (code
        // 49) gives frame 3 and is drawn at bx + 7; the next character goes at bx + 13.
        const int32_t frame = isub(text->charAt(i), 46);
        glyphs->PaintFrame(g, frame, iadd(iadd(bx, 7), imul(6, i)), by, 0, 0, 0);
    }
}

// A damage number of up to two digits: frame 13, then the tens (when not 0)
// and the units 5 px apart.
void paintDamageNumber(int32_t value, int32_t sx, int32_t sy) {
    Ref<FrameSheet> glyphs = sheet(kGlyphSheet);
    Ref<Graphics> g = actorGraphics();
    glyphs->PaintFrame(g, 13, sx, sy, 0, 0, 0);
    int32_t x = sx;
    // The digit frames are the digit plus 2. For 37: frame 13 at sx, frame 5 (tens 3) at sx + 5,
    // then frame 9 (units 7) at sx + 10. For 7 the tens are skipped, so frame 9 lands at sx + 5.
    const int32_t tens = idiv(value, 10);
    if (tens != 0) {
        x = iadd(x, 5);
        glyphs->PaintFrame(g, iadd(tens, 2), x, sy, 0, 0, 0);
    }
    x = iadd(x, 5);
    glyphs->PaintFrame(g, iadd(irem(value, 10), 2), x, sy, 0, 0, 0);
}

bool usesSubModePalette(int32_t type) {
    // The palette index comes straight from subMode for these types. The painter reaches this list
    // only after its earlier branches (type 54, sheet 14, types 39, 71, 38 and 88) did not match.
    switch (type) {
        case -53: case 1: case 2: case 3: case 8: case 13: case 56: case 70: case 73:
        case 81: case 83: case 84: case 85: case 92: case 98:
            return true;
        default:
            return false;
    }
}

// The rope or chain of types 50 and 53 from its anchor (ax, ay) down to
// screen y `ey`: plain links while `mode` is not 0 or while above `limit`
// (1/256 px), the hook sprite otherwise. The end x is not used: the chain
// follows its angle.
void paintPointer(int32_t ax, int32_t ay, int32_t /*ex*/, int32_t ey, int32_t angle, int32_t mode, int32_t limit) {
    // mode decides the plain-links flag: any non-zero mode draws links only.
    paintChain(ax, ay, ey, angle, mode != 0, limit);
}

// Body box centre y.
int32_t bodyMidY(const Actor& a) { return shr(iadd(a.collisionBounds[1], a.collisionBounds[3]), 1); }

}  // namespace

// ---- the actor painter ----------------------------------------------------------------

bool Actor::paint() {
    Ref<Actor> self(kShare, this);  // painters of linked actors may release this one
    const int32_t camX = Game::cameraX;
    const int32_t camY = Game::cameraY;
    // sx and sy are the screen point that the badges, numbers, fills and clip edges below are
    // drawn at.
    const int32_t sx = isub(positionX, camX);
    const int32_t sy = isub(positionY, camY);
    const bool hidden = (flags & kFlagHidden) != 0;
    Ref<FrameSheet> s = spriteSheetOf(*this);

    // Early cases.
    if (Game::s_auraActor.get() == this && Game::player->state == 1) return true;
    // Animations 4 to 7 of sheet 17 take palette 1 when the censored flag is set, and palette 0
    // otherwise.
    if (type == -2 && spriteIsSheet(*this, 17) && animationId >= 4 && animationId <= 7)
        s->currentPalette = Game::s_censored ? 1 : 0;
    // The linked actor gets the same hidden flag before this actor is drawn, so the two show and
    // hide together.
    if (type == 8 && linkedActor) {
        if (hidden) linkedActor->flags |= kFlagHidden;
        else linkedActor->flags &= ~kFlagHidden;
    }
    if (type == 93) {
        // Type 93 is drawn only by the segment painter. Returning here also skips the sheet reset
        // and the animation step at the end.
        paintType93Segments();
        return true;
    }
    if (type == 62 && timerA > 1) {
        // Copies of the piece at work4 steps; the piece itself is drawn below.
        const int32_t x0 = positionX;
        for (int32_t i = 1; i < timerA; ++i) {
            // positionX is moved for each copy, because paintSprite reads the position from the
            // actor. With timerA 3, work4 40 and x0 100, copies are drawn at 140 and 180.
            positionX = iadd(x0, imul(i, work4));
            // A copy is drawn only when its 80-px span reaches into the playfield, both measured
            // in level pixels.
            if (iadd(positionX, 80) >= iadd(camX, playfieldLeft()) && positionX <= iadd(camX, playfieldRight()))
                paintSprite(camX, camY);
        }
        // The position is restored before any later code reads it, so the piece itself is drawn at
        // x0.
        positionX = x0;
    }
    if (type == 94 && !hidden) {
        // Type 94 returns after its own pieces, so its sprite is never drawn, and it is not
        // advanced when shown.
        paintBlinking();
        return true;
    }
    // The quarter pieces are drawn first and the painting goes on, so the sprite lands on top of
    // them.
    if (type == 81) paintQuarter();
    if (type == 80) {
        if (!hidden) {
            paintLightning(sy, work1, sx);
            // The sprite is shifted down by work1 for this one draw and then put back. The
            // ordinary paint below draws it again at its own position.
            positionY = iadd(positionY, work1);
            paintSprite(camX, camY);
            positionY = isub(positionY, work1);
        }
    } else if (isPlayer() && state != 1) {
        // Outside state 1 the player starts each paint untinted, and only the blinking below may
        // tint it.
        s->tintEffect = false;
    }
    if (isPlayer() && s_playerInvulnerableTimer > 0) {
        // Blinking: tinted on two frames, plain on the next two.
        s_playerInvulnerableTimer = isub(s_playerInvulnerableTimer, Game::s_frameMs);
        // Bit 1 of stateFrame decides the tint: frames 4 and 5 show plain, frames 6 and 7 show
        // tinted.
        if ((Game::stateFrame & 2) == 0) {
            s->tintEffect = false;
        } else {
            s->tintEffect = true;
            s->effectValue = 79;
        }
    }

    // Palette and under-paint.
    if (isPlayer() && state == 1 && s_chosenFormType == 15) {
        s->currentPalette = 1;
    } else if (type == 54) {
        // Type 54 gets an opaque black 100 x 80 block at its screen point, drawn before its
        // sprite.
        setColorRGB(static_cast<int32_t>(0xff000000u));
        fillRectOnScreen(sx, sy, 100, 80);
    } else if (spriteIsSheet(*this, 14)) {
        if (animationId == 1) {
            // The boxes are refreshed first, so the white fill covers this frame's attack box
            // rather than the last one.
            updateCollisionBounds();
            if (attackBounds) {
                const Arr<int32_t> a = attackBounds;
                setColorRGB(static_cast<int32_t>(0xffffffffu));
                fillRectOnScreen(isub(a[0], camX), isub(a[1], camY), isub(a[2], a[0]), isub(a[3], a[1]));
            }
        }
    } else if (type == 39) {
        switch (animationId) {
            case 24: case 25: case 26:
                // Animations 24, 25 and 26 map to palettes 0, 1 and 2. The palette is put back to
                // 0 after drawing.
                s->currentPalette = animationId - 24;
                if (animationId == 26 && timerB > 0) {
                    // The badge rises 4 px on every other frame. work3 and work5 are passed
                    // without the camera shift, so they act as screen coordinates here.
                    if ((Game::stateFrame & 1) == 0) work1 = iadd(work1, 4);
                    paintBadge(work3, isub(work5, work1), String::literal(timerB == 10 ? u"10" : u"5"));
                }
                break;
            case 10:
                setClipEdge(8, tableIndex);
                break;
            case 58:
                // Values above 99 are not drawn at all, and returning also skips the animation
                // step. The number painter handles only two digits.
                if (work4 > 99) return true;
                paintDamageNumber(work4, sx, sy);
                break;
            case 16:
                sheet(50)->PaintAnimFrame(actorGraphics(), 0, 0, sx, sy, flags, 0, 0);
                break;
            case 4: case 5: case 6: case 7:
                s->currentPalette = Game::s_censored ? 1 : 0;
                break;
            default:
                break;
        }
    } else if (type == 71) {
        // The image index rises and then falls with work4. For work4 12, n is 0 and image 4 is
        // used; for work4 3, n is 9, k is 3, m is 3 and image 7 is used; for work4 6, image 10 is
        // used. The image is centred on sx and its top sits 95 px above sy.
        const int32_t n = isub(12, work4);
        const int32_t k = irem(n, 6);
        const int32_t m = (n >= 6 && n <= 11) ? 6 - k : k;
        Ref<Image> image = Game::s_backgroundImages[iadd(m, 4)];
        if (image) drawImageOnScreen(image, isub(sx, idiv(image->getWidth(), 2)), isub(sy, 95), 0);
    } else if (type == 38 && !attachedActor) {
        if (state != 0) sheet(20)->PaintFrame(actorGraphics(), 0, sx, sy, 0, 0, 0);
    } else if (type == 88) {
        s->currentPalette = 1;
    } else if (usesSubModePalette(type)) {
        s->currentPalette = subMode;
    } else {
        if (spriteIsSheet(*this, 48) || type == 62) s->currentPalette = subMode;
        // The palette steps 0, 1, 2 once every 3 units of timerB; for example, timerB 7 gives
        // palette 2.
        if (type == 4) s->currentPalette = irem(idiv(timerB, 3), 3);
        // These cases return with nothing drawn and no animation step.
        if (type == 35 && (state == 100 || state == 101) && animationId <= 5) return true;
        if (type == 48 && animationId == 4) return true;
    }

    // Area types.
    if (type == 42 || type == 78) {
        // The area painters get the collision box in level pixels, as its left, top, width and
        // height.
        const Arr<int32_t> b = collisionBounds;
        const int32_t w = isub(b[2], b[0]);
        const int32_t h = isub(b[3], b[1]);
        if (type == 42) paintType42Area(b[0], b[1], w, h);
        else paintType78Area(b[0], b[1], w, h);
        return true;
    }
    if (type == 45) {
        if (state == 101) return true;
        // A row of 40-px pieces; outside state 0 a wave travels from work4.
        const Arr<int32_t> b = collisionBounds;
        // Only whole 40-px pieces are drawn: a 130-px box gives 3.
        const int32_t count = idiv(isub(b[2], b[0]), 40);
        Ref<FrameSheet> pieces = sheet(34);
        Ref<Graphics> g = actorGraphics();
        for (int32_t i = 0; i < count; ++i) {
            const int32_t x = iadd(sx, imul(40, i));
            if (state == 0) {
                pieces->PaintAnimFrame(g, animationId, 0, x, sy, flags, 0, 0);
                continue;
            }
            // k equals timerA / 100, and v is k minus the piece's distance in pieces from work4.
            // With timerA 450, k is 4, so a piece one step from work4 gets v 3.
            const int32_t k = shr(idiv(timerA, 50), 1);
            int32_t v = isub(k, idiv(javaAbs(isub(work4, iadd(b[0], imul(40, i)))), 40));
            // A piece the wave has not reached yet gets its plain frame, and its overlay then uses
            // k.
            if (v < 0) {
                pieces->PaintAnimFrame(g, animationId, 0, x, sy, flags, 0, 0);
                v = k;
            }
            int32_t lift = 0;
            // Past 3 the piece is lowered by 20v + 20 px and its frame cycles 2, 3, 4. For
            // example, v 4 gives a lift of 100 and frame 2, v 5 gives 120 and frame 3, and v 7
            // gives 180 and frame 2.
            if (v > 3) {
                lift = iadd(imul(20, v), 20);
                v = iadd(irem(isub(v, 4), 3), 2);
            }
            pieces->PaintAnimFrame(g, animationId == 7 ? 8 : 2, v, x, iadd(sy, lift), 0, 0, 0);
        }
        return true;
    }

    // Pre-paint per type.
    if (type == 50) {
        const int32_t ax = isub(work2, camX);
        const int32_t ay = isub(work5, camY);
        // The angle is the top 16 bits of timerA. The anchor (work2, work5) is in level pixels and
        // is shifted here to the screen.
        const int32_t angle = shr(timerA, 16);
        const int32_t h = javaAbs(shr(work1, 1));
        // Below state 102 the chain ends just above the actor; from 102 on it hangs h px below the
        // anchor.
        const int32_t ex = state < 102 ? sx : ax;
        const int32_t ey = state < 102 ? isub(sy, 1) : iadd(ay, h);
        const int32_t sine = sinDeg(angle);
        paintPointer(ax, ay, ex, ey, angle, mode, iadd(imul(h, sine), imul(ay, 256)));
        // State 104 shows only the chain.
        if (state == 104) return true;
    }
    if (type == 53) {
        const int32_t h = javaAbs(shr(work1, 1));
        const int32_t ay = isub(work5, camY);
        const int32_t ey = state < 101 ? sy : iadd(ay, h);
        // The chain is drawn straight down (angle 0, mode 0), 1 px right of sx.
        paintPointer(iadd(sx, 1), ay, iadd(sx, 1), ey, 0, 0, imul(iadd(ay, h), 256));
        if (state == 102 || linkUid == -2) return true;
    }
    if (type == 31) {
        // Mode 9 clips in direction 4 at work5. Other modes are used as the direction themselves,
        // with work5 for modes above 2 and work2 otherwise. Modes 8 and 2 add 20 px per
        // variantCode, so mode 8 with variantCode 2 clips at work5 + 40.
        if (mode == 9) {
            setClipEdge(4, work5);
        } else {
            int32_t c = mode > 2 ? work5 : work2;
            if (mode == 8 || mode == 2) c = iadd(c, imul(variantCode, 20));
            setClipEdge(mode, c);
        }
    }
    if ((type == 61 && animationId != 0 && animationId != 2 && animationId < 16) ||
        (type == 79 && animationId != 1 && animationId != 3)) {
        // Destroyed parts are not drawn.
        s->partFilter = points;
        s->partFilterOn = true;
    }
    if (type == -37) s->currentPalette = 1;

    // The sprite itself.
    if (!hidden) {
        if (type == 5) {
            // Any other variant sets cropMode to -1, which leaves no clip active.
            if (getVariant() == 1) applyClipEdge(direction, timerB);
            else s->cropMode = -1;
        } else if (type == 8) {
            if (animationId != 0 && getVariant() == 1) setClipEdge(8, tableIndex);
        } else if (type == 9) {
            const int32_t v = getVariant();
            if (v == 2 || v == 3) setClipEdge(8, timerB);
            else if (v == 0) setClipEdge(facingLeft ? 2 : 1, timerB);
        } else if (type == 37) {
            // The clip line lies respawnCount px below the actor's y, less 115 when uid is -1 and
            // less 98 otherwise.
            setClipEdge(8, isub(iadd(respawnCount, positionY), uid == -1 ? 115 : 98));
        } else if (type == 46) {
            if (state == 103) setClipEdge(4, work5);
        } else if (type == 72) {
            setClipEdge(8, work1);
        } else if (type == 70) {
            // The beam is drawn before the sprite, so the sprite covers its end at the body's
            // middle.
            if (variantCode == 3 && (state == 114 || state == 115)) paintBeam(work2, work5, positionX, bodyMidY(*this));
        } else if (type == 86) {
            if (state == 0) return true;
        } else if (type == 15) {
            s->currentPalette = 0;
        }
        // Without a sheet the actor reports false, and its animation is not advanced.
        if (!s) return false;
        // A frame outside the animation is drawn as frame 0. (Only in the
        // animation mode: a negative frameTime shows a module or frame.)
        if (frameTime >= 0 && animationId >= 0 && frameIndex >= s->GetAnimFrameCount(animationId)) frameIndex = 0;
        if (isPlayer()) {
            // In a kind-3 level with the contact flag set, three aura layers are drawn behind the
            // sprite and three in front of it.
            const bool auraShown =
                Game::s_levelKinds[Game::levelIndex] == 3 && s_contactFlag;
            if (auraShown) {
                paintPlayerAura(false, 0);
                paintPlayerAura(false, 1);
                paintPlayerAura(false, 2);
            } else if (state == 1 && s_chosenFormType == 70) {
                // The beam is drawn before the sprite, so the sprite covers it.
                if (s_formSubState == 2 || s_formSubState == 4) paintBeam(work4, work1, positionX, bodyMidY(*this));
                s->currentPalette = 0;
            }
            paintSprite(camX, camY);
            if (auraShown) {
                paintPlayerAura(true, 0);
                paintPlayerAura(true, 1);
                paintPlayerAura(true, 2);
            }
            // The bar is a 42 x 5 outline 20 px above the player's box. Its red fill has the same
            // width as s_grabStruggle, so 25 gives 25 px.
            if (s_grabStruggle > 0) {
                const Arr<int32_t> p = Game::player->collisionBounds;
                setColorRGB(static_cast<int32_t>(0xffffffffu));
                drawRectOnScreen(isub(p[0], camX), isub(isub(p[1], camY), 20), 42, 5);
                setColorRGB(static_cast<int32_t>(0xffff0000u));
                fillRectOnScreen(iadd(isub(p[0], camX), 1), isub(isub(p[1], camY), 19),
                                 idiv(imul(s_grabStruggle, 40), 40), 4);
            }
        } else {
            paintSprite(camX, camY);
        }
    }
    // This runs even for a hidden actor. Alpha is turned off after each part, so the shared sheet
    // does not stay translucent.
    if (type == 61) {
        // Attached parts are drawn translucent.
        const Ref<Actor> parts[2] = {attachedActor, child0};
        for (const Ref<Actor>& part : parts) {
            if (!part || !part->flagFt) continue;
            Ref<FrameSheet> ps = spriteSheetOf(*part);
            ps->alphaEffect = true;
            part->paintSprite(camX, camY);
            ps->alphaEffect = false;
        }
    }
    // An actor with no sheet is not reset and not advanced.
    if (!s) return false;

    // Reset of the sheet's settings.
    s->cropMode = -1;
    s->cropX = -1;
    s->cropY = -1;
    s->partFilterOn = false;
    // This flag is static, so clearing it affects every sheet, not just this one.
    FrameSheet::s_tintRedChannel = false;
    s->blueTintEffect = false;
    // Only the player's tint is cleared here, so a tint set on another actor's sheet stays.
    if (isPlayer()) s->tintEffect = false;
    s->alphaEffect = false;
    if (type == 39 && animationId >= 24 && animationId <= 26) s->currentPalette = 0;

    // Overlays.
    if (type == 8 && animationId != 0 && state == 104) {
        // The band runs from the linked actor to the point (work4, work1).
        drawLineBand(linkedActor->positionX, linkedActor->positionY, work4, work1, 1, s_beamColoursLong, true);
    } else if (type == 100 && state == 102) {
        // There are four bands, each from an effect to its paired beam end.
        for (int32_t i = 0; i < 4; ++i) {
            const Ref<Actor> e = s_type100Effects[i];
            const Ref<Actor> end = s_type100BeamEnds[i];
            drawLineBand(e->positionX, e->positionY, end->positionX, end->positionY, 0, s_beamColoursLong, false);
        }
        // Fourteen circles of growing size, two per colour.
        const int32_t n = arrayLength(s_beamColoursLong);
        // The box corner sits r + t left of and above the boss, with diameter 2t + 2r, so every
        // circle is centred 40 px above the boss. With n 7 and t 10, i 0 gives r -3 and d 14,
        // while i 13 gives r 3 and d 26.
        const int32_t t = s_type100Effects[0]->work3;
        for (int32_t i = 0; i < imul(2, n); ++i) {
            // The OR forces full alpha onto each colour from the table.
            setColorRGB(s_beamColoursLong[idiv(i, 2)] | static_cast<int32_t>(0xff000000u));
            const int32_t r = idiv(isub(i, n), 2);
            const int32_t d = iadd(imul(2, t), imul(2, r));
            const int32_t ax = isub(isub(isub(s_boss->positionX, r), t), camX);
            const int32_t ay = isub(isub(isub(isub(s_boss->positionY, r), t), camY), 40);
            drawArcOnScreen(ax, ay, d, d, 0, 360);
        }
    } else if (type == 10 && tableIndex == 1) {
        drawLineBand(positionX, positionY, targetX, targetY, 0, s_beamColoursShort, false);
    } else if (type == 16 && state == 103) {
        // Whole seconds left, rounded up.
        Ref<FrameSheet> f = screens::font();
        f->currentPalette = 2;
        // The count is timerA / 1000 + 1, so 2500 ms shows 3 and 999 ms shows 1.
        f->DrawString(actorGraphics(), String::valueOf(iadd(idiv(timerA, 1000), 1)), sx, isub(sy, 28), 3);
    } else if (isPlayer() && s_badgeShown) {
        // The badge rises 3 px per painted frame for 11 frames. While an overlay is open, its
        // counter and height hold still.
        if (s_badgeFrame < 11) {
            paintBadge(isub(s_badgeX, camX), isub(s_badgeY, camY), s_badgeText);
            if (!Game::s_overlayState) {
                s_badgeFrame += 1;
                s_badgeY = isub(s_badgeY, 3);
            }
        } else {
            s_badgeFrame = 0;
            s_badgeShown = false;
        }
    }

    // Only paints that reach this line advance the animation; the early returns above do not.
    advanceAnimationAsPainted();
    return true;
}

void Actor::advanceAnimationAsPainted() {
    // Slow motion holds some animations on the frames between its steps.
    if (s_slowMotion && (type == s_slowMotionMode ||
                         (s_slowMotionMode == 0 && (type == 28 || type == -2 || (type == 11 && s_boss.get() == this))))) {
        // A divisor of -1 turns the hold off. With a divisor of 3, the step runs only on phases 0,
        // 3, 6 and so on.
        if (s_slowMotionDivisor != -1 && irem(s_slowMotionPhase, s_slowMotionDivisor) != 0) return;
    }

    // The animation step.
    if (isPlayer() || !Game::s_overlayState) {
        updateCollisionBounds();
        if (!isPaused()) updateAnimation(Game::s_frameSteps);
    }
}

// ---- helpers of the painter ------------------------------------------------------------

void Actor::paintSprite(int32_t hx, int32_t hy) {
    Ref<FrameSheet> s = spriteSheetOf(*this);
    if (!s) return;
    int32_t x = positionX;
    int32_t y = positionY;
    if (!Game::s_overlayState) {
        // One-pixel jitter of shaking things, alternating every frame.
        const int32_t d = (Game::stateFrame & 1) != 0 ? -1 : 1;
        if (type == 37 && timerA >= 51 && timerA <= 999 && animationId == 1) x = iadd(x, d);
        else if (type == 35 && animationId == 7) x = iadd(x, d);
        else if (type == 75 && state == 109) x = iadd(x, d);
        else if (type == 95 && state == 101) {
            // An odd work1 shakes the actor vertically, and an even one shakes it horizontally.
            if ((work1 & 1) != 0) y = iadd(y, d);
            else x = iadd(x, d);
        }
    }
    try {
        Ref<Graphics> g = actorGraphics();
        // Animation -1 with frameTime >= 0: nothing shown yet.
        if (frameTime >= 0) {
            // A negative frameTime selects module mode when animationId is not negative, and frame
            // mode when it is.
            if (animationId >= 0) s->PaintAnimFrame(g, animationId, frameIndex, x, y, flags, hx, hy);
        } else if (animationId >= 0) s->PaintModule(g, animationId, x, y, flags);
        else if (frameIndex >= 0) s->PaintFrame(g, frameIndex, x, y, flags, hx, hy);
    } catch (const JavaThrow& t) {
        // A failed draw is printed and swallowed, so the other actors still get painted.
        t.exception->printStackTrace();
    }
}

void Actor::paintHealthBar() {
    // The fill width scales health to 36 px: health 50 of 100 gives 18.
    const int32_t w = idiv(imul(Game::health, 36), Game::maxHealth);
    const int32_t x = isub(positionX, Game::cameraX);
    const int32_t y = isub(isub(positionY, s_healthBarOffsetY), Game::cameraY);
    setColorRGB(static_cast<int32_t>(0xfff0b040u));
    // The layers are an orange 40 x 9 frame centred on x, a black 38 x 7 inside it, a dark green
    // bar w px wide and a light green bar w - 2 px wide.
    fillRectOnScreen(isub(x, 20), y, 40, 9);
    setColorRGB(static_cast<int32_t>(0xff000000u));
    fillRectOnScreen(isub(x, 19), iadd(y, 1), 38, 7);
    setColorRGB(static_cast<int32_t>(0xff189818u));
    fillRectOnScreen(isub(x, 18), iadd(y, 2), w, 5);
    setColorRGB(static_cast<int32_t>(0xff00f800u));
    fillRectOnScreen(isub(x, 17), iadd(y, 3), isub(w, 2), 3);
}

void Actor::paintBeam(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    updateCollisionBounds();
    const int32_t ax = isub(x1, Game::cameraX), ay = isub(y1, Game::cameraY);
    const int32_t bx = isub(x2, Game::cameraX), by = isub(y2, Game::cameraY);
    setColorRGB(static_cast<int32_t>(0xff888888u));
    drawLineOnScreen(isub(ax, 1), ay, isub(bx, 1), by);
    drawLineOnScreen(iadd(ax, 1), ay, iadd(bx, 1), by);
    setColorRGB(static_cast<int32_t>(0xffffffffu));
    drawLineOnScreen(ax, ay, bx, by);
}

void Actor::paintBlinking() {
    updateCollisionBounds();
    // work1 toggles between 0 and 1 on each paint, so the frame parity of every piece flips each
    // time.
    work1 = isub(1, work1);
    const int32_t sx = isub(positionX, Game::cameraX);
    const int32_t sy = isub(positionY, Game::cameraY);
    const int32_t mirror = facingLeft ? 1 : 0;
    // The two columns are 20 px apart. The first stands at sx + 40 and steps left when facing
    // left, and otherwise stands at sx + 20 and steps right.
    int32_t x = facingLeft ? iadd(sx, 40) : iadd(sx, 20);
    const int32_t step = facingLeft ? -20 : 20;
    // A level that does not load the pieces' sheet shows no obstacle.
    Ref<FrameSheet> pieces = Game::s_frameSheets[40];
    if (!pieces) return;
    Ref<Graphics> g = actorGraphics();
    pieces->currentPalette = 0;
    for (int32_t c = 0; c < 2; ++c) {
        // y is kept in 1/256 px. Column 1 starts 2 px higher, and each column spreads c + 4 pieces
        // over 80 px: 20 px apart in column 0 and 16 px in column 1.
        int32_t y = isub(imul(iadd(sy, 10), 256), imul(512, c));
        for (int32_t k = 0; k < c + 4; ++k) {
            const int32_t jitter = randomRange(-5, 5);  // one draw per piece, in order
            pieces->PaintAnimFrame(g, 1, irem(iadd(iadd(work1, k), c), 2), iadd(x, jitter), shr(y, 8), mirror, 0, 0);
            y = iadd(y, idiv(20480, c + 4));
        }
        x = iadd(x, step);
    }
}

void Actor::paintQuarter() {
    // For example, mode 5 gives side 1, long pieces and a horizontal piece (odd mode). The row
    // then starts 10 px right of and 4 px above the actor, using animations 22 and 23 and frame
    // 29.
    const int32_t d = positiveMod(mode, 4);
    const bool longPiece = mode > 3;
    int32_t px = positionX, py = positionY;
    switch (d) {
        case 0: py = longPiece ? positionY : isub(positionY, 20); break;
        case 1: px = iadd(positionX, longPiece ? 10 : 30); py = isub(positionY, 4); break;
        case 2: py = iadd(positionY, longPiece ? 20 : 60); break;
        default: px = isub(positionX, longPiece ? 10 : 30); py = isub(positionY, 4); break;
    }
    px = isub(px, Game::cameraX);
    py = isub(py, Game::cameraY);
    const bool horizontal = (mode & 1) != 0;
    const int32_t growAnim = horizontal ? 22 : 25;
    const int32_t withdrawAnim = horizontal ? 23 : 26;
    const int32_t solidFrame = horizontal ? 29 : 39;
    Ref<FrameSheet> pieces = sheet(46);
    Ref<Graphics> g = actorGraphics();
    // points holds one 1-based frame counter per piece, and each paint moves the counter on.
    // Pieces up to leftBound play the withdraw animation until the counter passes 7. Pieces up to
    // rightBound grow until it passes 4 and then show the solid frame. The first piece past
    // rightBound ends the row.
    for (int32_t i = 1; i <= work3; ++i) {
        const int32_t h = points[i - 1];
        if (i <= leftBound) {
            if (h <= 7) {
                pieces->PaintAnimFrame(g, withdrawAnim, h - 1, px, py, 0, 0, 0);
                points[i - 1] = iadd(h, 1);
            }
        } else if (i <= rightBound) {
            if (h <= 4) {
                pieces->PaintAnimFrame(g, growAnim, h - 1, px, py, 0, 0, 0);
                points[i - 1] = iadd(h, 1);
            } else {
                pieces->PaintFrame(g, solidFrame, px, py, 0, 0, 0);
            }
        } else {
            break;
        }
        // Each piece is placed at the previous one moved by (work2, work5).
        px = iadd(px, work2);
        py = iadd(py, work5);
    }
    if (child3) {
        Ref<Actor> end = child3;
        Ref<FrameSheet> es = spriteSheetOf(*end);
        es->currentPalette = end->subMode;
        // The end piece wraps its frame to 0 before it is drawn.
        if (end->frameIndex >= es->GetAnimFrameCount(end->animationId)) end->frameIndex = 0;
        end->paintSprite(Game::cameraX, Game::cameraY);
    }
}

void Actor::paintType93Segments() {
    const int32_t sx = isub(positionX, Game::cameraX);
    const int32_t sy = isub(positionY, Game::cameraY);
    for (int32_t i = 0; i < work1; ++i) {
        const int32_t x = isub(iadd(positionX, imul(i, work5)), Game::cameraX);
        // Segments sit work5 apart and are skipped when their screen x is outside -80 to 320.
        if (x < -80 || x > 320) continue;
        if (mode == 18) {
            // The frame alternates between 0 and 1 with the parity of stateFrame.
            sheet(20)->PaintAnimFrame(actorGraphics(), 0, irem(Game::stateFrame, 2), x, sy, 0, 0, 0);
            continue;
        }
        // Pairs of (y, image number); the two columns stand at sx and
        // sx + work4 whatever i is, each with fresh random draws.
        const int32_t n = arrayLength(points);
        for (int32_t j = 0; j < n; j += 2) {
            // work2 0 draws both columns, 1 draws the left column only, and 2 or more draws the
            // right column only.
            if (work2 < 2) {
                Ref<Image> image = Game::s_backgroundImages[points[j + 1]];
                const int32_t y = iadd(isub(points[j], Game::cameraY), randomRange(-1, 2));
                if (image) drawImageOnScreen(image, sx, y, 0);
            }
            if (work2 != 1) {
                Ref<Image> image = Game::s_backgroundImages[points[j + 1]];
                const int32_t y = iadd(isub(points[j], Game::cameraY), randomRange(-1, 2));
                if (image) drawImageOnScreen(image, iadd(work4, sx), y, 0);
            }
        }
    }
}

void Actor::setClipEdge(int32_t direction, int32_t coordinate) {
    Ref<FrameSheet> s = spriteSheetOf(*this);
    // Directions 1 and 2 store a screen x in cropX, and 4 and 8 store a screen y in cropY. Any
    // other direction sets only cropMode. The painter resets all three after drawing.
    s->cropMode = direction;
    if (direction == 1 || direction == 2) s->cropX = isub(coordinate, Game::cameraX);
    else if (direction == 4 || direction == 8) s->cropY = isub(coordinate, Game::cameraY);
}

void Actor::applyClipEdge(int32_t direction, int32_t coordinate) { setClipEdge(direction, coordinate); }

}  // namespace dkv
