// Java text: the immutable String (UTF-16 code units), the interned literal
// pool, StringBuffer, the boxed Integer, string concatenation with "null"
// for null operands, and the conversions to and from the narrow texts that
// cross to the host (UTF-8 out, one byte per unit in).
//
// String literals of game code (one shared object per text for the whole run):
//   const Ref<String>& s = u"Hello"_js;       // cached per text, no lookup after the first
//   Ref<String> t = DKV_STR(u"Hello");         // same object, cached per use site
//   Ref<String> u = String::literal(u"Hello"); // same object, pool lookup each time
// Concatenation (Java `a + 5 + b`): concat(a, 5, b). Operands are turned into
// text left to right; a null reference reads "null".
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/object.h"

namespace dkv {

class String final : public Object {
public:
    explicit String(std::u16string text) noexcept : text_(std::move(text)) {}

    // ---- makers ----
    // The pooled String for a literal text: equal texts give the same object.
    static Ref<String> literal(const char16_t* text);
    static Ref<String> literal(std::u16string_view text);
    // New String from a terminated UTF-16 text.
    static Ref<String> fromWide(const char16_t* text);
    // New String owning the given units.
    static Ref<String> fromUnits(std::u16string units);
    // New String with one unit per byte (0..255), no decoding.
    static Ref<String> fromLatin1(std::string_view bytes);
    // Decimal text with a leading "-" for negative values.
    static Ref<String> valueOf(int32_t value);
    static Ref<String> valueOf(int64_t value);
    // One-unit String.
    static Ref<String> valueOf(char16_t unit);
    // "true" / "false".
    static Ref<String> valueOf(bool value);
    // toString of the object, or a new "null" for a null reference.
    static Ref<String> valueOf(const Ref<Object>& object);

    // ---- Object slots ----
    // h = 31 * h + unit over all units, wrapping.
    int32_t hashCode() override;
    // True for a String (by dynamic type) with the same units.
    bool equals(const Ref<Object>& other) override;
    // This very object.
    Ref<String> toString() override;

    // ---- operations (null arguments raise NullPointerException) ----
    int32_t length() const noexcept { return static_cast<int32_t>(text_.size()); }
    // Index < 0 or >= length raises StringIndexOutOfBoundsException(index).
    char16_t charAt(int32_t index) const {
        if (static_cast<uint32_t>(index) >= static_cast<uint32_t>(text_.size())) [[unlikely]]
            throwStringIndexOutOfBounds(index);
        return text_[static_cast<std::size_t>(index)];
    }
    // First differing unit: this unit minus the other's; else length difference.
    int32_t compareTo(const Ref<String>& other) const;
    // First position of other (0 when empty), or -1.
    int32_t indexOf(const Ref<String>& other) const;
    // First position of the unit equal to (char16_t)ch, or -1.
    int32_t indexOf(int32_t ch) const;
    // begin < 0 or > length raises the index exception with begin.
    Ref<String> substring(int32_t begin) const;
    // begin < 0, end > length or end < begin raises the index exception whose
    // message is always begin.
    Ref<String> substring(int32_t begin, int32_t end) const;
    // Every unit equal to oldUnit replaced (always a new String).
    Ref<String> replace(char16_t oldUnit, char16_t newUnit) const;
    // Without leading and trailing units <= 0x20.
    Ref<String> trim() const;
    // 0x41..0x5A and 0xC0..0xDE except 0xD7 get 0x20 added.
    Ref<String> toLowerCase() const;
    // The phone's upper-case table (0xDF becomes "SS").
    Ref<String> toUpperCase() const;

    // Content equality with a UTF-16 text (runtime and test convenience).
    bool contentEquals(std::u16string_view text) const noexcept { return text_ == text; }

    const std::u16string& text() const noexcept { return text_; }

private:
    const std::u16string text_;
};

// New String of a's units followed by b's; a null operand reads "null".
Ref<String> concatStrings(const Ref<String>& a, const Ref<String>& b);

// UTF-8 of a String, each UTF-16 unit encoded on its own (surrogates are not
// combined: each becomes a three-byte sequence). Null gives "null".
std::string toUtf8(const Ref<String>& string);
std::string toUtf8(std::u16string_view units);

// UTF-8 of a thrown exception's toString() ("null" for a null throw), for
// log lines and messages.
std::string exceptionText(const JavaThrow& t);

// ---- StringBuffer -------------------------------------------------------------

class StringBuffer final : public Object {
public:
    StringBuffer() noexcept = default;
    // Copies the text; a null String raises NullPointerException.
    explicit StringBuffer(const Ref<String>& text);

