// LZMA decode speed of the pack decoder against liblzma on the same streams.
// Data: a few MB shaped like the game's packs (palette-indexed sprite pixels
// with runs and repeated tiles, little-endian integer tables, text).
// After the runs the program prints the CPU time ratio ours / liblzma.
#include <benchmark/benchmark.h>
#include <lzma.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/reference_runs.h"
#include "game/flow/game_statics.h"
#include "game/world/lzma_decoder.h"

namespace {

std::vector<uint8_t> makeGameLikeData(size_t size) {
    // Fixed seed, so the data is the same every run. Chunks of four kinds, chosen evenly, are
    // appended until size is reached.
    std::mt19937 rng(12345);
    std::vector<uint8_t> out;
    // No chunk adds more than 63 * 63 = 3,969 bytes (the largest sprite or a copy of it). The loop
    // stops at the first chunk that reaches size, so the extra 4,096 keeps the vector from growing
    // again.
    out.reserve(size + 4096);
    std::vector<std::vector<uint8_t>> tiles;
    while (out.size() < size) {
        switch (rng() % 4) {
            case 0: {  // sprite pixels: rows of palette indexes with runs
                // Width and height are each 16..63.
                const int w = 16 + int(rng() % 48), h = 16 + int(rng() % 48);
                std::vector<uint8_t> tile;
                for (int y = 0; y < h; ++y) {
                    uint8_t c = uint8_t(rng() % 16);
                    for (int x = 0; x < w; ++x) {
                        // One pixel in five picks a new colour, so runs average about five pixels.
                        if (rng() % 5 == 0) c = uint8_t(rng() % 16);
                        tile.push_back(c);
                    }
                }
                out.insert(out.end(), tile.begin(), tile.end());
                // Kept so that case 1 can copy it again later.
                tiles.push_back(std::move(tile));
                break;
            }
            case 1:  // a tile seen before (animation frames, map cells)
                // Before the first sprite there is nothing to copy, and this pass adds nothing.
                if (!tiles.empty()) {
                    const auto& t = tiles[rng() % tiles.size()];
                    out.insert(out.end(), t.begin(), t.end());
                }
                break;
            case 2: {  // integer table
                const int n = 64 + int(rng() % 256);
                // A random walk: it starts at 0..999 and moves in steps of -10..+10, each value
                // written as 4 little-endian bytes; for example, 500 becomes F4 01 00 00.
                int32_t v = int32_t(rng() % 1000);
                for (int i = 0; i < n; ++i) {
                    v += int32_t(rng() % 21) - 10;
                    for (int b = 0; b < 4; ++b) out.push_back(uint8_t(uint32_t(v) >> (8 * b)));
                }
                break;
            }
            default: {  // text
                static const char* words[] = {"the ", "veil ", "dusk ", "sword ", "cave ", "OPEN ", "you ",
                                              "found ", "a ", "key. ", "BEWARE ", "of ", "shadows. "};
                const int n = 20 + int(rng() % 80);
                for (int i = 0; i < n; ++i) {
                    const char* w = words[rng() % (sizeof(words) / sizeof(words[0]))];
                    out.insert(out.end(), w, w + std::strlen(w));
                }
                break;
            }
        }
    }
    // Drops the part of the last chunk that lies past size.
    out.resize(size);
    return out;
}

// .lzma (alone) stream as liblzma writes it: unknown size and an end marker.
std::vector<uint8_t> compressAlone(const std::vector<uint8_t>& data) {
    lzma_options_lzma opt;
    lzma_lzma_preset(&opt, 6);
    lzma_stream s = LZMA_STREAM_INIT;
    if (lzma_alone_encoder(&s, &opt) != LZMA_OK) throw std::runtime_error("encoder");
    // Room for the data plus half again plus 64 KiB. If this were too small, lzma_code would not
    // reach LZMA_STREAM_END and the function would throw.
    std::vector<uint8_t> out(data.size() + data.size() / 2 + 65536);
    s.next_in = data.data();
    s.avail_in = data.size();
    s.next_out = out.data();
    s.avail_out = out.size();
    if (lzma_code(&s, LZMA_FINISH) != LZMA_STREAM_END) throw std::runtime_error("encode");
    out.resize(s.total_out);
    lzma_end(&s);
    return out;
}

struct Fixture {
    std::vector<uint8_t> original;
    std::vector<uint8_t> alone;       // for liblzma
    dkv::Arr<int8_t> withSize;        // same stream, size written into the header
    Fixture() {
        // 4u << 20 is 4,194,304 bytes.
        original = makeGameLikeData(4u << 20);
        alone = compressAlone(original);
        std::vector<uint8_t> patched = alone;
        const uint64_t n = original.size();
        // In the .lzma header, bytes 5..12 hold the uncompressed size, little-endian, which the
        // alone encoder left unknown. Here n = 4,194,304 = 0x400000 gives 00 00 40 00 00 00 00 00.
        for (int i = 0; i < 8; ++i) patched[5 + i] = uint8_t(n >> (8 * i));
        withSize = dkv::newByteArray(int32_t(patched.size()));
        std::memcpy(withSize->data(), patched.data(), patched.size());
        // Both decoders must give the original back before anything is timed.
        dkv::lzmaDecompress(withSize);
        // The pack decoder leaves its result in Game::s_lzmaOutput, and it is read from there.
        // Only the first original.size() bytes are compared.
        if (std::memcmp(dkv::Game::s_lzmaOutput->data(), original.data(), original.size()) != 0)
            throw std::runtime_error("pack decoder output differs");
        // Reset to null, as every timed iteration also does after reading it.
        dkv::Game::s_lzmaOutput = nullptr;
    }
};

Fixture& fixture() {
    // Built on the first call, which each benchmark makes before its timed loop, so generating,
    // compressing and checking are never timed.
    static Fixture f;
    return f;
}

void BM_PackDecoder(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        dkv::lzmaDecompress(f.withSize);
        benchmark::DoNotOptimize(dkv::Game::s_lzmaOutput->data());
        dkv::Game::s_lzmaOutput = nullptr;
    }
    // Throughput is counted in decompressed bytes.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(f.original.size()));
}

