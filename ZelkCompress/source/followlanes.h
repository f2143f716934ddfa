#pragma once
// Peak detector on the lane path: the hard law's targets are formed in AVX2
// lanes a few frames ahead of the gain recursion, so the two overlap. Only
// where PowerLanesUsable().

#include "ZelkCompress/source/gainfollower.h"

struct HardLaw {
    float threshold;
    float slope;
    float from; // the hard law applies above this level
};

// As FollowTargets, with the hard law's targets filled in on the way:
// target[] holds every other frame's target (or none), level[] the levels.
// level and target have room for n rounded up to a multiple of 4.
void FollowHardLanes(compresscore::GainFollower& g, const HardLaw& law, const float* level, float* target,
                     long n, float* applied);
