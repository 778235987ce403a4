// RIFF/WAVE handling as the sound output does it: recognise, walk the chunks,
// make the copy the device plays, scale its samples to the volume, work out
// the play time; then the copy is read as the Windows sound call reads it,
// from a buffer that ends at its last byte. The device must stay inside the
// copy, take the format the walk took and find the same samples.
// Links: dkv_hostlogic dkv_runtime
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "host/wav_sound.h"
#include "tests/support/wav_device_reader.h"

namespace {

[[noreturn]] void finding(const char* what) {
    std::fprintf(stderr, "[fuzz] %s\n", what);
    __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!dkv::host::isRiffWave(data, size)) return 0;
    dkv::host::WavLayout layout;
    if (!dkv::host::findWavLayout(data, size, layout)) return 0;
    if (layout.formatOffset + 16 > size || layout.dataOffset > size || layout.dataLength > size - layout.dataOffset)
        finding("the layout reaches past the file");
    std::vector<uint8_t> copy = dkv::host::deviceWavCopy(data, size, layout);
    dkv::host::scaleWavSamples(copy, layout, 0.5);
    dkv::host::wavDurationSeconds(layout);
    // A buffer of exactly the copy's bytes, so that the sanitizer sees any
    // read past it too.
    const std::unique_ptr<uint8_t[]> device(new uint8_t[copy.size()]);
    std::copy(copy.begin(), copy.end(), device.get());
    const dkv::test::DeviceWavRead read = dkv::test::readWavAsTheDevice(device.get(), copy.size());
    if (read.readsPastEnd) finding("the device reads past the end of the copy");
    if (read.formatOffset != layout.formatOffset) finding("the device plays by another format chunk");
    if (!read.plays) finding("the walk took a file the device does not play");
    if (read.dataOffset != layout.dataOffset || read.dataLength != layout.dataLength)
        finding("the device plays other samples than those scaled");
    return 0;
}
