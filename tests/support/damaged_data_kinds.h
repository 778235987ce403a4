// The data kit's broken variants of packs, sheets and resources and of the
// JAR, with the fault the game must name for each and what the game does,
// for the tests that run the game on them (harness natively, game program
// under Wine).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/java_test_helpers.h"
#include "tests/support/shell_command.h"

namespace dkv::test {

// What the game does with a kind of damage.
enum class DamageEffect {
    Stalls,         // the game cannot go on: it stops and names the damaged resource
    GoesOn,         // the game reads the damage (noting it, unless the fault is empty) and reaches play
    FolderRefused,  // the game program's data search refuses the folder, in a dialog that
                    // names the missing file; the harness, which has no data search, goes on
    JarRefused,     // the damage is in the JAR: the game program's data search refuses it in
                    // a dialog before the game starts; the harness reads data folders only
    PlaysLevel,     // damaged (or crowded) level data the game plays on: the level plays at every
                    // width with the player drawn, and the log names the damaged record or
                    // layer (the game program runs these at width 747)
};

struct DamagedDataKind {
    const char* kind;   // gendata.py --break KIND
    const char* fault;  // the damaged resource and its problem, as named (for JarRefused: why
                        // the JAR is not readable); empty: the game reads the damage without
                        // noting it (a fallback of its own)
    DamageEffect effect;
    const char* note = "";               // PlaysLevel: what the log says of the damage
    bool noteOnWideScreensOnly = false;  // the note is written only where the screen is wider
                                         // than 240 px (the back layer's scaled backdrop)
    int level = 1;                       // the level played
    bool withSound = false;              // the game program plays with sound on (the damaged
                                         // music or sound is played, not only read); the
                                         // harness has no sound
    const char* music = "";              // withSound: the line the program's log holds for the
                                         // sound it plays: the song's track line, or why the
                                         // file is refused (empty: the sound is not played
                                         // on the way into level 1, or plays without a line)
};

// Every kind of the kit.
inline const std::vector<DamagedDataKind>& damagedDataKinds() {
    using enum DamageEffect;
    static const std::vector<DamagedDataKind> kinds = {
        {"truncated-pack", "file \"1\" is shorter than its stored length", Stalls},
        {"negative-pack-length", "file \"22\" has a negative stored length", Stalls},
        {"bad-lzma-size", "file \"20\" holds damaged compressed data", Stalls},
        {"short-lzma", "file \"22\" holds damaged compressed data", Stalls},
        {"truncated-lzma-stream", "file \"23\" holds damaged compressed data", GoesOn},
        {"missing-subfile", "file \"2.2\" is missing", Stalls},
        {"missing-resource", "file \"new.png\" is missing", FolderRefused},
        {"absent-sprite", "sheet 33 in file \"2\" is absent", Stalls},
        {"absent-layer-sheet", "sheet 3 in file \"21\" is absent", GoesOn},
        {"truncated-sheet", "sheet 33 in file \"2\" is damaged", Stalls},
        {"text-short-bank", "text bank 0 in file \"20\" holds too few texts", Stalls},
        {"text-few-strings", "text bank 0 in file \"20\" is damaged", GoesOn},
        {"png-chunk-length", "file \"logo.png\" is not a readable PNG image", GoesOn},
        {"png-interlaced", "file \"new.png\" is not a readable PNG image", GoesOn},
        {"sheet-version", "", GoesOn},
        {"sheet-decode-bomb", "", GoesOn},
        {"png-bad-crc", "", GoesOn},
        {"midi-truncated", "", GoesOn, "", false, 1, true, "music: truncated MIDI track\n"},
        {"midi-track-length", "", GoesOn, "", false, 1, true},  // sound 2: not played in level 1
        {"midi-no-status", "", GoesOn, "", false, 1, true, "music: MIDI data without status\n"},
        // Ticks past 0x7FFFFFFF: refused, logged; the game goes on without its title music.
        {"midi-track-too-long", "", GoesOn, "", false, 1, true, "music: MIDI track too long\n"},
        // Valid songs at the edges of the format, in place of the title and level 1 music: each
        // parsed (its length and channel messages as the file gives them) and played.
        {"midi-ticks-near-max", "", GoesOn, "", false, 1, true,
         "music: track of 11184810.7 s, 22 events, level gain +0.0 dB\n"},
        {"midi-largest-tempo", "", GoesOn, "", false, 1, true,
         "music: track of 36028794854.7 s, 17 events, level gain +0.0 dB\n"},
        {"midi-meta-only", "", GoesOn, "", false, 1, true, "music: track of 1.5 s, 0 events, level gain +0.0 dB\n"},
        {"midi-length-0", "", GoesOn, "", false, 1, true, "music: track of 0.0 s, 0 events, level gain +0.0 dB\n"},
        {"midi-notes-at-tick-0", "", GoesOn, "", false, 1, true,
         "music: track of 0.0 s, 17 events, level gain +0.0 dB\n"},
        {"wav-no-data", "", GoesOn, "", false, 1, true},
        {"zip-central-dir", "corrupt central directory", JarRefused},
        {"zip-no-eocd", "not a ZIP/JAR archive", JarRefused},
        {"zip-entry-size", "truncated entry logo.png", JarRefused},
        {"zip-bad-deflate", "cannot decompress 24", JarRefused},
        {"map-empty", "map of level 1 in file \"4\" is 0 x 0 tiles", Stalls},
        {"collision-map-half", "collision map of level 1 in file \"4\" has 360 cells in entry 2, fewer than 40 x 18", Stalls},
        {"collision-map-empty", "collision map of level 1 in file \"4\" has 0 cells in entry 2, fewer than 40 x 18", Stalls},
        {"flips-one-byte", "bottom layer of level 1 in file \"4\" has 1 byte of transforms in entry 7, fewer than the 180 that 40 x 18 cells need", Stalls},
        {"bottom-layer-short", "bottom layer of level 1 in file \"4\" has 680 cells in entry 5, fewer than 40 x 18", Stalls},
        {"upper-layer-absent", "upper layer of level 1 in file \"4\" has no cells (entry 8 is absent)", Stalls},
        {"upper-layer-65535-wide", "upper layer of level 1 in file \"4\" has 720 cells in entry 8, fewer than 65535 x 18", Stalls},
        {"pack-offsets-0x80", "upper layer of level 1 in file \"4\" has no cells (entry 8 is absent)", Stalls},
        {"back-layer-short", "back layer of level 1 in file \"3\" has 170 cells in entry 14, fewer than 20 x 17", Stalls},
        {"far-layer-0-wide", "", PlaysLevel, "far layer is 0 tiles wide: not drawn", false, 4},
        {"cinematic-bad-arguments", "", PlaysLevel, "cinematic command 22 gives animation 200 to an actor of type 0"},
        {"back-layer-tall", "", PlaysLevel, "back layer 2 x 3849 tiles: scaled to the screen it would be ", true},
        {"back-layer-wide-short", "", PlaysLevel, "back layer 100 x 2 tiles: scaled to the screen it would be ", true},
        {"map-17-rows", "", PlaysLevel, "map 13 columns wide or 17 rows high: the back layer holds still along it"},
        {"record-anim-minus-1", "", PlaysLevel, "(type 33, UID 901) has animation -1, which its sheet does not hold"},
        {"record-anim-past-count", "", PlaysLevel, "(type 51, UID 900) cannot be made (java.lang.ArrayIndexOutOfBoundsException"},
        {"crowded-level", "", PlaysLevel, ""},  // every actor in view finds a place: nothing logged
        // A level narrower than the screen under a backdrop scaled far up (1121 x 6350 px at
        // width 747): not damaged, nothing logged.
        {"narrow-level-tall-back", "", PlaysLevel, ""},
        // Sounds read by the device past their end or by another format,
        // back-layer tiles the tileset lacks, entry bytes their record does not match.
        {"wav-data-last-3-bytes", "", GoesOn, "", false, 1, true},
        {"wav-short-first-fmt", "", GoesOn, "", false, 1, true},
        {"back-layer-tile-outside", "", PlaysLevel, "back-layer tile 254 is not in the tileset: such tiles are left empty"},
        {"zip-flipped-byte", "checksum mismatch in logo.png", JarRefused},
    };
    return kinds;
}

// The colours (0xRRGGBB) the player's sprite sheet fills and edges its
// frames with, in every palette, as the data kit draws them; empty when the
// kit cannot be run.
inline std::vector<uint32_t> playerSpriteColours() {
    const ShellResult r = runShell(
        "cd " + shellQuote(std::string(DKV_SOURCE_DIR) + "/tools/gendata") +
        " && python3 -B -c 'import sprites, sheet\n"
        "for pal in sprites.sprite(0).palettes[0]:\n"
        "    for c in pal[1:3]: print(sheet.argb_of_1555(c) & 0xFFFFFF)'");
    std::vector<uint32_t> colours;
    if (r.code != 0) return colours;
    for (const std::string& line : splitLines(r.out)) colours.push_back(static_cast<uint32_t>(std::stoul(line)));
    return colours;
}

// The damaged JAR of a JarRefused kind in the kind's folder.
inline std::filesystem::path damagedJar(const std::filesystem::path& folder) { return folder / "game.jar"; }

// Writes the broken data of `kind` with the data kit: the data folder, or
// for a JarRefused kind the JAR damagedJar(folder). The kit's output when it
// fails, else empty.
inline std::string makeDamagedData(const DamagedDataKind& kind, const std::filesystem::path& folder) {
    std::filesystem::remove_all(folder);
    const std::string target = kind.effect == DamageEffect::JarRefused ? "--jar " + shellQuote(damagedJar(folder).string())
                                                                       : "--out " + shellQuote(folder.string());
    const ShellResult r = runShell("python3 -B " + shellQuote(std::string(DKV_SOURCE_DIR) + "/tools/gendata/gendata.py") +
                                   " " + target + " --break " + kind.kind);
    return r.code == 0 ? std::string() : r.out.empty() ? "gendata failed" : r.out;
}

// Writes the data of each kind in root/<kind>, side by side; per kind the
// kit's output when it failed, else empty.
inline std::vector<std::string> makeAllDamagedData(const std::filesystem::path& root,
                                                    const std::vector<DamagedDataKind>& kinds) {
    std::vector<std::string> made(kinds.size());
    std::vector<std::thread> makers;
    for (size_t i = 0; i < kinds.size(); ++i)
        makers.emplace_back([&, i] { made[i] = makeDamagedData(kinds[i], root / kinds[i].kind); });
    for (std::thread& t : makers) t.join();
    return made;
}

}  // namespace dkv::test
