// The harness's view of the whole game state: one walk over the Game
// statics ("e."), the Actor statics ("b."), the FrameSheet statics ("d.") and
// every actor of the actor table ("actor[<slot>]."), which yields the 64-bit
// state hash of a trace line and, on request, the dump lines.
//
// Each field gives a 64-bit value v (numbers sign-extended, bools 0/1,
// references 1 when set, strings and arrays a digest) and the running hash
// becomes (hash ^ v) * P. A dump line is prefix + key + "=" + v as unsigned
// decimal, plus " [e0,e1,...]" for byte/short/int arrays of at most 4096
// elements.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/static_visitor.h"

namespace dkv::harness {

inline constexpr uint64_t kHashStart = 0x14650FB0739D0383ull;
inline constexpr uint64_t kHashPrime = 0x100000001B3ull;
inline constexpr int32_t kMaxListedElements = 4096;

inline uint64_t hashStep(uint64_t h, uint64_t v) noexcept { return (h ^ v) * kHashPrime; }

// 0 for null; else over the length and the UTF-16 code units.
uint64_t stringDigest(const String* s) noexcept;

// 0 for null; else over the count and each element sign-extended.
template <class T>
uint64_t arrayDigest(const JArray<T>* a) noexcept {
    if (a == nullptr) return 0;
    uint64_t d = hashStep(kHashStart, static_cast<uint64_t>(static_cast<int64_t>(a->length)));
    const T* p = a->data();
    for (int32_t i = 0; i < a->length; ++i) d = hashStep(d, static_cast<uint64_t>(static_cast<int64_t>(p[i])));
    return d;
}

// " [e0,e1,...]" in signed decimal, or "" for null / more than 4096 elements.
template <class T>
std::string arrayElementList(const JArray<T>* a);

class StateVisitor final : public StaticVisitor {
public:
    // `lines` null: hash only.
    explicit StateVisitor(std::vector<std::string>* lines = nullptr) : lines_(lines) {}

    uint64_t hash() const noexcept { return hash_; }
    void setPrefix(std::string prefix) { prefix_ = std::move(prefix); }

    void visitInt(const FieldKey& f, int32_t value) override;
    void visitShort(const FieldKey& f, int16_t value) override;
    void visitByte(const FieldKey& f, int8_t value) override;
    void visitLong(const FieldKey& f, int64_t value) override;
    void visitBool(const FieldKey& f, bool value) override;
    void visitRef(const FieldKey& f, const Object* value) override;
    void visitString(const FieldKey& f, const String* value) override;
    void visitByteArray(const FieldKey& f, const JArray<int8_t>* value) override;
    void visitShortArray(const FieldKey& f, const JArray<int16_t>* value) override;
    void visitIntArray(const FieldKey& f, const JArray<int32_t>* value) override;
    void visitObjectArray(const FieldKey& f, const ObjectArrayView& value) override;
    void visitStringArray(const FieldKey& f, const JArray<Ref<String>>* value) override;
    void visitIntMatrix(const FieldKey& f, const JArray<Arr<int32_t>>* value) override;
    void visitByteMatrix(const FieldKey& f, const JArray<Arr<int8_t>>* value) override;
    void visitShortMatrix(const FieldKey& f, const JArray<Arr<int16_t>>* value) override;
    void visitByteCube(const FieldKey& f, const JArray<Arr<Arr<int8_t>>>* value) override;
    void visitStringMatrix(const FieldKey& f, const JArray<Arr<Ref<String>>>* value) override;

private:
    void field(const FieldKey& f, uint64_t v);
    template <class T>
    void listedArray(const FieldKey& f, const JArray<T>* a);

    uint64_t hash_ = kHashStart;
    std::vector<std::string>* lines_;
    std::string prefix_;
};

// The walk: "e.", "b.", "d." statics, then each non-null actor table slot.
void visitGameState(StateVisitor& v);

// Hash of the whole state (no text is built).
uint64_t stateHash();

// Appends one line per visited field (no line ends).
void collectStateDump(std::vector<std::string>& lines);

// Summary line: "not started" before the start, else
// "state=.. frame=.. level=.. actors=.. camera=x,y[ player=x,y anim=a] hp=h/m".
std::string describeState();

// Where things stand, for long-play checks: "state level cinematic cameraX
// cameraY viewLeft viewRight playerX playerY startX startY checkpointX
// checkpointY", cinematic 1 while one plays, the view's visible level part
// from viewLeft to viewRight (wide screens show more than the camera's 240); "- -" for no player, for a level without a start record
// and for no unfinished checkpoint of this level in the progress record (the
// place Continue and a restart from its save point take).
std::string watchState();

}  // namespace dkv::harness
