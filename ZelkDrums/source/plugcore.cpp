/*
 * Runs the drum engine over the CORE struct. CoreCreate resets all 24 drums from kKit, and
 * CoreParameterPatch fans a group variation out to its drum records. CoreEvent maps note-on
 * pitches through kNoteMap to one drum and chokes the open hi-hat. CoreProcess renders each drum
 * into one stereo pair, or into its group pair before summing the groups into the main pair. The
 * running flag gates output: CoreCreate, CoreClear and CoreDestroy clear it and CoreParameter sets
 * it.
 */
#include "ZelkDrums/source/plugcore.h"

#include <cstring>
#include <initializer_list>

namespace {

// A bus value b names the output pair 2b and 2b + 1; kMain is pair 0, which no drum uses and which
// carries only the sum of the other seven.
enum Bus : int { kMain, kKick, kSnare, kToms, kCrash, kRide, kHiHat, kElse };

struct KitDrum {
    int32_t id;
    int32_t note;
    Bus bus;
    float pan;
    float gain;
};

// The kit in record order.
constexpr KitDrum kKit[kCoreDrums] = {
    {10, 36, kKick, 0.0f, 1.0f},  {20, 38, kSnare, 0.0f, 1.0f},  {11, 35, kKick, 0.0f, 1.0f},
    {21, 40, kSnare, 0.0f, 1.0f}, {22, 31, kElse, 0.0f, 1.0f},   {23, 37, kElse, 0.0f, 1.0f},
    {24, 39, kElse, 0.0f, 1.0f},  {40, 42, kHiHat, 0.3f, 1.0f},  {41, 44, kHiHat, 0.3f, 1.0f},
    {42, 46, kHiHat, 0.3f, 1.0f}, {43, 56, kHiHat, 0.3f, 1.0f},  {44, 58, kHiHat, 0.3f, 1.0f},
    {50, 49, kCrash, 0.5f, 0.9f}, {51, 57, kCrash, -0.5f, 0.9f}, {60, 51, kRide, -0.5f, 0.9f},
    {61, 59, kRide, 0.3f, 0.9f},  {62, 53, kRide, -0.5f, 0.9f},  {70, 52, kCrash, 0.3f, 0.9f},
    {71, 55, kCrash, 0.4f, 0.9f}, {30, 41, kToms, -0.4f, 1.0f},  {31, 43, kToms, -0.2f, 1.0f},
    {32, 45, kToms, 0.0f, 1.0f},  {33, 47, kToms, 0.2f, 1.0f},   {34, 48, kToms, 0.4f, 1.0f},
};

// Record indices follow kKit's order, so kOpenHat is entry 9 (note 46), and kTom1 to kTom5 are the
// last five entries.
enum Record : int {
    kKick1,
    kSnare1,
    kKick2,
    kSnare2,
    kSticks,
    kSideStick,
    kSlap,
    kClosedHat,
    kPedalHat,
    kOpenHat,
    kHalfHat,
    kFullHat,
    kCrash1,
    kCrash2,
    kRide1,
    kRide2,
    kRideBell,
    kChina,
    kSplash,
    kTom1,
    kTom2,
    kTom3,
    kTom4,
    kTom5,
};

constexpr int kFirstNote = 31, kLastNote = 59;

// Drum record per note 31 to 59; -1 where no drum sits.
constexpr auto kNoteMap = [] {
    struct {
        int record[kLastNote - kFirstNote + 1];
    } map{};
    for (int& r : map.record)
        r = -1;
    // No two kKit notes coincide, so each slot is written at most once; notes 32 to 34, 50 and 54
    // stay -1.
    for (int i = 0; i < kCoreDrums; ++i)
        map.record[kKit[i].note - kFirstNote] = i;
    return map;
}();

// Both order arrays name each of the 24 records once and differ only in the order drums are
// rendered.
constexpr int kMultiOutOrder[kCoreDrums] = {kKick1,  kSnare1,    kKick2,    kSnare2,  kSideStick, kSticks,
                                            kSlap,   kTom1,      kTom2,     kTom3,    kTom4,      kTom5,
                                            kCrash1, kCrash2,    kRide1,    kRide2,   kRideBell,  kChina,
                                            kSplash, kClosedHat, kPedalHat, kOpenHat, kHalfHat,   kFullHat};

constexpr int kStereoOrder[kCoreDrums] = {kKick1,  kSnare1,    kKick2,    kSnare2,   kSideStick, kSticks,
                                          kSlap,   kClosedHat, kPedalHat, kOpenHat,  kHalfHat,   kFullHat,
                                          kTom1,   kTom2,      kTom3,     kTom4,     kTom5,      kCrash1,
                                          kCrash2, kRide1,     kRide2,    kRideBell, kChina,     kSplash};

void Patch(CORE* core, int record, long value)
{
    DrumParameterPatch(&core->drums[record], value);
}

} // namespace

long CoreCreate(CORE* core, long /*sampleRate*/, int multiOut)
{
    if (core == nullptr)
        return kCoreNoRecord;
    core->running = 0;
    core->multiOut = multiOut != 0 ? 1 : 0;
    for (int i = 0; i < kCoreDrums; ++i) {
        InitPatches();
        DRUM& d = core->drums[i];
        if (d.bank != core->bank) {
            // Slots a variation leaves alone must not point into the bank the drum leaves.
            for (int s = 0; s < 4; ++s) {
                d.sample[s] = nullptr;
                d.length[s] = 0;
            }
            d.bank = core->bank;
        }
        d.id = kKit[i].id;
        d.gain = kKit[i].gain;
        d.pan = kKit[i].pan;
        // Every drum starts on variation 0; rrCounter is not reset here, only by
        // CoreRestartRoundRobins.
        DrumParameterPatch(&d, 0);
        d.currentVoice = 0;
        for (DrumVoice& v : d.voice) {
            v.key = v.state = v.velocity = v.start = v.position = v.end = 0;
            v.fadeLength = v.fadePosition = 0;
        }
    }
    return kCoreOk;
}

