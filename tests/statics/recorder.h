// A visitor that records every visited field (key, name, kind, value) so the
// tests can look fields up by name or check the walk order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/static_visitor.h"

namespace dkv::test {

// Record of one visit: the key and name copied from its FieldKey, the kind set by whichever visit
// method was called, and one payload slot filled for that kind while the other slots keep their
// defaults.
struct Visited {
    std::string key;
    std::string name;
    // Int is only a placeholder here, because make sets the kind on every record it builds.
    FieldKind kind = FieldKind::Int;
    int64_t scalar = 0;           // Int, Short, Byte, Long, Bool (as 0/1)
    // For scalar kinds this stays null, and for pointer kinds scalar stays 0, so read the slot
    // that matches kind; a null here with a pointer kind means the field itself held null.
    const void* object = nullptr;  // Ref, String and all array kinds
    // The only slot filled with a copy of a view rather than a pointer, because visitObjectArray
    // receives the view by reference; the record does not own whatever the view refers to.
    ObjectArrayView objects;       // ObjectArray
};

// Appends one Visited per visit call, in call order, so fields mirrors the walk order exactly,
// with any duplicate visits kept.
class Recorder final : public StaticVisitor {
public:
    // Public so tests can index it by position; it only grows and is never cleared, so use one
    // Recorder per walk.
    std::vector<Visited> fields;

    // Linear scan that returns the first record with this name, or nullptr if there is none; with
    // duplicate names the later records cannot be reached here, and the pointer is invalidated if
    // fields grows afterwards.
    const Visited* find(const std::string& name) const {
        for (const Visited& f : fields)
            if (f.name == name) return &f;
        return nullptr;
    }

    // Each narrower integer widens to int64_t without loss, so a Byte of -3 is stored as -3.
    void visitInt(const FieldKey& f, int32_t v) override { scalar(f, FieldKind::Int, v); }
    void visitShort(const FieldKey& f, int16_t v) override { scalar(f, FieldKind::Short, v); }
    void visitByte(const FieldKey& f, int8_t v) override { scalar(f, FieldKind::Byte, v); }
    void visitLong(const FieldKey& f, int64_t v) override { scalar(f, FieldKind::Long, v); }
    void visitBool(const FieldKey& f, bool v) override { scalar(f, FieldKind::Bool, v ? 1 : 0); }
    void visitRef(const FieldKey& f, const Object* v) override { object(f, FieldKind::Ref, v); }
    void visitString(const FieldKey& f, const String* v) override { object(f, FieldKind::String, v); }
    void visitByteArray(const FieldKey& f, const JArray<int8_t>* v) override { object(f, FieldKind::ByteArray, v); }
    void visitShortArray(const FieldKey& f, const JArray<int16_t>* v) override {
        object(f, FieldKind::ShortArray, v);
    }
    void visitIntArray(const FieldKey& f, const JArray<int32_t>* v) override { object(f, FieldKind::IntArray, v); }
    void visitObjectArray(const FieldKey& f, const ObjectArrayView& v) override {
        Visited r = make(f, FieldKind::ObjectArray);
        r.objects = v;
        fields.push_back(r);
    }
    void visitStringArray(const FieldKey& f, const JArray<Ref<String>>* v) override {
        object(f, FieldKind::StringArray, v);
    }
    void visitIntMatrix(const FieldKey& f, const JArray<Arr<int32_t>>* v) override {
        object(f, FieldKind::IntMatrix, v);
    }
    void visitByteMatrix(const FieldKey& f, const JArray<Arr<int8_t>>* v) override {
        object(f, FieldKind::ByteMatrix, v);
    }
    void visitShortMatrix(const FieldKey& f, const JArray<Arr<int16_t>>* v) override {
        object(f, FieldKind::ShortMatrix, v);
    }
    void visitByteCube(const FieldKey& f, const JArray<Arr<Arr<int8_t>>>* v) override {
        object(f, FieldKind::ByteCube, v);
    }
    void visitStringMatrix(const FieldKey& f, const JArray<Arr<Ref<String>>>* v) override {
        object(f, FieldKind::StringMatrix, v);
    }

private:
    // Builds the part that every record shares; it is static because it touches no members.
    static Visited make(const FieldKey& f, FieldKind k) {
        Visited r;
        r.key = f.key;
        r.name = f.name;
        r.kind = k;
        return r;
    }
    // Pushes a copy of the local record, so the stored entry does not depend on r after the call.
    void scalar(const FieldKey& f, FieldKind k, int64_t v) {
        Visited r = make(f, k);
        r.scalar = v;
        fields.push_back(r);
    }
    void object(const FieldKey& f, FieldKind k, const void* v) {
        Visited r = make(f, k);
        r.object = v;
        fields.push_back(r);
    }
};

}  // namespace dkv::test
