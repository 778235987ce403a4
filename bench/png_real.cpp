// Inflate vs zlib and PNG decoding vs libpng on large real-world style
// images: a desktop screenshot (flat panels, antialiased text) and a line
// plot (white page, grid, curves), a few million RGBA pixels each, drawn by
// ImageMagick's convert when the benchmark starts. The inflate pair decodes
// the image data stream of each PNG. After the runs the program prints the
// CPU time ratio ours / reference per data set.
#include <benchmark/benchmark.h>
#include <png.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench/reference_runs.h"
#include "runtime/inflate.h"
#include "runtime/midp/png_decoder.h"

namespace {

using Bytes = std::vector<uint8_t>;

std::string quoted(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// Runs convert with `args` writing a 32-bit RGBA PNG; empty on failure.
Bytes drawWithConvert(std::vector<std::string> args, const std::string& name, const char* quality) {
    // quality: tens digit the zlib level, ones digit the row filter (0 none, 5 adaptive).
    args.insert(args.end(), {"-quality", quality});
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("dkv_bench_" + std::to_string(getpid()) + "_" + name + ".png");
    std::string cmd = "convert";
    for (const std::string& a : args) cmd += " " + quoted(a);
    cmd += " " + quoted("PNG32:" + file.string()) + " 2>/dev/null";
    Bytes png;
    if (std::system(cmd.c_str()) == 0) {
        std::ifstream f(file, std::ios::binary);
        png.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    }
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
    return png;
}

// 2560x1440: an editor-like window with a side bar, a code pane, a white
// panel and a button; 120 lines of antialiased text.
Bytes screenshotPng(const char* quality) {
    std::vector<std::string> a = {"-size", "2560x1440", "xc:#1e1e1e",
                                  "-fill", "#252526", "-draw", "rectangle 0,40 320,1440",
                                  "-fill", "#333333", "-draw", "rectangle 0,0 2560,40",
                                  "-fill", "#f3f3f3", "-draw", "rectangle 340,60 1500,1420",
                                  "-fill", "white",   "-draw", "rectangle 1520,60 2540,900",
                                  "-fill", "#3c78d8", "-draw", "roundrectangle 1540,920 1800,980 8,8",
                                  "-font", "DejaVu-Sans-Mono", "-pointsize", "15"};
    for (int i = 0; i <= 60; ++i) {
        a.insert(a.end(), {"-fill", "#d4d4d4", "-annotate", "+20+" + std::to_string(70 + i * 22),
                           "src/file_" + std::to_string(i) + ".cpp   item " + std::to_string(i * 37 % 101)});
        a.insert(a.end(), {"-fill", "#202020", "-annotate", "+360+" + std::to_string(90 + i * 22),
                           "    for (int i = 0; i < count_" + std::to_string(i) +
                               "; ++i) total += values[i] * " + std::to_string(i * 13 % 97) + "; // step " +
                               std::to_string(i)});
    }
    return drawWithConvert(a, std::string("screenshot") + quality, quality);
}

// 2400x1600: grid lines, four damped sine curves, a title.
Bytes plotPng(const char* quality) {
    std::vector<std::string> a = {"-size", "2400x1600", "xc:white", "-stroke", "#e0e0e0", "-strokewidth", "1"};
    for (int x = 100; x < 2400; x += 100)
        a.insert(a.end(), {"-draw", "line " + std::to_string(x) + ",50 " + std::to_string(x) + ",1500"});
    for (int y = 100; y < 1600; y += 100)
        a.insert(a.end(), {"-draw", "line 100," + std::to_string(y) + " 2350," + std::to_string(y)});
    const char* colours[] = {"#1f77b4", "#ff7f0e", "#2ca02c", "#d62728"};
    for (int k = 0; k < 4; ++k) {
        std::string path = "path 'M";
        char pt[64];
        for (int x = 100; x < 2350; x += 4) {
            std::snprintf(pt, sizeof pt, " %d,%.1f", x,
                          800 - 300 * std::sin(x / (150.0 + 40 * k) + k) * std::exp(-x / 3000.0));
            path += pt;
            if (x == 100) path += " L";
        }
        path += "'";
        a.insert(a.end(), {"-fill", "none", "-stroke", colours[k], "-strokewidth", "3", "-draw", path});
    }
    a.insert(a.end(), {"-stroke", "none", "-fill", "black", "-font", "DejaVu-Sans", "-pointsize", "28", "-annotate",
                       "+1000+40", "Signal over time"});
    return drawWithConvert(a, std::string("plot") + quality, quality);
}

// The zlib stream of a PNG: its IDAT chunk bodies in order.
Bytes imageData(const Bytes& png) {
    Bytes idat;
    size_t off = 8;
    while (off + 12 <= png.size()) {
        const uint8_t* c = png.data() + off;
        const size_t n = size_t{c[0]} << 24 | size_t{c[1]} << 16 | size_t{c[2]} << 8 | c[3];
        if (off + 12 + n > png.size()) break;
        if (std::memcmp(c + 4, "IDAT", 4) == 0) idat.insert(idat.end(), c + 8, c + 8 + n);
        off += 12 + n;
    }
    return idat;
}

struct DataSet {
    const char* name;
    Bytes png;
    Bytes zlibStream;
    size_t plainSize = 0;
};

DataSet makeSet(const char* name, Bytes png) {
    DataSet d{name, std::move(png), {}, 0};
    d.zlibStream = imageData(d.png);
    Bytes plain;
    if (!d.zlibStream.empty() && dkv::inflateZlib(d.zlibStream.data(), d.zlibStream.size(), plain))
        d.plainSize = plain.size();
    return d;
}

constexpr int kSets = 4;

const DataSet& dataSet(int64_t i) {
    // Adaptive row filters (most runs become zero bytes, distance 1) and no
    // filter (runs of whole pixels: distance 4 matches), as encoders write them.
    static const DataSet sets[] = {makeSet("screenshot", screenshotPng("75")), makeSet("plot", plotPng("75")),
                                   makeSet("screenshot-unfiltered", screenshotPng("90")),
                                   makeSet("plot-unfiltered", plotPng("60"))};
    return sets[i];
}

void nameRun(benchmark::State& st, const DataSet& d) {
    st.SetLabel(d.name);
    if (d.png.empty() || d.plainSize == 0) st.SkipWithError("no image: ImageMagick convert failed or is missing");
}

void BM_RealInflate_Dkv(benchmark::State& st) {
    const DataSet& d = dataSet(st.range(0));
    nameRun(st, d);
    for (auto _ : st) {
        Bytes out;
        if (!dkv::inflateZlib(d.zlibStream.data(), d.zlibStream.size(), out, d.plainSize) ||
            out.size() != d.plainSize)
            st.SkipWithError("inflate failed");
        benchmark::DoNotOptimize(out.data());
    }
    st.SetBytesProcessed(static_cast<int64_t>(st.iterations() * d.plainSize));
}

void BM_RealInflate_Zlib(benchmark::State& st) {
    const DataSet& d = dataSet(st.range(0));
    nameRun(st, d);
    for (auto _ : st) {
        Bytes out(d.plainSize);
        if (!dkv::bench::zlibInflate(d.zlibStream, out, 15)) st.SkipWithError("zlib failed");
        benchmark::DoNotOptimize(out.data());
    }
    st.SetBytesProcessed(static_cast<int64_t>(st.iterations() * d.plainSize));
}

void BM_RealPng_Dkv(benchmark::State& st) {
    const DataSet& d = dataSet(st.range(0));
    nameRun(st, d);
    for (auto _ : st) {
        dkv::PngPixels p;
        if (!dkv::decodePng(d.png.data(), d.png.size(), p)) st.SkipWithError("decode failed");
        benchmark::DoNotOptimize(p.pixels.data());
    }
}

void BM_RealPng_Libpng(benchmark::State& st) {
    const DataSet& d = dataSet(st.range(0));
    nameRun(st, d);
    for (auto _ : st) {
        png_image img;
        std::memset(&img, 0, sizeof img);
        img.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_memory(&img, d.png.data(), d.png.size())) st.SkipWithError("libpng failed");
        img.format = PNG_FORMAT_BGRA;  // 0xAARRGGBB words on little-endian, like ours
        std::vector<uint32_t> px(static_cast<size_t>(img.width) * img.height);
        if (!png_image_finish_read(&img, nullptr, px.data(), 0, nullptr)) st.SkipWithError("libpng failed");
        benchmark::DoNotOptimize(px.data());
    }
}

BENCHMARK(BM_RealInflate_Dkv)->DenseRange(0, kSets - 1)->ArgName("image")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RealInflate_Zlib)->DenseRange(0, kSets - 1)->ArgName("image")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RealPng_Dkv)->DenseRange(0, kSets - 1)->ArgName("image")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RealPng_Libpng)->DenseRange(0, kSets - 1)->ArgName("image")->Unit(benchmark::kMillisecond);

void printRatio(const dkv::bench::CpuTimeReporter& rep, const std::string& ours, const std::string& ref,
                const char* what) {
    const double r = rep.ratio(ours, ref);
    if (r > 0) std::printf("%-28s ours / reference CPU time: %.2f\n", what, r);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    dkv::bench::CpuTimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    for (int i = 0; i < kSets; ++i) {
        const std::string arg = "/image:" + std::to_string(i);
        const std::string name = dataSet(i).name;
        printRatio(reporter, "BM_RealInflate_Dkv" + arg, "BM_RealInflate_Zlib" + arg, ("inflate " + name).c_str());
        printRatio(reporter, "BM_RealPng_Dkv" + arg, "BM_RealPng_Libpng" + arg, ("png " + name).c_str());
    }
    return 0;
}
