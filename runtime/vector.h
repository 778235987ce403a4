// java.util.Vector as the game uses it: an ordered, growing list of counted
// references (elements may be null).
#pragma once

#include <cstdint>
#include <vector>

#include "runtime/object.h"

namespace dkv {

class Vector : public Object {
public:
    Vector() noexcept = default;
    // Releases every element.
    ~Vector() override;

    int32_t size() const noexcept { return static_cast<int32_t>(elements_.size()); }
    // Index < 0 or >= size raises ArrayIndexOutOfBoundsException(index, size).
    Ref<Object> elementAt(int32_t index) const;
    // Index < 0 or > size raises ArrayIndexOutOfBoundsException(index, size);
    // index == size appends.
    void insertElementAt(const Ref<Object>& obj, int32_t index);
    // Index < 0 or >= size raises ArrayIndexOutOfBoundsException(index, size).
    void removeElementAt(int32_t index);

private:
    std::vector<Ref<Object>> elements_;
};

}  // namespace dkv
