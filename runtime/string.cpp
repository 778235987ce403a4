// String, the literal pool, StringBuffer and Integer.
#include "runtime/string.h"

#include <algorithm>
#include <map>

namespace dkv {

namespace {

// Text used wherever a null String must read as null: concatenation, StringBuffer insert and
// append.
const char16_t kNull[] = u"null";

// Process-wide literal pool: text -> the one shared String. Made on first use,
// destroyed at process exit (which releases the pooled strings). Game thread
// only, not locked.
std::map<std::u16string, Ref<String>, std::less<>>& literalPool() {
    // std::less<> lets find take a u16string_view directly, so a hit in literal() builds no key
    // string.
    static std::map<std::u16string, Ref<String>, std::less<>> pool;
    return pool;
}

// Digits fill buf from the end: -205 gives 5, 0, 2, then '-', and the returned range reads "-205".
std::u16string decimal(int64_t value) {
    // Works on the magnitude as unsigned so the smallest value needs no
    // special case.
    uint64_t magnitude = value < 0 ? 0ull - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    // 24 units hold the longest result: 19 digits for a magnitude of 2^63 plus the minus sign.
    char16_t buf[24];
    int pos = 24;
    do {
        buf[--pos] = static_cast<char16_t>(u'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0) buf[--pos] = u'-';
    return std::u16string(buf + pos, buf + 24);
}

// Returns a reference, so nullText must outlive the caller's use of the result; concatStrings
// passes a static.
const std::u16string& textOrNull(const Ref<String>& s, const std::u16string& nullText) {
    return s ? s->text() : nullText;
}

// Checked in order: each special case returns before the wider range that would catch it, so
// reordering these lines changes results.
char16_t upperUnit(char16_t u) {
    if (u >= 0x61 && u <= 0x7A) return static_cast<char16_t>(u - 0x20);
    if (u == 0xB5) return 0x39C;
    if (u == 0xF7) return u;
    if (u >= 0xE0 && u <= 0xFE) return static_cast<char16_t>(u - 0x20);
    if (u == 0xFF) return 0x178;
    if (u == 0x131) return 0x49;
    if (u == 0x17F) return 0x53;
    // In these two ranges a pair starts on an odd unit, so the even member steps down: 0x13A
    // becomes 0x139, while 0x139 stays.
    if ((u >= 0x139 && u <= 0x148) || (u >= 0x179 && u <= 0x17E))
        return (u & 1) == 0 ? static_cast<char16_t>(u - 1) : u;
    if (u == 0x130 || u == 0x138 || u == 0x149 || u == 0x178) return u;
    // Elsewhere in this block pairs start on an even unit, so odd units step down: 0x101 becomes
    // 0x100.
    if (u >= 0x100 && u <= 0x17F) return (u & 1) != 0 ? static_cast<char16_t>(u - 1) : u;
    if (u >= 0x430 && u <= 0x44F) return static_cast<char16_t>(u - 0x20);
    if (u >= 0x450 && u <= 0x45F) return static_cast<char16_t>(u - 0x50);
    if (u >= 0x3B1 && u <= 0x3C9 && u != 0x3C2) return static_cast<char16_t>(u - 0x20);
    return u;
}

}  // namespace

// ---- makers ---------------------------------------------------------------------

Ref<String> String::literal(std::u16string_view text) {
    auto& pool = literalPool();
    auto it = pool.find(text);
    // Emplaces only on a miss, so each text becomes a String once and every later call returns
    // that same object.
    if (it == pool.end()) it = pool.emplace(std::u16string(text), fromUnits(std::u16string(text))).first;
    return it->second;
}

Ref<String> String::literal(const char16_t* text) { return literal(std::u16string_view(text)); }

// Not pooled: each call makes a new object, even for equal texts.
Ref<String> String::fromWide(const char16_t* text) { return make<String>(std::u16string(text)); }

Ref<String> String::fromUnits(std::u16string units) { return make<String>(std::move(units)); }

Ref<String> String::fromLatin1(std::string_view bytes) {
    std::u16string units(bytes.size(), u'\0');
    // Going through unsigned char keeps bytes 0x80..0xFF as units 128..255 instead of
    // sign-extended values.
    for (std::size_t i = 0; i < bytes.size(); ++i) units[i] = static_cast<unsigned char>(bytes[i]);
    return fromUnits(std::move(units));
}

Ref<String> String::valueOf(int32_t value) { return fromUnits(decimal(value)); }
Ref<String> String::valueOf(int64_t value) { return fromUnits(decimal(value)); }
Ref<String> String::valueOf(char16_t unit) { return fromUnits(std::u16string(1, unit)); }
Ref<String> String::valueOf(bool value) { return fromWide(value ? u"true" : u"false"); }
Ref<String> String::valueOf(const Ref<Object>& object) {
    return object ? object->toString() : fromWide(kNull);
}

// ---- Object slots -----------------------------------------------------------------

int32_t String::hashCode() {
    // Unsigned arithmetic makes the wrap defined; for "ab" h is 31*97 + 98 = 3105.
    uint32_t h = 0;
    for (char16_t u : text_) h = 31u * h + u;
    return static_cast<int32_t>(h);
}

bool String::equals(const Ref<Object>& other) {
    // dynamic_cast of a null pointer gives null, so a null other compares unequal rather than
    // throwing.
    const String* s = dynamic_cast<const String*>(other.get());
    return s != nullptr && s->text_ == text_;
}

Ref<String> String::toString() { return refTo(this); }

// ---- operations ---------------------------------------------------------------------

int32_t String::compareTo(const Ref<String>& other) const {
    // For "ab" against "ad" the loop returns 'b' - 'd' = -2; for "ab" against "abc" it falls
    // through and returns 2 - 3 = -1.
    const std::u16string& b = other.checked()->text_;
    const std::size_t n = std::min(text_.size(), b.size());
    for (std::size_t i = 0; i < n; ++i)
        if (text_[i] != b[i]) return int32_t(text_[i]) - int32_t(b[i]);
    return static_cast<int32_t>(text_.size()) - static_cast<int32_t>(b.size());
}

int32_t String::indexOf(const Ref<String>& other) const {
    // find of an empty text returns 0, which is the documented result for an empty other.
    const std::size_t pos = text_.find(other.checked()->text_);
    return pos == std::u16string::npos ? -1 : static_cast<int32_t>(pos);
}

int32_t String::indexOf(int32_t ch) const {
    // The cast keeps only the low 16 bits, so ch 0x10041 matches the unit 0x41.
    const std::size_t pos = text_.find(static_cast<char16_t>(ch));
    return pos == std::u16string::npos ? -1 : static_cast<int32_t>(pos);
}

Ref<String> String::substring(int32_t begin) const {
    if (begin < 0 || begin > length()) throwStringIndexOutOfBounds(begin);
    return fromUnits(text_.substr(static_cast<std::size_t>(begin)));
}

Ref<String> String::substring(int32_t begin, int32_t end) const {
    if (begin < 0 || end > length() || end < begin) throwStringIndexOutOfBounds(begin);
    return fromUnits(text_.substr(static_cast<std::size_t>(begin), static_cast<std::size_t>(end - begin)));
}

Ref<String> String::replace(char16_t oldUnit, char16_t newUnit) const {
    // Works on a copy, so this String stays unchanged and a new one is made even when nothing
    // matches.
    std::u16string units = text_;
    for (char16_t& u : units)
        if (u == oldUnit) u = newUnit;
    return fromUnits(std::move(units));
}

Ref<String> String::trim() const {
    // The begin < end guard makes an all-blank text come out empty instead of letting the second
    // loop pass begin.
    std::size_t begin = 0, end = text_.size();
    while (begin < end && text_[begin] <= 0x20) ++begin;
    while (end > begin && text_[end - 1] <= 0x20) --end;
    return fromUnits(text_.substr(begin, end - begin));
}

Ref<String> String::toLowerCase() const {
    std::u16string units = text_;
    for (char16_t& u : units)
        if ((u >= 0x41 && u <= 0x5A) || (u >= 0xC0 && u <= 0xDE && u != 0xD7)) u = static_cast<char16_t>(u + 0x20);
    return fromUnits(std::move(units));
}

Ref<String> String::toUpperCase() const {
    std::u16string units;
    // Only a lower bound: each 0xDF grows to two units.
    units.reserve(text_.size());
    for (char16_t u : text_) {
        if (u == 0xDF) {
            units += u"SS";
        } else {
            units += upperUnit(u);
        }
    }
    return fromUnits(std::move(units));
}

// ---- free functions ---------------------------------------------------------------------

Ref<String> concatStrings(const Ref<String>& a, const Ref<String>& b) {
    // Static so the reference textOrNull returns for a null operand stays valid while x or y is
    // read.
    static const std::u16string nullText(kNull);
    const std::u16string& x = textOrNull(a, nullText);
    const std::u16string& y = textOrNull(b, nullText);
    std::u16string units;
    units.reserve(x.size() + y.size());
    units += x;
    units += y;
    return String::fromUnits(std::move(units));
}

std::string toUtf8(std::u16string_view units) {
    std::string out;
    out.reserve(units.size());
    // Each unit is encoded alone by its value: below 0x80 one byte, below 0x800 two (0xE9 gives C3
    // A9), else three (0x20AC gives E2 82 AC).
    for (char16_t u : units) {
        if (u < 0x80) {
            out += static_cast<char>(u);
        } else if (u < 0x800) {
            out += static_cast<char>(0xC0 | (u >> 6));
            out += static_cast<char>(0x80 | (u & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (u >> 12));
            out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (u & 0x3F));
        }
    }
    return out;
}

std::string toUtf8(const Ref<String>& string) {
    if (!string) return "null";
    return toUtf8(std::u16string_view(string->text()));
}

std::string exceptionText(const JavaThrow& t) {
    return t.exception ? toUtf8(t.exception->toString()) : std::string("null");
}

// ---- StringBuffer ---------------------------------------------------------------------------

StringBuffer::StringBuffer(const Ref<String>& text) : text_(text.checked()->text()) {}

Ref<StringBuffer> StringBuffer::insert(int32_t index, const Ref<String>& s) {
    if (index < 0 || index > length()) throwStringIndexOutOfBounds(index);
    text_.insert(static_cast<std::size_t>(index), s ? std::u16string_view(s->text()) : std::u16string_view(kNull));
    return refTo(this);
}

Ref<StringBuffer> StringBuffer::deleteCharAt(int32_t index) {
    // Unlike insert, index equal to length is rejected since there is no unit to remove.
    if (index < 0 || index >= length()) throwStringIndexOutOfBounds(index);
    text_.erase(static_cast<std::size_t>(index), 1);
    return refTo(this);
}

Ref<StringBuffer> StringBuffer::append(const Ref<String>& s) {
    text_ += s ? std::u16string_view(s->text()) : std::u16string_view(kNull);
    return refTo(this);
}

Ref<StringBuffer> StringBuffer::append(int32_t value) {
    text_ += decimal(value);
    return refTo(this);
}

Ref<StringBuffer> StringBuffer::append(char16_t unit) {
    text_ += unit;
    return refTo(this);
}

// fromUnits takes its argument by value, so the String gets its own copy and later appends leave
// it unchanged.
Ref<String> StringBuffer::toString() { return String::fromUnits(text_); }

// ---- Integer -------------------------------------------------------------------------------

int32_t Integer::hashCode() { return value; }

bool Integer::equals(const Ref<Object>& other) {
    const Integer* i = dynamic_cast<const Integer*>(other.get());
    return i != nullptr && i->value == value;
}

Ref<String> Integer::toString() { return String::valueOf(value); }

}  // namespace dkv
