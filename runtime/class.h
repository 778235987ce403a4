// java.lang.Class: Object::getClass() gives a new one each call; its only
// operation is the resource lookup.
#pragma once

#include <string>

#include "runtime/input_stream.h"
#include "runtime/object.h"
#include "runtime/string.h"

namespace dkv {

class Class : public Object {
public:
    Class() noexcept = default;

    // A null name raises NullPointerException. The name's UTF-8 without its
    // leading "/" characters is asked of the host; a missing resource gives
    // null, otherwise a ByteArrayInputStream over a copy of the bytes (an
    // empty one for a zero-byte resource).
    Ref<InputStream> getResourceAsStream(const Ref<String>& name);
};

// The host-side name of a resource or record store: every leading "/" removed.
std::string stripLeadingSlashes(std::string name);

}  // namespace dkv
