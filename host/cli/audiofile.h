#pragma once

#include <string>
#include <vector>

namespace zelk::cli {

// Interleaved float samples of a sound file.
struct AudioData {
    int channels = 0;
    int sampleRate = 0;
    int format = 0; // the file's own format, reused when writing
    long frames = 0;
    std::vector<float> samples;
};

// Throw zelk::host::Error with the file name and the library's reason.
AudioData readAudio(const std::string& path);
void writeAudio(const std::string& path, const AudioData& audio);

} // namespace zelk::cli
