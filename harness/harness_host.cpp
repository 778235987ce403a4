/*
 * File helpers plus the HarnessHost the game core talks to: resources are read from dataFolder,
 * saves live only in the saveStore map, and log lines go to logStream. The process has one host,
 * built on the first harnessHost() call.
 */
#include "harness/harness_host.h"

namespace dkv::harness {

bool readFileBytes(const std::string& path, std::vector<uint8_t>& out) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) return false;
    std::vector<uint8_t> bytes;
    // Reads in 64 KiB chunks until fread gives 0. `out` is replaced only on success.
    uint8_t buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.insert(bytes.end(), buf, buf + n);
    // A read error (a folder named as a file, a device fault) is a failure,
    // not an empty file.
    bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) return false;
    out = std::move(bytes);
    return true;
}

bool writeFileBytes(const std::string& path, const void* data, size_t size) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return false;
    // A zero size skips fwrite. fclose also flushes the stream, so its failure fails the write
    // too.
    bool ok = size == 0 || std::fwrite(data, 1, size, f) == size;
    if (std::fclose(f) != 0) ok = false;
    return ok;
}

bool HarnessHost::readResource(const std::string& name, std::vector<uint8_t>& out) const {
    return readFileBytes(dataFolder + "/" + name, out);
}

bool HarnessHost::readSave(const std::string& name, std::vector<uint8_t>& out) const {
    auto it = saveStore.find(name);
    if (it == saveStore.end()) return false;
    out = it->second;
    return true;
}

bool HarnessHost::writeSave(const std::string& name, const std::vector<uint8_t>& bytes) {
    // The store is updated first, so the callback already sees the new record in place.
    saveStore[name] = bytes;
    if (saveWritten) saveWritten(name, bytes);
    return true;
}

void HarnessHost::setAsideDamagedSave(const std::string& name, const std::string& reason) {
    auto it = saveStore.find(name);
    // The damaged copy is added beside the original, which stays in the store. The message ignores
    // quietLog.
    if (it != saveStore.end()) saveStore[name + kDamagedSaveSuffix] = it->second;
    const std::string text = "[harness] the save file is damaged: " + reason + "\n";
    if (logStream != nullptr) std::fwrite(text.data(), 1, text.size(), logStream);
}

void HarnessHost::log(const std::string& line) const {
    if (quietLog || logStream == nullptr) return;
    std::string text = "[game] " + line + "\n";
    std::fwrite(text.data(), 1, text.size(), logStream);
}

HarnessHost& harnessHost() {
    static HarnessHost host;
    return host;
}

}  // namespace dkv::harness
