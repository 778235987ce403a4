// The cinematic runner: one frame of one cinematic (its keyframe tracks and
// commands) and the quick-time event it can arm.
#pragma once

#include <cstdint>

#include "runtime/array.h"
#include "runtime/object.h"

namespace dkv {

class Actor;

// One frame of cinematic `index`; returns at once when it is not running.
// endAtEnd: a finished cinematic ends; otherwise it starts over (background
// cinematics in loop mode).
void updateCinematic(int32_t index, bool endAtEnd);

// Script command `opcode` (100..121) with its arguments at `argOffset` of
// `track`; it acts only when keyFrame equals frame. Returns the number of
// argument bytes of the opcode.
int32_t execCinematicCommand(int32_t opcode, const Arr<int8_t>& track, int32_t argOffset, int32_t frame,
                             int32_t keyFrame, const Ref<Actor>& target);

}  // namespace dkv
