// Key scripts that bring the level objects of the generated levels into play,
// shared by the native harness tests that check what each one does and by the
// Wine comparison that plays the same scripts in the Windows harness.
//
//   ObjectRun run = raftRun();   // run.script, run.ticks, run.playAt, run.extra
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/harness_process.h"

namespace dkv::test {

struct ObjectRun {
    std::string name;
    std::string script;
    int playAt = 0;                  // first tick of play
    int ticks = 0;                   // ticks to run
    std::vector<std::string> extra;  // further harness arguments (file names relative to the run's folder)
};

inline constexpr int kKeyUp = -1;
inline constexpr int kKeyLeft = -3;
inline constexpr int kKeyRight = -4;
inline constexpr int kKeyFire = -5;

// Script lines: `key` held from tick `from` to tick `to`.
inline std::string holdKey(int from, int to, int key) {
    return std::to_string(from) + " + " + std::to_string(key) + "\n" + std::to_string(to) + " - " +
           std::to_string(key) + "\n";
}

// A run named `name` that loads `level` through the level select; its
// script goes on from the first tick of play, r.playAt.
inline ObjectRun levelRun(const std::string& name, int level) {
    ObjectRun r;
    r.name = name;
    r.script = levelSelectScript(level, &r.playAt);
    return r;
}

// Level 6 (kind 2): a step right and a jump onto the floating blocks that
// hover over the player's head; the raft rises with the player to the ledge
// under the top.
inline ObjectRun raftRun() {
    ObjectRun r = levelRun("raft", 6);
    r.script += holdKey(r.playAt, r.playAt + 8, kKeyRight) + holdKey(r.playAt + 1, r.playAt + 4, kKeyUp);
    r.ticks = r.playAt + 160;
    return r;
}

// Level 1: the player waits while the roller that its start set off breaks
// the wall, then walks right through the gap (and off the bounce pad behind
// it, before landing where the roller has come to rest).
inline ObjectRun wallRun() {
    ObjectRun r = levelRun("wall", 1);
    r.script += holdKey(r.playAt + 60, r.playAt + 92, kKeyRight);
    r.ticks = r.playAt + 92;
    return r;
}

// Level 4 (kind 3): the player walks right to the wall at the edge of the
// boss's arena (the first screen), jumps it into the scroll zone beyond and
// lands on the auto-scroll starter at x 320; the view then scrolls by itself
// and carries the player along.
inline constexpr int kAutoScrollWalk = 50;  // ticks of walking, the last one on the starter
inline ObjectRun autoScrollRun() {
    ObjectRun r = levelRun("autoscroll", 4);
    r.script += holdKey(r.playAt, r.playAt + kAutoScrollWalk, kKeyRight) +
                holdKey(r.playAt + 24, r.playAt + 27, kKeyUp);
    r.ticks = r.playAt + kAutoScrollWalk + 100;
    return r;
}

// Level 9: the player walks right, out of the boss's arena, jumps the wall at
// x 520..540 into the scroll zone that limits the view on the right to its own
// right edge, the inner face of the level's right wall, and walks on against
// that wall; then stands there.
inline constexpr int kEdgeClampRight = 780;  // the zone's right edge and the wall's face
inline constexpr int kEdgeClampWalk = 150;   // ticks of walking
inline ObjectRun edgeClampRun() {
    ObjectRun r = levelRun("edgeclamp", 9);
    r.script += holdKey(r.playAt, r.playAt + kEdgeClampWalk, kKeyRight) + holdKey(r.playAt + 64, r.playAt + 67, kKeyUp);
    r.ticks = r.playAt + kEdgeClampWalk + 20;
    return r;
}

// Level 2 continued from `save` (a checkpoint record that owns a form and
// magic regeneration, see writeFormsSave): the player stands on the
// transformation point; fire opens the form ring, fire again takes the form.
inline constexpr int kRingOpenTick = 185;
inline constexpr int kRingChooseTick = 215;
inline ObjectRun formRingRun(const std::string& save) {
    ObjectRun r;
    r.name = "ring";
    r.script = std::string(kToMenu) + tapAt(64, kKeyFire) + tapAt(160, kKeyFire) + tapAt(kRingOpenTick, kKeyFire) +
               tapAt(kRingChooseTick, kKeyFire);
    r.playAt = 170;
    r.ticks = 240;
    r.extra = {"--save-in", save};
    return r;
}

// The forms by their index in the record's owned-form bytes.
inline constexpr int kFormOfType70 = 0;
inline constexpr int kFormOfType14 = 1;

// Writes `out`: the checkpoint record `in` (1741 bytes, written by a save
// point) with magic 60, magic regeneration and the form `form` (by default
// the second one, of type 14) owned. False when `in` is not such a record.
inline bool writeFormsSave(const std::filesystem::path& in, const std::filesystem::path& out,
                           int form = kFormOfType14) {
    std::ifstream f(in, std::ios::binary);
    std::vector<char> record((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    if (record.size() != 1741) return false;
    record[72] = 60;      // magic, s16 little-endian
    record[73] = 0;
    record[781 + 9] = 1;  // magic regeneration owned
    record[802 + form] = 1;  // the form owned
    std::ofstream(out, std::ios::binary).write(record.data(), static_cast<std::streamsize>(record.size()));
    return true;
}

// Level 2 through the level select, a key once loaded, play until tick 200:
// the save point where the player starts writes the checkpoint record.
inline std::string levelTwoSaveScript() {
    int playAt = 0;
    std::string s = levelSelectScript(2, &playAt);
    return s;
}

}  // namespace dkv::test
