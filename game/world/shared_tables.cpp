// Sine table and integer tables.
#include "game/world/shared_tables.h"

#include "game/flow/game_statics.h"
#include "game/world/resource_pack.h"
#include "runtime/input_stream.h"

namespace dkv {

namespace {

// A damaged entry may declare more values than it holds: the read would end
// in EOFException anyway, so raise it before allocating for them (keeps a
// bad count from asking for hundreds of megabytes).
void requireValues(const Ref<DataInputStream>& in, int32_t count) {
    if (count > 0 && static_cast<int64_t>(count) * 4 > static_cast<int64_t>(in->available()))
        throw JavaThrow{newEOFException()};
}

}  // namespace

void loadTrigTable() {
    openPack(u"/22"_js);
    openPackEntry(0);
    Game::s_sineTable = newIntArray(256);
    for (int32_t i = 0; i < 256; ++i) Game::s_sineTable[i] = readU32LE();
    closePack();
}

void loadIntTables() {
    openPack(u"/23"_js);
    const int32_t size = openPackEntry(0);
    Arr<int8_t> data;
    if (size >= 0) data = readEntryBytes(size);
    closePack();

    Ref<DataInputStream> in = make<DataInputStream>(make<ByteArrayInputStream>(data));
    const int32_t count = in->readInt();
    requireValues(in, count);
    Game::s_intTables = newArray<Arr<int32_t>>(count);
    for (int32_t i = 0; i < count; ++i) {
        const int32_t n = in->readInt();
        requireValues(in, n);
        Arr<int32_t> table = newIntArray(n);
        Game::s_intTables[i] = table;
        for (int32_t k = 0; k < n; ++k) table[k] = in->readInt();
    }
}

Arr<Arr<int8_t>> newByteArrayTable(int32_t n) { return newArray<Arr<int8_t>>(n); }

}  // namespace dkv
