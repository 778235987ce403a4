// The game program's set of host services (the object library
// dkv_services_game, linked into dusk_veil only): resources from the JAR or
// the data folder, save records in the save folder, the log, sound and the
// OPTIONS screen's back end.
#include "runtime/host_services.h"

#include "host/utf8.h"
#include "host/win32/file_system_win32.h"
#include "host/win32/game_log.h"
#include "host/win32/game_program_win32.h"

namespace dkv {

namespace {

// Save names are converted from UTF-8 to the wide form and joined onto the save folder held in the
// program state.
std::u16string savePath(const std::string& name) {
    return dkv::host::joinPath(dkv::host::gameProgram().saveFolderPath, utf8ToWide(name));
}

}  // namespace

// Every lookup counts toward resourcesRead or resourcesMissing. An exception from the map copy or
// the file read is reported as not found.
bool hostReadResource(const std::string& name, std::vector<uint8_t>& out) noexcept {
    try {
        dkv::host::GameProgramState& g = dkv::host::gameProgram();
        bool found = false;
        if (!g.jarEntryMap.empty()) {
            // With a JAR loaded the data folder is never consulted.
            const auto it = g.jarEntryMap.find(name);
            if (it != g.jarEntryMap.end()) {
                out = it->second;
                found = true;
            }
        } else {
            const std::u16string path = dkv::host::joinPath(g.dataFolderPath, utf8ToWide(name));
            found = dkv::host::readWholeFile(dkv::host::toFilePath(path), out);
        }
        // The ternary picks which counter to increment, so a name found in a JAR and one found in
        // the folder count the same.
        ++(found ? g.resourcesRead : g.resourcesMissing);
        return found;
    } catch (...) {
        return false;
    }
}

// Only an outcome of Read returns true. The guard's afterRead decides whether the name stays
// blocked and which message, if any, the player sees.
bool hostReadSave(const std::string& name, std::vector<uint8_t>& out) noexcept {
    try {
        dkv::host::GameProgramState& g = dkv::host::gameProgram();
        // An unreadable save stays unread for the run: the game plays as
        // with no save, and nothing replaces the file.
        if (!g.saveGuard.allows(name)) return false;
        const std::u16string path = savePath(name);
        const dkv::host::SaveReadStatus status = dkv::host::readFileWholeStatus(path, out);
        // afterRead gets the path in UTF-8 so its message can name the file.
        const std::string message = g.saveGuard.afterRead(name, status, wideToUtf8(path));
        if (!message.empty()) dkv::host::showSaveFileMessage(message);
        return status.outcome == dkv::host::SaveRead::Read;
    } catch (...) {
        return false;
    }
}

// A write reaches the file only while the guard still allows the name. A failed atomic write is
// reported as a save folder problem, which the program shows once per run.
bool hostWriteSave(const std::string& name, const std::vector<uint8_t>& bytes) noexcept {
    try {
        dkv::host::GameProgramState& g = dkv::host::gameProgram();
        if (!g.saveGuard.allows(name)) {
            dkv::host::gameLog().log("save file: " + name + " is not replaced (it could not be read or kept aside)");
            return false;
        }
        if (dkv::host::writeFileAtomic(dkv::host::toFilePath(savePath(name)), bytes.data(), bytes.size())) return true;
        dkv::host::reportSaveFolderProblem("cannot write " + wideToUtf8(savePath(name)));
        return false;
    } catch (...) {
        return false;
    }
}

// Copies the save next to itself under a damaged-copy name built from the local time and an
// attempt number. It then tells the player where the copy went, or why no copy could be made.
void hostSetAsideDamagedSave(const std::string& name, const std::string& reason) noexcept {
    try {
        dkv::host::GameProgramState& g = dkv::host::gameProgram();
        const std::u16string path = savePath(name);
        const dkv::host::LocalTime now = dkv::host::localTimeNow();
        uint32_t error = 0;
        // A copy kept earlier in the same second is never replaced: the next
        // free name is taken.
        for (int32_t attempt = 1; attempt <= 100; ++attempt) {
            const std::u16string copy =
                dkv::host::joinPath(g.saveFolderPath, utf8ToWide(dkv::host::damagedSaveCopyName(name, now, attempt)));
            if (dkv::host::copyFileAsNew(path, copy, error)) {
                dkv::host::showSaveFileMessage(g.saveGuard.afterKeptAside(reason, wideToUtf8(copy)));
                return;
            }
            // Any error other than an existing file stops the search, since another name would not
            // help.
            if (error != dkv::host::kErrorFileExists && error != dkv::host::kErrorAlreadyExists) break;
        }
        // This is reached after an error other than an existing file, or after 100 taken names;
        // error then holds the last failure code.
        dkv::host::showSaveFileMessage(
            g.saveGuard.afterCopyFailed(name, reason, dkv::host::describeFileError(error)));
    } catch (...) {
    }
}

void hostLog(const std::string& line) noexcept { dkv::host::gameLog().log(line); }

// The sound calls swallow every exception, so a sound failure never reaches the game.
void hostPlaySound(const std::vector<uint8_t>& bytes, bool isMidi, int32_t loopCount) noexcept {
    try {
        dkv::host::gameSoundOutput().play(bytes, isMidi, loopCount);
    } catch (...) {
    }
}

void hostStopSound() noexcept {
    try {
        dkv::host::gameSoundOutput().stop();
    } catch (...) {
    }
}

bool hostIsSoundPlaying() noexcept {
    try {
        return dkv::host::gameSoundOutput().isPlaying();
    } catch (...) {
        return false;
    }
}

// Without an options back end, no capture is pending and every page has zero items.
bool hostIsKeyCapturePending() noexcept {
    const auto& options = dkv::host::gameProgram().options;
    return options && options->capturePending();
}

// A missing back end makes the change do nothing.
void hostChangeOption(int32_t page, int32_t item, int32_t direction) noexcept {
    try {
        if (auto& options = dkv::host::gameProgram().options) options->change(page, item, direction);
    } catch (...) {
    }
}

int32_t hostOptionCount(int32_t page) noexcept {
    const auto& options = dkv::host::gameProgram().options;
    return options ? options->count(page) : 0;
}

std::string hostOptionLabel(int32_t page, int32_t item) noexcept {
    try {
        const auto& options = dkv::host::gameProgram().options;
        return options ? options->label(page, item) : std::string();
    } catch (...) {
        return {};
    }
}

std::string hostOptionValue(int32_t page, int32_t item) noexcept {
    try {
        const auto& options = dkv::host::gameProgram().options;
        return options ? options->value(page, item) : std::string();
    } catch (...) {
        return {};
    }
}

// Returns false without a back end; otherwise the back end's close decides.
bool hostCloseOptions() noexcept {
    try {
        auto& options = dkv::host::gameProgram().options;
        return options && options->close();
    } catch (...) {
        return false;
    }
}

}  // namespace dkv
