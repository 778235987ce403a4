// What the harness gives the game core as its host: resources from an
// extracted data folder, save files in memory for the run, a sound flag, an
// empty options menu and log lines on the error stream. The host-service
// functions (services/harness_host_services.cpp) forward to the one
// HarnessHost of the program, harnessHost().
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace dkv::harness {

// Reads a whole file in binary. False when it cannot be opened or read.
bool readFileBytes(const std::string& path, std::vector<uint8_t>& out);
// Creates or truncates the file and writes the bytes. False on failure.
bool writeFileBytes(const std::string& path, const void* data, size_t size);

// What a damaged save is kept under, after its own name.
inline constexpr char kDamagedSaveSuffix[] = ".damaged";

class HarnessHost {
public:
    std::string dataFolder = "dusk/extracted";
    std::map<std::string, std::vector<uint8_t>> saveStore;
    bool quietLog = false;
    bool soundPlaying = false;
    std::FILE* logStream = stderr;  // where "[game] " lines go
    // Told of every save the game writes, once it is in the store.
    std::function<void(const std::string& name, const std::vector<uint8_t>& bytes)> saveWritten;

    // dataFolder + "/" + name.
    bool readResource(const std::string& name, std::vector<uint8_t>& out) const;
    // Exact name; `out` untouched when absent.
    bool readSave(const std::string& name, std::vector<uint8_t>& out) const;
    // Inserts or replaces, then tells saveWritten; never fails.
    bool writeSave(const std::string& name, const std::vector<uint8_t>& bytes);
    // Keeps the save under the name + kDamagedSaveSuffix (the store holds
    // files for the run only: no date) and reports the damage on the error
    // stream, as the game program shows it on screen (even with --quiet).
    void setAsideDamagedSave(const std::string& name, const std::string& reason);
    void log(const std::string& line) const;
};

// The program's one host state (lives for the whole process).
HarnessHost& harnessHost();

}  // namespace dkv::harness
