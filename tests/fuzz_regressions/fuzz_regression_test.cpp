// Every input that ever made a fuzz target fail, fed again to the same
// target entry (fuzz/<target>.cpp, linked into this program under another
// name): tests/fuzz_regressions/inputs/<target>/<file>. A crash or a
// sanitizer report ends the program; a target's own check fails it the same
// way; an input that runs over the time limit below fails its test.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "fuzz/game_fuzz_support.h"
#include "game/world/resource_pack.h"
#include "game/world/text_banks.h"
#include "runtime/input_stream.h"

#define DKV_FUZZ_ENTRY(name) extern "C" int dkvFuzzEntry_##name(const uint8_t* data, size_t size);
#include "fuzz_entries.inc"
#undef DKV_FUZZ_ENTRY

namespace {

using Entry = int (*)(const uint8_t*, size_t);

const std::map<std::string, Entry>& entries() {
    static const std::map<std::string, Entry> table = {
#define DKV_FUZZ_ENTRY(name) {#name, dkvFuzzEntry_##name},
#include "fuzz_entries.inc"
#undef DKV_FUZZ_ENTRY
    };
    return table;
}

// An input that runs longer than this is a finding (a hang): 5 s of
// processor time in the normal build. The sanitizer build runs about four
// times slower, so it allows 20 s, the limit scripts/fuzz.sh gives the
// instrumented fuzz targets. Processor time, not wall time: a loaded machine
// does not make an input slow.
#if defined(__SANITIZE_ADDRESS__)
constexpr double kInputSecondsLimit = 20.0;
#else
constexpr double kInputSecondsLimit = 5.0;
#endif

double processorSeconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

const std::filesystem::path kInputs = std::filesystem::path(DKV_SOURCE_DIR) / "tests/fuzz_regressions/inputs";

std::vector<uint8_t> readAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(FuzzRegressions, EveryInputFolderNamesATarget) {
    ASSERT_FALSE(entries().empty());
    for (const auto& dir : std::filesystem::directory_iterator(kInputs)) {
        if (!dir.is_directory()) continue;
        EXPECT_TRUE(entries().count(dir.path().filename().string())) << dir.path();
    }
}

TEST(FuzzRegressions, KeptInputsRunThroughTheirTarget) {
    int fed = 0;
    for (const auto& [name, entry] : entries()) {
        const std::filesystem::path dir = kInputs / name;
        if (!std::filesystem::is_directory(dir)) continue;
        for (const auto& file : std::filesystem::directory_iterator(dir)) {
            if (!file.is_regular_file()) continue;
            SCOPED_TRACE(file.path().string());
            const std::vector<uint8_t> bytes = readAll(file.path());
            const double start = processorSeconds();
            EXPECT_EQ(entry(bytes.data(), bytes.size()), 0);
            const double seconds = processorSeconds() - start;
            EXPECT_LE(seconds, kInputSecondsLimit) << "the input runs too long";
            RecordProperty(name + "/" + file.path().filename().string(), std::to_string(seconds));
            ++fed;
        }
    }
    RecordProperty("inputs", fed);
    // A program that looks in the wrong folder must not pass on no input.
    EXPECT_GT(fed, 0) << "no kept input under " << kInputs;
}

// Empty and one-byte inputs reach every target's first length checks.
TEST(FuzzRegressions, TinyInputsRunThroughEveryTarget) {
    const uint8_t bytes[1] = {0};
    for (const auto& [name, entry] : entries()) {
        SCOPED_TRACE(name);
        EXPECT_EQ(entry(bytes, 0), 0);
        EXPECT_EQ(entry(bytes, 1), 0);
    }
}

// The pack-reading targets wrap their input in a literal-only LZMA stream;
// the game's decoder must give the input back, or those targets would only
// ever reach the error paths. Python's lzma module checks the same streams
// in fuzz/make_seeds.py's kit; here the game's own decoder reads them.
TEST(FuzzRegressions, LiteralPackerFeedsTheGameDecoder) {
    using namespace dkv;
    for (size_t size : {size_t(0), size_t(1), size_t(300), size_t(70000)}) {
        std::vector<uint8_t> content(size);
        uint32_t x = 12345;
        for (uint8_t& b : content) {
            x = x * 1103515245u + 12345u;
            b = static_cast<uint8_t>((x >> 16) % 7 == 0 ? x >> 24 : (x >> 16) % 3);
        }
        fuzz::freshInput();
        fuzz::servePack("9", content.data(), content.size());
        std::vector<uint8_t> back;
        const bool ok = fuzz::runJava([&] {
            Ref<InputStream> in = openCompressedResource(u"/9"_js);
            for (int32_t b = in->read(); b >= 0; b = in->read()) back.push_back(static_cast<uint8_t>(b));
        });
        EXPECT_TRUE(ok) << size;
        EXPECT_EQ(back, content) << size;
    }
}

// A text bank served through the packer loads as the boot loader loads it.
TEST(FuzzRegressions, PackedTextBankLoads) {
    using namespace dkv;
    // Pack: 2 entries in 1 sub-file; entry 0 absent, entry 1 the bank (lead
    // byte, 6 unused bytes, count 2, "ab " and "z").
    std::vector<uint8_t> bank = {0x5A, 0, 0, 0, 0, 0, 0, 0, 2, 0, 3, 'a', 'b', ' ', 0, 1, 'z'};
    std::vector<uint8_t> pack = {2, 0, 1, 0, 0, 0, 18, 0, 0, 0, 18, 0, 0, 0, uint8_t(18 + bank.size()), 0, 0, 0};
    pack.insert(pack.end(), bank.begin(), bank.end());
    fuzz::freshInput();
    fuzz::servePack("20", pack.data(), pack.size());
    // Bank 0 is not loaded here, so the key-name step after the parse raises
    // NullPointerException; the bank itself is in place by then.
    Game::s_texts[0] = nullptr;
    EXPECT_FALSE(fuzz::runJava([] { loadTextBank(1); }));
    EXPECT_EQ(toUtf8(getText(1, 0)), "AB");
    EXPECT_EQ(toUtf8(getText(1, 1)), "Z");
}

}  // namespace
