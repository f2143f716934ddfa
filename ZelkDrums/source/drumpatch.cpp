// Drum variations: the kick and snare tables and the loading of every drum's sounds.
#include <algorithm>
#include <climits>
#include <cstring>

#include "ZelkDrums/bank/bank.h"
#include "ZelkDrums/source/drum.h"

PATCH PatchBase[10];
int32_t iPatchBase;
PATCH PatchSnare[10];
int32_t iPatchSnare;
// Highest hi-hat variation: higher requests are lowered to 4.
const int32_t iPatchHihat = 4;

namespace {

using drumbank::kSets;

constexpr const char* kKickNames[9] = {"Kick Drum 1", "Kick Drum 2", "Kick Optic", "Kick Hip", "Kick LoFi",
                                       "Kick Drum 4", "Kick Turbo",  "Kick Video", "Kick West"};
constexpr const char* kSnareNames[8] = {"Snare Drum 1", "Snare Drum 2", "Snare LoFi",  "Snare Hash",
                                        "Snare DJ",     "Snare RnB",    "Snare Macho", "Snare BrushTap"};

// Every slot is a round robin of one layer; count comes from the bank layout, where kick and snare
// sets hold 2 to 4 recordings. strncpy copies at most 31 characters and leaves the last byte as it
// was.
void FillPatch(PATCH& patch, const char* name, const BANKRECORDING* rec, int count)
{
    std::strncpy(patch.name, name, sizeof patch.name - 1);
    patch.sampleCount = count;
    patch.layerCount = 1;
    patch.rrCount = count;
    for (int i = 0; i < count; ++i) {
        patch.sample[i] = rec[i].data;
        patch.byteLength[i] = rec[i].byteLength;
    }
}

// Reads the built-in bank; the counts record how many kick and snare entries are now valid.
void FillTables()
{
    FillPatchTables(PatchBase, PatchSnare, BankRecordings.data());
    iPatchBase = 9;
    iPatchSnare = 8;
}

// The recordings the drum's variations load from.
const BANKRECORDING* Recordings(const DRUM& d, int set)
{
    return d.bank ? BankSet(d.bank->recordings, set) : BankSet(set);
}

// Silences every voice but keeps its data and length, and restarts voice allocation at slot 0.
void StopVoices(DRUM& d)
{
    for (DrumVoice& v : d.voice) {
        v.key = v.state = v.velocity = v.start = v.position = v.end = 0;
        v.fadeLength = v.fadePosition = 0;
    }
    d.currentVoice = 0;
}

// Narrows a requested variation into 32 bits; where long is 64 bits, 2^40 is stored as INT32_MAX.
int32_t Stored(long n)
{
    return static_cast<int32_t>(std::clamp<long>(n, INT32_MIN, INT32_MAX));
}

// Always copies four slots, so a patch with fewer recordings passes on whatever its later entries
// hold. Lengths become 16-bit sample counts: 9 bytes give 4 samples.
void LoadPatch(DRUM& d, const PATCH& p)
{
    for (int i = 0; i < 4; ++i) {
        d.sample[i] = p.sample[i];
        d.length[i] = p.byteLength[i] / 2; // an odd last byte is never played
    }
    d.sampleCount = p.sampleCount;
    d.rrCount = p.rrCount;
    d.layerCount = p.layerCount;
}

// Loads a bank set; slots beyond the set keep what they held.
void LoadSet(DRUM& d, int set, int32_t layers, int32_t rr)
{
    const int count = kSets[set].count;
    const BANKRECORDING* rec = Recordings(d, set);
    // At most four recordings fit a drum, whatever the set's count.
    for (int i = 0; i < count && i < 4; ++i) {
        d.sample[i] = rec[i].data;
        d.length[i] = rec[i].byteLength / 2;
    }
    d.sampleCount = count;
    d.layerCount = layers;
    d.rrCount = rr;
}

// Gains per variation.
constexpr float kTomGain[2][4] = {{1.1f, 0.5f, 0.5f, 1.2f}, {1.2f, 0.5f, 0.5f, 1.2f}};
constexpr float kHiHatGain[5][5] = {
    {1.0f, 1.3f, 1.0f, 1.0f, 0.8f}, // closed
    {0.9f, 1.3f, 1.0f, 1.0f, 0.8f}, // pedal
    {0.7f, 1.3f, 1.0f, 0.6f, 0.7f}, // open
    {0.9f, 1.3f, 1.0f, 0.7f, 0.8f}, // half-open
    {0.9f, 1.3f, 1.0f, 0.5f, 0.8f}, // full
};
constexpr float kCrashGain[2][4] = {{0.8f, 0.8f, 0.8f, 1.1f}, {0.8f, 0.9f, 0.9f, 0.5f}};
constexpr float kRideGain[2][6] = {{1.0f, 0.8f, 0.8f, 0.8f, 0.8f, 0.8f},
                                   {1.0f, 1.0f, 0.7f, 1.0f, 1.0f, 1.0f}};

// Loads variation n of the drum by its id; false for an id without variations.
bool LoadVariation(DRUM& d, long n)
{
    const int32_t id = d.id;
    switch (id) {
    case 10:
    case 11: {
        // Out-of-range kick variations are clamped, not ignored: n = 12 loads variation 8.
        const long v = std::clamp(n, 0l, 8l);
        d.variation = static_cast<int32_t>(v);
        LoadPatch(d, d.bank ? d.bank->kick[v] : PatchBase[v]);
        d.gain = v == 6 ? 0.8f : 1.0f;
        return true;
    }
    case 20:
    case 21: {
        const long v = std::clamp(n, 0l, 7l);
        d.variation = static_cast<int32_t>(v);
        LoadPatch(d, d.bank ? d.bank->snare[v] : PatchSnare[v]);
        d.gain = (v == 3 || v == 5 || v == 7) ? 1.3f : 1.0f;
        return true;
    }
    case 22:
        d.variation = Stored(n);
        LoadSet(d, drumbank::kFirstSticks, 1, 4);
        return true;
    case 23:
        d.variation = Stored(n);
        // Variations 0 and 1 use side-stick set 0, 2 and 3 set 1, and any other value, negative
        // included, set 2.
        LoadSet(d, drumbank::kFirstSideStick + (n == 0 || n == 1 ? 0 : (n == 2 || n == 3 ? 1 : 2)), 1, 4);
        return true;
    case 24:
        d.variation = Stored(n);
        // Other variations store n but keep the recordings already loaded.
        if (n == 0)
            LoadSet(d, drumbank::kFirstSlap, 1, 0);
        return true;
    case 30:
    case 31:
    case 32:
    case 33:
    case 34: {
        d.variation = Stored(n);
        // Out-of-range variations are stored but load nothing; toms 0 to 2 take the first gain
        // row, toms 3 and 4 the second.
        if (n < 0 || n > 3)
            return true;
        const int tom = id - 30;
        LoadSet(d, drumbank::kFirstTom + tom * 4 + static_cast<int>(n), 1, 0);
        d.gain = kTomGain[tom < 3 ? 0 : 1][n];
        return true;
    }
    case 40:
    case 41:
    case 42:
    case 43:
    case 44: {
        n = std::min(n, static_cast<long>(iPatchHihat));
        d.variation = Stored(n);
        if (n < 0)
            return true;
        const int hat = id - 40;
        const int set = drumbank::kFirstHiHat + hat * 5 + static_cast<int>(n);
        // Each recording of the set becomes a round robin: hat 2, variation 3 is set kFirstHiHat +
        // 13, whose count of 3 gives rrCount 3.
        LoadSet(d, set, 1, kSets[set].count);
        d.gain = kHiHatGain[hat][n];
        return true;
    }
    case 50:
    case 51: {
        n = std::min(n, 3l);
        d.variation = Stored(n);
        if (n < 0)
            return true;
        const int crash = id - 50;
        // Variation 0 has one recording; the others have two velocity layers with no round robin,
        // so slot = layer, and a velocity of 64 or more plays slot 1.
        LoadSet(d, drumbank::kFirstCrash + crash * 4 + static_cast<int>(n), n == 0 ? 1 : 2, 0);
        d.gain = kCrashGain[crash][n];
        return true;
    }
    case 60:
    case 61: {
        d.variation = Stored(n);
        if (n < 0 || n > 5)
            return true;
        const int ride = id - 60;
        const int set = drumbank::kFirstRide + ride * 6 + static_cast<int>(n);
        LoadSet(d, set, 1, kSets[set].count);
        d.gain = kRideGain[ride][n];
        return true;
    }
    case 62: {
        d.variation = Stored(n);
        if (n < 0 || n > 5)
            return true;
        const int set = drumbank::kFirstRideBell + static_cast<int>(n);
        const int count = kSets[set].count;
        // A single-recording set gets rrCount 0, so every hit plays slot 0.
        LoadSet(d, set, 1, count == 1 ? 0 : count);
        return true;
    }
    case 70:
        d.variation = Stored(n);
        LoadSet(d, drumbank::kFirstChina, 1, 0);
        return true;
    case 71:
        d.variation = Stored(n);
        // Variations 0 to 3 alternate the two splash recordings: 0 and 2 play the first, 1 and 3
        // the second.
        if (n >= 0 && n <= 3)
            LoadSet(d, drumbank::kFirstSplash + static_cast<int>(n % 2), 1, 0);
        return true;
    // An unknown id loads nothing; DrumParameterPatch ignores the result.
    default: return false;
    }
}

struct Defaults {
    int32_t id;
    float gain, pan;
};

// Starting gain and pan by id; an id not listed keeps whatever gain and pan the DRUM already held.
// For kick, snare, tom, hi-hat, crash and ride ids, the gain is then replaced by the variation's
// own gain.
constexpr Defaults kDefaults[] = {
    {10, 1.0f, 0.0f},  {11, 1.0f, 0.0f}, {20, 1.0f, 0.0f},  {21, 1.0f, 0.0f},  {22, 1.0f, 0.0f},
    {23, 1.0f, 0.0f},  {24, 1.0f, 0.0f}, {30, 1.0f, -0.4f}, {31, 1.0f, -0.2f}, {32, 1.0f, 0.0f},
    {33, 1.0f, 0.2f},  {34, 1.0f, 0.4f}, {40, 1.0f, 0.3f},  {41, 1.0f, 0.3f},  {42, 1.0f, 0.3f},
    {43, 1.0f, 0.3f},  {44, 1.0f, 0.3f}, {50, 0.9f, 0.5f},  {51, 0.9f, -0.5f}, {60, 0.9f, -0.5f},
    {62, 0.9f, -0.5f}, {61, 0.9f, 0.3f}, {70, 0.9f, 0.3f},  {71, 0.9f, 0.4f},
};

} // namespace

