// java.util.Random: the 48-bit linear congruential generator whose exact
// sequence the game's behaviour and replays depend on.
#pragma once

#include <cstdint>

#include "runtime/object.h"

namespace dkv {

class Random : public Object {
public:
    // Java: new Random(seed).
    explicit Random(int64_t seed) noexcept;

    // Java: next(32); advances the seed once.
    int32_t nextInt() noexcept;
    // Java: nextInt(bound), uniform in [0, bound); bound <= 0 raises
    // IllegalArgumentException "bound must be positive". Draws one value or,
    // when a draw would bias the result, more.
    int32_t nextInt(int32_t bound);

    // Low 48 bits used.
    int64_t seed;

private:
    int32_t next(int bits) noexcept;
};

}  // namespace dkv
