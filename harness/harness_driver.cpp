/*
 * Runs one harness session: parse and check the command line, set up the host (data folder, quiet
 * log, throw tracer, given save), load the script, configure the display and start the game, then
 * tick up to --ticks times. Each tick applies script unlocks and keys, advances the game, then
 * writes the trace, watch, dumps, replay check, mid-shots, shots and describe line in that order.
 * A StoredRecordOracle sees every stored progress record through host.saveWritten. At the end, the
 * replay summary, file closes and save-out settle the exit code, and the level's actors are freed.
 */
#include "harness/harness_driver.h"

#include <charconv>
#include <filesystem>
#include <system_error>
#include <utility>
#include <cstring>
#include <string>
#include <vector>

#include "game/flow/bridge.h"
#include "game/flow/damaged_data_watch.h"
#include "game/flow/game_state_numbers.h"
#include "game/flow/progress_record.h"
#include "game/world/actor_tables.h"
#include "harness/frame_image.h"
#include "harness/harness_bridge.h"
#include "harness/harness_host.h"
#include "harness/harness_options.h"
#include "harness/input_script.h"
#include "harness/state_visitor.h"
#include "harness/stored_record_oracle.h"
#include "harness/throw_tracer.h"

namespace dkv::harness {

bool writeFramePpm(const std::string& path) {
    FrameView f = currentFrame();
    return writePpm(path, f.pixels, f.width, f.height);
}

namespace {

// The name the progress record has in host.saveStore; --save-in fills it and --save-out reads it.
constexpr const char* kSaveName = kSaveFileName;

void print(std::FILE* stream, const std::string& text) { std::fwrite(text.data(), 1, text.size(), stream); }

template <class T>
void appendNumber(std::string& s, T v) {
    // 24 chars hold any 64-bit integer in decimal (at most 20 digits and a sign). to_chars writes
    // no terminator, so only buf up to r.ptr is appended.
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    s.append(buf, r.ptr);
}

// Copy of the current frame's pixels.
std::vector<uint32_t> copyFrame() {
    FrameView f = currentFrame();
    // Empty when there is no frame or a side is not positive; otherwise it holds width times
    // height pixels, e.g. 240 by 160 gives 38400.
    if (f.pixels == nullptr || f.width <= 0 || f.height <= 0) return {};
    size_t count = static_cast<size_t>(f.width) * static_cast<size_t>(f.height);
    return std::vector<uint32_t>(f.pixels, f.pixels + count);
}

bool sameAsCurrentFrame(const std::vector<uint32_t>& copy) {
    FrameView f = currentFrame();
    // Sizes the current frame the same way copyFrame does. Two missing frames therefore count as
    // equal, and a size change is a mismatch without any byte compare.
    size_t count = f.pixels != nullptr && f.width > 0 && f.height > 0
                       ? static_cast<size_t>(f.width) * static_cast<size_t>(f.height)
                       : 0;
    if (count != copy.size()) return false;
    return count == 0 || std::memcmp(copy.data(), f.pixels, count * sizeof(uint32_t)) == 0;
}

}  // namespace

void checkReplay(int32_t tick, ReplayCounters& c, DriverStreams streams) {
    // The copy must be taken before the interpolated draws, because they change the current frame
    // that is compared afterwards.
    std::vector<uint32_t> world = copyFrame();
    static constexpr double kAlphas[] = {0.25, 0.5, 0.75};
    for (double alpha : kAlphas) {
        if (renderInterpolated(alpha)) ++c.inBetween;
    }
    // When no alpha-1 frame is drawn, the tick is neither compared nor a mismatch.
    if (!renderInterpolated(1.0)) return;
    ++c.compared;
    if (sameAsCurrentFrame(world)) return;
    ++c.mismatches;
    // The counter is already incremented, so this holds for the first three mismatches of the run;
    // later ones are only counted.
    if (c.mismatches <= 3) {
        std::string text = "replay mismatch at tick ";
        appendNumber(text, tick);
        text += "\n";
        print(streams.err, text);
        std::string path = "replay-mismatch-";
        appendNumber(path, tick);
        path += ".ppm";
        writeFramePpm(path);
    }
}

namespace {

bool writeDump(const std::string& path) {
    std::vector<std::string> lines;
    collectStateDump(lines);
    std::string text;
    // The text is reserved to its exact size first, each line counting one extra byte for its
    // newline.
    size_t total = 0;
    for (const std::string& l : lines) total += l.size() + 1;
    text.reserve(total);
    for (const std::string& l : lines) {
        text += l;
        text += '\n';
    }
    return writeFileBytes(path, text.data(), text.size());
}

// The folder a file of that path goes into ("." for a bare name).
std::filesystem::path folderOf(const std::string& path) {
    // For "shot.ppm" the parent is empty and "." is checked; for "out/a.ppm" the folder "out" is
    // checked.
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    return folder.empty() ? std::filesystem::path(".") : folder;
}

bool isFolder(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::is_directory(path, ec);
}

// Before the run: --data names a folder, and every output file's folder
// exists (the files themselves are made only when written). Returns the
// message of the first problem, empty when there is none.
std::string checkPlaces(const HarnessOptions& o) {
    // Only an explicitly given --data is checked; the default folder is not checked here.
    if (o.dataGiven && !isFolder(o.dataFolder)) return "bad value for --data: " + o.dataFolder + " (not a folder)\n";
    std::vector<std::pair<const char*, std::string>> outputs;
    if (!o.tracePath.empty()) outputs.emplace_back("--trace", o.tracePath);
    if (!o.watchPath.empty()) outputs.emplace_back("--watch", o.watchPath);
    // Outputs are checked in this order, and the first one whose folder is missing is the one
    // reported.
    for (const auto& [tick, path] : o.dumps) outputs.emplace_back("--dump", path);
    for (const auto& [tick, path] : o.shots) outputs.emplace_back("--shot", path);
    for (const auto& [tick, path] : o.midShots) outputs.emplace_back("--mid-shot", path);
    if (!o.saveOutPath.empty()) outputs.emplace_back("--save-out", o.saveOutPath);
    for (const auto& [option, path] : outputs) {
        if (!isFolder(folderOf(path))) {
            return std::string("bad value for ") + option + ": " + path + " (its folder " + folderOf(path).string() +
                   " does not exist)\n";
        }
    }
    return std::string();
}

}  // namespace

int runHarness(int argc, const char* const* argv, HarnessHost& host, DriverStreams streams) {
    HarnessOptions o;
    ParseOutcome parsed = parseCommandLine(argc, argv, o);
    // A parse failure prints its message and returns its exit code before anything is set up.
    if (parsed.exitCode != 0) {
        print(streams.err, parsed.message);
        return parsed.exitCode;
    }
    if (o.help) {
        print(streams.out, usageText());
        return 0;
    }
    const std::string placeProblem = checkPlaces(o);
    if (!placeProblem.empty()) {
        print(streams.err, placeProblem);
        // Missing folders are caught before the game starts, with exit code 2.
        return 2;
    }
    host.dataFolder = o.dataFolder;
    host.quietLog = o.quietLog;
    // The tracer's budget is set before it is installed, and only with --trace-throws.
    if (o.traceThrows) {
        setThrowTraceBudget(o.throwTraceBudget);
        installThrowTracer();
    }

    std::vector<uint8_t> givenRecord;
    if (!o.saveInPath.empty()) {
        if (!readFileBytes(o.saveInPath, givenRecord)) {
            print(streams.err, "cannot read " + o.saveInPath + "\n");
            return 2;
        }
        // The given record goes into the in-memory store under the save name before the game
        // starts, so the game's readSave finds it.
        host.saveStore[kSaveName] = givenRecord;
    }

    InputScript script;
    if (!o.scriptPath.empty() && !loadScript(o.scriptPath, script)) {
        print(streams.err, "cannot read " + o.scriptPath + "\n");
        return 2;
    }

    DisplayConfig config;
    config.width = o.logicalWidth;
    config.interpolation = o.interpolation;
    config.portMenus = o.optionsMenu;
    applyDisplayConfig(config);
    // startGame runs before host.saveWritten is set, so a record stored during start reaches the
    // store but not the oracle.
    startGame(static_cast<uint64_t>(o.seed), true);

    // Every record the game stores goes through the check it runs at
    // Continue; the first one refused is reported as it is stored.
    StoredRecordOracle oracle;
    // With --save-in, the oracle knows the given record, so a refusal for a field that record
    // already fails is not reported.
    if (!o.saveInPath.empty()) oracle.setGivenRecord(givenRecord);
    // Stays -1 until the first tick. It is set before each tickGame, so a record stored during a
    // tick is reported with that tick's number.
    int32_t tick = -1;
    host.saveWritten = [&](const std::string& name, const std::vector<uint8_t>& bytes) {
        // Only the progress record is checked; other save names pass through.
        if (name != kSaveName) return;
        const std::string report = oracle.onStored(bytes, tick);
        if (!report.empty()) print(streams.err, report);
    };

    // A file that cannot be written ends the run with exit code 1: its
    // name is printed once, and the save is not written out.
    std::string failedWrite;
    std::FILE* trace = nullptr;
    if (!o.tracePath.empty()) {
        trace = std::fopen(o.tracePath.c_str(), "wb");
        if (trace != nullptr) {
            // 64 KiB full buffering, since a line is written every tick. A failed open sets
            // failedWrite, and then the tick loop never runs.
            std::setvbuf(trace, nullptr, _IOFBF, 1 << 16);
        } else {
            failedWrite = o.tracePath;
        }
    }

    std::FILE* watch = nullptr;
    if (!o.watchPath.empty()) {
        watch = std::fopen(o.watchPath.c_str(), "wb");
        if (watch != nullptr) {
            std::setvbuf(watch, nullptr, _IOFBF, 1 << 16);
        } else if (failedWrite.empty()) {
            failedWrite = o.watchPath;
        }
    }

    ReplayCounters replay;
    std::string line;
    bool stallReported = false;
    // The loop ends at --ticks, at the first failed write, when the game reports it is finished,
    // or after a tick that began in GS_EXIT.
    for (int32_t i = 0; i < o.ticks && failedWrite.empty(); ++i) {
        if (isGameFinished()) break;
        tick = i;
        auto unlocks = script.unlocks.equal_range(i);
        // This tick's unlocks are applied before its keys and before tickGame.
        for (auto it = unlocks.first; it != unlocks.second; ++it) setMaxUnlockedLevel(it->second.level);
        auto keys = script.keys.equal_range(i);
        for (auto it = keys.first; it != keys.second; ++it) {
            const int32_t gate = it->second.onlyInState;
            // A gated key is sent only when the state before this tick equals the gate. For
            // example, a key gated on state 3 while the game is in state 5 is dropped, not
            // delayed.
            if (gate != ScriptKeyEvent::kInAnyState && currentGameState() != gate) continue;
            if (it->second.pressed) {
                gameKeyPressed(it->second.keyCode);
            } else {
                gameKeyReleased(it->second.keyCode);
            }
        }
        // Failing turns on before the from tick runs and off before the until tick runs. With from
        // 10 and until 20, ticks 10 to 19 fail; a value never reached leaves the setting as it is.
        if (i == o.failFramesFrom) failEveryFrame(true);
        if (i == o.failFramesUntil) failEveryFrame(false);
        // Read before tickGame, because the tick itself may change the state.
        int32_t before = currentGameState();
        tickGame();
        if (before == GS_EXIT) break;  // this tick leaves no output
        if (!stallReported && gameStop() != GameStop::None) {
            // What the game program shows on screen; printed even with --quiet.
            // The game stands still from here on.
            stallReported = true;
            line = "[harness] tick ";
            appendNumber(line, i);
            line += ": " + gameStopReport() + "\n";
            print(streams.err, line);
        }

        if (trace != nullptr) {
            // Each trace line holds the tick, the state hash and the state after the tick, all in
            // decimal, such as "7 1234 2".
            uint64_t hash = stateHash();
            line.clear();
            appendNumber(line, i);
            line += ' ';
            appendNumber(line, hash);
            line += ' ';
            appendNumber(line, currentGameState());
            line += '\n';
            // A short write records the failure; the remaining dumps and shots of this tick are
            // skipped and no further tick runs.
            if (std::fwrite(line.data(), 1, line.size(), trace) != line.size()) failedWrite = o.tracePath;
        }
        if (watch != nullptr) {
            line.clear();
            appendNumber(line, i);
            line += ' ';
            line += watchState();
            line += '\n';
            if (std::fwrite(line.data(), 1, line.size(), watch) != line.size() && failedWrite.empty()) {
                failedWrite = o.watchPath;
            }
        }
        auto dumps = o.dumps.equal_range(i);
        // This tick's dump files are written in turn until one fails.
        for (auto it = dumps.first; it != dumps.second && failedWrite.empty(); ++it) {
            if (!writeDump(it->second)) failedWrite = it->second;
        }
        if (o.verifyReplay) checkReplay(i, replay, streams);
        auto mids = o.midShots.equal_range(i);
        for (auto it = mids.first; it != mids.second && failedWrite.empty(); ++it) {
            // A mid-shot file is written only when a frame at 0.5 was drawn; when none drew,
            // nothing is written and this is not a failure.
            if (renderInterpolated(0.5) && !writeFramePpm(it->second)) failedWrite = it->second;
        }
        auto shots = o.shots.equal_range(i);
        for (auto it = shots.first; it != shots.second && failedWrite.empty(); ++it) {
            // Writes whatever frame is current at this point of the tick.
            if (!writeFramePpm(it->second)) failedWrite = it->second;
        }
        // Runs every 50th tick and on the last one: with --ticks 120 the lines come after ticks 0,
        // 50, 100 and 119.
        if (o.describe && (i % 50 == 0 || i == o.ticks - 1)) {
            line.clear();
            appendNumber(line, i);
            line += ' ';
            line += describeState();
            line += '\n';
            print(streams.out, line);
        }
    }

    int result = 0;
    if (o.verifyReplay) {
        std::string text = "replay: ";
        // Reproduced ticks are compared minus mismatches.
        appendNumber(text, replay.compared - replay.mismatches);
        text += " world ticks reproduced exactly at alpha 1, ";
        appendNumber(text, replay.mismatches);
        text += " mismatches, ";
        appendNumber(text, replay.inBetween);
        text += " in-between frames\n";
        print(streams.out, text);
        // A run where no alpha-1 frame ever drew fails just as one with mismatches does.
        if (replay.mismatches > 0 || replay.compared == 0) result = 1;
    }
    // Closing flushes the 64 KiB buffer, so a close error also counts as a failed write; an
    // earlier failure is kept.
    if (trace != nullptr && std::fclose(trace) != 0 && failedWrite.empty()) failedWrite = o.tracePath;
    if (watch != nullptr && std::fclose(watch) != 0 && failedWrite.empty()) failedWrite = o.watchPath;
    // The save is written out only when no write and no replay check failed. When the store holds
    // no record, nothing is written and this is not a failure.
    if (failedWrite.empty() && result == 0 && !o.saveOutPath.empty()) {
        auto it = host.saveStore.find(kSaveName);
        if (it != host.saveStore.end() && !writeFileBytes(o.saveOutPath, it->second.data(), it->second.size())) {
            failedWrite = o.saveOutPath;
        }
    }
    if (!failedWrite.empty()) {
        print(streams.err, "cannot write " + failedWrite + "\n");
        result = 1;
    }
    // Reported when stored; the save file is written out all the same.
    if (oracle.failed()) result = 1;
    // The callback captures oracle, tick and streams by reference. Clearing it keeps any later
    // writeSave from reaching them after this function returns.
    host.saveWritten = nullptr;
    // The level's actors link to each other both ways: drop the links so
    // that nothing is left behind at exit.
    freeLevelActors();
    // Both streams are flushed so all output is out before the exit code is returned.
    std::fflush(streams.out);
    std::fflush(streams.err);
    return result;
}

}  // namespace dkv::harness
