// Fake host services over the in-memory FakeHost state: the set of host
// services of every test program (the object library dkv_services_fake).
#include "tests/support/fake_host.h"

#include <fstream>
#include <iterator>

#include "runtime/host_services.h"
#include "runtime/resource_faults.h"

namespace dkv::test {

// A function-local static: one FakeHost for the whole program, built on first use. Every host
// service below reads and writes this one object.
FakeHost& fakeHost() {
    static FakeHost host;
    return host;
}

// Assigning a default-constructed FakeHost drops every resource, save, log line, option and
// counter in one step.
void resetFakeHost() {
    fakeHost() = FakeHost{};
    // The notes of damaged data belong to one run: a test starts without any.
    clearResourceFaults();
}

namespace {

// There are four option pages, numbered 0 to 3. Returns null for a page or item out of range. The
// pointer points into the page's vector, so it stays valid only until that vector changes or the
// host is reset.
const OptionItem* findOption(int32_t page, int32_t item) {
    if (page < 0 || page >= 4) return nullptr;
    const auto& items = fakeHost().options[static_cast<std::size_t>(page)];
    if (item < 0 || static_cast<std::size_t>(item) >= items.size()) return nullptr;
    return &items[static_cast<std::size_t>(item)];
}

// An empty file still gives true with an empty `out`. A file that cannot be opened, or a read
// error, gives false.
bool readFile(const std::string& path, std::vector<uint8_t>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

}  // namespace

}  // namespace dkv::test

namespace dkv {

using test::fakeHost;

// The request is recorded before the lookup, so failed requests are logged too. In-memory
// resources take precedence over files. A file is read only under resourceDir: empty names, "..",
// backslashes and leading slashes are refused. Any exception becomes false.
bool hostReadResource(const std::string& name, std::vector<uint8_t>& out) noexcept {
    try {
        auto& h = fakeHost();
        h.resourceRequests.push_back(name);
        auto it = h.resources.find(name);
        if (it != h.resources.end()) {
            out = it->second;
            return true;
        }
        if (h.resourceDir.empty() || name.empty() || name.find("..") != std::string::npos ||
            name.find('\\') != std::string::npos || name[0] == '/')
            return false;
        return test::readFile(h.resourceDir + "/" + name, out);
    } catch (...) {
        return false;
    }
}

// Only in-memory saves are found; there is no file fallback. Every attempt is recorded, including
// misses.
bool hostReadSave(const std::string& name, std::vector<uint8_t>& out) noexcept {
    try {
        auto& h = fakeHost();
        h.saveReads.push_back(name);
        auto it = h.saves.find(name);
        if (it == h.saves.end()) return false;
        out = it->second;
        return true;
    } catch (...) {
        return false;
    }
}

void hostSetAsideDamagedSave(const std::string& name, const std::string& reason) noexcept {
    try {
        fakeHost().damagedSaves.emplace_back(name, reason);
    } catch (...) {
    }
}

// The write is recorded before failWrites is checked, so tests see attempted writes that failed. A
// successful write replaces any earlier save with that name.
bool hostWriteSave(const std::string& name, const std::vector<uint8_t>& bytes) noexcept {
    try {
        auto& h = fakeHost();
        h.saveWrites.push_back(name);
        if (h.failWrites) return false;
        h.saves[name] = bytes;
        return true;
    } catch (...) {
        return false;
    }
}

void hostLog(const std::string& line) noexcept {
    try {
        fakeHost().logLines.push_back(line);
    } catch (...) {
    }
}

// soundPlaying stays true until hostStopSound; the fake never ends a sound by itself.
void hostPlaySound(const std::vector<uint8_t>& bytes, bool isMidi, int32_t loopCount) noexcept {
    try {
        auto& h = fakeHost();
        h.sounds.push_back(test::SoundCall{bytes, isMidi, loopCount});
        h.soundPlaying = true;
    } catch (...) {
    }
}

void hostStopSound() noexcept {
    auto& h = fakeHost();
    ++h.stopCount;
    h.soundPlaying = false;
}

bool hostIsSoundPlaying() noexcept { return fakeHost().soundPlaying; }

bool hostIsKeyCapturePending() noexcept { return fakeHost().keyCapturePending; }

// The change is recorded even when it is ignored: unknown option, no values, or direction 0. Only
// the sign of the direction counts, moving one value at a time; adding n - 1 steps back. For
// example, n = 3 and current -1 normalises to 2; direction +1 then gives 0.
void hostChangeOption(int32_t page, int32_t item, int32_t direction) noexcept {
    try {
        auto& h = fakeHost();
        h.optionChanges.push_back(test::OptionChange{page, item, direction});
        auto* option = const_cast<test::OptionItem*>(test::findOption(page, item));
        if (option == nullptr || option->values.empty() || direction == 0) return;
        const int32_t n = static_cast<int32_t>(option->values.size());
        const int32_t step = direction < 0 ? n - 1 : 1;
        option->current = ((option->current % n + n) % n + step) % n;
    } catch (...) {
    }
}

// Returns 0 for a page outside 0..3.
int32_t hostOptionCount(int32_t page) noexcept {
    if (page < 0 || page >= 4) return 0;
    return static_cast<int32_t>(fakeHost().options[static_cast<std::size_t>(page)].size());
}

std::string hostOptionLabel(int32_t page, int32_t item) noexcept {
    try {
        const auto* option = test::findOption(page, item);
        return option ? option->label : std::string();
    } catch (...) {
        return std::string();
    }
}

// Uses the same wrap of `current` as hostChangeOption, so an out-of-range current still names a
// value.
std::string hostOptionValue(int32_t page, int32_t item) noexcept {
    try {
        const auto* option = test::findOption(page, item);
        if (option == nullptr || option->values.empty()) return std::string();
        const int32_t n = static_cast<int32_t>(option->values.size());
        return option->values[static_cast<std::size_t>((option->current % n + n) % n)];
    } catch (...) {
        return std::string();
    }
}

// Closing also ends any pending key capture. The return value is whatever the test set in
// closeOptionsResult.
bool hostCloseOptions() noexcept {
    auto& h = fakeHost();
    ++h.closeOptionsCount;
    h.keyCapturePending = false;
    return h.closeOptionsResult;
}

}  // namespace dkv
