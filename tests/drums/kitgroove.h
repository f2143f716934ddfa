// The kit played through the engine's own drums and mixes, as a drummer plays it.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "ZelkDrums/source/plugcore.h"

namespace drumtest {

// The variations a kit gives the engine's groups 151 to 158.
struct KitVariations {
    long kick, snare, kick2, snare2, toms, hihats, crashes, rides;
};

// The Main pair.
struct Stereo {
    std::vector<float> left, right;
};

// Four bars of a plain rock groove at 120 beats per minute and 48 kHz, every
// hit at `velocity`: closed hat on every eighth, kick on 1, 3 and the "and"
// of 3, snare on 2 and 4, a crash with the first kick, a fill down toms 5,
// 3, 2 and 1 in sixteenths over the last beat (in place of its hats and
// snare), then crash and kick on the next downbeat and three seconds to ring.
inline Stereo Groove(const KitVariations& kit, long velocity = 100)
{
    constexpr long kBeat = 24000, kBlock = 512, kFrames = 16 * kBeat + 3 * 48000;
    struct Hit {
        long at, pitch;
    };
    std::vector<Hit> hits;
    for (long bar = 0; bar < 4; ++bar) {
        const long b = bar * 4 * kBeat;
        const bool last = bar == 3;
        for (long eighth = 0; eighth < 8; ++eighth)
            if (!last || eighth < 6)
                hits.push_back({b + eighth * kBeat / 2, 42});
        for (long at : {0l, 2 * kBeat, 5 * kBeat / 2})
            hits.push_back({b + at, 36});
        hits.push_back({b + kBeat, 38});
        if (!last)
            hits.push_back({b + 3 * kBeat, 38});
    }
    hits.push_back({0, 49});
    const long fill[4] = {48, 45, 43, 41};
    for (long i = 0; i < 4; ++i)
        hits.push_back({15 * kBeat + i * kBeat / 4, fill[i]});
    hits.push_back({16 * kBeat, 49});
    hits.push_back({16 * kBeat, 36});

    std::vector<CORE> core(1);
    CoreCreate(core.data(), 48000, 1);
    const long values[8] = {kit.kick, kit.snare,  kit.kick2,   kit.snare2,
                            kit.toms, kit.hihats, kit.crashes, kit.rides};
    for (int g = 0; g < 8; ++g)
        CoreParameter(core.data(), 0, 0, 151 + g, values[g]);
    std::vector<std::vector<float>> blocks(kCoreChannels, std::vector<float>(kBlock));
    std::vector<float*> channels;
    for (auto& b : blocks)
        channels.push_back(b.data());
    Stereo out;
    for (long start = 0; start < kFrames; start += kBlock) {
        for (const Hit& h : hits)
            if (h.at >= start && h.at < start + kBlock)
                CoreEvent(core.data(), 0, 144, -1, h.at - start, h.pitch, velocity);
        CoreProcess(core.data(), channels.data(), nullptr, kBlock, 8);
        out.left.insert(out.left.end(), blocks[0].begin(), blocks[0].end());
        out.right.insert(out.right.end(), blocks[1].begin(), blocks[1].end());
    }
    return out;
}

inline double PeakOf(const Stereo& s)
{
    double peak = 0.0;
    for (const auto* ch : {&s.left, &s.right})
        for (float v : *ch)
            peak = std::max(peak, std::fabs(static_cast<double>(v)));
    return peak;
}

} // namespace drumtest
