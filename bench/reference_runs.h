// Shared by the decoder benchmarks: zlib and libpng as the reference
// decoders, and a reporter that keeps each run's best CPU time so that a
// program can print how our time compares with the outside library's after
// the table.
#pragma once

#include <benchmark/benchmark.h>
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace dkv::bench {

// Fresh memory that is not zero-filled: the decoders under test write every
// byte, so zeroing it first would time a memset, not the decoder.
template <typename T>
std::unique_ptr<T[]> freshBuffer(size_t count) {
    return std::unique_ptr<T[]>(new T[count]);
}

// Inflates `in` into out[0..outSize) with zlib: windowBits 15 for a zlib
// stream, -15 for raw deflate. False unless the stream ends.
inline bool zlibInflate(const uint8_t* in, size_t len, uint8_t* out, size_t outSize, int windowBits) {
    z_stream s{};
    if (inflateInit2(&s, windowBits) != Z_OK) return false;
    s.next_in = const_cast<Bytef*>(in);
    s.avail_in = static_cast<uInt>(len);
    s.next_out = out;
    s.avail_out = static_cast<uInt>(outSize);
    const bool ended = inflate(&s, Z_FINISH) == Z_STREAM_END;
    inflateEnd(&s);
    return ended;
}

// Decodes a whole PNG with libpng's simplified API into a fresh buffer of
// 0xAARRGGBB words (BGRA bytes on little-endian, like ours); null on failure.
inline std::unique_ptr<uint32_t[]> libpngDecode(const uint8_t* png, size_t size) {
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&img, png, size)) return nullptr;
    img.format = PNG_FORMAT_BGRA;
    auto px = freshBuffer<uint32_t>(size_t{img.width} * img.height);
    if (!png_image_finish_read(&img, nullptr, px.get(), 0, nullptr)) return nullptr;
    return px;
}

// Console output plus the best CPU time of every benchmark over its
// repetitions.
class CpuTimeReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.run_type != Run::RT_Iteration || r.iterations == 0 || r.error_occurred) continue;
            const std::string name = r.run_name.str();
            const double t = r.GetAdjustedCPUTime();
            auto it = times_.find(name);
            if (it == times_.end() || t < it->second) times_[name] = t;
        }
    }

    // Best CPU time of run `ours` over that of run `ref`; 0 when either is missing.
    double ratio(const std::string& ours, const std::string& ref) const {
        auto a = times_.find(ours), b = times_.find(ref);
        if (a == times_.end() || b == times_.end() || b->second <= 0) return 0;
        return a->second / b->second;
    }

    // Best CPU time of a run in the reporter's unit; 0 when missing.
    double best(const std::string& name) const {
        auto a = times_.find(name);
        return a == times_.end() ? 0 : a->second;
    }

private:
    std::map<std::string, double> times_;
};

// The command line with defaults for the flags it does not set: each flag
// is "--name=value".
inline std::vector<char*> withDefaultFlags(int argc, char** argv, std::vector<std::string>& defaults) {
    std::vector<char*> args(argv, argv + argc);
    for (std::string& d : defaults) {
        const std::string key = d.substr(0, d.find('=') + 1);
        const bool given = std::any_of(args.begin() + 1, args.end(),
                                       [&](const char* a) { return std::strncmp(a, key.c_str(), key.size()) == 0; });
        if (!given) args.push_back(d.data());
    }
    args.push_back(nullptr);
    return args;
}

}  // namespace dkv::bench
