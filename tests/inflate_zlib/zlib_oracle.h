// zlib loaded at run time as the test oracle (the test programs do not link it).
#pragma once

#include <dlfcn.h>
#include <zlib.h>

#include <cstdint>
#include <vector>

namespace dkv::test {

// Holds zlib's entry points, looked up by name at run time; callers must check available() before
// compress, decompress or crc, because any pointer left unresolved stays null and is called
// without a check.
class ZlibOracle {
public:
    // If the library does not load, every pointer keeps its null default; a symbol that is not
    // found leaves only that pointer null, and available() reports either case.
    ZlibOracle() {
        lib_ = dlopen("libz.so.1", RTLD_NOW);
        if (!lib_) return;
        deflateInit2_ = reinterpret_cast<decltype(deflateInit2_)>(dlsym(lib_, "deflateInit2_"));
        deflate_ = reinterpret_cast<decltype(deflate_)>(dlsym(lib_, "deflate"));
        deflateEnd_ = reinterpret_cast<decltype(deflateEnd_)>(dlsym(lib_, "deflateEnd"));
        crc32_ = reinterpret_cast<decltype(crc32_)>(dlsym(lib_, "crc32"));
        zlibVersion_ = reinterpret_cast<decltype(zlibVersion_)>(dlsym(lib_, "zlibVersion"));
        inflateInit2_ = reinterpret_cast<decltype(inflateInit2_)>(dlsym(lib_, "inflateInit2_"));
        inflate_ = reinterpret_cast<decltype(inflate_)>(dlsym(lib_, "inflate"));
        inflateEnd_ = reinterpret_cast<decltype(inflateEnd_)>(dlsym(lib_, "inflateEnd"));
    }
    // Closing the library makes the resolved pointers unusable, so the oracle must outlive every
    // call made through it.
    ~ZlibOracle() {
        if (lib_) dlclose(lib_);
    }
    bool available() const {
        return deflateInit2_ && deflate_ && deflateEnd_ && crc32_ && zlibVersion_ && inflateInit2_ && inflate_ &&
               inflateEnd_;
    }

    // windowBits 15: zlib form; -15: raw. strategy: Z_DEFAULT_STRATEGY, Z_FIXED, ...
    std::vector<uint8_t> compress(const std::vector<uint8_t>& in, int level, int windowBits, int strategy) const {
        z_stream s{};
        std::vector<uint8_t> out;
        if (deflateInit2_(&s, level, Z_DEFLATED, windowBits, 8, strategy, zlibVersion_(), sizeof(z_stream)) != Z_OK)
            return out;
        // Input plus 1% plus 1024 bytes, so one Z_FINISH call can finish the stream: 65536 input
        // bytes give 65536 + 655 + 1024 = 67215.
        out.resize(in.size() + in.size() / 100 + 1024);
        s.next_in = const_cast<Bytef*>(in.data());
        s.avail_in = static_cast<uInt>(in.size());
        s.next_out = out.data();
        s.avail_out = static_cast<uInt>(out.size());
        int rc = deflate_(&s, Z_FINISH);
        // Anything short of Z_STREAM_END, such as output not fitting, returns an empty vector,
        // which the tests check with ASSERT_FALSE(c.empty()).
        out.resize(rc == Z_STREAM_END ? s.total_out : 0);
        deflateEnd_(&s);
        return out;
    }
    // Decodes a whole stream (windowBits as above). True when zlib reached
    // the end of the stream; `out` holds what it produced either way.
    bool decompress(const std::vector<uint8_t>& in, int windowBits, std::vector<uint8_t>& out) const {
        out.clear();
        z_stream s{};
        if (inflateInit2_(&s, windowBits, zlibVersion_(), sizeof(z_stream)) != Z_OK) return false;
        s.next_in = const_cast<Bytef*>(in.data());
        s.avail_in = static_cast<uInt>(in.size());
        uint8_t chunk[65536];
        int rc;
        do {
            s.next_out = chunk;
            s.avail_out = sizeof chunk;
            rc = inflate_(&s, Z_NO_FLUSH);
            // Appended before rc is looked at, so output from a failing or truncated stream is
            // kept too.
            out.insert(out.end(), chunk, chunk + (sizeof chunk - s.avail_out));
        } while (rc == Z_OK && (s.avail_in > 0 || s.avail_out == 0));
        inflateEnd_(&s);
        return rc == Z_STREAM_END;
    }
    uint32_t crc(const uint8_t* p, size_t n) const {
        // Seeded with 0, so the result is the checksum of just these n bytes.
        return static_cast<uint32_t>(crc32_(0, p, static_cast<uInt>(n)));
    }

private:
    void* lib_ = nullptr;
    int (*deflateInit2_)(z_streamp, int, int, int, int, int, const char*, int) = nullptr;
    int (*deflate_)(z_streamp, int) = nullptr;
    int (*deflateEnd_)(z_streamp) = nullptr;
    uLong (*crc32_)(uLong, const Bytef*, uInt) = nullptr;
    const char* (*zlibVersion_)() = nullptr;
    int (*inflateInit2_)(z_streamp, int, const char*, int) = nullptr;
    int (*inflate_)(z_streamp, int) = nullptr;
    int (*inflateEnd_)(z_streamp) = nullptr;
};

}  // namespace dkv::test
