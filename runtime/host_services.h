// The fixed set of host services through which the game core reaches its
// host. Declared here once; the binding is at link time. Each program links
// exactly one set of definitions, an object library made from a "services"
// folder: the game program host/win32/services, the harness
// harness/services, every test program the fake in tests/support/services.
// A missing entry is an undefined symbol, a second definition a duplicate
// one: both fail the link.
//
// Conventions:
//   - Names (resources, record stores) arrive as UTF-8 without any leading "/"
//     (the runtime strips them), e.g. "1", "logo.png", "kestrel.sav".
//   - Log lines are UTF-8 without a line end; one call is one line.
//   - Byte buffers belong to the caller: the host fills `out` (reads) or reads
//     `bytes` during the call (writes, sound) and keeps no reference to them.
//   - Texts returned to the game (option labels/values) must be plain ASCII;
//     the game widens them one byte per unit.
//   - No entry throws: failures are a false result (reads, writes) or silence.
//     The functions are noexcept so that a definition cannot let an exception
//     cross into the game core.
//   - All entries are called on the game thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace dkv {

// True: `out` holds the whole resource. False: no such resource.
bool hostReadResource(const std::string& name, std::vector<uint8_t>& out) noexcept;
// True: `out` is the store's single record. False: no record yet (not an error).
bool hostReadSave(const std::string& name, std::vector<uint8_t>& out) noexcept;
// `bytes` become the whole stored record, replacing any earlier one; never
// leaves a half-written record behind. False: the write failed.
bool hostWriteSave(const std::string& name, const std::vector<uint8_t>& bytes) noexcept;
// The save `name` holds progress the game cannot play; `reason` says why in
// one line ("the current weapon is 5 (0 or 1 expected)"). The host keeps a
// copy of the file beside it under a dated name that nothing replaces and
// tells the player on screen; the game goes on as with no save.
void hostSetAsideDamagedSave(const std::string& name, const std::string& reason) noexcept;
// One log line (UTF-8, no line end).
void hostLog(const std::string& line) noexcept;
// Starts playing the bytes at once (stopping any earlier sound). `isMidi` is
// the player's guess from its content type; `loopCount` as the player holds it.
void hostPlaySound(const std::vector<uint8_t>& bytes, bool isMidi, int32_t loopCount) noexcept;
// Stops all game sound.
void hostStopSound() noexcept;
// Turns false once a sound that does not loop has ended (or after a stop).
bool hostIsSoundPlaying() noexcept;

// OPTIONS screen back end; pages 0..3.
// True while the host waits for a key or button to bind.
bool hostIsKeyCapturePending() noexcept;
// direction < 0 previous value, > 0 next value, 0 activate.
void hostChangeOption(int32_t page, int32_t item, int32_t direction) noexcept;
// Number of items on a page (0 for a page the host does not have).
int32_t hostOptionCount(int32_t page) noexcept;
std::string hostOptionLabel(int32_t page, int32_t item) noexcept;
std::string hostOptionValue(int32_t page, int32_t item) noexcept;
// Ends any key capture and writes the settings; false when they could not
// be written (the OPTIONS screen goes on either way).
bool hostCloseOptions() noexcept;

}  // namespace dkv
