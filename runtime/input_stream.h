// Java ME input streams: the abstract InputStream, ByteArrayInputStream over
// a byte array, and the big-endian DataInputStream reader.
#pragma once

#include <cstdint>

#include "runtime/array.h"
#include "runtime/object.h"
#include "runtime/string.h"

namespace dkv {

class InputStream : public Object {
public:
    // Bytes read into b[offset...], or -1 at the end.
    virtual int32_t read(const Arr<int8_t>& b, int32_t offset, int32_t length) = 0;
    // Next byte 0..255, or -1 at the end.
    virtual int32_t read() = 0;
    // Bytes skipped.
    virtual int64_t skip(int64_t n) = 0;
    virtual int32_t available() = 0;
    virtual void close() = 0;
    virtual void reset() = 0;
    virtual void mark(int32_t readLimit) = 0;

protected:
    InputStream() noexcept = default;
};

class ByteArrayInputStream : public InputStream {
public:
    // A null buffer raises NullPointerException.
    explicit ByteArrayInputStream(const Arr<int8_t>& buffer);
    ~ByteArrayInputStream() override;

    // b null raises NullPointerException; offset < 0, length < 0 or
    // length > b.length - offset raises ArrayIndexOutOfBoundsException(offset,
    // b.length). -1 at the end (also for length 0), else min(left, length).
    int32_t read(const Arr<int8_t>& b, int32_t offset, int32_t length) override;
    int32_t read() override;
    // n < bytes left: advances by max(n, 0); otherwise skips to the end and
    // returns the bytes that were left.
    int64_t skip(int64_t n) override;
    int32_t available() override { return count - pos; }
    void close() override {}
    // pos = mark (0 when mark was never called).
    void reset() override { pos = markedPos; }
    // Remembers pos; the limit is ignored.
    void mark(int32_t) override { markedPos = pos; }

    Arr<int8_t> buffer;
    int32_t pos = 0;
    int32_t markedPos = 0;  // Java field `mark`
    int32_t count;
};

class DataInputStream : public InputStream {
public:
    explicit DataInputStream(const Ref<InputStream>& in);
    ~DataInputStream() override;

    // Passed to `in` (a null `in` raises NullPointerException).
    int32_t read(const Arr<int8_t>& b, int32_t offset, int32_t length) override;
    int32_t read() override;
    int64_t skip(int64_t n) override;
    int32_t available() override;
    void close() override;
    // Do nothing.
    void reset() override {}
    void mark(int32_t) override {}

    // The readers take one byte at a time from in->read(); a missing byte
    // raises java.io.EOFException (thrown directly, not through the throw
    // hook). Bytes already taken stay consumed.
    // Fills all of b; null b raises NullPointerException.
    void readFully(const Arr<int8_t>& b);
    // Four bytes, big-endian.
    int32_t readInt();
    // Two bytes, big-endian, sign-extended.
    int16_t readShort();
    // Unsigned 16-bit byte count, then that many bytes of Java's modified
    // UTF-8 (one-, two- and three-byte forms). A bad lead byte or a sequence
    // cut short by the count raises java.io.UTFDataFormatException.
    Ref<String> readUTF();

    Ref<InputStream> in;

private:
    // in->read(), EOFException at the end.
    uint8_t readByteOrEof();
};

}  // namespace dkv
