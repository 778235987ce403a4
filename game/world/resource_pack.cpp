// Resource pack reader. See resource_pack.h for the format and the calling
// order.
#include "game/world/resource_pack.h"

#include <cstring>
#include <string>

#include "game/flow/game_statics.h"
#include "game/world/lzma_decoder.h"
#include "game/world/sheet_numbers.h"
#include "runtime/class.h"
#include "runtime/java_math.h"
#include "runtime/resource_faults.h"
#include "sprites/sheet_load_failures.h"

namespace dkv {

namespace {

constexpr int32_t kSkipChunk = 256;

[[noreturn, gnu::cold, gnu::noinline]] void throwEndOfData() { throw JavaThrow{newEOFException()}; }

// One byte from the stream; counts into s_packPosition only when a byte came.
int32_t readPackByte() {
    const int32_t b = Game::s_packStream->read();
    if (b >= 0) Game::s_packPosition = iadd(Game::s_packPosition, 1);
    return b;
}

// Opens the sub-file s_packSubFile again: the pack itself for 0, else the
// pack name, a full stop and the number.
void reopenSubFile() {
    const int32_t k = Game::s_packSubFile;
    Ref<String> name = k == 0 ? Game::s_packName : concat(Game::s_packName, u".", k);
    Game::s_packStream = openCompressedResource(name);
}

// Reads u16 E, u16 S and S u16 first-entry values (the header of sub-file 0).
void readPackHeader(bool keep) {
    const int16_t entries = i2s(readU16LE());
    const int16_t subFiles = i2s(readU16LE());
    if (keep) {
        Game::s_packEntryCount = entries;
        Game::s_packSubFileCount = subFiles;
        Game::s_packSubFileFirst = newShortArray(subFiles);
        for (int32_t i = 0; i < subFiles; ++i) Game::s_packSubFileFirst[i] = i2s(readU16LE());
    } else {
        for (int32_t i = 0; i < Game::s_packSubFileCount; ++i) (void)readU16LE();
    }
}

}  // namespace

// ---- reader ----

Ref<InputStream> openCompressedResource(const Ref<String>& name) {
    // A missing resource is a null stream: the first read raises
    // NullPointerException.
    Ref<InputStream> resource = make<Class>()->getResourceAsStream(name);
    if (!resource) noteResourceFault(dataFileLabel(toUtf8(name)), "is missing");
    Ref<DataInputStream> in = make<DataInputStream>(resource);
    const int32_t length = in->readInt();
    if (length < 0) {
        noteResourceFault(dataFileLabel(toUtf8(name)), "has a negative stored length");
        throwNegativeArraySize();
    }
    // A file shorter than its stored length ends in EOFException; tested
    // before the buffer is made so that a damaged length costs no memory.
    if (length > in->available()) {
        noteResourceFault(dataFileLabel(toUtf8(name)), "is shorter than its stored length");
        throwEndOfData();
    }
    Arr<int8_t> data = newByteArray(length);
    in->readFully(data);
    in->close();
    in = nullptr;
    resource = nullptr;

    try {
        lzmaDecompress(data);
    } catch (const JavaThrow&) {
        noteResourceFault(dataFileLabel(toUtf8(name)), "holds damaged compressed data");
        throw;
    }
    data = nullptr;
    Ref<InputStream> stream = make<ByteArrayInputStream>(Game::s_lzmaOutput);
    Game::s_lzmaOutput = nullptr;  // the stream owns the bytes now
    return stream;
}

void openPack(const Ref<String>& name) {
    if (!Game::s_packName.isNull() && Game::s_packName->equals(name)) return;
    if (!Game::s_packStream.isNull()) closePack();
    Game::s_packName = name;
    Game::s_packStream = openCompressedResource(name);
    readPackHeader(true);
    Game::s_packSubFile = 0;
    readOffsetTable();
}

void readOffsetTable() {
    const int32_t k = Game::s_packSubFile;
    const int32_t first = Game::s_packSubFileFirst[k];
    const int32_t end =
        iadd(k, 1) < Game::s_packSubFileCount ? int32_t(Game::s_packSubFileFirst[iadd(k, 1)]) : Game::s_packEntryCount;
    const int32_t n = iadd(isub(end, first), 1);
    Game::s_packOffsets = newIntArray(n);
    for (int32_t i = 0; i < n; ++i) {
        const int32_t v = readU32LE();
        Game::s_packOffsets[i] = v;
    }
}

int32_t openPackEntry(int32_t index) {
    Arr<int16_t> first = Game::s_packSubFileFirst;
    int32_t k = -1;
    for (int32_t i = Game::s_packSubFileCount - 1; i >= 0; --i) {
        if (index >= first[i]) {
            k = i;
            break;
        }
    }
    if (k != Game::s_packSubFile) {
        Game::s_packSubFile = k;
        closePack();
        reopenSubFile();
        if (k == 0) readPackHeader(false);
        readOffsetTable();
    } else if (Game::s_packStream.isNull()) {
        reopenSubFile();  // the tables are still valid; position starts at 0
    }
    const int32_t local = isub(index, first[k]);
    Arr<int32_t> offsets = Game::s_packOffsets;
    const int32_t start = offsets[local];
    const int32_t end = offsets[iadd(local, 1)];
    seekPack(start);
    (void)readPackByte();  // lead byte, not used
    return isub(isub(end, start), 1);
}

void seekPack(int32_t position) {
    const int32_t current = Game::s_packPosition;
    if (position == current) return;
    if (position < current) {
        closePack();
        reopenSubFile();
        skipPackBytes(position);
    } else {
        skipPackBytes(isub(position, current));
    }
}

void skipPackBytes(int32_t n) {
    if (n == 0) return;
    if (Game::s_skipBuffer.isNull()) Game::s_skipBuffer = newByteArray(kSkipChunk);
    Ref<InputStream> stream = Game::s_packStream;
    while (n > kSkipChunk) {
        int32_t got = 0;
        while (got < kSkipChunk) {
            const int32_t r = stream->read(Game::s_skipBuffer, got, kSkipChunk - got);
            if (r <= 0) throwEndOfData();  // never wait for bytes that cannot come
            got += r;
        }
        Game::s_packPosition = iadd(Game::s_packPosition, kSkipChunk);
        n -= kSkipChunk;
    }
    if (n > 0) readPackBytes(Game::s_skipBuffer, 0, n);
}

int32_t readPackBytes(const Arr<int8_t>& buffer, int32_t offset, int32_t n) {
    Ref<InputStream> stream = Game::s_packStream;
    int32_t got = 0;
    while (got < n) {
        const int32_t r = stream->read(buffer, iadd(offset, got), n - got);
        if (r <= 0) throwEndOfData();  // end of the unpacked data
        got += r;
    }
    Game::s_packPosition = iadd(Game::s_packPosition, n);
    return n;
}

int32_t readU16LE() {
    const int32_t b0 = readPackByte();
    const int32_t b1 = readPackByte();
    return (shl(b1, 8) & 0xFFFF) | (b0 & 0xFF);
}

int32_t readU32LE() {
    const int32_t b0 = readPackByte();
    const int32_t b1 = readPackByte();
    const int32_t b2 = readPackByte();
    const int32_t b3 = readPackByte();
    return (b0 & 0xFF) | shl(b1 & 0xFF, 8) | shl(b2 & 0xFF, 16) | shl(b3, 24);
}

void closePack() {
    Ref<InputStream> stream = Game::s_packStream;
    if (!stream.isNull()) stream->close();
    Game::s_packStream = nullptr;
    Game::s_packPosition = 0;
}

Arr<int8_t> readEntryBytes(int32_t size) {
    // An entry longer than the rest of the unpacked data ends in EOFException
    // as the read would, tested before the buffer is made: a damaged offset
    // table costs no memory (each entry could otherwise ask for the array cap).
    if (size > 0 && !Game::s_packStream.isNull() && size > Game::s_packStream->available()) throwEndOfData();
    Arr<int8_t> data = newByteArray(size);
    readPackBytes(data, 0, size);
    return data;
}

Arr<int8_t> loadPackEntry(int32_t index) {
    const int32_t size = openPackEntry(index);
    if (size < 0) return nullptr;
    return readEntryBytes(size);
}

// ---- sprite sheets ----

Ref<FrameSheet> loadFrameSheet(int32_t index) {
    Ref<FrameSheet> sheet = make<FrameSheet>();
    const int32_t size = openPackEntry(index);
    Arr<int8_t> data = size >= 0 ? readEntryBytes(size) : Arr<int8_t>();
    const int64_t failuresBefore = frameSheetLoadFailures();
    sheet->Load(data, 0);
    if (frameSheetLoadFailures() != failuresBefore) {
        noteResourceFault("sheet " + std::to_string(index) + " in " + dataFileLabel(toUtf8(Game::s_packName)),
                          size < 0 ? "is absent" : "is damaged");
    }
    return sheet;
}

Ref<FrameSheet> getFrameSheet(int32_t n) { return Game::s_frameSheets[n]; }

void loadBootSprite() {
    Ref<FrameSheet> sheet = loadFrameSheet(kPlayerEffectSheet);
    Game::s_frameSheets[kPlayerEffectSheet] = sheet;
    closePack();
}

// ---- little-endian helpers ----

int32_t getShortLE(const Arr<int8_t>& b, int32_t pos) {
    const int32_t b0 = b[pos] & 0xFF;
    const int32_t b1 = b[iadd(pos, 1)] & 0xFF;
    return b0 | (b1 << 8);
}

int32_t getIntLE(const Arr<int8_t>& b, int32_t pos) {
    const int32_t b0 = b[pos] & 0xFF;
    const int32_t b1 = b[iadd(pos, 1)] & 0xFF;
    const int32_t b2 = b[iadd(pos, 2)] & 0xFF;
    const int32_t b3 = b[iadd(pos, 3)];
    return b0 | shl(b1, 8) | shl(b2, 16) | shl(b3, 24);
}

int32_t putIntLE(const Arr<int8_t>& b, int32_t pos, int32_t v) {
    b[pos] = i2b(v);
    b[iadd(pos, 1)] = i2b(shr(v, 8));
    b[iadd(pos, 2)] = i2b(shr(v, 16));
    b[iadd(pos, 3)] = i2b(shr(v, 24));
    return iadd(pos, 4);
}

}  // namespace dkv