long CoreParameter(CORE* core, long /*unused*/, long type, long id, long value)
{
    if (core == nullptr)
        return kCoreNoRecord;
    // Only type 0 patches a group, but every type sets running, so any call ends the silence after
    // CoreCreate or CoreClear.
    if (type == 0)
        CoreParameterPatch(core, id, value);
    core->running = 1;
    return kCoreOk;
}

long CoreParameterPatch(CORE* core, long id, long value)
{
    if (core == nullptr)
        return kCoreNoRecord;
    switch (id) {
    case 151: Patch(core, kKick1, value); break;
    // The snare variation also sets the side stick, and the sticks go back to variation 0 on every
    // snare change.
    case 152:
        Patch(core, kSnare1, value);
        Patch(core, kSideStick, value);
        Patch(core, kSticks, 0);
        break;
    case 153: Patch(core, kKick2, value); break;
    case 154: Patch(core, kSnare2, value); break;
    // One value patches all five toms, so 155 with value 2 sets kTom1 to kTom5 to variation 2.
    case 155:
        for (int r = kTom1; r <= kTom5; ++r)
            Patch(core, r, value);
        break;
    case 156:
        for (int r = kClosedHat; r <= kFullHat; ++r)
            Patch(core, r, value);
        break;
    case 157:
        for (int r : {kCrash1, kCrash2, kChina, kSplash})
            Patch(core, r, value);
        break;
    case 158:
        for (int r : {kRide1, kRide2, kRideBell})
            Patch(core, r, value);
        break;
    // Other ids change nothing and still return kCoreOk.
    default: break;
    }
    return kCoreOk;
}

long CoreEvent(CORE* core, long channel, long status, long noteId, long offset, long pitch, long velocity)
{
    if (core == nullptr)
        return kCoreNoRecord;
    // Only status 144 within notes 31 to 59 plays; note-offs and other events return kCoreOk
    // without effect.
    if (status != 144 || pitch < kFirstNote || pitch > kLastNote)
        return kCoreOk;
    const int record = kNoteMap.record[pitch - kFirstNote];
    if (record < 0)
        return kCoreOk;
    // Shifting the host id by one keeps key 0 free for the choke. Id 5 gives key 6, and a missing
    // id of -1 falls back to the pitch, which is at least 31.
    long key = noteId + 1;
    if (key == 0)
        key = pitch; // the host gave no note id
    DrumEvent(&core->drums[record], channel, key, offset, velocity);
    // Closing the hi-hat chokes the open one: a silent hit cuts its newest voice.
    if ((pitch == 42 || pitch == 44) && velocity >= 1)
        DrumEvent(&core->drums[kOpenHat], channel, 0, offset, 1);
    return kCoreOk;
}

long CoreProcess(CORE* core, float** outputs, float** /*inputs*/, long n, long /*busCount*/)
{
    if (core == nullptr)
        return kCoreNoRecord;
    if (outputs == nullptr)
        return kCoreNoChannels;
    // Multi-out needs all 16 channels and stereo only the first two; a null pointer among them
    // fails before any write.
    const int channels = core->multiOut ? kCoreChannels : 2;
    for (int c = 0; c < channels; ++c)
        if (outputs[c] == nullptr)
            return kCoreMissingChannel;
    // Outputs are zeroed even while not running, so a silent engine still delivers silence.
    if (n > 0)
        for (int c = 0; c < channels; ++c)
            std::memset(outputs[c], 0, sizeof(float) * static_cast<size_t>(n));
    if (core->running != 1)
        return kCoreOk;

    if (!core->multiOut) {
        for (int r : kStereoOrder)
            DrumProcess(&core->drums[r], outputs[0], outputs[1], n);
        return kCoreOk;
    }
    for (int r : kMultiOutOrder) {
        // Each drum goes to its group's pair: a tom (bus 3) goes to outputs 6 and 7.
        const int bus = kKit[r].bus;
        DrumProcess(&core->drums[r], outputs[2 * bus], outputs[2 * bus + 1], n);
    }
    // The main pair is overwritten with the sum of the seven group pairs, side 0 from the even
    // channels and side 1 from the odd ones.
    for (int side = 0; side < 2; ++side) {
        float* main = outputs[side];
        const float* kick = outputs[2 * kKick + side];
        const float* snare = outputs[2 * kSnare + side];
        const float* toms = outputs[2 * kToms + side];
        const float* crash = outputs[2 * kCrash + side];
        const float* ride = outputs[2 * kRide + side];
        const float* hihat = outputs[2 * kHiHat + side];
        const float* other = outputs[2 * kElse + side];
        for (long f = 0; f < n; ++f)
            main[f] = kick[f] + snare[f] + toms[f] + crash[f] + ride[f] + hihat[f] + other[f];
    }
    return kCoreOk;
}

long CoreRestartRoundRobins(CORE* core)
{
    if (core == nullptr)
        return kCoreNoRecord;
    for (DRUM& d : core->drums)
        d.rrCounter = 0;
    return kCoreOk;
}

// CoreClear and CoreDestroy only clear running and leave drums and voices as they are; the next
// CoreParameter makes the engine audible again.
long CoreClear(CORE* core)
{
    if (core == nullptr)
        return kCoreNoRecord;
    core->running = 0;
    return kCoreOk;
}

long CoreDestroy(CORE* core)
{
    if (core == nullptr)
        return kCoreNoRecord;
    core->running = 0;
    return kCoreOk;
}
