// Inflate vs zlib and PNG decoding vs libpng on real pictures:
// - two pictures ImageMagick's convert draws when the benchmark starts (a
//   2560 x 1440 editor-like screenshot and a 2400 x 1600 plot, each with
//   adaptive row filters and without), and
// - pictures no one here made, shipped as PNG by two Debian packages:
//   photographs from python3-skimage's sample data (0.1 to 0.4 Mpx) and the
//   wallpapers of plasma-workspace-wallpapers (0.1 to 14.7 Mpx). The packages
//   are fetched with `apt-get download` into a cache folder of the build tree
//   (DKV_BENCH_PICTURES overrides it) and the pictures unpacked from them into
//   a temporary folder that is removed once they are read.
// Every decoder writes into memory it allocates in the timed run and does not
// zero: zlib inflates the image data of each PNG into a new buffer of the
// whole size, ours into the same; libpng decodes through its simplified API
// into a new 32-bit buffer, ours into a new pixel array. Every run is done
// twice: with each large block fresh from the system and with the heap
// recycling its blocks (see Memory).
// Each benchmark runs 5 times in random interleaved order; after the runs the
// program prints per picture the best CPU time ratios ours / reference and
// the peak heap use of one decode by each PNG decoder (ours also as what it
// holds beyond the pixel array).
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>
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

#include "bench/heap_peak.h"
#include "bench/reference_runs.h"
#include "runtime/inflate.h"
#include "runtime/midp/png_decoder.h"

