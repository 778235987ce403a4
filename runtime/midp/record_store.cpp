/*
 * Backs each MIDP record store with one host save file: opening reads the save into memory, adding
 * or setting replaces the in-memory bytes and writes them straight back, and getting copies them
 * out. Record ids are ignored, so every store acts as a single record with id 1, and hasRecord,
 * set by a successful read or any add, gates getRecord.
 */
#include "runtime/midp/record_store.h"

#include <cstring>

#include "runtime/class.h"
#include "runtime/host_services.h"

namespace dkv {

RecordStore::~RecordStore() = default;

Ref<RecordStore> RecordStore::openRecordStore(const Ref<String>& storeName, bool /*createIfNecessary*/) {
    Ref<RecordStore> store = make<RecordStore>(stripLeadingSlashes(toUtf8(storeName)));
    store->hasRecord = hostReadSave(store->name, store->record);
    // Whatever a failing host left in the buffer is not a record.
    if (!store->hasRecord) store->record.clear();
    return store;
}

int32_t RecordStore::addRecord(const Arr<int8_t>& bytes, int32_t offset, int32_t count) {
    JArray<int8_t>* src = bytes.checked();
    // The range is checked in 64 bits so offset + count cannot overflow: offset 2147483647 and
    // count 1 on a 10-byte array gives 10 - 2147483647 < 1 and raises.
    if (offset < 0 || count < 0 || int64_t(count) > int64_t(src->length) - offset)
        throwArrayIndexOutOfBounds(offset, src->length);
    const auto* from = reinterpret_cast<const uint8_t*>(src->data()) + offset;
    record.assign(from, from + count);
    hasRecord = true;
    if (!hostWriteSave(name, record)) throwJava("javax.microedition.rms.RecordStoreException", "save failed");
    return 1;
}

void RecordStore::setRecord(int32_t /*recordId*/, const Arr<int8_t>& bytes, int32_t offset, int32_t count) {
    addRecord(bytes, offset, count);
}

int32_t RecordStore::getRecord(int32_t /*recordId*/, const Arr<int8_t>& buffer, int32_t offset) {
    if (!hasRecord) throwJava("javax.microedition.rms.InvalidRecordIDException", "");
    JArray<int8_t>* dst = buffer.checked();
    const int64_t size = static_cast<int64_t>(record.size());
    // With an empty record, offset equal to the buffer length passes and nothing is copied.
    if (offset < 0 || int64_t(dst->length) - offset < size) throwArrayIndexOutOfBounds(offset, dst->length);
    if (size > 0) std::memcpy(dst->data() + offset, record.data(), static_cast<size_t>(size));
    return static_cast<int32_t>(size);
}

}  // namespace dkv
