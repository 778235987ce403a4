// Fake host services for tests: defines every entry of runtime/host_services.h
// over an in-memory state that tests set up and inspect.
//
//   #include "tests/support/fake_host.h"
//   using dkv::test::fakeHost;
//   void SetUp() override { dkv::test::resetFakeHost(); }
//   fakeHost().resources["logo.png"] = bytes;      // served by hostReadResource
//   fakeHost().saves["kestrel.sav"] = record;      // served by hostReadSave
//   fakeHost().failWrites = true;                  // hostWriteSave answers false
//   ... run code ...
//   EXPECT_EQ(fakeHost().logLines.back(), "exception: java.lang.NullPointerException");
//
// Sound: hostPlaySound records the call and sets `soundPlaying`; hostStopSound
// clears it. Set `soundPlaying = false` to simulate the end of a one-shot sound.
// Options: `options[page]` is a list of items, each a label, a list of values
// and the index of the current one; hostChangeOption moves the index (wrapping)
// for a non-zero direction, and every call is recorded.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace dkv::test {

struct SoundCall {
    std::vector<uint8_t> bytes;
    bool isMidi = false;
    int32_t loopCount = 0;
};

struct OptionItem {
    std::string label;
    std::vector<std::string> values;  // shown values; may be empty (value "")
    int32_t current = 0;
};

struct OptionChange {
    int32_t page = 0;
    int32_t item = 0;
    int32_t direction = 0;
};

struct FakeHost {
    // ---- resources ----
    // Served by name first; otherwise, when resourceDir is not empty, the file
    // resourceDir + "/" + name (names holding ".." or "\\" are refused).
    std::map<std::string, std::vector<uint8_t>> resources;
    std::string resourceDir;
    std::vector<std::string> resourceRequests;  // every name asked, in order

    // ---- saves ----
    std::map<std::string, std::vector<uint8_t>> saves;
    bool failWrites = false;               // hostWriteSave answers false, keeps old record
    std::vector<std::string> saveReads;    // names asked of hostReadSave
    std::vector<std::string> saveWrites;   // names given to hostWriteSave (also failed ones)
    // hostSetAsideDamagedSave: the name and the reason of every call.
    std::vector<std::pair<std::string, std::string>> damagedSaves;

    // ---- log ----
    std::vector<std::string> logLines;

    // ---- sound ----
    std::vector<SoundCall> sounds;  // every hostPlaySound
    int32_t stopCount = 0;          // hostStopSound calls
    bool soundPlaying = false;      // answer of hostIsSoundPlaying

    // ---- options ----
    std::array<std::vector<OptionItem>, 4> options;
    bool keyCapturePending = false;
    std::vector<OptionChange> optionChanges;
    int32_t closeOptionsCount = 0;
    bool closeOptionsResult = true;  // answer of hostCloseOptions
};

// The one fake host state of the test program.
FakeHost& fakeHost();
// Back to an empty state (no resources, saves, log, sounds or options, and
// no notes of damaged data).
void resetFakeHost();

}  // namespace dkv::test
