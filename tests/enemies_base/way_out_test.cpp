// No state without a way out: every enemy and boss that can be hurt, in
// every variant, comes back to a state of its own pattern (one it takes
// unhurt in the same place), or is removed, within kWayOutTicks ticks: after
// a staggering hit on the ground and in the air, after a finishing strike
// (where the finisher takes the type) and at zero health.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "actors/core/actor.h"
#include "game/flow/game_statics.h"
#include "game/world/actor_tables.h"
#include "game/world/cinematics.h"
#include "game/world/game_math.h"
#include "game/world/modal_events.h"
#include "runtime/random.h"
#include "runtime/string.h"
#include "tests/support/enemy_stage.h"

namespace dkv::test {
namespace {

// Five seconds of play: the longest way out is the grab struggle of the
// brute (3000 ms) followed by its turn.
constexpr int32_t kWayOutTicks = 100;

// How long an unhurt subject is watched to learn the states of its pattern.
constexpr int32_t kPatternTicks = 300;

// How much longer than the unhurt subject a hurt one may hold a state of its
// pattern (a timer started a little later, a longer way to its mark).
constexpr int32_t kStayMargin = 20;

constexpr int32_t kMapWidth = 800;  // the stage's 40 columns of 20 px

constexpr int32_t kX = 180;  // where a subject stands: in the view, 80 px from the player

// A 40 x 16 stage with a floor (rows 14, 15) and a ceiling (rows 0 to 2),
// the player at x 100, a camera region (the bosses' arena) over the view,
// the player's attack box out of the way, and the two closing cinematics of
// the bosses (19 and 328), not playing.
struct WayOutStage : EnemyStage {
    WayOutStage() : EnemyStage({.columns = kMapWidth / 20, .maxHealth = 600, .health = 600, .cosineTable = true}) {
        level.fillRows(0, 2, 24);
        Ref<Actor> region = level.addObject({22, 20, 0, 0, 0, 0x8, 0, 0, 240, 320, 0, 0});
        region->collisionBounds = box(0, 0, 240, 320);
        Game::s_focusActor = region;
        Arr<int16_t> ids = newShortArray(2);
        ids[0] = 19;
        ids[1] = 328;
        Game::s_cinematicIds = ids;
        Arr<int16_t> frames = newShortArray(2);
        frames[0] = -1;
        frames[1] = -1;
        Game::s_cinematicFrames = frames;
    }
    ~WayOutStage() {
        Actor::s_freeMode = false;
        Game::s_cinematicIds = nullptr;
        Game::s_cinematicFrames = nullptr;
    }
    // n ticks of play; each ends as a painted frame does: every actor of
    // the paint list takes its animation step (a portal that only the
    // painter animates opens and closes). The player is healed after each
    // tick: the stage's stats hit harder than its health, and a defeated
    // player would stop the world.
    void play(int32_t n = 1) {
        for (int32_t i = 0; i < n; ++i) {
            level.tick();
            for (int32_t k = 0; k < Game::s_paintListCount; ++k) {
                const Ref<Actor> a = Game::s_paintList[k];
                if (a && !a->isPaused()) a->updateAnimation(Game::s_frameSteps);
            }
            Game::health = Game::maxHealth;
        }
    }
    // A level object whose zone covers the map (the player is in it).
    Ref<Actor> object(std::initializer_list<int32_t> values) {
        Ref<Actor> a = level.addObject(values);
        if (a->zoneBounds) {
            a->zoneBounds[0] = 0;
            a->zoneBounds[1] = 0;
            a->zoneBounds[2] = kMapWidth;
            a->zoneBounds[3] = 320;
        }
        return a;
    }
};

struct Subject {
    std::string name;
    std::function<Ref<Actor>(WayOutStage&)> make;  // the subject, started into its pattern
    bool boss = false;  // the current boss, or the part of it that takes its blows (no finisher)
    bool walks = false;  // stands on the floor: also hit in the air, where it falls and lands
    // Where its pattern is learned when that is not `make` (a subject taken
    // out of its pattern by something else than a hit).
    std::function<Ref<Actor>(WayOutStage&)> unhurt;
    // States it may end in besides those of its learned pattern (a pattern
    // that a hit changes, with the reason).
    std::set<int32_t> alsoPattern;
    // Px a tick by which the view moves on to the right after the hit, in a
    // camera region as wide as the map (a subject whose way out waits until
    // the view has left it, as in an auto-scrolling level).
    int32_t viewPan = 0;
};

// The stage's sheet of 20 x 40 bodies standing on their positions, but for
// animation 9, which hangs 40 px below its position.
Ref<FrameSheet> hangingSheet() {
    Ref<FrameSheet> s = uniformBodySheet(128, 20, 40);
    s->frameRects[4 * 9 + 1] = 0;
    s->frameParts[4 * 9 + 2] = 0;
    return s;
}

bool dying(const Actor& a) { return a.state >= 5 && a.state <= 7; }

// A level object of `type` at (kX, y) with record values 10 to 13, facing
// left, its zone over the map (`prepare`, when given, runs on it as built);
// ticked three times, and on while it comes in through the dying sequence
// (an enemy with returns left starts so), so that it is in its pattern.
Subject record(const std::string& name, int32_t type, int32_t y, int32_t v10, int32_t v11 = 0, int32_t v12 = -1,
               int32_t v13 = 0, const std::function<void(const Ref<Actor>&)>& prepare = {}) {
    return {name,
            [=](WayOutStage& s) {
                Ref<Actor> a = s.object({type, 60, kX, y, 0, 0x8 | 0x1, 0, 0, 10, 10, v10, v11, v12, v13});
                if (prepare) prepare(a);
                s.play(3);
                for (int32_t t = 0; t < kWayOutTicks && dying(*a); ++t) s.play();
                s.play(3);
                return a;
            },
            false, y == 279};
}

// A flyer that a spawner launches from the view's left edge (variant code
// `code`), one tick after its launch.
Subject spawnedFlyer(const std::string& name, int32_t code) {
    return {name, [=](WayOutStage& s) {
                Ref<Actor> maker = make<Actor>();
                maker->positionX = 120;
                maker->positionY = 160;
                Ref<Actor> a = maker->spawnType2Enemy(code, 1);
                moveTo(a, kX, 160);  // flown into the view
                s.play(1);
                return a;
            }};
}

std::vector<Subject> subjects() {
    std::vector<Subject> v;
    // Soldiers (variant-code indexes 0 and 2: variants 0 and 1).
    v.push_back(record("soldier v0", 1, 279, 0));
    v.push_back(record("soldier v1", 1, 279, 2));
    // Level flyers: indexes 0, 2, 6, 21, 26, 48, 49, 40 give variants 0 to 6 and 10.
    const int32_t flyerIndex[] = {0, 2, 6, 21, 26, 48, 49, 40};
    const int32_t flyerVariant[] = {0, 1, 2, 3, 4, 5, 6, 10};
    for (int32_t k = 0; k < 8; ++k) {
        v.push_back(record("flyer v" + std::to_string(flyerVariant[k]), 2, 150, flyerIndex[k]));
    }
    // The flyer of variant 10 rides an auto-scrolling view: knocked, it
    // turns away and returns to its spawn once the view has left it.
    v.back().viewPan = 8;
    for (int32_t variant = 11; variant <= 15; ++variant) {
        v.push_back(spawnedFlyer("spawned flyer v" + std::to_string(variant), 2 * variant));
    }
    // Bomb throwers: variants 0, 1, 2.
    v.push_back(record("thrower v0", 3, 279, 0));
    v.push_back(record("thrower v1", 3, 279, 2));
    v.push_back(record("thrower v2", 3, 279, 6));
    // Brutes: variants 0 and 2, and the boss variant 1.
    v.push_back(record("brute v0", 11, 279, 0));
    v.push_back(record("brute v2", 11, 279, 6));
    Subject boss11 = record("brute boss v1", 11, 279, 2);
    boss11.boss = true;
    v.push_back(boss11);
    // Floaters: variants 0 to 3.
    const int32_t floaterIndex[] = {0, 2, 6, 21};
    for (int32_t k = 0; k < 4; ++k) {
        v.push_back(record("floater v" + std::to_string(k), 13, 150, floaterIndex[k]));
    }
    v.push_back(record("caster", 14, 279, 0));
    Subject frozen = record("frozen caster", 14, 279, 0);
    // The block stays a block (104) until the camera region changes; a
    // defeat brings the caster back, in the caster's pattern.
    frozen.unhurt = frozen.make;
    frozen.alsoPattern = {104};
    frozen.make = [inner = frozen.make](WayOutStage& s) {
        Ref<Actor> a = inner(s);
        a->setStateNow(104);  // frozen into a block by the second weapon (animation 2)
        s.play();
        return a;
    };
    v.push_back(frozen);
    v.push_back(record("rail charger", 15, 279, 0));
    // Beasts: raw variant codes 0 to 3, and a bursting one.
    for (int32_t k = 0; k < 4; ++k) {
        // A ceiling beast is placed at the ceiling's underside (y 60), and
        // its hanging frame (animation 9) hangs below that.
        const auto hanging = [](const Ref<Actor>& a) { a->sprite = hangingSheet(); };
        v.push_back(record("beast v" + std::to_string(k), 70, k >= 2 ? 60 : 279, k, 0, 0, 0,
                           k >= 2 ? std::function<void(const Ref<Actor>&)>(hanging) : nullptr));
        // Knocked off its rope, the rope beast walks as a walker (variant
        // 1) until its record is read again.
        if (k == 3) v.back().alsoPattern = {105, 106, 107, 108, 109};
    }
    v.push_back(record("bursting beast", 70, 279, 0, 1, 0));
    // Hover gunners: variants 0 to 2; the portal grabber.
    for (int32_t k = 0; k < 3; ++k) {
        v.push_back(record("gunner v" + std::to_string(k), 92, 150, k));
    }
    v.push_back(record("grabber", 99, 279, 0));
    // Bosses: the beam eye's boss variant (variant from record value 6, no
    // zone), the flying boss of type 90 (variant 1) and the type-100 boss.
    Subject eye = {"beam-eye boss", [](WayOutStage& s) {
                       Ref<Actor> a = s.level.addObject({8, 61, kX, 279, 1, 0x1, 2, 0, -1, -1, -1});
                       s.play(3);
                       return a;
                   }};
    eye.boss = true;
    v.push_back(eye);
    Subject flyingBoss = record("flying boss", 90, 150, 2, 120, 200, 250);
    flyingBoss.boss = true;
    v.push_back(flyingBoss);
    Subject floating = record("floating boss", 100, 200, 0);
    floating.boss = true;
    v.push_back(floating);
    // The chain boss (variant 0): only its tail (type 85) is hurt, on the
    // head's hit points.
    Subject chain = record("chain boss", 83, 200, 0, -1, -1, 0);
    chain.make = [inner = chain.make](WayOutStage& s) {
        inner(s);
        return Ref<Actor>(Actor::s_bossParts[10]);
    };
    chain.boss = true;
    v.push_back(chain);
    return v;
}

enum class Hit { kStagger, kAirStagger, kSlowFinisher, kWeapon0Finisher, kWeapon1Finisher, kZeroHealth };

const char* hitName(Hit h) {
    switch (h) {
        case Hit::kStagger: return "stagger";
        case Hit::kAirStagger: return "stagger in the air";
        case Hit::kSlowFinisher: return "slow finisher";
        case Hit::kWeapon0Finisher: return "weapon-0 finisher";
        case Hit::kWeapon1Finisher: return "weapon-1 finisher";
        case Hit::kZeroHealth: return "zero health";
    }
    return "";
}

// Reseeds the shared generator so that the finisher's roll of 1..100 comes
// out at most 50 (the slow finisher) or above it (the weapon finisher).
void seedFinisherRoll(bool slow) {
    for (int64_t seed = 1; seed < 1000; ++seed) {
        Game::random = make<Random>(seed);
        const int32_t r = randomRange(1, 101);
        if ((r <= 50) == slow) {
            Game::random = make<Random>(seed);
            return;
        }
    }
}

// A strike effect of the player (animation 9 in mode 0, 17 in mode 1),
// outside the tables, its boxes over `target`.
void strike(const Ref<Actor>& target, int32_t anim, int32_t mode) {
    Ref<Actor> e = make<Actor>();
    e->type = 39;
    e->animationId = anim;
    e->positionX = target->positionX;
    e->positionY = target->positionY;
    e->collisionBounds = copyOfBox(target->collisionBounds);
    e->attackBounds = copyOfBox(target->collisionBounds);
    e->strikeActors(mode);
}

bool gone(const Ref<Actor>& a) { return !inActorTable(a) || (a->flags & Actor::kFlagDormant) != 0; }

// Applies the hit; returns the state it put the subject in, or -1 when the
// hit does not apply to this subject (the finisher refuses the type).
int32_t applyHit(WayOutStage& s, const Ref<Actor>& a, Hit hit, std::string& note) {
    switch (hit) {
        case Hit::kAirStagger:
            // Lifted 80 px off the floor, falling: the stagger takes it in
            // the air, from where it falls and lands.
            moveTo(a, a->positionX, a->positionY - 80);
            a->onGround = false;
            a->standingOn = nullptr;
            [[fallthrough]];
        case Hit::kStagger:
            a->hitPoints = 1000;
            a->hurtTimer = 0;
            a->takeDamage(5, true);
            return a->state;
        case Hit::kZeroHealth:
            Actor::s_shownText56 = false;  // no finisher
            if (a->type == 85) {
                // The blow on the tail spends the hit points it shares with
                // the head, which enters its defeat.
                const Ref<Actor> head = Actor::s_bossParts[0];
                head->hitPoints = 1;
                s.player->attackBounds = copyOfBox(a->updateCollisionBounds());
                Actor::s_currentWeapon = 1;  // the weapon the first arena does not resist
                a->updateBossPart();
                moveAttackBoxAway(s.player);
                return head->state;
            }
            a->hitPoints = 1;
            a->hurtTimer = 0;
            a->takeDamage(5, true);
            return a->state;
        default:
            break;
    }
    Actor::s_shownText56 = true;
    Actor::s_freeMode = true;  // finisher chance 100
    Actor::s_currentWeapon = hit == Hit::kWeapon1Finisher ? 1 : 0;
    s.player->attackBounds = copyOfBox(a->updateCollisionBounds());
    s.player->onGround = true;
    s.player->setAnimNow(0);
    seedFinisherRoll(hit == Hit::kSlowFinisher);
    const bool taken = a->tryFinisher(a->type);
    moveAttackBoxAway(s.player);
    // Every type but the current boss and the chain's tail takes it; the
    // second weapon's finisher never takes the caster (type 14).
    const bool boss = Actor::s_boss == a || a->type == 85;
    const bool expected = !boss && !(hit == Hit::kWeapon1Finisher && a->type == 14);
    EXPECT_EQ(taken, expected) << "the finisher offered to type " << a->type;
    if (!taken) return -1;
    endModal();  // the player's finisher animation ends the event
    int32_t st = a->state;
    note = "finisher state " + std::to_string(st);
    if (st == 4 && a->type != 11) strike(a, 9, 0);
    if (st == 8) strike(a, 17, 1);
    if ((st == 4 && a->type != 11) || st == 8) {
        EXPECT_EQ(a->state, 9) << "the strike effect ends the finisher state " << st;
    }
    return a->state;
}

// The states of a pattern, each with the longest stay (ticks) in it: a
// state held to the end of the unhurt run (or added by hand) may be held
// for ever.
using Pattern = std::map<int32_t, int32_t>;
constexpr int32_t kForever = 1 << 30;

// The states an unhurt subject takes in kPatternTicks ticks where it stands
// (the player still 80 px away), with the one it starts in.
Pattern patternStates(const Subject& subject) {
    WayOutStage s;
    Ref<Actor> a = (subject.unhurt ? subject.unhurt : subject.make)(s);
    Actor::s_shownText56 = true;
    Actor::s_shownText58 = true;
    Actor::s_shownText59 = true;
    Pattern states;
    for (int32_t st : subject.alsoPattern) states[st] = kForever;
    int32_t current = a->state;
    int32_t stay = 0;
    const auto close = [&](int32_t length) {
        int32_t& longest = states[current];
        if (length > longest) longest = length;
    };
    for (int32_t t = 0; t < kPatternTicks && !gone(a); ++t) {
        s.play();
        if (a->state == current) {
            ++stay;
            continue;
        }
        close(stay + 1);
        current = a->state;
        stay = 0;
    }
    if (!gone(a)) close(kForever);
    return states;
}

// The hit and the ticks after it; a game exception fails the case with the
// subject's name.
void runCase(const Subject& subject, const Pattern& pattern, Hit hit);

TEST(WayOut, EveryHurtEnemyMovesOnOrGoes) {
    const Hit hits[] = {Hit::kStagger, Hit::kAirStagger, Hit::kSlowFinisher, Hit::kWeapon0Finisher,
                        Hit::kWeapon1Finisher, Hit::kZeroHealth};
    for (const Subject& subject : subjects()) {
        Pattern pattern;
        try {
            pattern = patternStates(subject);
        } catch (const JavaThrow& t) {
            ADD_FAILURE() << subject.name << ", unhurt: " << toUtf8(t.exception->toString());
            continue;
        }
        for (const Hit hit : hits) {
            if (hit == Hit::kAirStagger && !subject.walks) continue;
            try {
                runCase(subject, pattern, hit);
            } catch (const JavaThrow& t) {
                ADD_FAILURE() << subject.name << ", " << hitName(hit) << ": " << toUtf8(t.exception->toString());
            }
        }
    }
}

void runCase(const Subject& subject, const Pattern& pattern, Hit hit) {
    WayOutStage s;
    Ref<Actor> a = subject.make(s);
    if (gone(a)) {
        ADD_FAILURE() << subject.name << ": gone before the hit";
        return;
    }
    if (subject.viewPan != 0) Game::s_focusActor->collisionBounds[2] = kMapWidth;
    if (a->type == 11 && subject.boss) {
        Actor::s_type11Phase = 3;
        Actor::s_type11PhaseStart = 3;
    }
    const int32_t before = a->state;
    std::string note;
    const int32_t hitState = applyHit(s, a, hit, note);
    if (hitState < 0) return;
    // What a defeat drops is picked up without the first pickup's message
    // (the stage has no text bank).
    Actor::s_shownText56 = true;
    Actor::s_shownText58 = true;
    Actor::s_shownText59 = true;
    // The way out: the subject is removed (a defeated chain boss with its
    // tail), or, after at least one tick, stands in a state of its unhurt
    // pattern again: a stagger and a finisher end there (the brute's grab
    // may fail and leave it standing), a defeated enemy comes back through
    // its dying sequence to its spawn and its pattern. It is followed on in
    // the state reached until it moves on: held longer than the unhurt
    // subject ever held it (and kStayMargin ticks more), it is stuck there.
    const auto inPattern = [&](int32_t ticks) {
        if (ticks == 0) return false;
        if (hit == Hit::kZeroHealth && a->type == 85) return false;
        if (hit == Hit::kAirStagger && a->state == 1) return false;  // not landed yet
        return pattern.count(a->state) != 0 && !dying(*a) && a->state != 2 && a->state != 4 && a->state != 8 &&
               a->state != 9;
    };
    std::ostringstream trail;
    trail << before << " -> " << hitState;
    int32_t last = hitState;
    int32_t ticks = 0;
    int32_t stay = 0;  // ticks in the pattern state reached
    bool reached = false;  // back in its pattern
    bool stuck = false;
    while (!gone(a) && ticks < kWayOutTicks) {
        if (!reached && inPattern(ticks)) {
            reached = true;
            stay = 0;
        }
        if (reached && ++stay > pattern.at(a->state) + kStayMargin) {
            stuck = true;
            break;
        }
        // The boss-defeat event and a closing cinematic run to their ends
        // (as the painter and the cinematic player do).
        if (Game::modalActive && Game::s_modalType == 13 && Actor::s_boss) {
            const Ref<Actor> boss = Actor::s_boss;
            Game::s_beamFrame = -2;
            boss->updateBossDefeat();
        }
        if (isCinematicPlaying()) {
            Game::s_cinematicFrames[0] = -1;
            Game::s_cinematicFrames[1] = -1;
        }
        if (subject.viewPan != 0 && Game::cameraX + 240 < kMapWidth) {
            s.level.setCamera(Game::cameraX + subject.viewPan, Game::cameraY);
        }
        s.play();
        ++ticks;
        if (!gone(a) && a->state != last) {
            last = a->state;
            trail << " -> " << last;
            if (reached) break;  // moved on from a state of its pattern
        }
    }
    trail << " -> " << (gone(a) ? std::string("gone") : std::to_string(a->state)) << " after " << ticks << " ticks";
    std::ostringstream known;
    for (const auto& [st, longest] : pattern) known << ' ' << st;
    EXPECT_TRUE(gone(a) || (reached && !stuck))
        << subject.name << ", " << hitName(hit) << " (" << note << "): " << trail.str()
        << (stuck ? " (stuck in a state of its pattern)" : "") << "; its pattern:" << known.str();
}

}  // namespace
}  // namespace dkv::test
