// Object::getClass and the resource lookup of Class.
#include "runtime/class.h"

#include <cstring>
#include <limits>
#include <vector>

#include "runtime/host_services.h"

namespace dkv {

Ref<Class> Object::getClass() { return make<Class>(); }

std::string stripLeadingSlashes(std::string name) {
    // Example: '//a/b' gives 'a/b'; a name of only slashes gives the empty string.
    const size_t first = name.find_first_not_of('/');
    name.erase(0, first == std::string::npos ? name.size() : first);
    return name;
}

Ref<InputStream> Class::getResourceAsStream(const Ref<String>& name) {
    if (name.isNull()) throwNullPointer();
    const std::string key = stripLeadingSlashes(toUtf8(name));
    std::vector<uint8_t> bytes;
    if (!hostReadResource(key, bytes)) return Ref<InputStream>();
    // Arrays take an int32_t length, so a longer resource raises OutOfMemoryError rather than
    // being cut short by the cast.
    if (bytes.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max())) throwOutOfMemory();
    Arr<int8_t> data = newByteArray(static_cast<int32_t>(bytes.size()));
    // memcpy is skipped for an empty resource, where bytes.data() may be null.
    if (!bytes.empty()) std::memcpy(data->data(), bytes.data(), bytes.size());
    return make<ByteArrayInputStream>(data);
}

}  // namespace dkv
