// Inflate vs zlib on a few MB of game-like data; PNG decode vs libpng. Each
// decoder writes into memory it allocates and does not zero. After the runs
// the program prints the best CPU time ratio ours / reference of each pair.
#include <benchmark/benchmark.h>
#include <png.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "bench/reference_runs.h"
#include "runtime/inflate.h"
#include "runtime/midp/png_decoder.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Text tables, sprite-like pixel runs, level grids and some incompressible bytes.
Bytes gameLikeData() {
    // Fixed seed, so every run and both inflaters see the same bytes. There are four parts: words
    // up to about 1,000,000 bytes, runs up to about 2,500,000, 400,000 bytes of tiles, then
    // 300,000 random bytes, about 3.2 MB in all. The first two loops stop only after the word or
    // run that crosses their bound.
    std::mt19937 rng(1);
    Bytes d;
    const char* words[] = {"sword ", "shadow ", "veil ", "dusk ", "the ", "of ", "knight\n", "gate ", "%d HP ", "boss "};
    while (d.size() < 1'000'000) {
        const char* w = words[rng() % 10];
        d.insert(d.end(), w, w + std::strlen(w));
    }
    // Runs of one value 0..11, each 1 to 24 bytes long.
    while (d.size() < 2'500'000) {
        uint8_t v = static_cast<uint8_t>(rng() % 12);
        d.insert(d.end(), 1 + rng() % 24, v);
    }
    for (int i = 0; i < 200'000; ++i) {  // level grid: 16-bit tiles, repeated rows
        // Tiles are laid out in rows of 64. Every seventh row (i / 64 a multiple of 7) holds
        // random tiles 0..299, whose high byte can be 1. Other rows repeat one pattern in which
        // each group of 8 tiles shares a value; for example, i = 100 gives (100 % 64) / 8 = 4.
        uint16_t t = static_cast<uint16_t>((i / 64) % 7 == 0 ? rng() % 300 : (i % 64) / 8);
        d.push_back(static_cast<uint8_t>(t));
        d.push_back(static_cast<uint8_t>(t >> 8));
    }
    for (int i = 0; i < 300'000; ++i) d.push_back(static_cast<uint8_t>(rng()));
    return d;
}

struct InflateData {
    Bytes plain, raw, zlib;
    InflateData() {
        plain = gameLikeData();
        // compressBound is zlib's worst case for one compress2 call. n comes back as the size
        // actually written, and the buffer is cut to it.
        uLongf n = compressBound(plain.size());
        zlib.resize(n);
        compress2(zlib.data(), &n, plain.data(), plain.size(), 6);
        zlib.resize(n);
        z_stream s{};
        // Negative window bits make deflate write a raw stream with no zlib header or checksum.
        // This raw stream, not the zlib one, is what both timed inflaters read.
        deflateInit2(&s, 6, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
        // deflateBound sizes the buffer so that a single deflate call with Z_FINISH can write the
        // whole stream.
        raw.resize(deflateBound(&s, plain.size()));
        s.next_in = plain.data();
        s.avail_in = static_cast<uInt>(plain.size());
        s.next_out = raw.data();
        s.avail_out = static_cast<uInt>(raw.size());
        deflate(&s, Z_FINISH);
        raw.resize(s.total_out);
        deflateEnd(&s);
    }
};
// Built on the first call, which each benchmark makes before its timed loop, so compressing is
// never timed and both benchmarks share one copy.
const InflateData& inflateData() {
    static InflateData d;
    return d;
}

void BM_Inflate_Dkv(benchmark::State& st) {
    const auto& d = inflateData();
    for (auto _ : st) {
        // Allocated inside the timed loop, so both inflaters pay for new memory on every
        // iteration.
        auto out = dkv::bench::freshBuffer<uint8_t>(d.plain.size());
        size_t produced = 0;
        // An iteration is good only if the inflater succeeds and produces exactly the original
        // size.
        if (!dkv::inflateInto(d.raw.data(), d.raw.size(), false, out.get(), d.plain.size(), produced) ||
            produced != d.plain.size())
            st.SkipWithError("inflate failed");
        benchmark::DoNotOptimize(out.get());
    }
    // Throughput is counted in uncompressed bytes: iterations times plain size.
    st.SetBytesProcessed(static_cast<int64_t>(st.iterations() * d.plain.size()));
}
BENCHMARK(BM_Inflate_Dkv)->Unit(benchmark::kMillisecond);

void BM_Inflate_Zlib(benchmark::State& st) {
    const auto& d = inflateData();
    for (auto _ : st) {
        auto out = dkv::bench::freshBuffer<uint8_t>(d.plain.size());
        // -15 is the same window bits the raw stream was written with.
        if (!dkv::bench::zlibInflate(d.raw.data(), d.raw.size(), out.get(), d.plain.size(), -15))
            st.SkipWithError("zlib failed");
        benchmark::DoNotOptimize(out.get());
    }
    st.SetBytesProcessed(static_cast<int64_t>(st.iterations() * d.plain.size()));
}
BENCHMARK(BM_Inflate_Zlib)->Unit(benchmark::kMillisecond);

// Sprite-sheet-like images: RGBA with transparent background and flat areas,
// and a palette image.
Bytes makePng(bool palette) {
    const int w = 512, h = 512;
    std::mt19937 rng(palette ? 3 : 2);
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    img.width = w;
    img.height = h;
    img.format = palette ? PNG_FORMAT_RGB_COLORMAP : PNG_FORMAT_RGBA;
    // 512 x 512 pixels: 262,144 bytes of indexes for the palette image, or 1,048,576 for RGBA.
    Bytes pixels(static_cast<size_t>(w) * h * (palette ? 1 : 4));
    std::vector<uint8_t> cmap(256 * 3);
    for (auto& c : cmap) c = static_cast<uint8_t>(rng());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // A grid of 32 x 32 cells, each with a shade 0..16; for example, x = 40, y = 70 gives
            // (1 * 7 + 2 * 13) % 17 = 16.
            int cell = ((x / 32) * 7 + (y / 32) * 13) % 17;
            // A disc around each cell's centre (16, 16) with squared radius under 150. For
            // example, a pixel at (20, 24) within its cell gives 16 + 64 = 80, which is inside.
            bool inside = (x % 32 - 16) * (x % 32 - 16) + (y % 32 - 16) * (y % 32 - 16) < 150;
            // Inside a disc the value is shade * 15 (0..240), plus noise 0..7 on about one pixel
            // in four, so at most 247. Outside a disc the value is 0.
            uint8_t v = static_cast<uint8_t>(inside ? cell * 15 + (rng() % 4 == 0 ? rng() % 8 : 0) : 0);
            size_t i = static_cast<size_t>(y) * w + x;
            if (palette) {
                pixels[i] = v;
            } else {
                pixels[4 * i] = v;
                pixels[4 * i + 1] = static_cast<uint8_t>(v * 3);
                pixels[4 * i + 2] = static_cast<uint8_t>(255 - v);
                pixels[4 * i + 3] = inside ? 255 : 0;
            }
        }
    if (palette) img.colormap_entries = 256;
    png_alloc_size_t size = 0;
    // With a null buffer, libpng only reports the size it needs. The second call writes into a
    // buffer of that size, and size becomes the bytes written.
    png_image_write_to_memory(&img, nullptr, &size, 0, pixels.data(), 0, palette ? cmap.data() : nullptr);
    Bytes out(size);
    png_image_write_to_memory(&img, out.data(), &size, 0, pixels.data(), 0, palette ? cmap.data() : nullptr);
    out.resize(size);
    return out;
}

const Bytes& pngFile(bool palette) {
    static Bytes rgba = makePng(false), pal = makePng(true);
    return palette ? pal : rgba;
}

void BM_Png_Dkv(benchmark::State& st) {
    const Bytes& f = pngFile(st.range(0) != 0);
    for (auto _ : st) {
        // Declared inside the loop, so the pixel array is allocated and freed in every timed
        // iteration.
        dkv::PngPixels p;
        if (!dkv::decodePng(f.data(), f.size(), p)) st.SkipWithError("decode failed");
        benchmark::DoNotOptimize(p.pixels.data());
    }
}
// The two Arg values register runs named with "/palette:0" and "/palette:1", the names main looks
// up.
BENCHMARK(BM_Png_Dkv)->Arg(0)->Arg(1)->ArgName("palette")->Unit(benchmark::kMicrosecond);

void BM_Png_Libpng(benchmark::State& st) {
    const Bytes& f = pngFile(st.range(0) != 0);
    for (auto _ : st) {
        auto px = dkv::bench::libpngDecode(f.data(), f.size());
        if (!px) st.SkipWithError("libpng failed");
        benchmark::DoNotOptimize(px.get());
    }
}
BENCHMARK(BM_Png_Libpng)->Arg(0)->Arg(1)->ArgName("palette")->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> defaults = {"--benchmark_repetitions=5", "--benchmark_enable_random_interleaving=true"};
    std::vector<char*> args = dkv::bench::withDefaultFlags(argc, argv, defaults);
    // The last entry of args is not counted as an argument.
    int n = static_cast<int>(args.size()) - 1;
    benchmark::Initialize(&n, args.data());
    dkv::bench::CpuTimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const struct {
        const char* what;
        const char* ours;
        const char* ref;
    } pairs[] = {{"inflate game-like", "BM_Inflate_Dkv", "BM_Inflate_Zlib"},
                 {"png game-like RGBA", "BM_Png_Dkv/palette:0", "BM_Png_Libpng/palette:0"},
                 {"png game-like palette", "BM_Png_Dkv/palette:1", "BM_Png_Libpng/palette:1"}};
    for (const auto& p : pairs) {
        const double r = reporter.ratio(p.ours, p.ref);
        // Only positive ratios are printed.
        if (r > 0) std::printf("%-24s ours / reference CPU time: %.2f\n", p.what, r);
    }
    return 0;
}
