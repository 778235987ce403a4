// java.util.Hashtable as the game uses it: (key, value) pairs of counted
// references kept in insertion order and searched linearly with the stored
// key's equals. Neither keys nor values may be null.
#pragma once

#include <cstdint>
#include <vector>

#include "runtime/object.h"

namespace dkv {

class Hashtable : public Object {
public:
    Hashtable() noexcept = default;
    // Releases every key and value.
    ~Hashtable() override;

    // The value of the first pair whose stored key equals `key`, or null.
    // A null key raises NullPointerException.
    Ref<Object> get(const Ref<Object>& key);
    // Replaces the value of the first pair whose stored key equals `key` and
    // returns the old value; without a match appends the pair and returns
    // null. A null key or value raises NullPointerException.
    Ref<Object> put(const Ref<Object>& key, const Ref<Object>& value);

    // Removes every pair. The pairs are released after the table is empty,
    // so a key or value whose release reaches this table sees it empty.
    void clear() noexcept;

    int32_t size() const noexcept { return static_cast<int32_t>(entries_.size()); }

private:
    struct Entry {
        Ref<Object> key;
        Ref<Object> value;
    };
    // Index of the first matching pair, or -1.
    int32_t find(const Ref<Object>& key);

    std::vector<Entry> entries_;
};

}  // namespace dkv
