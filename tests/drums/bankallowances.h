// What the recorded kits Debian ships cannot give the bank, set by set: where
// the bank's own rules (round robins within 1.5 dB of each other and alike in
// brightness; tails that have fallen 60 dB before their fade, or sources that
// end at least 50 dB down) cannot be met by any source there is, the most the
// set departs from them. The tests hold the bank to these figures, so that no
// choice can drift further unnoticed.
#pragma once

#include <algorithm>

#include "ZelkDrums/bank/layout.h"

namespace drumtest {

// Round robins taken from velocity layers (one hit per strength), or from
// fewer hits of one drum than the set holds: their loudness spread in dB and
// their largest departure from the set's mean spectral centroid, at most.
struct RoundRobinAllowance {
    drumbank::Kind kind;
    int instrument, variation;
    double spreadDb, brightness;
};

inline constexpr RoundRobinAllowance kRoundRobinAllowances[] = {
    {drumbank::kKick, 0, 0, 1.5, 0.20},      {drumbank::kKick, 0, 2, 1.5, 0.17},
    {drumbank::kKick, 0, 4, 3.7, 0.32},      {drumbank::kKick, 0, 5, 3.1, 0.15},
    {drumbank::kKick, 0, 6, 2.0, 0.15},      {drumbank::kSnare, 0, 0, 3.2, 0.15},
    {drumbank::kSnare, 0, 1, 2.1, 0.15},     {drumbank::kSnare, 0, 2, 4.7, 0.15},
    {drumbank::kSnare, 0, 3, 3.2, 0.15},     {drumbank::kSnare, 0, 4, 10.0, 0.15},
    {drumbank::kSnare, 0, 6, 1.6, 0.19},     {drumbank::kSnare, 0, 7, 5.2, 0.15},
    {drumbank::kSticks, 0, 0, 9.8, 0.15},    {drumbank::kSideStick, 0, 0, 6.0, 0.15},
    {drumbank::kSideStick, 1, 0, 4.4, 0.15}, {drumbank::kSideStick, 2, 0, 3.3, 0.15},
    {drumbank::kHiHat, 0, 0, 7.1, 0.15},     {drumbank::kHiHat, 0, 1, 8.9, 0.32},
    {drumbank::kHiHat, 0, 2, 7.3, 0.15},     {drumbank::kHiHat, 0, 3, 2.1, 0.15},
    {drumbank::kHiHat, 0, 4, 3.4, 0.15},     {drumbank::kHiHat, 1, 0, 6.5, 0.15},
    {drumbank::kHiHat, 1, 1, 4.1, 0.15},     {drumbank::kHiHat, 1, 2, 2.7, 0.42},
    {drumbank::kHiHat, 1, 3, 21.1, 0.15},    {drumbank::kHiHat, 1, 4, 4.1, 0.15},
    {drumbank::kHiHat, 2, 0, 12.0, 0.15},    {drumbank::kHiHat, 2, 1, 9.7, 0.23},
    {drumbank::kHiHat, 2, 2, 7.5, 0.15},     {drumbank::kHiHat, 2, 3, 5.5, 0.15},
    {drumbank::kHiHat, 2, 4, 3.7, 0.15},     {drumbank::kHiHat, 3, 0, 6.3, 0.15},
    {drumbank::kHiHat, 3, 1, 7.1, 0.25},     {drumbank::kHiHat, 3, 2, 15.9, 0.15},
    {drumbank::kHiHat, 3, 3, 2.6, 0.42},     {drumbank::kHiHat, 3, 4, 7.4, 0.19},
    {drumbank::kHiHat, 4, 0, 23.2, 0.15},    {drumbank::kHiHat, 4, 1, 7.0, 0.15},
    {drumbank::kHiHat, 4, 2, 7.1, 0.15},     {drumbank::kHiHat, 4, 3, 11.1, 0.15},
    {drumbank::kHiHat, 4, 4, 7.9, 0.23},     {drumbank::kRide, 0, 0, 7.7, 0.15},
    {drumbank::kRide, 0, 1, 3.0, 0.15},      {drumbank::kRide, 0, 3, 3.0, 0.15},
    {drumbank::kRide, 0, 4, 16.9, 0.15},     {drumbank::kRide, 0, 5, 14.3, 0.15},
    {drumbank::kRide, 1, 0, 8.0, 0.15},      {drumbank::kRide, 1, 1, 13.6, 0.15},
    {drumbank::kRide, 1, 3, 3.8, 0.15},      {drumbank::kRide, 1, 4, 14.2, 0.36},
    {drumbank::kRide, 1, 5, 6.3, 0.15},      {drumbank::kRideBell, 0, 1, 2.3, 0.15},
    {drumbank::kRideBell, 0, 2, 2.3, 0.15},  {drumbank::kRideBell, 0, 3, 5.7, 0.15},
    {drumbank::kRideBell, 0, 4, 18.0, 0.15}, {drumbank::kRideBell, 0, 5, 9.4, 0.15},
};

// Sets with recordings whose source ends, or which the bank's longest length
// (344,422 samples) ends, before the tail has fallen 60 dB: the highest level
// under their fade, in dB against the peak. Debian's hi-hat recordings are
// mostly cut short by their authors; the longest rides and crashes ring on
// past 7.2 s.
struct TailAllowance {
    drumbank::Kind kind;
    int instrument, variation;
    double tailDb;
};

inline constexpr TailAllowance kTailAllowances[] = {
    {drumbank::kHiHat, 0, 0, -48.0},    {drumbank::kHiHat, 0, 1, -22.0}, {drumbank::kHiHat, 0, 2, -42.0},
    {drumbank::kHiHat, 1, 0, -46.0},    {drumbank::kHiHat, 1, 2, -19.0}, {drumbank::kHiHat, 1, 4, -41.0},
    {drumbank::kHiHat, 2, 0, -33.0},    {drumbank::kHiHat, 2, 1, -11.0}, {drumbank::kHiHat, 2, 2, -40.0},
    {drumbank::kHiHat, 2, 3, -48.0},    {drumbank::kHiHat, 3, 0, -43.0}, {drumbank::kHiHat, 3, 2, -39.0},
    {drumbank::kHiHat, 3, 3, -30.0},    {drumbank::kHiHat, 4, 0, -48.0}, {drumbank::kHiHat, 4, 1, -39.0},
    {drumbank::kHiHat, 4, 2, -43.0},    {drumbank::kHiHat, 4, 3, -46.0}, {drumbank::kHiHat, 4, 4, -30.0},
    {drumbank::kCrash, 0, 1, -40.0},    {drumbank::kCrash, 0, 2, -43.0}, {drumbank::kCrash, 0, 3, -43.0},
    {drumbank::kRide, 0, 0, -48.0},     {drumbank::kRide, 0, 4, -34.0},  {drumbank::kRide, 1, 0, -46.0},
    {drumbank::kRide, 1, 1, -23.0},     {drumbank::kRide, 1, 2, -48.0},  {drumbank::kRide, 1, 3, -36.0},
    {drumbank::kRide, 1, 4, -28.0},     {drumbank::kRide, 1, 5, -48.0},  {drumbank::kRideBell, 0, 4, -44.0},
    {drumbank::kRideBell, 0, 5, -50.0},
};

inline RoundRobinAllowance RoundRobinAllowanceOf(const drumbank::Set& set)
{
    for (const RoundRobinAllowance& a : kRoundRobinAllowances)
        if (a.kind == set.kind && a.instrument == set.instrument && a.variation == set.variation)
            return a;
    return {set.kind, set.instrument, set.variation, 1.5, 0.15};
}

// The highest level a set may leave under its fade: -60 dB, or -50 dB where
// the source itself ends first, unless the set is listed.
inline double TailAllowanceOf(const drumbank::Set& set, bool endsWithSource)
{
    for (const TailAllowance& a : kTailAllowances)
        if (a.kind == set.kind && a.instrument == set.instrument && a.variation == set.variation)
            return std::max(a.tailDb, endsWithSource ? -50.0 : -60.0);
    return endsWithSource ? -50.0 : -60.0;
}

} // namespace drumtest