namespace {

using Bytes = std::vector<uint8_t>;
namespace fs = std::filesystem;

std::string quoted(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

Bytes readFile(const fs::path& file) {
    std::ifstream f(file, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// Runs convert with `args` writing a 32-bit RGBA PNG; empty on failure.
Bytes drawWithConvert(std::vector<std::string> args, const std::string& name, const char* quality) {
    // quality: tens digit the zlib level, ones digit the row filter (0 none, 5 adaptive).
    args.insert(args.end(), {"-quality", quality});
    const fs::path file = fs::temp_directory_path() / ("dkv_bench_" + std::to_string(getpid()) + "_" + name + ".png");
    std::string cmd = "convert";
    for (const std::string& a : args) cmd += " " + quoted(a);
    cmd += " " + quoted("PNG32:" + file.string()) + " 2>/dev/null";
    Bytes png;
    if (std::system(cmd.c_str()) == 0) png = readFile(file);
    std::error_code ignored;
    fs::remove(file, ignored);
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

// A picture shipped by a Debian package: the package, the file's path in it
// and the name the tables show.
struct Packaged {
    const char* package;
    const char* path;
    const char* name;
};

constexpr const char* kSkimage = "./usr/lib/python3/dist-packages/skimage/data/";
constexpr const char* kPlasma = "./usr/share/wallpapers/";

const std::vector<Packaged>& packagedPictures() {
    static const std::vector<Packaged> list = {
        {"python3-skimage", "chelsea.png", "photo cat"},
        {"python3-skimage", "coffee.png", "photo coffee"},
        {"python3-skimage", "astronaut.png", "photo astronaut"},
        {"python3-skimage", "camera.png", "photo camera grey"},
        {"python3-skimage", "motorcycle_left.png", "photo motorcycle"},
        {"plasma-workspace-wallpapers", "Altai/contents/screenshot.png", "Altai preview"},
        {"plasma-workspace-wallpapers", "Patak/contents/images/1080x1920.png", "Patak 1080x1920"},
        {"plasma-workspace-wallpapers", "Elarun/contents/images/2560x1600.png", "Elarun 2560x1600"},
        {"plasma-workspace-wallpapers", "Canopee/contents/images/3840x2160.png", "Canopee 3840x2160"},
        {"plasma-workspace-wallpapers", "Patak/contents/images_dark/3840x2160.png", "Patak dark 3840x2160"},
        {"plasma-workspace-wallpapers", "Altai/contents/images/5120x2880.png", "Altai 5120x2880"},
        {"plasma-workspace-wallpapers", "Kay/contents/images/5120x2880.png", "Kay 5120x2880"},
        {"plasma-workspace-wallpapers", "Patak/contents/images/5120x2880.png", "Patak 5120x2880"},
    };
    return list;
}

std::string pathInPackage(const Packaged& p) {
    return std::string(std::strcmp(p.package, "python3-skimage") == 0 ? kSkimage : kPlasma) + p.path;
}

// The .deb of `package` in `cache`, fetched when it is not there yet; empty
// when apt-get cannot fetch it.
fs::path packageFile(const fs::path& cache, const std::string& package) {
    auto find = [&]() -> fs::path {
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(cache, ec))
            if (e.path().filename().string().rfind(package + "_", 0) == 0 && e.path().extension() == ".deb")
                return e.path();
        return {};
    };
    fs::path deb = find();
    if (deb.empty()) {
        std::fprintf(stderr, "fetching %s into %s\n", package.c_str(), cache.c_str());
        const std::string cmd = "cd " + quoted(cache.string()) + " && apt-get download " + quoted(package) + " >&2";
        if (std::system(cmd.c_str()) == 0) deb = find();
    }
    return deb;
}

// Unpacks the listed pictures of every package and reads them; a picture
// whose package cannot be fetched is left empty.
std::vector<Bytes> readPackagedPictures() {
    const char* env = std::getenv("DKV_BENCH_PICTURES");
    const fs::path cache = env != nullptr && *env != 0 ? fs::path(env) : fs::path(DKV_BINARY_DIR) / "bench-pictures";
    std::error_code ec;
    fs::create_directories(cache, ec);
    const fs::path unpacked = fs::temp_directory_path() / ("dkv_bench_pictures_" + std::to_string(getpid()));
    fs::create_directories(unpacked, ec);
    const auto& list = packagedPictures();
    std::vector<Bytes> out(list.size());
    std::vector<std::string> done;
    for (const Packaged& p : list) {
        if (std::find(done.begin(), done.end(), p.package) != done.end()) continue;
        done.push_back(p.package);
        const fs::path deb = packageFile(cache, p.package);
        if (deb.empty()) continue;
        std::string files;
        for (const Packaged& q : list)
            if (std::strcmp(q.package, p.package) == 0) files += " " + quoted(pathInPackage(q));
        const std::string cmd =
            "dpkg-deb --fsys-tarfile " + quoted(deb.string()) + " | tar -x -C " + quoted(unpacked.string()) + files;
        if (std::system(cmd.c_str()) != 0) std::fprintf(stderr, "cannot unpack %s\n", deb.c_str());
    }
    for (size_t i = 0; i < list.size(); ++i) out[i] = readFile(unpacked / pathInPackage(list[i]));
    fs::remove_all(unpacked, ec);
    return out;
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

struct Picture {
    std::string name;
    Bytes png;
    Bytes zlibStream;
    size_t plainSize = 0;
    uint32_t width = 0, height = 0;
};

// Our inflate of a whole zlib stream into fresh, unzeroed memory of its size.
bool oursInflate(const Bytes& stream, uint8_t* out, size_t size) {
    size_t produced = 0;
    return dkv::inflateInto(stream.data(), stream.size(), true, out, size, produced) && produced == size;
}

Picture makePicture(std::string name, Bytes png) {
    Picture d{std::move(name), std::move(png), {}, 0};
    if (d.png.size() < 24) return d;
    d.zlibStream = imageData(d.png);
    d.width = uint32_t{d.png[16]} << 24 | uint32_t{d.png[17]} << 16 | uint32_t{d.png[18]} << 8 | d.png[19];
    d.height = uint32_t{d.png[20]} << 24 | uint32_t{d.png[21]} << 16 | uint32_t{d.png[22]} << 8 | d.png[23];
    // The plain size as zlib finds it, by growing a buffer until the stream fits.
    for (size_t guess = d.zlibStream.size() * 4 + 4096; guess < (size_t{1} << 31); guess *= 2) {
        auto out = dkv::bench::freshBuffer<uint8_t>(guess);
        z_stream s{};
        if (inflateInit(&s) != Z_OK) break;
        s.next_in = d.zlibStream.data();
        s.avail_in = static_cast<uInt>(d.zlibStream.size());
        s.next_out = out.get();
        s.avail_out = static_cast<uInt>(guess);
        const int rc = inflate(&s, Z_FINISH);
        const size_t n = s.total_out;
        inflateEnd(&s);
        if (rc == Z_STREAM_END) {
            d.plainSize = n;
            break;
        }
        if (rc != Z_BUF_ERROR) break;
    }
    return d;
}

std::vector<Picture>& pictures() {
    static std::vector<Picture> list;
    return list;
}

void loadPictures() {
    auto& list = pictures();
    // Adaptive row filters (most runs become zero bytes, distance 1) and no
    // filter (runs of whole pixels: distance 4 matches), as encoders write them.
    list.push_back(makePicture("drawn screenshot", screenshotPng("75")));
    list.push_back(makePicture("drawn plot", plotPng("75")));
    list.push_back(makePicture("drawn screenshot unfiltered", screenshotPng("90")));
    list.push_back(makePicture("drawn plot unfiltered", plotPng("60")));
    std::vector<Bytes> packaged = readPackagedPictures();
    for (size_t i = 0; i < packaged.size(); ++i)
        list.push_back(makePicture(packagedPictures()[i].name, std::move(packaged[i])));
}

// The four decoders, each once over a picture into memory it allocates;
// false when it fails.
enum class Decoder { InflateDkv, InflateZlib, PngDkv, PngLibpng };
constexpr const char* kDecoderNames[] = {"inflate/dkv", "inflate/zlib", "png/dkv", "png/libpng"};

bool decodeOnce(Decoder which, const Picture& d) {
    switch (which) {
        case Decoder::InflateDkv: {
            auto out = dkv::bench::freshBuffer<uint8_t>(d.plainSize);
            const bool ok = oursInflate(d.zlibStream, out.get(), d.plainSize);
            benchmark::DoNotOptimize(out.get());
            return ok;
        }
        case Decoder::InflateZlib: {
            auto out = dkv::bench::freshBuffer<uint8_t>(d.plainSize);
            const bool ok = dkv::bench::zlibInflate(d.zlibStream.data(), d.zlibStream.size(), out.get(), d.plainSize, 15);
            benchmark::DoNotOptimize(out.get());
            return ok;
        }
        case Decoder::PngDkv: {
            dkv::PngPixels p;
            const bool ok = dkv::decodePng(d.png.data(), d.png.size(), p);
            benchmark::DoNotOptimize(p.pixels.data());
            return ok;
        }
        case Decoder::PngLibpng: {
            auto px = dkv::bench::libpngDecode(d.png.data(), d.png.size());
            benchmark::DoNotOptimize(px.get());
            return px != nullptr;
        }
    }
    return false;
}

// Where the large blocks of a run come from. Fresh: straight from the system
// for every block of 128 KiB or more, and the heap's free pages handed back
// before each run, so each run pays the page faults of memory never touched
// before (the kernel's zeroing of every page included).
// Recycled: from the heap, kept when freed, so a run reuses the pages of the
// one before, as a program that decodes picture after picture mostly does.
enum class Memory { Fresh, Recycled };

void useMemory(Memory m) {
    const int bound = m == Memory::Fresh ? 128 * 1024 : 1 << 30;
    mallopt(M_MMAP_THRESHOLD, bound);
    mallopt(M_TRIM_THRESHOLD, bound);
}

void run(benchmark::State& st, Decoder which, Memory memory, const Picture* d) {
    if (d->png.empty() || d->plainSize == 0) {
        st.SkipWithError("no picture: convert failed, or the package could not be fetched");
        return;
    }
    useMemory(memory);
    if (!decodeOnce(which, *d)) {  // also leaves the recycled heap its pages
        st.SkipWithError("decode failed");
        return;
    }
    for (auto _ : st) {
        if (memory == Memory::Fresh) {
            st.PauseTiming();
            malloc_trim(0);  // free heap pages go back too: none is reused
            st.ResumeTiming();
        }
        decodeOnce(which, *d);
    }
}

// Page faults of one decode with fresh memory.
long faultsOf(Decoder which, const Picture& d) {
    malloc_trim(0);
    rusage before{}, after{};
    getrusage(RUSAGE_SELF, &before);
    decodeOnce(which, d);
    getrusage(RUSAGE_SELF, &after);
    return after.ru_minflt - before.ru_minflt + after.ru_majflt - before.ru_majflt;
}

std::string runName(Decoder which, Memory memory, size_t i) {
    return std::string(kDecoderNames[static_cast<int>(which)]) + (memory == Memory::Fresh ? "/fresh/" : "/recycled/") +
           std::to_string(i);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> defaults = {"--benchmark_repetitions=5", "--benchmark_enable_random_interleaving=true",
                                         "--benchmark_min_time=0.1"};
    std::vector<char*> args = dkv::bench::withDefaultFlags(argc, argv, defaults);
    int n = static_cast<int>(args.size()) - 1;
    benchmark::Initialize(&n, args.data());
    loadPictures();
    const auto& list = pictures();
    for (size_t i = 0; i < list.size(); ++i)
        for (Memory memory : {Memory::Fresh, Memory::Recycled})
            for (Decoder which : {Decoder::InflateDkv, Decoder::InflateZlib, Decoder::PngDkv, Decoder::PngLibpng})
                benchmark::RegisterBenchmark(runName(which, memory, i).c_str(), run, which, memory, &list[i])
                    ->Unit(benchmark::kMillisecond);
    dkv::bench::CpuTimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    useMemory(Memory::Fresh);
    std::printf("\nBest CPU time ours / reference; fresh: every large block new from the system (page faults\n"
                "included), recycled: reused heap. Page faults of one PNG decode with fresh memory, ours and\n"
                "libpng's. Peak heap of one decode: ours, what ours holds beyond the pixel array, libpng's.\n");
    std::printf("%-28s %10s %6s | %9s %7s %7s | %9s %7s %7s | %7s %7s | %8s %8s %8s\n", "picture", "size", "Mpx",
                "zlib ms", "inflate", "inflate", "libpng ms", "png", "png", "faults", "faults", "peak", "beyond",
                "libpng");
    std::printf("%-28s %10s %6s | %9s %7s %7s | %9s %7s %7s | %7s %7s | %8s %8s %8s\n", "", "", "", "fresh", "fresh",
                "recycl.", "fresh", "fresh", "recycl.", "ours", "libpng", "MiB", "KiB", "MiB");
    for (size_t i = 0; i < list.size(); ++i) {
        const Picture& d = list[i];
        if (d.plainSize == 0) {
            std::printf("%-28s (missing)\n", d.name.c_str());
            continue;
        }
        auto ratio = [&](Decoder ours, Decoder ref, Memory m) {
            return reporter.ratio(runName(ours, m, i), runName(ref, m, i));
        };
        const int64_t pixelBytes = int64_t{4} * d.width * d.height;
        const int64_t ours = dkv::bench::heapPeakOf([&] { decodeOnce(Decoder::PngDkv, d); });
        const int64_t theirs = dkv::bench::heapPeakOf([&] { decodeOnce(Decoder::PngLibpng, d); });
        const long oursFaults = faultsOf(Decoder::PngDkv, d);
        const long theirFaults = faultsOf(Decoder::PngLibpng, d);
        const std::string size = std::to_string(d.width) + "x" + std::to_string(d.height);
        std::printf("%-28s %10s %6.2f | %9.2f %7.2f %7.2f | %9.2f %7.2f %7.2f | %7ld %7ld | %8.2f %8.1f %8.2f\n",
                    d.name.c_str(),
                    size.c_str(), d.width * double(d.height) / 1e6,
                    reporter.best(runName(Decoder::InflateZlib, Memory::Fresh, i)),
                    ratio(Decoder::InflateDkv, Decoder::InflateZlib, Memory::Fresh),
                    ratio(Decoder::InflateDkv, Decoder::InflateZlib, Memory::Recycled),
                    reporter.best(runName(Decoder::PngLibpng, Memory::Fresh, i)),
                    ratio(Decoder::PngDkv, Decoder::PngLibpng, Memory::Fresh),
                    ratio(Decoder::PngDkv, Decoder::PngLibpng, Memory::Recycled), oursFaults, theirFaults,
                    ours / 1048576.0,
                    (ours - pixelBytes) / 1024.0, theirs / 1048576.0);
    }
    return 0;
}
