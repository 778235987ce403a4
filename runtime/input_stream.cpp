/*
 * Implements the two streams over a byte array and another stream. ByteArrayInputStream reads
 * `buffer` from `pos` up to `count`, which is fixed from the array length at construction.
 * DataInputStream passes the plain stream calls to `in`. Its typed readers build big-endian values
 * and modified UTF-8 strings one byte at a time, through readByteOrEof.
 */
#include "runtime/input_stream.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace dkv {

// ---- ByteArrayInputStream -------------------------------------------------------

ByteArrayInputStream::ByteArrayInputStream(const Arr<int8_t>& b) : buffer(b), count(b.checked()->length) {}

ByteArrayInputStream::~ByteArrayInputStream() = default;

int32_t ByteArrayInputStream::read(const Arr<int8_t>& b, int32_t offset, int32_t length) {
    JArray<int8_t>* dst = b.checked();
    // The bounds test runs in 64 bits, so `length - offset` cannot overflow. It also comes before
    // the end test, so bad arguments throw even at the end.
    if (offset < 0 || length < 0 || int64_t(length) > int64_t(dst->length) - offset)
        throwArrayIndexOutOfBounds(offset, dst->length);
    if (pos >= count) return -1;
    const int32_t n = std::min(count - pos, length);
    // Reached only when bytes are left and `length` is 0; nothing is copied.
    if (n == 0) return 0;
    std::memcpy(dst->data() + offset, buffer->data() + pos, static_cast<size_t>(n));
    pos += n;
    return n;
}

int32_t ByteArrayInputStream::read() {
    if (pos >= count) return -1;
    // The cast through uint8_t turns byte -1 into 255, so -1 stays free to mean end.
    const int32_t v = static_cast<uint8_t>(buffer->data()[pos]);
    ++pos;
    return v;
}

int64_t ByteArrayInputStream::skip(int64_t n) {
    // With count 10 and pos 4, skip(100) moves pos to 10 and returns 6. skip(-3) returns 0 and
    // leaves pos alone.
    const int64_t left = int64_t(count) - pos;
    if (n < left) {
        const int64_t k = std::max<int64_t>(n, 0);
        pos += static_cast<int32_t>(k);
        return k;
    }
    pos = count;
    return left;
}

// ---- DataInputStream ----------------------------------------------------------------

DataInputStream::DataInputStream(const Ref<InputStream>& source) : in(source) {}

DataInputStream::~DataInputStream() = default;

int32_t DataInputStream::read(const Arr<int8_t>& b, int32_t offset, int32_t length) {
    return in->read(b, offset, length);
}
int32_t DataInputStream::read() { return in->read(); }
int64_t DataInputStream::skip(int64_t n) { return in->skip(n); }
int32_t DataInputStream::available() { return in->available(); }
void DataInputStream::close() { in->close(); }

uint8_t DataInputStream::readByteOrEof() {
    const int32_t v = in->read();
    if (v < 0) throw JavaThrow{newEOFException()};
    return static_cast<uint8_t>(v);
}

void DataInputStream::readFully(const Arr<int8_t>& b) {
    JArray<int8_t>* dst = b.checked();
    for (int32_t i = 0; i < dst->length; ++i) dst->data()[i] = static_cast<int8_t>(readByteOrEof());
}

int32_t DataInputStream::readInt() {
    uint32_t v = 0;
    // Bytes 0x12 0x34 0x56 0x78 give 0x12345678; a first byte of 0x80 or more gives a negative
    // result.
    for (int i = 0; i < 4; ++i) v = (v << 8) | readByteOrEof();
    return static_cast<int32_t>(v);
}

int16_t DataInputStream::readShort() {
    const uint32_t hi = readByteOrEof();
    const uint32_t lo = readByteOrEof();
    // Bytes 0xFF 0xFE give 0xFFFE, which narrows to -2.
    return static_cast<int16_t>(static_cast<uint16_t>((hi << 8) | lo));
}

Ref<String> DataInputStream::readUTF() {
    const uint32_t hi = readByteOrEof();
    const uint32_t lo = readByteOrEof();
    // The count ranges from 0 to 65535. Every byte is read before decoding, so a bad sequence
    // still leaves the whole string consumed.
    const size_t count = (hi << 8) | lo;
    std::string bytes(count, '\0');
    for (size_t i = 0; i < count; ++i) bytes[i] = static_cast<char>(readByteOrEof());

    std::u16string units;
    units.reserve(count);
    size_t i = 0;
    while (i < count) {
        const uint32_t b0 = static_cast<uint8_t>(bytes[i]);
        if (b0 < 0x80) {
            units.push_back(static_cast<char16_t>(b0));
            i += 1;
        } else if ((b0 & 0xE0) == 0xC0 && count - i >= 2) {
            const uint32_t b1 = static_cast<uint8_t>(bytes[i + 1]);
            units.push_back(static_cast<char16_t>(((b0 & 0x1F) << 6) | (b1 & 0x3F)));
            i += 2;
        } else if ((b0 & 0xF0) == 0xE0 && count - i >= 3) {
            const uint32_t b1 = static_cast<uint8_t>(bytes[i + 1]);
            const uint32_t b2 = static_cast<uint8_t>(bytes[i + 2]);
            units.push_back(static_cast<char16_t>(((b0 & 0x0F) << 12) | ((b1 & 0x3F) << 6) | (b2 & 0x3F)));
            i += 3;
        } else {
            // Reached by lead bytes 0x80 to 0xBF or 0xF0 and up, and by a form the count cuts
            // short.
            throwJava("java.io.UTFDataFormatException", "");
        }
    }
    return String::fromUnits(std::move(units));
}

}  // namespace dkv
