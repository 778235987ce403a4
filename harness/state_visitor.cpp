#include "harness/state_visitor.h"

#include <charconv>
#include <cstring>
#include <unordered_map>

#include "actors/core/actor.h"
#include "game/flow/game_state_numbers.h"
#include "game/flow/game_statics.h"
#include "game/flow/progress_record.h"
#include "game/world/cinematics.h"
#include "game/world/level_data.h"
#include "game/world/level_restore.h"
#include "game/world/wide_screen.h"
#include "runtime/java_math.h"
#include "harness/harness_bridge.h"
#include "sprites/frame_sheet.h"

namespace dkv::harness {

namespace {

void appendUnsigned(std::string& out, uint64_t v) {
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

void appendSigned(std::string& out, int64_t v) {
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

inline uint64_t signExtend(int64_t v) noexcept { return static_cast<uint64_t>(v); }

// Digests of the large arrays met by the last walks, by array and element
// size. Hashing is one multiply per element in a chain that cannot be split,
// while most large arrays (pixel and decode buffers, sound data, the save
// record) change seldom: a walk that finds the same bytes again (one memcmp)
// reuses the digest. A digest is a function of the element type, the length
// and the elements alone, so a stale address that now holds another array
// with the same bytes still gets the right value. Entries not met by a walk
// are dropped at its end.
constexpr int32_t kMemoMinLength = 256;

struct MemoKey {
    const void* array;
    size_t elementSize;
    bool operator==(const MemoKey&) const = default;
};

struct MemoKeyHash {
    size_t operator()(const MemoKey& k) const noexcept {
        return std::hash<const void*>()(k.array) ^ (k.elementSize * 0x9E3779B97F4A7C15ull);
    }
};

struct MemoEntry {
    std::vector<unsigned char> bytes;  // the elements when the digest was made
    uint64_t digest = 0;
    uint64_t walk = 0;  // the last walk that met this array
};

struct DigestMemo {
    std::unordered_map<MemoKey, MemoEntry, MemoKeyHash> entries;
    uint64_t walk = 0;
};

DigestMemo& digestMemo() {
    static DigestMemo memo;
    return memo;
}

// arrayDigest, through the memo for large arrays.
template <class T>
uint64_t memoDigest(const JArray<T>* a) {
    if (a == nullptr || a->length < kMemoMinLength) return arrayDigest<T>(a);
    DigestMemo& memo = digestMemo();
    MemoEntry& e = memo.entries[MemoKey{a, sizeof(T)}];
    e.walk = memo.walk;
    const size_t size = static_cast<size_t>(a->length) * sizeof(T);
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(a->data());
    if (e.bytes.size() == size && std::memcmp(e.bytes.data(), bytes, size) == 0) return e.digest;
    e.bytes.assign(bytes, bytes + size);
    e.digest = arrayDigest<T>(a);
    return e.digest;
}

// Digest over one value per entry, computed by `entry(i)`.
template <class Array, class Entry>
uint64_t digestOf(const Array* a, Entry entry) noexcept {
    if (a == nullptr) return 0;
    uint64_t d = hashStep(kHashStart, signExtend(a->length));
    for (int32_t i = 0; i < a->length; ++i) d = hashStep(d, entry(i));
    return d;
}

uint64_t stringArrayDigest(const JArray<Ref<String>>* a) noexcept {
    return digestOf(a, [a](int32_t i) { return stringDigest(a->data()[i].get()); });
}

template <class T>
uint64_t matrixDigest(const JArray<Arr<T>>* a) {
    return digestOf(a, [a](int32_t i) { return memoDigest<T>(a->data()[i].get()); });
}

}  // namespace

uint64_t stringDigest(const String* s) noexcept {
    if (s == nullptr) return 0;
    const std::u16string& t = s->text();
    uint64_t d = hashStep(kHashStart, signExtend(static_cast<int64_t>(t.size())));
    for (char16_t u : t) d = hashStep(d, static_cast<uint64_t>(u));
    return d;
}

template <class T>
std::string arrayElementList(const JArray<T>* a) {
    std::string out;
    if (a == nullptr || a->length > kMaxListedElements) return out;
    out.reserve(3 + static_cast<size_t>(a->length) * 4);
    out += " [";
    const T* p = a->data();
    for (int32_t i = 0; i < a->length; ++i) {
        if (i != 0) out += ',';
        appendSigned(out, p[i]);
    }
    out += ']';
    return out;
}

template std::string arrayElementList<int8_t>(const JArray<int8_t>*);
template std::string arrayElementList<int16_t>(const JArray<int16_t>*);
template std::string arrayElementList<int32_t>(const JArray<int32_t>*);

void StateVisitor::field(const FieldKey& f, uint64_t v) {
    hash_ = hashStep(hash_, v);
    if (lines_ == nullptr) return;
    std::string line;
    line.reserve(prefix_.size() + 24 + 24);
    line += prefix_;
    line += f.key;
    line += '=';
    appendUnsigned(line, v);
    lines_->push_back(std::move(line));
}

template <class T>
void StateVisitor::listedArray(const FieldKey& f, const JArray<T>* a) {
    field(f, memoDigest<T>(a));
    if (lines_ != nullptr) lines_->back() += arrayElementList<T>(a);
}

void StateVisitor::visitInt(const FieldKey& f, int32_t v) { field(f, signExtend(v)); }
void StateVisitor::visitShort(const FieldKey& f, int16_t v) { field(f, signExtend(v)); }
void StateVisitor::visitByte(const FieldKey& f, int8_t v) { field(f, signExtend(v)); }
void StateVisitor::visitLong(const FieldKey& f, int64_t v) { field(f, signExtend(v)); }
void StateVisitor::visitBool(const FieldKey& f, bool v) { field(f, v ? 1u : 0u); }
void StateVisitor::visitRef(const FieldKey& f, const Object* v) { field(f, v != nullptr ? 1u : 0u); }
void StateVisitor::visitString(const FieldKey& f, const String* v) { field(f, stringDigest(v)); }
void StateVisitor::visitByteArray(const FieldKey& f, const JArray<int8_t>* v) { listedArray(f, v); }
void StateVisitor::visitShortArray(const FieldKey& f, const JArray<int16_t>* v) { listedArray(f, v); }
void StateVisitor::visitIntArray(const FieldKey& f, const JArray<int32_t>* v) { listedArray(f, v); }

void StateVisitor::visitObjectArray(const FieldKey& f, const ObjectArrayView& v) {
    uint64_t d = 0;
    if (!v.isNull()) {
        d = hashStep(kHashStart, signExtend(v.length()));
        for (int32_t i = 0; i < v.length(); ++i) d = hashStep(d, v.at(i) != nullptr ? 1u : 0u);
    }
    field(f, d);
}

void StateVisitor::visitStringArray(const FieldKey& f, const JArray<Ref<String>>* v) {
    field(f, stringArrayDigest(v));
}
void StateVisitor::visitIntMatrix(const FieldKey& f, const JArray<Arr<int32_t>>* v) { field(f, matrixDigest(v)); }
void StateVisitor::visitByteMatrix(const FieldKey& f, const JArray<Arr<int8_t>>* v) { field(f, matrixDigest(v)); }
void StateVisitor::visitShortMatrix(const FieldKey& f, const JArray<Arr<int16_t>>* v) {
    field(f, matrixDigest(v));
}
void StateVisitor::visitByteCube(const FieldKey& f, const JArray<Arr<Arr<int8_t>>>* v) {
    field(f, digestOf(v, [v](int32_t i) { return matrixDigest<int8_t>(v->data()[i].get()); }));
}
void StateVisitor::visitStringMatrix(const FieldKey& f, const JArray<Arr<Ref<String>>>* v) {
    field(f, digestOf(v, [v](int32_t i) { return stringArrayDigest(v->data()[i].get()); }));
}

void visitGameState(StateVisitor& v) {
    v.setPrefix("e.");
    visitGameStatics(v);
    v.setPrefix("b.");
    visitActorStatics(v);
    v.setPrefix("d.");
    visitFrameSheetStatics(v);
    const JArray<Ref<Actor>>* table = Game::actors.get();
    if (table == nullptr) return;
    std::string prefix;
    for (int32_t i = 0; i < table->length; ++i) {
        const Actor* a = table->data()[i].get();
        if (a == nullptr) continue;
        prefix = "actor[";
        appendSigned(prefix, i);
        prefix += "].";
        v.setPrefix(prefix);
        a->visitFields(v);
    }
}

namespace {

// One walk with the memo: counts the walk, then drops what it did not meet.
void memoWalk(StateVisitor& v) {
    DigestMemo& memo = digestMemo();
    ++memo.walk;
    visitGameState(v);
    std::erase_if(memo.entries, [&memo](const auto& entry) { return entry.second.walk != memo.walk; });
}

}  // namespace

uint64_t stateHash() {
    StateVisitor v;
    memoWalk(v);
    return v.hash();
}

void collectStateDump(std::vector<std::string>& lines) {
    StateVisitor v(&lines);
    memoWalk(v);
}

}  // namespace dkv::harness

// ---- summary line ----------------------------------------------------------

namespace dkv::harness {

std::string describeState() {
    if (!gameStarted()) return "not started";
    std::string s = "state=";
    appendSigned(s, Game::state);
    s += " frame=";
    appendSigned(s, Game::stateFrame);
    s += " level=";
    appendSigned(s, Game::levelIndex);
    s += " actors=";
    appendSigned(s, Game::actorCount);
    s += " camera=";
    appendSigned(s, Game::cameraX);
    s += ',';
    appendSigned(s, Game::cameraY);
    if (const Actor* p = Game::player.get()) {
        s += " player=";
        appendSigned(s, p->positionX);
        s += ',';
        appendSigned(s, p->positionY);
        s += " anim=";
        appendSigned(s, p->animationId);
    }
    s += " hp=";
    appendSigned(s, Game::health);
    s += '/';
    appendSigned(s, Game::maxHealth);
    if (const Actor* p = Game::player.get()) {
        s += " pstate=";
        appendSigned(s, p->state);
    }
    return s;
}

namespace {

void appendPlace(std::string& s, bool known, int32_t x, int32_t y) {
    if (!known) {
        s += " - -";
        return;
    }
    s += ' ';
    appendSigned(s, x);
    s += ' ';
    appendSigned(s, y);
}

constexpr int32_t kSavePointType = 23;

// The item under the cursor of the main or pause menu ("-" on other
// screens) and whether a yes/no box shows over it.
void appendMenuLine(std::string& s) {
    const int32_t state = Game::state;
    const Arr<Arr<int8_t>>& menus = Game::s_menus;
    const int32_t id = Game::s_menuId;
    const bool inMenu = (state == GS_MAIN_MENU || state == GS_PAUSE_MENU) && menus && id >= 0 &&
                        id < menus->length && menus[id] && Game::s_menuSelection >= 0 &&
                        Game::s_menuSelection < menus[id]->length;
    if (inMenu) {
        s += ' ';
        appendSigned(s, menus[id][Game::s_menuSelection]);
    } else {
        s += " -";
    }
    s += Game::s_confirmOpen ? " 1" : " 0";
}

// The save points of the level's object list that are not removed ("-"
// without a list): touching one removes it.
void appendSavePointsStanding(std::string& s) {
    const Arr<int8_t>& list = Game::s_objectList;
    const Arr<int8_t>& states = Game::s_objectStates;
    if (!list || !states) {
        s += " -";
        return;
    }
    int32_t standing = 0;
    int32_t index = 0;  // of the objects other than the player, as the level spawns them
    Arr<int16_t> record = newShortArray(20);
    for (int32_t at = 0; at < list->length;) {
        const ObjectRecordStep step = readObjectRecord(list, at, record);
        if (!step.ok) break;
        at = step.nextPosition;
        if (record[0] == 0) continue;
        if (record[0] == kSavePointType && index < states->length && states[index] != kObjectRemoved) ++standing;
        ++index;
    }
    s += ' ';
    appendSigned(s, standing);
}

}  // namespace

std::string watchState() {
    std::string s;
    appendSigned(s, Game::state);
    s += ' ';
    appendSigned(s, Game::levelIndex);
    s += isCinematicPlaying() ? " 1" : " 0";
    appendPlace(s, true, Game::cameraX, Game::cameraY);
    appendPlace(s, true, iadd(Game::cameraX, playfieldLeft()), iadd(Game::cameraX, playfieldRight()));
    const Actor* p = Game::player.get();
    appendPlace(s, p != nullptr, p ? p->positionX : 0, p ? p->positionY : 0);
    // The start: the level's player record.
    bool startFound = false;
    int32_t startX = 0, startY = 0;
    const Arr<int8_t>& list = Game::s_objectList;
    Arr<int16_t> record = newShortArray(20);
    for (int32_t at = 0; list && at < list->length;) {
        const ObjectRecordStep step = readObjectRecord(list, at, record);
        if (!step.ok) break;
        at = step.nextPosition;
        if (record[0] == 0) {
            startFound = true;
            startX = record[2];
            startY = record[3];
            break;
        }
    }
    appendPlace(s, startFound, startX, startY);
    const Arr<int8_t>& r = Game::s_saveRecord;
    // The place Continue and a restart take: the record's unfinished
    // checkpoint of this level.
    const bool checkpoint = r && r->length >= 26 && recordHoldsCheckpointOf(Game::levelIndex);
    appendPlace(s, checkpoint, checkpoint ? getSignedShortLE(r, 18) : 0, checkpoint ? getSignedShortLE(r, 20) : 0);
    appendMenuLine(s);
    appendSavePointsStanding(s);
    // The record as it stands: level, checkpoint field, place, finished.
    if (r && r->length >= 26) {
        for (int32_t value : {static_cast<int32_t>(r[14]), getSignedShortLE(r, 16), getSignedShortLE(r, 18),
                              getSignedShortLE(r, 20), getSignedShortLE(r, 24)}) {
            s += ' ';
            appendSigned(s, value);
        }
    } else {
        s += " - - - - -";
    }
    return s;
}

}  // namespace dkv::harness
