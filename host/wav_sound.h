// RIFF/WAVE handling for the sound output: recognising the container, the
// chunk walk that finds the format and the sample data, volume scaling and
// the play time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace dkv::host {

struct WavLayout {
    size_t formatOffset = 0;  // start of the "fmt " chunk's data (16 bytes readable)
    size_t dataOffset = 0;    // start of the sample data
    size_t dataLength = 0;    // sample bytes that exist in the file
    uint16_t audioFormat = 0; // 1 = PCM
    uint16_t bitsPerSample = 0;
    uint32_t byteRate = 0;
};

// At least 12 bytes, "RIFF" at 0 and "WAVE" at 8.
bool isRiffWave(const uint8_t* data, size_t size);

// Walks the RIFF chunks from offset 12. The first "fmt " chunk is the format
// (later ones are skipped, as the device skips them). False when the file is
// shorter than 20 bytes, its first "fmt " chunk declares or holds fewer than
// 16 bytes, no "fmt " chunk comes before the "data" chunk, or there is no
// "data" chunk. Every length is bounded against the file with 64-bit sums.
bool findWavLayout(const uint8_t* data, size_t size, WavLayout& layout);

// Lowers the RIFF size to the bytes after its field and the data chunk's
// length to the sample bytes present (layout.dataLength), so that a reader
// that trusts the headers stays inside `bytes`. Lengths that already fit are
// left as they are: a sound file keeps every byte.
void fitWavLengths(std::vector<uint8_t>& bytes, const WavLayout& layout);

// Zero bytes that follow the copy handed to the device, counted in no length
// field: the device reads every chunk header as 12 bytes, so the header of a
// last "data" chunk holding 0 to 3 bytes would otherwise be read past the end.
inline constexpr size_t kWavDeviceSlack = 4;

// The copy of a file the device plays: its lengths fitted (fitWavLengths),
// then kWavDeviceSlack zero bytes.
std::vector<uint8_t> deviceWavCopy(const uint8_t* data, size_t size, const WavLayout& layout);

// Scales PCM samples of 8 or 16 bits in place by factor (0 to 1); other
// formats are left as they are.
void scaleWavSamples(std::vector<uint8_t>& bytes, const WavLayout& layout, double factor);

// Play time in seconds from the data length and the byte rate (0 without a rate).
double wavDurationSeconds(const WavLayout& layout);

}  // namespace dkv::host
