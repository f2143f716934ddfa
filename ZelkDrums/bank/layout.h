// Layout of the drum recording bank: which recordings exist and in which
// order they are stored. Shared by the build-time generator (which writes the
// recordings in this order) and the engine (which finds them by set).
#pragma once

#include <array>
#include <cstdint>

namespace drumbank {

// The rate the recordings are made for: most hosts run at 48 kHz (audio
// interfaces' and PipeWire's default, and video work); other rates get a
// resampled copy.
inline constexpr double kRecordingRate = 48000.0;

// Kinds of sound in the bank. An instrument number tells drums of one kind
// apart (tom 0 to 4, hi-hat 0 to 4 for ids 40 to 44, crash 0 and 1, ride 0
// and 1, side-stick set 0 to 2, splash recording 0 and 1).
enum Kind : int8_t {
    kKick,
    kSnare,
    kSticks,
    kSideStick,
    kSlap,
    kTom,
    kHiHat,
    kCrash,
    kRide,
    kRideBell,
    kChina,
    kSplash,
};

// One set: the recordings of one variation in slot order (round robins, or
// soft then hard layer).
struct Set {
    Kind kind;
    int8_t instrument;
    int8_t variation;
    int8_t count;
};

inline constexpr int kTomCount = 5;
inline constexpr int kHiHatCount = 5;

inline constexpr int8_t kKickCounts[9] = {4, 4, 2, 2, 2, 2, 2, 2, 2};
inline constexpr int8_t kHiHatCounts[5] = {4, 4, 4, 3, 3};
inline constexpr int8_t kCrashCounts[4] = {1, 2, 2, 2};
inline constexpr int8_t kRideCounts[6] = {4, 3, 3, 3, 4, 4};
inline constexpr int8_t kRideBellCounts[6] = {1, 3, 3, 3, 4, 4};

// First set of each kind; sets of one kind run instrument-major.
inline constexpr int kFirstKick = 0;                      // 9 variations
inline constexpr int kFirstSnare = kFirstKick + 9;        // 8 variations
inline constexpr int kFirstSticks = kFirstSnare + 8;      // 1
inline constexpr int kFirstSideStick = kFirstSticks + 1;  // 3 sets
inline constexpr int kFirstSlap = kFirstSideStick + 3;    // 1
inline constexpr int kFirstTom = kFirstSlap + 1;          // 5 toms x 4
inline constexpr int kFirstHiHat = kFirstTom + 5 * 4;     // 5 hi-hats x 5
inline constexpr int kFirstCrash = kFirstHiHat + 5 * 5;   // 2 crashes x 4
inline constexpr int kFirstRide = kFirstCrash + 2 * 4;    // 2 rides x 6
inline constexpr int kFirstRideBell = kFirstRide + 2 * 6; // 6
inline constexpr int kFirstChina = kFirstRideBell + 6;    // 1
inline constexpr int kFirstSplash = kFirstChina + 1;      // 2 recordings
inline constexpr int kSetCount = kFirstSplash + 2;

inline constexpr std::array<Set, kSetCount> MakeSets()
{
    std::array<Set, kSetCount> s{};
    int i = 0;
    auto add = [&](Kind k, int inst, int var, int count) {
        s[i++] = Set{k, static_cast<int8_t>(inst), static_cast<int8_t>(var), static_cast<int8_t>(count)};
    };
    for (int v = 0; v < 9; ++v)
        add(kKick, 0, v, kKickCounts[v]);
    for (int v = 0; v < 8; ++v)
        add(kSnare, 0, v, 4);
    add(kSticks, 0, 0, 4);
    for (int set = 0; set < 3; ++set)
        add(kSideStick, set, 0, 4);
    add(kSlap, 0, 0, 1);
    for (int t = 0; t < kTomCount; ++t)
        for (int v = 0; v < 4; ++v)
            add(kTom, t, v, 1);
    for (int h = 0; h < kHiHatCount; ++h)
        for (int v = 0; v < 5; ++v)
            add(kHiHat, h, v, kHiHatCounts[v]);
    for (int c = 0; c < 2; ++c)
        for (int v = 0; v < 4; ++v)
            add(kCrash, c, v, kCrashCounts[v]);
    for (int r = 0; r < 2; ++r)
        for (int v = 0; v < 6; ++v)
            add(kRide, r, v, kRideCounts[v]);
    for (int v = 0; v < 6; ++v)
        add(kRideBell, 0, v, kRideBellCounts[v]);
    add(kChina, 0, 0, 1);
    for (int r = 0; r < 2; ++r)
        add(kSplash, r, 0, 1);
    return s;
}

inline constexpr std::array<Set, kSetCount> kSets = MakeSets();

// Index of each set's first recording in the bank.
inline constexpr std::array<int, kSetCount + 1> MakeFirstRecording()
{
    std::array<int, kSetCount + 1> first{};
    for (int i = 0; i < kSetCount; ++i)
        first[i + 1] = first[i] + kSets[i].count;
    return first;
}

inline constexpr std::array<int, kSetCount + 1> kFirstRecording = MakeFirstRecording();
inline constexpr int kRecordingCount = kFirstRecording[kSetCount];
static_assert(kRecordingCount == 258, "the kit names 258 recordings");

} // namespace drumbank
