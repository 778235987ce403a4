// MIDP record store reduced to what the game uses: a store holds at most one
// record, which is the whole save file of that name on the host.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/array.h"
#include "runtime/object.h"
#include "runtime/string.h"

namespace dkv {

class RecordStore : public Object {
public:
    explicit RecordStore(std::string storeName) noexcept : name(std::move(storeName)) {}
    ~RecordStore() override;

    // Always gives a store (createIfNecessary is ignored). The name is the
    // UTF-8 of `storeName` ("null" for null) without leading "/"; the record
    // is read from the host, and a store without a save has no record.
    static Ref<RecordStore> openRecordStore(const Ref<String>& storeName, bool createIfNecessary);

    // Replaces the record with data[offset, offset + count) and writes it to
    // the host. Null data raises NullPointerException; a bad range raises
    // ArrayIndexOutOfBoundsException(offset, data.length); a failed write
    // raises javax.microedition.rms.RecordStoreException "save failed" (the
    // record in memory stays replaced). Returns the record id 1.
    int32_t addRecord(const Arr<int8_t>& bytes, int32_t offset, int32_t count);
    // The same as addRecord; the id is ignored.
    void setRecord(int32_t recordId, const Arr<int8_t>& bytes, int32_t offset, int32_t count);
    // Copies the record to buffer at offset and returns its size. No record
    // raises javax.microedition.rms.InvalidRecordIDException; a null buffer
    // NullPointerException; too little room ArrayIndexOutOfBoundsException(
    // offset, buffer.length). The id is ignored.
    int32_t getRecord(int32_t recordId, const Arr<int8_t>& buffer, int32_t offset);

    std::string name;
    std::vector<uint8_t> record;
    bool hasRecord = false;
};

}  // namespace dkv
