// The ambient side bars of a wide screen, an effect on a whole image. Drawn
// by Graphics::drawAmbientSideBars and by the frame recorder's replay.
#pragma once

#include <cstdint>

#include "runtime/midp/image.h"

namespace dkv {

// Paints the ambient side bars: the screen outside the playfield [left,
// right) gets a dim, blurred, desaturated copy of the playfield's colours.
// Rows from 320 down and the playfield itself are left alone.
void paintAmbientSideBars(Image& image, int32_t left, int32_t right, int32_t intensity);

}  // namespace dkv