void FillPatchTables(PATCH kick[10], PATCH snare[10], const BANKRECORDING* recordings)
{
    for (int v = 0; v < 9; ++v) {
        const int set = drumbank::kFirstKick + v;
        FillPatch(kick[v], kKickNames[v], BankSet(recordings, set), kSets[set].count);
    }
    for (int v = 0; v < 8; ++v) {
        const int set = drumbank::kFirstSnare + v;
        FillPatch(snare[v], kSnareNames[v], BankSet(recordings, set), kSets[set].count);
    }
}

// Always returns 0.
int InitPatches()
{
    // A function-local static is initialised exactly once, even when several
    // instances activate at the same time; later calls only read a flag.
    static const bool filled = (FillTables(), true);
    (void)filled;
    return 0;
}

long DrumParameterPatch(DRUM* drum, long n)
{
    if (drum == nullptr)
        return -1;
    // Voices are stopped before the slots change, so none keeps reading a recording of the
    // previous variation.
    StopVoices(*drum);
    LoadVariation(*drum, n);
    // Gives every voice slot 0 of the new variation, so a voice holds the current recording before
    // any hit reaches it.
    for (DrumVoice& v : drum->voice) {
        v.data = drum->sample[0];
        v.length = drum->length[0];
    }
    return 0;
}

long DrumParameter(DRUM* drum, long parameter, long value)
{
    if (drum == nullptr)
        return -1;
    // Only parameter 20 changes anything; every other parameter is accepted and ignored.
    if (parameter == 20)
        DrumParameterPatch(drum, value);
    return 0;
}

long DrumCreate(DRUM* drum, int id)
{
    if (drum == nullptr)
        return -1;
    // Must run first: for the built-in bank, kick and snare variations load from PatchBase and
    // PatchSnare.
    InitPatches();
    drum->id = id;
    for (const Defaults& d : kDefaults) {
        if (d.id == id) {
            drum->gain = d.gain;
            drum->pan = d.pan;
        }
    }
    // Loads variation 0, which can overwrite the default gain: id 50 starts at 0.9, then takes
    // kCrashGain[0][0], 0.8.
    DrumParameterPatch(drum, 0);
    StopVoices(*drum);
    return 0;
}
