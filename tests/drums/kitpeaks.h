// Main-output peaks of the kit, played through the engine's own drums and mixes.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "ZelkDrums/source/plugcore.h"

namespace drumtest {

// A group of drums of which a drummer strikes one, with the variations it can load.
struct DrumGroup {
    std::vector<int> ids;
    int variations;
};

// Kick, snare, hi-hat, a tom and a crash (china and splash count as crashes).
inline std::vector<DrumGroup> LoudestGroups()
{
    return {
        {{10}, 9}, {{20}, 8}, {{40, 41, 42, 43, 44}, 5}, {{30, 31, 32, 33, 34}, 4}, {{50, 51, 70, 71}, 4}};
}

// Highest and lowest output of a group at each frame after a stroke at
// velocity 127, over every drum, variation and round robin of the group:
// high[c][f] and low[c][f] for the left (c = 0) and right (c = 1) channel.
struct GroupExtremes {
    std::vector<double> high[2], low[2];
};

inline GroupExtremes Extremes(const DrumGroup& group, long frames)
{
    GroupExtremes x;
    for (int c = 0; c < 2; ++c) {
        x.high[c].assign(static_cast<size_t>(frames), 0.0);
        x.low[c].assign(static_cast<size_t>(frames), 0.0);
    }
    std::vector<float> out[2];
    for (int id : group.ids) {
        DRUM drum{};
        DrumCreate(&drum, id);
        for (int variation = 0; variation < group.variations; ++variation) {
            for (int hit = 0; hit < 11; ++hit) { // one round-robin cycle reaches every take
                DrumParameterPatch(&drum, variation);
                for (auto& o : out)
                    o.assign(static_cast<size_t>(frames), 0.0f);
                DrumEvent(&drum, 0, 1, 0, 127);
                DrumProcess(&drum, out[0].data(), out[1].data(), frames);
                for (int c = 0; c < 2; ++c)
                    for (size_t f = 0; f < out[c].size(); ++f) {
                        x.high[c][f] = std::max<double>(x.high[c][f], out[c][f]);
                        x.low[c][f] = std::min<double>(x.low[c][f], out[c][f]);
                    }
            }
        }
    }
    return x;
}

// Peak of the main output, as a linear level, when one drum of every group is
// struck at velocity 127 at the same frame, over every choice of drum,
// variation and round robin. The choices of the groups are independent, so at
// each frame the worst sum is the sum of each group's highest (or lowest) output.
inline double LoudestMomentPeak(long frames = 4096)
{
    std::vector<double> high[2], low[2];
    for (int c = 0; c < 2; ++c) {
        high[c].assign(static_cast<size_t>(frames), 0.0);
        low[c].assign(static_cast<size_t>(frames), 0.0);
    }
    for (const DrumGroup& group : LoudestGroups()) {
        const GroupExtremes x = Extremes(group, frames);
        for (int c = 0; c < 2; ++c)
            for (size_t f = 0; f < high[c].size(); ++f) {
                high[c][f] += x.high[c][f];
                low[c][f] += x.low[c][f];
            }
    }
    double peak = 0.0;
    for (int c = 0; c < 2; ++c)
        for (size_t f = 0; f < high[c].size(); ++f)
            peak = std::max({peak, high[c][f], -low[c][f]});
    return peak;
}

// The variations a kit gives the engine's groups 151 to 158.
struct KitVariations {
    long kick, snare, kick2, snare2, toms, hihats, crashes, rides;
};

// Peak of the main output over two bars of a plain rock groove at 120 beats
// per minute and 48 kHz, every hit at velocity 100: closed hat on every
// eighth, kick on 1, 3 and the and of 3, snare on 2 and 4, a crash with the
// first kick, and a fill on tom 3 and tom 1 over the last beat.
inline double GroovePeak(const KitVariations& kit)
{
    constexpr long kEighth = 12000, kBlock = 512, kFrames = 17 * kEighth + 96000;
    struct Hit {
        long at, pitch;
    };
    std::vector<Hit> hits;
    for (int bar = 0; bar < 2; ++bar) {
        const long b = bar * 8 * kEighth;
        for (int e = 0; e < 8; ++e)
            hits.push_back({b + e * kEighth, 42});
        for (int e : {0, 4, 5})
            hits.push_back({b + e * kEighth, 36});
        hits.push_back({b + 2 * kEighth, 38});
        if (bar == 0)
            hits.push_back({b + 6 * kEighth, 38});
    }
    hits.push_back({0, 49});
    hits.push_back({14 * kEighth, 45});
    hits.push_back({15 * kEighth, 41});
    hits.push_back({16 * kEighth, 49});
    hits.push_back({16 * kEighth, 36});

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
    double peak = 0.0;
    for (long start = 0; start < kFrames; start += kBlock) {
        for (const Hit& h : hits)
            if (h.at >= start && h.at < start + kBlock)
                CoreEvent(core.data(), 0, 144, -1, h.at - start, h.pitch, 100);
        CoreProcess(core.data(), channels.data(), nullptr, kBlock, 8);
        for (int c = 0; c < 2; ++c)
            for (float s : blocks[c])
                peak = std::max(peak, std::fabs(static_cast<double>(s)));
    }
    return peak;
}

} // namespace drumtest
