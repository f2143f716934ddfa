// Reading recorded hits: audio files through libsndfile, SoundFont keys
// rendered through libfluidsynth.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ZelkDrums/bank/generator/catalogue.h"

namespace drumgen {

// Two channels (the same signal twice for a mono source) at their own rate.
struct Stereo {
    std::vector<float> left, right;
    double rate = 0.0;
};

class SoundFontPlayer;

// Decodes takes; keeps each SoundFont loaded once. Failures throw
// std::runtime_error naming the file and the package that ships it.
class TakeReader {
public:
    TakeReader();
    ~TakeReader();
    Stereo Read(const Take& take, double seconds);

private:
    std::map<KitId, std::unique_ptr<SoundFontPlayer>> players_;
};

// Throws unless every kit the catalogue names is installed.
void CheckKitsInstalled();

} // namespace drumgen
