#pragma once

#include <vector>

#include "ZelkCompress/source/plugcore.h"

// A created engine record, destroyed with the test.
struct Engine {
    CORE core{};

    explicit Engine(long channels = 1, long rate = 44100) { CoreCreate(&core, 0, channels, rate); }
    ~Engine() { CoreDestroy(&core); }
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    long Set(long knee, long rms, float gain, float threshold, float slope, long attack = 441,
             long decay = 4410, long bypass = 0)
    {
        return CoreParameter(&core, bypass, rms, knee, gain, threshold, slope, attack, decay);
    }

    // Runs one mono block, returns its output.
    std::vector<float> Mono(const std::vector<float>& in)
    {
        std::vector<float> x = in, y(in.size(), -99.0f);
        float* ins[] = {x.data()};
        float* outs[] = {y.data()};
        CoreProcess(&core, outs, ins, static_cast<long>(x.size()), 1);
        return y;
    }

    // Runs one stereo block in place, left and right overwritten with the output.
    long Stereo(std::vector<float>& left, std::vector<float>& right)
    {
        float* chans[] = {left.data(), right.data()};
        return CoreProcess(&core, chans, chans, static_cast<long>(left.size()), 2);
    }
};
