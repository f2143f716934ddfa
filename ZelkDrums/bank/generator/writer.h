// Writing the finished bank: the sample blob, the index the engine reads and
// the record of where each recording comes from.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace drumgen {

// Full-scale float to signed 16 bits, rounded and clamped.
std::vector<int16_t> ToPcm(const std::vector<float>& x);

// How one recording was made from its source.
struct Provenance {
    std::string source;   // kit and sample or file
    size_t start = 0;     // first sample taken from the prepared source
    size_t fadeStart = 0; // where the closing fade begins in the recording
    float gain = 1.0f;    // the set's gain
    bool endsWithSource = false;
    bool cutAtLimit = false;
};

// Writes <dir>/drumbank.bin (16-bit little-endian mono, each recording on a
// 16-byte boundary), <dir>/drumbank_index.h (sample offset and byte length
// of each recording, in bank order) and <dir>/drumbank_sources.h (each
// recording's provenance). Recording `oddOne` carries one trailing byte that
// playback never reaches. Throws on a write failure.
void WriteBank(const std::string& dir, const std::vector<std::vector<int16_t>>& recordings,
               const std::vector<Provenance>& provenance, size_t oddOne);

} // namespace drumgen
