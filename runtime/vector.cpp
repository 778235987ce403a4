#include "runtime/vector.h"

#include <utility>

namespace dkv {

Vector::~Vector() = default;

Ref<Object> Vector::elementAt(int32_t index) const {
    const int32_t n = size();
    if (index < 0 || index >= n) throwArrayIndexOutOfBounds(index, n);
    return elements_[static_cast<size_t>(index)];
}

void Vector::insertElementAt(const Ref<Object>& obj, int32_t index) {
    const int32_t n = size();
    if (index < 0 || index > n) throwArrayIndexOutOfBounds(index, n);
    elements_.insert(elements_.begin() + index, obj);
}

void Vector::removeElementAt(int32_t index) {
    const int32_t n = size();
    if (index < 0 || index >= n) throwArrayIndexOutOfBounds(index, n);
    // Take the element out first: its release may run arbitrary destructors,
    // which must see the list already shortened.
    Ref<Object> removed = std::move(elements_[static_cast<size_t>(index)]);
    elements_.erase(elements_.begin() + index);
}

}  // namespace dkv
