// RIFF/WAVE handling as the sound output does it: recognise, walk the chunks,
// scale the samples to the volume, work out the play time.
// Links: dkv_hostlogic dkv_runtime
#include <cstddef>
#include <cstdint>
#include <vector>

#include "host/wav_sound.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!dkv::host::isRiffWave(data, size)) return 0;
    dkv::host::WavLayout layout;
    if (!dkv::host::findWavLayout(data, size, layout)) return 0;
    if (layout.formatOffset + 16 > size || layout.dataOffset > size || layout.dataLength > size - layout.dataOffset)
        __builtin_trap();
    std::vector<uint8_t> bytes(data, data + size);
    dkv::host::scaleWavSamples(bytes, layout, 0.5);
    dkv::host::wavDurationSeconds(layout);
    return 0;
}
