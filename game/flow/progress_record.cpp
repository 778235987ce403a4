#include "game/flow/progress_record.h"

#include "game/flow/game_statics.h"
#include "runtime/midp/record_store.h"

namespace dkv {

void syncSaveRecord(bool write) {
    try {
        Ref<RecordStore> store = RecordStore::openRecordStore(u"/kestrel.sav"_js, true);
        if (store->hasRecord) {
            if (write) {
                store->setRecord(1, Game::s_saveRecord, 0, Game::s_saveRecordLength);
            } else {
                store->getRecord(1, Game::s_saveRecord, 0);
                Game::saveLoaded = true;
            }
        } else if (write) {
            store->addRecord(Game::s_saveRecord, 0, Game::s_saveRecordLength);
        }
    } catch (const JavaThrow&) {
        // Dropped: the record in memory stays as it is.
    }
}

int32_t savedCheckpoint() {
    const Arr<int8_t>& r = Game::s_saveRecord;
    const int32_t lo = r[16] & 0xFF;
    const int32_t hi = r[17];
    return static_cast<int16_t>(static_cast<uint16_t>((hi << 8) | lo));
}

}  // namespace dkv
