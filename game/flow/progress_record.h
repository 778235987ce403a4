// The progress record (Game::s_saveRecord) and its record store "/kestrel.sav".
#pragma once

#include <cstdint>

namespace dkv {

// write: stores the record (adding it when the store has none); otherwise
// reads it when the store holds one and sets saveLoaded. Every error of the
// store is swallowed; the game goes on with the record in memory.
void syncSaveRecord(bool write);

// The checkpoint field (signed 16-bit little-endian at offset 16): not 0
// when a save point was reached.
int32_t savedCheckpoint();

}  // namespace dkv
