// The data kit's broken variants of packs, sheets and resources, with the
// fault the game must name for each and whether the game can go on, for the
// tests that run the game on them (harness natively, game program under
// Wine).
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace dkv::test {

struct DamagedDataKind {
    const char* kind;   // gendata.py --break KIND
    const char* fault;  // the damaged resource and its problem, as named; empty: the game
                        // reads the damage without noting it (a fallback of its own)
    bool stalls;        // the game cannot go on (else it reaches play)
    bool underWine;     // also run in the game program under Wine
    bool refusedAtStart = false;  // the game program's data search refuses the folder
                                  // (a dialog names the missing file); the harness goes on
};

// Every data kind of the kit (the archive kinds zip-* damage the JAR, which
// the game data search reports before the game starts).
inline const std::vector<DamagedDataKind>& damagedDataKinds() {
    static const std::vector<DamagedDataKind> kinds = {
        {"truncated-pack", "file \"1\" is shorter than its stored length", true, true},
        {"negative-pack-length", "file \"22\" has a negative stored length", true, true},
        {"bad-lzma-size", "file \"20\" holds damaged compressed data", true, true},
        {"short-lzma", "file \"22\" holds damaged compressed data", true, true},
        {"truncated-lzma-stream", "file \"23\" holds damaged compressed data", false, true},
        {"missing-subfile", "file \"2.2\" is missing", true, true},
        {"missing-resource", "file \"new.png\" is missing", false, true, true},
        {"absent-sprite", "sheet 33 in file \"2\" is absent", true, true},
        {"absent-layer-sheet", "sheet 3 in file \"21\" is absent", false, true},
        {"truncated-sheet", "sheet 33 in file \"2\" is damaged", true, true},
        {"text-short-bank", "text bank 0 in file \"20\" holds too few texts", true, true},
        {"text-few-strings", "text bank 0 in file \"20\" is damaged", false, false},
        {"png-chunk-length", "file \"logo.png\" is not a readable PNG image", false, false},
        {"png-interlaced", "file \"new.png\" is not a readable PNG image", false, false},
        {"sheet-version", "", false, false},
        {"sheet-decode-bomb", "", false, false},
        {"png-bad-crc", "", false, false},
        {"midi-truncated", "", false, false},
        {"midi-track-length", "", false, false},
        {"midi-no-status", "", false, false},
        {"wav-no-data", "", false, false},
    };
    return kinds;
}

// Writes the broken data folder of `kind` with the data kit; the kit's output
// when it fails, else empty.
inline std::string makeDamagedData(const std::string& kind, const std::filesystem::path& folder) {
    std::filesystem::remove_all(folder);
    const std::string cmd = "python3 -B '" + std::string(DKV_SOURCE_DIR) + "/tools/gendata/gendata.py' --out '" +
                            folder.string() + "' --break " + kind + " 2>&1";
    std::FILE* p = popen(cmd.c_str(), "r");
    if (p == nullptr) return "cannot run " + cmd;
    std::string out;
    char buf[1024];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    return pclose(p) == 0 ? std::string() : out.empty() ? "gendata failed" : out;
}

// Writes the folder root/<kind> of each kind, side by side; per kind the kit's
// output when it failed, else empty.
inline std::vector<std::string> makeAllDamagedData(const std::filesystem::path& root,
                                                    const std::vector<DamagedDataKind>& kinds) {
    std::vector<std::string> made(kinds.size());
    std::vector<std::thread> makers;
    for (size_t i = 0; i < kinds.size(); ++i)
        makers.emplace_back([&, i] { made[i] = makeDamagedData(kinds[i].kind, root / kinds[i].kind); });
    for (std::thread& t : makers) t.join();
    return made;
}

}  // namespace dkv::test
