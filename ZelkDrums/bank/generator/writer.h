// Writing the finished bank: the sample blob and the index the engine reads.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace drumgen {

// Full-scale float to signed 16 bits, rounded and clamped.
std::vector<int16_t> ToPcm(const std::vector<float>& x);

// Writes <dir>/drumbank.bin (16-bit little-endian mono, each recording on a
// 16-byte boundary) and <dir>/drumbank_index.h (sample offset and byte length
// of each recording, in bank order). Recording `oddOne` carries one trailing
// byte that playback never reaches. Throws on a write failure.
void WriteBank(const std::string& dir, const std::vector<std::vector<int16_t>>& recordings, size_t oddOne);

} // namespace drumgen
