// Walk over the game's state: the Game statics, the Actor statics and the
// fields of one Actor, each visited once, in declaration order, under its
// dump key and with its typed value. The harness builds its state hash and
// its dump lines on this; tests use it to check start values.
//
//   struct Printer : StaticVisitor { ... };
//   Printer p;
//   visitGameStatics(p);      // one call per Game static
//   visitActorStatics(p);     // one call per Actor static
//   actor->visitFields(p);    // one call per Actor field
//
// Every call passes a FieldKey {key, name}: `key` is the dump key (short,
// case-sensitive ASCII), `name` the field's name in the code. Values come as
// plain numbers, or as a const pointer to the object / array (null when the
// field is null). Nothing is counted or copied; the pointers are valid only
// during the call. One visit method per value kind; kinds never change.
// visitValue picks the visit method from the field's C++ type, so a walk
// is written as one visitValue call per field.
#pragma once

#include <cstdint>

#include "runtime/array.h"
#include "runtime/object.h"
#include "runtime/string.h"

namespace dkv {

struct FieldKey {
    const char* key;   // dump key, e.g. "o"
    const char* name;  // field name, e.g. "s_lastKeyCode"
};

// The value kinds, one per visit method (same order).
enum class FieldKind : uint8_t {
    Int,
    Short,
    Byte,
    Long,
    Bool,
    Ref,
    String,
    ByteArray,
    ShortArray,
    IntArray,
    ObjectArray,
    StringArray,
    IntMatrix,
    ByteMatrix,
    ShortMatrix,
    ByteCube,
    StringMatrix,
};

// Read-only view of any array of object references (Object[], Actor[],
// FrameSheet[], Vector[] ...): its length and whether each entry is set.
class ObjectArrayView {
public:
    ObjectArrayView() noexcept = default;  // a null array
    template <class T>
    explicit ObjectArrayView(const Arr<Ref<T>>& array) noexcept
        : array_(array.get()), length_(array.get() != nullptr ? array.get()->length : 0), entry_(&entryOf<T>) {}

    bool isNull() const noexcept { return array_ == nullptr; }
    // 0 for a null array.
    int32_t length() const noexcept { return length_; }
    // Entry i (0 <= i < length), null when the slot is empty.
    const Object* at(int32_t i) const noexcept { return entry_(array_, i); }

private:
    template <class T>
    static const Object* entryOf(const void* array, int32_t i) noexcept {
        return static_cast<const Object*>(static_cast<const JArray<Ref<T>>*>(array)->data()[i].get());
    }

    const void* array_ = nullptr;
    int32_t length_ = 0;
    const Object* (*entry_)(const void*, int32_t) = nullptr;
};

class StaticVisitor {
public:
    virtual ~StaticVisitor() = default;

