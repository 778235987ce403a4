#include "game/flow/saved_progress_check.h"

#include <utility>

#include "game/flow/game_states.h"
#include "game/flow/game_statics.h"
#include "game/flow/progress_record.h"
#include "game/flow/upgrade_levels.h"
#include "game/world/resource_pack.h"
#include "runtime/host_services.h"

namespace dkv {

namespace {

constexpr int32_t kLastMapLevel = 10;
constexpr int32_t kFinalLevel = 16;
constexpr int32_t kAllLevelsUnlocked = 11;  // every node of the world map open
// An exit on the final level raises the highest level reached past it.
constexpr int32_t kPastTheFinalLevel = kFinalLevel + 1;
// The points invested in each row: the first weapon's rows 0..3, then the
// second weapon's.
constexpr int32_t kInvestedOffset = 48;

// The upgrade values in their record order, with the investment row that
// caps them (rows: 0 weapon level, 1 track 1, 2 track 3, 3 track 2).
struct UpgradeField {
    int32_t offset;  // of the first weapon's value; the second one's follows
    int32_t row;
    const char* name;
};
constexpr UpgradeField kUpgradeFields[] = {
    {32, 0, "level"},
    {36, 1, "upgrade track 1"},
    {40, 3, "upgrade track 2"},
    {44, 2, "upgrade track 3"},
};

// "<field> is|are <value> (<expected> expected)".
std::string outside(const std::string& fieldIs, int64_t value, const std::string& expected) {
    return fieldIs + " " + std::to_string(value) + " (" + expected + " expected)";
}

std::string range(int32_t low, int32_t high) { return std::to_string(low) + " to " + std::to_string(high); }

}  // namespace

std::string savedProgressFault(const Arr<int8_t>& r) {
    const auto s16 = [&r](int32_t offset) { return getSignedShortLE(r, offset); };
    const int32_t level = getByte(r, 14);
    if ((level < 0 || level > kLastMapLevel) && level != kFinalLevel)
        return outside("the level is", level, range(0, kLastMapLevel) + " or " + std::to_string(kFinalLevel));
    const int32_t reached = getByte(r, 15);
    if ((reached < 0 || reached > kAllLevelsUnlocked) && reached != kPastTheFinalLevel)
        return outside("the highest level reached is", reached,
                       range(0, kAllLevelsUnlocked) + " or " + std::to_string(kPastTheFinalLevel));
    const int32_t weapon = s16(30);
    if (weapon < 0 || weapon > 1) return outside("the current weapon is", weapon, "0 or 1");
    for (const UpgradeField& f : kUpgradeFields) {
        for (int32_t w = 0; w < 2; ++w) {
            const int32_t value = s16(f.offset + 2 * w);
            const int32_t cap = upgradeCap(f.row, w);
            if (value < 0 || value > cap)
                return outside(std::string(w == 0 ? "the first" : "the second") + " weapon's " + f.name + " is", value,
                               range(0, cap));
        }
    }
    // The investment menu pays a row in steps up to its next price, then
    // starts it at 0 again, or leaves the full price there at the cap.
    for (const UpgradeField& f : kUpgradeFields) {
        for (int32_t w = 0; w < 2; ++w) {
            const int32_t invested = s16(kInvestedOffset + 2 * (f.row + 4 * w));
            const int32_t ceiling = investedCeiling(f.row, w, s16(f.offset + 2 * w));
            if (invested < 0 || invested > ceiling)
                return outside(std::string("the points invested in the ") + (w == 0 ? "first" : "second") +
                                   " weapon's " + f.name + " are",
                               invested, range(0, ceiling));
        }
    }
    // Pieces count up one a pickup, and the upgrade screen that always
    // follows turns kPiecesPerUpgrade of a count that reaches it into a
    // raise, so no count passes 32767. Earlier builds could skip that
    // screen and stored counts past kPiecesPerUpgrade: any count of 0 or
    // more is one a game stored.
    for (const auto& [offset, name] : {std::pair{68, "the health pieces are"}, std::pair{74, "the magic pieces are"}}) {
        const int32_t pieces = s16(offset);
        if (pieces < 0) return outside(name, pieces, "0 or more");
    }
    // Below it the player starts at 0 health and dies at once, on every try.
    const int32_t maxHealth = s16(64);
    if (maxHealth < kStartingStat || maxHealth > kStatCap)
        return outside("the maximum health is", maxHealth, range(kStartingStat, kStatCap));
    // Every writer caps the health at the maximum. It can be 0 or below: the
    // hidden free mode plays on at 0 (or -100 after an auto-scroll death) to
    // an exit or a save point, and so does a blow on the tick the player
    // touches one. A finished level's record goes on to the next level at
    // full health; a checkpoint's puts the player there dead on arrival, and
    // the death screen's restart brings the health back.
    const int32_t health = s16(66);
    if (health > maxHealth) return outside("the health is", health, "at most " + std::to_string(maxHealth));
    // As the health, from the same upgrades; the magic is spent only down
    // to 0 and every writer caps it at the maximum.
    const int32_t maxMagic = s16(70);
    if (maxMagic < kStartingStat || maxMagic > kStatCap)
        return outside("the maximum magic is", maxMagic, range(kStartingStat, kStatCap));
    const int32_t magic = s16(72);
    if (magic < 0 || magic > maxMagic) return outside("the magic is", magic, range(0, maxMagic));
    // A coin stops them at the largest int; the investment menu spends them
    // down to 0.
    const int32_t points = getIntLE(r, 76);
    if (points < 0) return outside("the points are", points, "0 or more");
    return std::string();
}

std::string savedProgressFault() { return savedProgressFault(Game::s_saveRecord); }

bool refuseDamagedSave() {
    const std::string fault = savedProgressFault();
    if (fault.empty()) return false;
    hostLog("save record: refused, " + fault);
    hostSetAsideDamagedSave(kSaveStoreName, fault);
    const Arr<int8_t>& r = Game::s_saveRecord;
    for (int32_t i = 0; i < r->length; ++i) r[i] = 0;
    markRecordAsStored();  // as with no save: a held write keeps it cleared
    Game::saveLoaded = false;
    setGameState(GS_MAIN_MENU);
    return true;
}

// A fault reads "<field> is|are <value> (<expected> expected)" (outside()):
// the field is what comes before its last two words ahead of the " (". A
// text of another form is its own field.
std::string savedProgressFaultField(const std::string& fault) {
    const size_t expected = fault.find(" (");
    if (expected == std::string::npos) return fault;
    std::string field = fault.substr(0, expected);
    for (int word = 0; word < 2; ++word) {
        const size_t space = field.rfind(' ');
        if (space == std::string::npos) return fault;
        field.resize(space);
    }
    return field;
}

}  // namespace dkv
