// Text banks of pack "/20".
#include "game/world/text_banks.h"

#include "game/flow/game_statics.h"
#include "game/flow/bridge.h"
#include "game/world/resource_pack.h"
#include "runtime/host_services.h"
#include "runtime/input_stream.h"
#include "runtime/resource_faults.h"

namespace dkv {

namespace {

constexpr int32_t kKeyNameText = 29;
// positions[k] is written before the -1 check, so 14 occurrences plus the closing -1 fill all 15
// slots.
constexpr int32_t kMaxMarks = 15;  // room for 14 positions and the closing -1

}  // namespace

void parseTextBank(int32_t bank, const Arr<int8_t>& data) {
    if (data.isNull()) return;
    Ref<ByteArrayInputStream> bytes;
    Ref<DataInputStream> in;
    try {
        bytes = make<ByteArrayInputStream>(data);
        in = make<DataInputStream>(bytes);
        // The 6 bytes skipped are the header bytes that are not used.
        in->skip(6);
        // readShort is signed; a negative count raises NegativeArraySizeException, which the catch
        // below absorbs, leaving the bank unchanged.
        const int32_t n = in->readShort();
        Arr<Ref<String>> texts = newStringArray(n);
        // The array is stored before it is filled, so a parse that stops early leaves the texts
        // read so far and nulls after them.
        Game::s_texts[bank] = texts;
        for (int32_t i = 0; i < n; ++i) {
            Ref<String> raw = in->readUTF();
            Ref<String> upper = raw->toUpperCase();
            texts[i] = upper->trim();
        }
        in->close();
        bytes->close();
    } catch (const JavaThrow&) {
        // Java semantics: the bank keeps the texts read so far; no message
        // on screen, only the note of damaged data.
        noteResourceFault("text bank " + std::to_string(bank) + " in file \"20\"", "is damaged");
    }
}

Ref<String> replaceAll(const Ref<String>& text, const Ref<String>& key, const Ref<String>& replacement) {
    Ref<StringBuffer> buffer = make<StringBuffer>(text);
    Arr<int32_t> positions = newIntArray(kMaxMarks);
    const int32_t keyLength = key->length();
    // Each pass deletes the occurrence it found, so positions are recorded in the shortened text.
    // For "A#SKB#SK" the positions are 1, then 2, and the text becomes "AB".
    for (int32_t k = 0;; ++k) {
        Ref<String> current = buffer->toString();
        const int32_t p = current->indexOf(key);
        positions[k] = p;
        if (p == -1) break;
        for (int32_t i = 0; i < keyLength; ++i) buffer->deleteCharAt(p);
    }
    if (positions[0] == -1) return text;
    const int32_t step = replacement->length();
    // Adding j * step shifts each mark past the replacements already inserted. With "AB" and a
    // replacement of length 3, the inserts go at 1 and then at 2 + 3 = 5.
    for (int32_t j = 0; positions[j] != -1; ++j) buffer->insert(positions[j] + j * step, replacement);
    return buffer->toString();
}

Ref<String> keyPromptText(const Ref<String>& prompt) {
    if (!s_keyNamePrompts) return prompt;
    Ref<String> v = String::fromLatin1(hostOptionValue(2, 10));
    if (v->length() == 0 || v->contentEquals(u"-")) return prompt;
    const int32_t blank = v->indexOf(static_cast<int32_t>(u' '));
    // Only a blank after the first character cuts the value; a leading blank leaves the whole
    // value.
    if (blank > 0) v = v->substring(0, blank);
    return concat(u"{", v, u"} {KEY}");
}

Ref<String> getText(int32_t bank, int32_t index) {
    Arr<Ref<String>> texts = Game::s_texts[bank];
    return texts[index];
}

void loadTextBank(int32_t bank) {
    openPack(u"/20"_js);
    const int32_t size = openPackEntry(bank);
    Arr<int8_t> data;
    if (size >= 0) data = readEntryBytes(size);
    closePack();
    if (size < 0) noteResourceFault("text bank " + std::to_string(bank) + " in file \"20\"", "is absent");
    parseTextBank(bank, data);

    Arr<Ref<String>> general = Game::s_texts[0];
    try {
        // On later loads, text 29 is already null and the softkey texts no longer hold "#SK", so
        // replaceAll returns them unchanged without touching the replacement.
        Ref<String> name = keyPromptText(general[kKeyNameText]);
        Arr<int32_t> ids = Game::s_softkeyTextIds;
        for (int32_t i = 0; i < ids->length; ++i) {
            const int32_t t = ids[i];
            general[t] = replaceAll(general[t], u"#SK"_js, name);
        }
        general[kKeyNameText] = nullptr;
    } catch (const JavaThrow&) {
        // The general texts lack ones every screen uses.
        if (general) noteResourceFault("text bank 0 in file \"20\"", "holds too few texts");
        throw;
    }
}

}  // namespace dkv
