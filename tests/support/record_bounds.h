// Progress records at the edges of what the game's check of the record
// (savedProgressFault) takes: a base record on level 3 at its start
// (checkpoint 5), with each global field alone at each of its accepted
// bounds, then every field at its low bounds and every field at its high
// bounds. The bounds are written out here as the game's rules give them,
// not computed by the game's code:
//   level 0..10 or 16, highest level reached 0..11 or 17 (held at 3 or more:
//   the runs choose level 3 on the world map), current weapon 0..1, the
//   upgrades 0..their caps (level 3, track 1 4 and 3, track 2 2, track 3 3),
//   the invested points 0..their row's next price (at the cap, the last
//   one's full price), maximum health and magic 60..120, health up to its
//   maximum (no lower bound: free mode plays on below 0), pieces 0..32767,
//   magic 0..its maximum, points 0..2147483647.
// The base also owns the second weapon and magic regeneration (every row of
// the investment menu open) and has shown the first-time messages of the
// small pickups and coins. The records of every field at its low and at its
// high bounds keep the base's level 3 (the level's own bounds have records
// of their own), so that Continue takes them where the chests and the
// investment menu are.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace dkv::test::bounds {

inline constexpr size_t kLength = 1741;

struct Setting {
    size_t offset;
    int width;  // 1: a byte, 2: s16, 4: s32
    int32_t value;
};

// How the harness program's test plays a record after Continue.
enum class HarnessPlay {
    None,  // not at all (the in-process test takes every record)
    // On level 3 from its start, through the chests (both pieces with their
    // upgrade screens, the coins) and the investment menu, then by the main
    // menu's world map to level 2's save point, which stores the record: the
    // records of the points, the magic, its maximum, the pieces and the
    // invested points, and every field at its low and at its high bounds.
    Writers,
    // On the record's own level (0 or 16), where those writers are not:
    // Continue takes the record into play there without a fault, and the
    // main menu's world map then takes it into a level.
    OwnLevel,
};

struct BoundRecord {
    std::string name;
    std::vector<Setting> settings;  // over the base record
    HarnessPlay harness = HarnessPlay::None;
};

inline void put(std::vector<uint8_t>& r, const Setting& s) {
    for (int i = 0; i < s.width; ++i) r.at(s.offset + static_cast<size_t>(i)) = static_cast<uint8_t>(s.value >> (8 * i));
}

// Level 3 at its start, levels up to 10 open, a new game's upgrades and
// stats, nothing invested, no pieces, no points.
inline std::vector<uint8_t> baseRecord() {
    std::vector<uint8_t> r(kLength, 0);
    for (const Setting& s : {Setting{14, 1, 3}, Setting{15, 1, 10}, Setting{16, 2, 5}, Setting{18, 2, 40},
                             Setting{20, 2, 319}, Setting{36, 2, 1}, Setting{64, 2, 60}, Setting{66, 2, 60},
                             Setting{70, 2, 60}, Setting{72, 2, 60}})
        put(r, s);
    // Shown: the coins', the small health's and the small magic's first
    // messages; owned: the second weapon and magic regeneration.
    for (size_t at : {781, 782, 783, 788, 790}) r[at] = 1;
    return r;
}

inline std::vector<uint8_t> recordOf(const BoundRecord& b) {
    std::vector<uint8_t> r = baseRecord();
    for (const Setting& s : b.settings) put(r, s);
    return r;
}

struct FieldBounds {
    const char* name;
    size_t offset;
    int width;
    int32_t low, high;
    bool throughWriters = false;  // its bound records are played through the writers in the harness
};

inline constexpr int32_t kMostPoints = std::numeric_limits<int32_t>::max();