void BM_LibLzma(benchmark::State& state) {
    Fixture& f = fixture();
    // Allocated once and reused by every iteration, so liblzma writes into pages already touched.
    std::vector<uint8_t> out(f.original.size());
    for (auto _ : state) {
        // A new decoder for each iteration, so its setup and lzma_end are timed along with the
        // decode.
        lzma_stream s = LZMA_STREAM_INIT;
        // UINT64_MAX sets no memory limit.
        if (lzma_alone_decoder(&s, UINT64_MAX) != LZMA_OK) state.SkipWithError("decoder");
        s.next_in = f.alone.data();
        s.avail_in = f.alone.size();
        s.next_out = out.data();
        s.avail_out = out.size();
        const lzma_ret r = lzma_code(&s, LZMA_FINISH);
        // Success means the end of the stream was reached and exactly the original size was
        // written.
        if (r != LZMA_STREAM_END || s.total_out != out.size()) state.SkipWithError("liblzma decode");
        lzma_end(&s);
        benchmark::DoNotOptimize(out.data());
    }
    // Only the last iteration's output is checked, after the timed loop.
    if (std::memcmp(out.data(), f.original.data(), out.size()) != 0) state.SkipWithError("liblzma output differs");
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(f.original.size()));
}

BENCHMARK(BM_PackDecoder)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibLzma)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // No default flags are added here: repetitions and order come from the command line only.
    benchmark::Initialize(&argc, argv);
    dkv::bench::CpuTimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // The names match the two benchmarks registered above.
    const double ratio = reporter.ratio("BM_PackDecoder", "BM_LibLzma");
    if (ratio > 0) {
        std::printf("compressed %zu -> %zu bytes; decode CPU time ratio pack decoder / liblzma: %.2f\n",
                    fixture().alone.size(), fixture().original.size(), ratio);
    }
    return 0;
}