    // index < 0 or > length raises StringIndexOutOfBoundsException(index);
    // a null s inserts "null". Returns this buffer.
    Ref<StringBuffer> insert(int32_t index, const Ref<String>& s);
    // index < 0 or >= length raises StringIndexOutOfBoundsException(index).
    Ref<StringBuffer> deleteCharAt(int32_t index);
    // Appends (null appends "null"). Returns this buffer.
    Ref<StringBuffer> append(const Ref<String>& s);
    Ref<StringBuffer> append(int32_t value);
    Ref<StringBuffer> append(char16_t unit);

    int32_t length() const noexcept { return static_cast<int32_t>(text_.size()); }
    char16_t charAt(int32_t index) const {
        if (static_cast<uint32_t>(index) >= static_cast<uint32_t>(text_.size())) [[unlikely]]
            throwStringIndexOutOfBounds(index);
        return text_[static_cast<std::size_t>(index)];
    }

    // A new String holding a copy of the text.
    Ref<String> toString() override;

    const std::u16string& text() const noexcept { return text_; }

private:
    std::u16string text_;
};

// ---- Integer ------------------------------------------------------------------

class Integer final : public Object {
public:
    explicit Integer(int32_t v) noexcept : value(v) {}

    int32_t intValue() const noexcept { return value; }
    // The value.
    int32_t hashCode() override;
    // True for an Integer with the same value.
    bool equals(const Ref<Object>& other) override;
    // String::valueOf(value).
    Ref<String> toString() override;

    int32_t value;
};

// ---- concatenation helpers ------------------------------------------------------

// One operand of a Java `+` on strings turned into a String.
inline Ref<String> strOf(const Ref<String>& s) {
    return s ? s : String::fromWide(u"null");
}
template <class T>
inline Ref<String> strOf(const Ref<T>& o) {
    return o ? o->toString() : String::fromWide(u"null");
}
inline Ref<String> strOf(int32_t v) { return String::valueOf(v); }
inline Ref<String> strOf(int64_t v) { return String::valueOf(v); }
inline Ref<String> strOf(char16_t c) { return String::valueOf(c); }
inline Ref<String> strOf(bool b) { return String::valueOf(b); }
inline Ref<String> strOf(const char16_t* literalText) { return String::literal(literalText); }

// Java `a + b + c ...`: each operand turned into text, joined left to right
// with concatStrings. (Evaluate side-effecting operands into locals first: C++
// leaves the order of argument evaluation open.)
template <class First, class... Rest>
inline Ref<String> concat(const First& first, const Rest&... rest) {
    Ref<String> acc = strOf(first);
    ((acc = concatStrings(acc, strOf(rest))), ...);
    return acc;
}

// ---- literal helpers ---------------------------------------------------------------

namespace detail {
template <std::size_t N>
struct U16Literal {
    char16_t units[N];
    constexpr U16Literal(const char16_t (&s)[N]) noexcept {
        for (std::size_t i = 0; i < N; ++i) units[i] = s[i];
    }
    constexpr std::u16string_view view() const noexcept { return std::u16string_view(units, N - 1); }
};
}  // namespace detail

// u"text"_js: the pooled String of the literal, cached once per distinct text.
template <detail::U16Literal L>
inline const Ref<String>& operator""_js() {
    static const Ref<String> s = String::literal(L.view());
    return s;
}

}  // namespace dkv

// DKV_STR(u"text"): the pooled String of a literal, cached at the use site.
#define DKV_STR(lit)                                                          \
    ([]() -> const ::dkv::Ref<::dkv::String>& {                              \
        static const ::dkv::Ref<::dkv::String> dkv_literal_ = ::dkv::String::literal(lit); \
        return dkv_literal_;                                                  \
    }())