// Each field with its bounds over the base record (whose other fields stay).
inline const std::vector<FieldBounds>& fields() {
    static const std::vector<FieldBounds> all = {
        {"Level", 14, 1, 0, 16},
        {"LastMapLevel", 14, 1, 0, 10},
        {"HighestReached", 15, 1, 3, 17},
        {"HighestReachedOnTheMap", 15, 1, 3, 11},
        {"Weapon", 30, 2, 0, 1},
        {"FirstWeaponLevel", 32, 2, 0, 3},
        {"SecondWeaponLevel", 34, 2, 0, 3},
        {"FirstTrack1", 36, 2, 0, 4},
        {"SecondTrack1", 38, 2, 0, 3},
        {"FirstTrack2", 40, 2, 0, 2},
        {"SecondTrack2", 42, 2, 0, 2},
        {"FirstTrack3", 44, 2, 0, 3},
        {"SecondTrack3", 46, 2, 0, 3},
        // At the base's upgrades: each row's first price.
        {"InvestedFirstLevel", 48, 2, 0, 500},
        {"InvestedFirstTrack1", 50, 2, 0, 500},
        {"InvestedFirstTrack3", 52, 2, 0, 500},
        {"InvestedFirstTrack2", 54, 2, 0, 800},
        {"InvestedSecondLevel", 56, 2, 0, 500},
        {"InvestedSecondTrack1", 58, 2, 0, 500},
        {"InvestedSecondTrack3", 60, 2, 0, 500},
        {"InvestedSecondTrack2", 62, 2, 0, 800},
        {"MaxHealth", 64, 2, 60, 120},
        {"Health", 66, 2, -32768, 60},
        {"HealthPieces", 68, 2, 0, 32767, true},
        {"MaxMagic", 70, 2, 60, 120, true},
        {"Magic", 72, 2, 0, 60, true},
        {"MagicPieces", 74, 2, 0, 32767, true},
        {"Points", 76, 4, 0, kMostPoints, true},
    };
    return all;
}

// Every bound record: each field alone at a bound that differs from the
// base, every invested row at once, then all low and all high on level 3,
// and the same on level 0 and on level 16.
inline std::vector<BoundRecord> boundRecords() {
    std::vector<BoundRecord> all;
    const std::vector<uint8_t> base = baseRecord();
    for (const FieldBounds& f : fields()) {
        for (const bool high : {false, true}) {
            const Setting s{f.offset, f.width, high ? f.high : f.low};
            std::vector<uint8_t> r = base;
            put(r, s);
            if (r == base) continue;
            all.push_back({std::string(f.name) + (high ? "High" : "Low"), {s},
                           f.throughWriters ? HarnessPlay::Writers : HarnessPlay::None});
        }
    }
    // Every row at its first price at once.
    BoundRecord invested{"InvestedAllHigh", {}, HarnessPlay::Writers};
    for (const FieldBounds& f : fields())
        if (f.offset >= 48 && f.offset <= 62) invested.settings.push_back({f.offset, f.width, f.high});
    all.push_back(invested);
    BoundRecord low{"AllLow", {}, HarnessPlay::Writers};
    BoundRecord high{"AllHigh", {}, HarnessPlay::Writers};
    for (const FieldBounds& f : fields()) {
        low.settings.push_back({f.offset, f.width, f.low});
        high.settings.push_back({f.offset, f.width, f.high});
    }
    // Every row capped holds its last upgrade's full price: the level's
    // 2500, track 1's 3000, track 3's 2500, track 2's 2500, for both weapons.
    for (const Setting& s : {Setting{48, 2, 2500}, Setting{50, 2, 3000}, Setting{52, 2, 2500}, Setting{54, 2, 2500},
                             Setting{56, 2, 2500}, Setting{58, 2, 3000}, Setting{60, 2, 2500}, Setting{62, 2, 2500}})
        high.settings.push_back(s);
    // The magic at its maximum of 120, the health at its maximum of 120.
    high.settings.push_back({72, 2, 120});
    high.settings.push_back({66, 2, 120});
    // The same records on the level's own bounds (the last setting of a
    // field wins): level 0 with the highest reached at 3, level 16 (the
    // only Continue onto the final level) with it at 17.
    BoundRecord lowOnLevel0{"AllLowOnLevel0", low.settings, HarnessPlay::OwnLevel};
    lowOnLevel0.settings.push_back({14, 1, 0});
    lowOnLevel0.settings.push_back({15, 1, 3});
    BoundRecord highOnLevel16{"AllHighOnLevel16", high.settings, HarnessPlay::OwnLevel};
    highOnLevel16.settings.push_back({14, 1, 16});
    highOnLevel16.settings.push_back({15, 1, 17});
    // Level 3, where the writers are; the highest reached stays at its
    // bound (3 low, 17 high).
    low.settings.push_back({14, 1, 3});
    high.settings.push_back({14, 1, 3});
    high.settings.push_back({15, 1, 17});
    all.push_back(low);
    all.push_back(high);
    all.push_back(lowOnLevel0);
    all.push_back(highOnLevel16);
    return all;
}

}  // namespace dkv::test::bounds
