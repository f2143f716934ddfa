// The kit engine: statuses, note map and choke, group switches and the mixes.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "ZelkDrums/source/plugcore.h"

namespace {

enum Bus { kMain, kKick, kSnare, kToms, kCrash, kRide, kHiHat, kElse };

// An engine record with sixteen channel blocks.
struct Kit {
    // Each channel starts filled with 7.0f, so a 7.0f that survives processing shows the engine
    // never touched that channel, while a zero shows it wrote silence there.
    explicit Kit(int multiOut = 1)
    {
        core = std::make_unique<CORE>(); // zero-filled as the processor does
        EXPECT_EQ(CoreCreate(core.get(), 48000, multiOut), 0);
        for (int c = 0; c < kCoreChannels; ++c) {
            blocks[c].assign(kFrames, 7.0f); // stale host data
            channels[c] = blocks[c].data();
        }
    }
    // The last argument is 8 here, for the multi-output layout; the stereo test passes 1 together
    // with only two channel pointers.
    long Process(long n = kFrames) { return CoreProcess(core.get(), channels.data(), nullptr, n, 8); }
    // Sends status 144 (note-on). A noteId of -1 makes the voice key the pitch, as
    // KeysComeFromNoteIdsOrThePitch checks.
    long Note(long pitch, long velocity = 100, long offset = 0, long noteId = -1)
    {
        return CoreEvent(core.get(), 0, 144, noteId, offset, pitch, velocity);
    }
    // Any CoreParameter call sets running to 1, including out-of-range ids and a nonzero third
    // argument, as the group test shows.
    void Start() { CoreParameter(core.get(), 0, 0, 0, 0); } // changes no drum
    // Recordings start next to silence: a hit sounds within 2 ms of its frame.
    bool SoundsFrom(int channel, long frame) const
    {
        // 96 frames is 2 ms at 48 kHz. The scan stops at the end of the block, so a hit near the
        // last frame is only looked for up to frame 255.
        for (long f = frame; f < frame + 96 && f < static_cast<long>(blocks[channel].size()); ++f)
            if (blocks[channel][static_cast<size_t>(f)] != 0.0f)
                return true;
        return false;
    }
    // Sum of squares. It is 0.0 only if every sample is exactly zero, so it fails both on sound
    // and on the stale 7.0f.
    double Energy(int channel) const
    {
        double e = 0.0;
        for (float s : blocks[channel])
            e += static_cast<double>(s) * s;
        return e;
    }
    // Looks drums up by id because the drums array is not in id order (see kOrder). On a miss it
    // records a failure and returns drums[0], so the caller still gets a reference.
    DRUM& Drum(int id)
    {
        for (DRUM& d : core->drums) {
            if (d.id == id)
                return d;
        }
        ADD_FAILURE() << "no drum " << id;
        return core->drums[0];
    }

