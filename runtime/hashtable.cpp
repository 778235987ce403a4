#include "runtime/hashtable.h"

#include <utility>

namespace dkv {

Hashtable::~Hashtable() = default;

int32_t Hashtable::find(const Ref<Object>& key) {
    // Index loop: a key's equals is game code and must not see a stale iterator.
    for (size_t i = 0; i < entries_.size(); ++i) {
        Ref<Object> stored = entries_[i].key;
        if (stored->equals(key)) return static_cast<int32_t>(i);
    }
    return -1;
}

Ref<Object> Hashtable::get(const Ref<Object>& key) {
    if (key.isNull()) throwNullPointer();
    const int32_t i = find(key);
    if (i < 0) return Ref<Object>();
    return entries_[static_cast<size_t>(i)].value;
}

void Hashtable::clear() noexcept {
    std::vector<Entry> gone;
    gone.swap(entries_);
}

Ref<Object> Hashtable::put(const Ref<Object>& key, const Ref<Object>& value) {
    if (key.isNull() || value.isNull()) throwNullPointer();
    const int32_t i = find(key);
    if (i < 0) {
        entries_.push_back(Entry{key, value});
        return Ref<Object>();
    }
    Entry& e = entries_[static_cast<size_t>(i)];
    Ref<Object> old = std::move(e.value);  // the caller receives the old value's count
    e.value = value;
    return old;
}

}  // namespace dkv
