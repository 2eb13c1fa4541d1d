#pragma once
// Reading a RIFF wave file into samples an audio output can take as they stand.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kel {

struct WaveSound {
    enum class Sample { UInt8, Int16, Int32, Float };
    Sample sample = Sample::Int16;
    int channels = 0;
    int rate = 0;                 // frames per second
    std::vector<uint8_t> frames;  // interleaved little-endian samples, whole frames only
};

// The sound in a wave file's bytes, or nothing for a file that is not one this service plays:
// uncompressed integer samples of 8, 16, 24 or 32 bits (24-bit samples come back widened to 32) and
// 32-bit floating-point samples, plain or in the extensible layout. A data part cut short by the
// end of the file is played as far as it goes.
std::optional<WaveSound> ReadWave(const std::vector<uint8_t>& bytes, std::string* why = nullptr);

} // namespace kel
