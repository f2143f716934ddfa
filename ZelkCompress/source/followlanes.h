#pragma once
// The gain recursion on the lane path, for processors with AVX2 and FMA.
// Only where PowerLanesUsable().

#include "ZelkCompress/source/gainfollower.h"
#include "ZelkCompress/source/corelaw.h"

// Peak detector: as following precomputed targets, with the hard law's
// targets formed in lanes two blocks of four frames ahead of the recursion, so
// the two overlap. target[] holds every other frame's target (or none),
// level[] the levels; both have room for n rounded up to a multiple of 4.
void FollowHardLanes(compresscore::GainFollower& g, const compresscore::Law& law, const float* level,
                     float* target, long n, float* applied);

// Moving-sum detector of 1 or 2 channels with the hard law's power inline.
void FollowMovingSumLanes(long channels, compresscore::GainFollower& g, float& rmsSum,
                          compresscore::Ring& ring, const compresscore::Law& law, const float* const* scaled,
                          float* const* delayed, long n, float* applied);
