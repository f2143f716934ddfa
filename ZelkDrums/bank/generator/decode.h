// Reading recorded hits as their sources hold them: audio files through
// libsndfile, SoundFont samples through libinstpatch (the raw sample data,
// none of the SoundFont's envelopes, filters or tuning applied).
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

class SoundFontFile;

// Decodes takes; keeps each SoundFont open once. Failures throw
// std::runtime_error naming the file and the package that ships it.
class TakeReader {
public:
    TakeReader();
    ~TakeReader();
    Stereo Read(const Take& take);

private:
    std::map<KitId, std::unique_ptr<SoundFontFile>> fonts_;
};

// Throws unless every kit the catalogue names is installed.
void CheckKitsInstalled();

} // namespace drumgen