    static constexpr long kFrames = 256;
    std::unique_ptr<CORE> core;
    std::array<std::vector<float>, kCoreChannels> blocks;
    std::array<float*, kCoreChannels> channels{};
};

// Each entry point rejects a null record with -1. The channel checks come before any rendering or
// voice advance.
TEST(DrumCore, NullRecordAndMissingChannels)
{
    float* none[kCoreChannels] = {};
    EXPECT_EQ(CoreCreate(nullptr, 48000, 1), -1);
    EXPECT_EQ(CoreParameter(nullptr, 0, 0, 151, 0), -1);
    EXPECT_EQ(CoreParameterPatch(nullptr, 151, 0), -1);
    EXPECT_EQ(CoreEvent(nullptr, 0, 144, -1, 0, 36, 100), -1);
    EXPECT_EQ(CoreProcess(nullptr, none, nullptr, 16, 8), -1);
    EXPECT_EQ(CoreClear(nullptr), -1);
    EXPECT_EQ(CoreDestroy(nullptr), -1);

    Kit kit;
    kit.Start();
    kit.Note(36);
    // A null channel array gives -3.
    EXPECT_EQ(CoreProcess(kit.core.get(), nullptr, nullptr, 16, 8), -3);
    // A single null pointer among the channels gives -2, and the loop below proves no other
    // channel was written first.
    kit.channels[9] = nullptr;
    EXPECT_EQ(kit.Process(), -2);
    for (int c = 0; c < kCoreChannels; ++c) {
        if (c != 9) {
            EXPECT_EQ(kit.blocks[c][0], 7.0f) << "channel " << c << " was written";
        }
    }
    // The first note takes voice slot 1, as in the other tests.
    EXPECT_EQ(kit.Drum(10).voice[1].state, kVoicePending); // no voice advanced
}

// Before the first parameter call, processing writes silence on every channel but keeps queued
// notes, which then play at their own frame once running.
TEST(DrumCore, SilentUntilTheFirstParameterCall)
{
    Kit kit;
    EXPECT_EQ(kit.core->running, 0);
    kit.Note(36, 100, 5);
    EXPECT_EQ(kit.Process(), 0);
    for (int c = 0; c < kCoreChannels; ++c)
        EXPECT_EQ(kit.Energy(c), 0.0) << c;
    kit.Start();
    EXPECT_EQ(kit.core->running, 1);
    kit.Process();
    EXPECT_EQ(kit.blocks[2][4], 0.0f);
    EXPECT_TRUE(kit.SoundsFrom(2, 5)); // the hit keeps its frame
    // After CoreDestroy the output is silent, yet the voices stay Playing. CoreClear then resets
    // running to 0.
    CoreDestroy(kit.core.get());
    kit.Process();
    EXPECT_EQ(kit.Energy(0), 0.0);
    EXPECT_EQ(kit.Drum(10).voice[1].state, kVoicePlaying); // voices keep their state
    kit.core->running = 1;
    CoreClear(kit.core.get());
    EXPECT_EQ(kit.core->running, 0);
}

TEST(DrumCore, KickAtFrameTenSoundsInItsBusAndInMain)
{
    Kit kit;
    kit.Start();
    kit.Note(36, 100, 10);
    kit.Process();
    for (long f = 0; f < 10; ++f)
        EXPECT_EQ(kit.blocks[2][f], 0.0f);
    EXPECT_TRUE(kit.SoundsFrom(2, 10));
    // Only the kick bus (channels 2 and 3) sounds, so Main must equal it sample for sample, left
    // and right.
    EXPECT_EQ(kit.blocks[0], kit.blocks[2]);
    EXPECT_EQ(kit.blocks[1], kit.blocks[3]);
    for (int c = 4; c < kCoreChannels; ++c)
        EXPECT_EQ(kit.Energy(c), 0.0) << c;
}

TEST(DrumCore, NoteMapSendsEveryDrumToItsBus)
{
    struct NoteCase {
        long note;
        int id;
        Bus bus;
    };
    const NoteCase cases[] = {
        {36, 10, kKick},  {35, 11, kKick},  {38, 20, kSnare}, {40, 21, kSnare}, {31, 22, kElse},
        {37, 23, kElse},  {39, 24, kElse},  {42, 40, kHiHat}, {44, 41, kHiHat}, {46, 42, kHiHat},
        {56, 43, kHiHat}, {58, 44, kHiHat}, {49, 50, kCrash}, {57, 51, kCrash}, {52, 70, kCrash},
        {55, 71, kCrash}, {51, 60, kRide},  {59, 61, kRide},  {53, 62, kRide},  {41, 30, kToms},
        {43, 31, kToms},  {45, 32, kToms},  {47, 33, kToms},  {48, 34, kToms},
    };
    for (const NoteCase& c : cases) {
        Kit kit;
        kit.Start();
        EXPECT_EQ(kit.Note(c.note), 0);
        EXPECT_EQ(kit.Drum(c.id).voice[1].state, kVoicePending) << c.note;
        kit.Process();
        for (int bus = 1; bus < 8; ++bus) {
            // Bus b occupies channels 2b and 2b+1. Main (bus 0) is skipped, and exactly the mapped
            // bus must carry energy.
            const bool sounds = kit.Energy(2 * bus) + kit.Energy(2 * bus + 1) > 0.0;
            EXPECT_EQ(sounds, bus == c.bus) << "note " << c.note << " bus " << bus;
        }
    }
}

TEST(DrumCore, UnmappedNotesAndOtherStatusesPlayNothing)
{
    // Negative and huge pitches are accepted (return 0) but map to no drum.
    for (long note : {30l, 32l, 33l, 34l, 50l, 54l, 60l, 0l, 127l, -5l, 1l << 40}) {
        Kit kit;
        kit.Start();
        EXPECT_EQ(kit.Note(note), 0);
        kit.Process();
        EXPECT_EQ(kit.Energy(0) + kit.Energy(1), 0.0) << note;
    }
    Kit kit;
    kit.Start();
    // Status 128 (note-off) returns 0 and starts nothing.
    EXPECT_EQ(CoreEvent(kit.core.get(), 0, 128, -1, 0, 36, 100), 0);
    kit.Process();
    EXPECT_EQ(kit.Energy(0), 0.0);
}

// Voices fill slots 1, 2, 3 in turn even without Start. The key is noteId + 1 when noteId >= 0 (0
// gives 1, 41 gives 42), else the pitch.
TEST(DrumCore, KeysComeFromNoteIdsOrThePitch)
{
    Kit kit;
    kit.Note(38, 100, 0, -1);
    EXPECT_EQ(kit.Drum(20).voice[1].key, 38);
    kit.Note(38, 100, 0, 0);
    EXPECT_EQ(kit.Drum(20).voice[2].key, 1);
    kit.Note(38, 100, 0, 41);
    EXPECT_EQ(kit.Drum(20).voice[3].key, 42);
}

// Drum 42 is the open hi-hat (note 46). Closed (42) and pedal (44) notes with nonzero velocity
// choke it; velocity 0 and notes 56 and 58 do not.
TEST(DrumCore, ClosedAndPedalHiHatsChokeTheOpenOne)
{
    struct ChokeCase {
        long note, velocity;
        bool chokes;
    };
    const ChokeCase cases[] = {
        {42, 90, true}, {44, 60, true}, {42, 0, false}, {56, 90, false}, {58, 90, false}};
    for (const ChokeCase& c : cases) {
        Kit kit;
        kit.Start();
        kit.Note(46, 127);
        kit.Process();
        kit.Note(c.note, c.velocity, 20);
        DRUM& open = kit.Drum(42);
        // The choke acts at event time, pulling the voice's end below its length before any
        // processing.
        EXPECT_EQ(open.voice[1].end < open.voice[1].length, c.chokes) << c.note;
        kit.Process();
        kit.Process();
        EXPECT_EQ(open.voice[1].state == kVoiceFree, c.chokes) << c.note;
        if (c.chokes) {
            // The choking note starts no second voice on the open hi-hat.
            EXPECT_EQ(open.voice[2].key, 0);
            // 256 frames of the first block, plus 20 into the second, plus 127, gives 403.
            EXPECT_EQ(open.voice[1].position, kit.kFrames + 20 + 127); // 128 fade frames from frame 20
        }
    }
}

TEST(DrumCore, GroupSwitchesReloadTheirDrumsOnly)
{
    Kit kit;
    kit.Start();
    for (long note : {38l, 37l, 31l, 40l, 39l})
        kit.Note(note);
    // A short block moves the pending voices to Playing before the switch.
    kit.Process(16);
    EXPECT_EQ(CoreParameter(kit.core.get(), 0, 0, 152, 3), 0);
    EXPECT_EQ(kit.Drum(20).variation, 3);
    EXPECT_EQ(kit.Drum(23).variation, 3);
    EXPECT_EQ(kit.Drum(22).variation, 0);
    // Drum 22's voice is free afterwards even though its variation stays 0; 21 and 24 keep
    // sounding.
    for (int id : {20, 23, 22})
        EXPECT_EQ(kit.Drum(id).voice[1].state, kVoiceFree) << id;
    for (int id : {21, 24})
        EXPECT_EQ(kit.Drum(id).voice[1].state, kVoicePlaying) << id;

    struct GroupCase {
        long param;
        std::vector<int> ids;
    };
    // Each group parameter id with the drum ids whose variation it sets. These calls are made
    // without Start.
    const GroupCase groups[] = {
        {151, {10}},
        {153, {11}},
        {154, {21}},
        {155, {30, 31, 32, 33, 34}},
        {156, {40, 41, 42, 43, 44}},
        {157, {50, 51, 70, 71}},
        {158, {60, 61, 62}},
    };
    for (const GroupCase& g : groups) {
        Kit k;
        CoreParameter(k.core.get(), 0, 0, g.param, 2);
        for (const DRUM& d : k.core->drums) {
            const bool inGroup = std::find(g.ids.begin(), g.ids.end(), d.id) != g.ids.end();
            EXPECT_EQ(d.variation, inGroup ? 2 : 0) << g.param << " drum " << d.id;
        }
    }
    // Ids just outside 151..158 change no variation but still set running.
    for (long param : {150l, 159l}) {
        Kit k;
        CoreParameter(k.core.get(), 0, 0, param, 2);
        EXPECT_EQ(k.core->running, 1);
        for (const DRUM& d : k.core->drums)
            EXPECT_EQ(d.variation, 0);
    }
    Kit typed;
    CoreParameter(typed.core.get(), 0, 1, 151, 2);
    EXPECT_EQ(typed.Drum(10).variation, 0);
    EXPECT_EQ(typed.core->running, 1);
}

// Recreating resets multiOut (7 is stored as 1), running, variations, gains and voices. It keeps
// each drum's rrCounter, which is 2 after two kicks.
TEST(DrumCore, CreateSetsUpTheKitAndKeepsRoundRobins)
{
    Kit kit;
    kit.Start();
    CoreParameter(kit.core.get(), 0, 0, 155, 3);
    kit.Note(36);
    kit.Note(36);
    EXPECT_EQ(CoreCreate(kit.core.get(), 44100, 7), 0);
    EXPECT_EQ(kit.core->multiOut, 1);
    EXPECT_EQ(kit.core->running, 0);
    EXPECT_EQ(kit.Drum(30).variation, 0);
    EXPECT_EQ(kit.Drum(30).gain, 1.1f);
    EXPECT_EQ(kit.Drum(10).rrCounter, 2);
    EXPECT_EQ(kit.Drum(10).currentVoice, 0);
    for (const DrumVoice& v : kit.Drum(10).voice)
        EXPECT_EQ(v.state, kVoiceFree);
    static constexpr int kOrder[kCoreDrums] = {10, 20, 11, 21, 22, 23, 24, 40, 41, 42, 43, 44,
                                               50, 51, 60, 61, 62, 70, 71, 30, 31, 32, 33, 34};
    for (int i = 0; i < kCoreDrums; ++i)
        EXPECT_EQ(kit.core->drums[i].id, kOrder[i]);
}

// The comparison is exact, so Main must match, bit for bit, the float sum of buses 1 to 7 taken in
// this order, over 40 dense blocks.
TEST(DrumCore, MainIsTheSumOfTheGroupsInEveryBlock)
{
    Kit kit;
    kit.Start();
    for (int block = 0; block < 40; ++block) {
        for (long note = 31; note <= 59; note += 1 + block % 3)
            kit.Note(note, 20 + (note * 7 + block) % 108, (note * 13) % kit.kFrames);
        ASSERT_EQ(kit.Process(), 0);
        for (long f = 0; f < kit.kFrames; ++f)
            for (int side = 0; side < 2; ++side) {
                float sum = kit.blocks[2 + side][f];
                for (int bus = 2; bus < 8; ++bus)
                    sum += kit.blocks[2 * bus + side][f];
                ASSERT_EQ(kit.blocks[side][f], sum) << "block " << block << " frame " << f;
            }
    }
}

TEST(DrumCore, StereoModeMixesTheWholeKitIntoOnePair)
{
    // multiOut 0 gives stereo mode. The stereo kit is handed only channels 0 and 1 with a count of
    // 1, and its pair must match the multi kit's Main within 1e-6.
    Kit multi, stereo(0);
    multi.Start();
    stereo.Start();
    std::array<float*, kCoreChannels> pair{stereo.channels[0], stereo.channels[1]}; // the rest null
    for (int block = 0; block < 4; ++block) {
        for (long note : {36l, 38l, 42l, 49l, 51l, 45l, 37l})
            for (Kit* k : {&multi, &stereo})
                k->Note(note, 100, block * 10);
        ASSERT_EQ(multi.Process(), 0);
        ASSERT_EQ(CoreProcess(stereo.core.get(), pair.data(), nullptr, Kit::kFrames, 1), 0);
        for (long f = 0; f < Kit::kFrames; ++f)
            EXPECT_NEAR(stereo.blocks[0][f], multi.blocks[0][f], 1e-6) << f;
    }
    for (int c = 2; c < kCoreChannels; ++c)
        EXPECT_EQ(stereo.blocks[c][0], 7.0f);
    float* missing[2] = {stereo.channels[0], nullptr};
    // A null right channel in stereo mode gives -2.
    EXPECT_EQ(CoreProcess(stereo.core.get(), missing, nullptr, 16, 1), -2);
}

TEST(DrumCore, EmptyBlocksLeaveVoicesPending)
{
    Kit kit;
    kit.Start();
    kit.Note(36, 100, 30);
    // Zero and negative frame counts return 0, write nothing (7.0f survives) and leave the note
    // pending.
    EXPECT_EQ(kit.Process(0), 0);
    EXPECT_EQ(kit.Process(-4), 0);
    EXPECT_EQ(kit.blocks[0][0], 7.0f);
    kit.Process();
    EXPECT_TRUE(kit.SoundsFrom(2, 0)); // began at frame 0 of the next rendered block
}

} // namespace