    virtual void visitInt(const FieldKey& f, int32_t value) = 0;
    virtual void visitShort(const FieldKey& f, int16_t value) = 0;
    virtual void visitByte(const FieldKey& f, int8_t value) = 0;
    virtual void visitLong(const FieldKey& f, int64_t value) = 0;
    virtual void visitBool(const FieldKey& f, bool value) = 0;
    // Any single object reference (Actor, FrameSheet, Image, Graphics,
    // Random, Hashtable, Player, stream ...): only presence matters.
    virtual void visitRef(const FieldKey& f, const Object* value) = 0;
    virtual void visitString(const FieldKey& f, const String* value) = 0;
    virtual void visitByteArray(const FieldKey& f, const JArray<int8_t>* value) = 0;
    virtual void visitShortArray(const FieldKey& f, const JArray<int16_t>* value) = 0;
    virtual void visitIntArray(const FieldKey& f, const JArray<int32_t>* value) = 0;
    virtual void visitObjectArray(const FieldKey& f, const ObjectArrayView& value) = 0;
    virtual void visitStringArray(const FieldKey& f, const JArray<Ref<String>>* value) = 0;
    virtual void visitIntMatrix(const FieldKey& f, const JArray<Arr<int32_t>>* value) = 0;
    virtual void visitByteMatrix(const FieldKey& f, const JArray<Arr<int8_t>>* value) = 0;
    virtual void visitShortMatrix(const FieldKey& f, const JArray<Arr<int16_t>>* value) = 0;
    virtual void visitByteCube(const FieldKey& f, const JArray<Arr<Arr<int8_t>>>* value) = 0;
    virtual void visitStringMatrix(const FieldKey& f, const JArray<Arr<Ref<String>>>* value) = 0;
};

// The object behind a reference of any class, as an Object (null stays null).
template <class T>
inline const Object* asObject(const Ref<T>& r) noexcept {
    return static_cast<const Object*>(r.get());
}

// One field, passed to the visit method of its kind. The kind follows from
// the field's type alone; a type without a kind does not compile.
template <class T>
void visitValue(StaticVisitor& v, const FieldKey& f, const T& value) = delete;
inline void visitValue(StaticVisitor& v, const FieldKey& f, int32_t value) { v.visitInt(f, value); }
inline void visitValue(StaticVisitor& v, const FieldKey& f, int16_t value) { v.visitShort(f, value); }
inline void visitValue(StaticVisitor& v, const FieldKey& f, int8_t value) { v.visitByte(f, value); }
inline void visitValue(StaticVisitor& v, const FieldKey& f, int64_t value) { v.visitLong(f, value); }
inline void visitValue(StaticVisitor& v, const FieldKey& f, bool value) { v.visitBool(f, value); }
template <class T>
void visitValue(StaticVisitor& v, const FieldKey& f, const Ref<T>& value) {
    v.visitRef(f, asObject(value));
}
inline void visitValue(StaticVisitor& v, const FieldKey& f, const Ref<String>& value) {
    v.visitString(f, value.get());
}
inline void visitValue(StaticVisitor& v, const FieldKey& f, const Arr<int8_t>& value) {
    v.visitByteArray(f, value.get());
}
inline void visitValue(StaticVisitor& v, const FieldKey& f, const Arr<int16_t>& value) {
    v.visitShortArray(f, value.get());
}
inline void visitValue(StaticVisitor& v, const FieldKey& f, const Arr<int32_t>& value) {
    v.visitIntArray(f, value.get());
}
template <class T>
void visitValue(StaticVisitor& v, const FieldKey& f, const Arr<Ref<T>>& value) {
    v.visitObjectArray(f, ObjectArrayView(value));
}
inline void visitValue(StaticVisitor& v, const FieldKey& f, const Arr<Ref<String>>& value) {
    v.visitStringArray(f, value.get());
}
inline void visitValue(StaticVisitor& v, const FieldKey& f, const Arr<Arr<int32_t>>& value) {
    v.visitIntMatrix(f, value.get());
}
inline void visitValue(StaticVisitor& v, const FieldKey& f, const Arr<Arr<int8_t>>& value) {
    v.visitByteMatrix(f, value.get());
}
inline void visitValue(StaticVisitor& v, const FieldKey& f, const Arr<Arr<int16_t>>& value) {
    v.visitShortMatrix(f, value.get());
}
inline void visitValue(StaticVisitor& v, const FieldKey& f, const Arr<Arr<Arr<int8_t>>>& value) {
    v.visitByteCube(f, value.get());
}
inline void visitValue(StaticVisitor& v, const FieldKey& f, const Arr<Arr<Ref<String>>>& value) {
    v.visitStringMatrix(f, value.get());
}

// New array holding a copy of a constant table.
template <class T, std::size_t N>
inline Arr<T> newTable(const T (&values)[N]) {
    Arr<T> a = newArray<T>(static_cast<int32_t>(N));
    for (std::size_t i = 0; i < N; ++i) a.get()->data()[i] = values[i];
    return a;
}

}  // namespace dkv
