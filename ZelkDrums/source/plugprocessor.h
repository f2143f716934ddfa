#pragma once

#include "plugcore.h"
#include "ratebank.h"
#include "../include/plugids.h"

#include "vst3/audioeffect.h"

#include "pluginterfaces/vst/ivstevents.h"

#include <atomic>
#include <memory>

namespace Steinberg {
namespace Vst {
namespace ZelkDrums {

class PlugProcessor : public AudioEffect {
public:
    PlugProcessor();

    static FUnknown* createInstance(void* context);

    tresult PLUGIN_API initialize(FUnknown* context) override;
    tresult PLUGIN_API terminate() override;
    tresult PLUGIN_API setupProcessing(ProcessSetup& setup) override;
    tresult PLUGIN_API setActive(TBool state) override;
    tresult PLUGIN_API setState(IBStream* state) override;
    tresult PLUGIN_API getState(IBStream* state) override;
    tresult PLUGIN_API setBusArrangements(SpeakerArrangement* inputs, int32 numIns,
                                          SpeakerArrangement* outputs, int32 numOuts) override;
    tresult PLUGIN_API process(ProcessData& data) override;

    // Brings the engine in line with parameter 101 to 107; others do nothing.
    int32 SetupCoreParameter(int32 id);

private:
    double value(int index);
    void store(int index, double normalized);
    // The whole kit of parameter 101, then the stored variations over it.
    void applyStoredValues();
    // Each returns the ids to report back, as bits (id - 101): the kit's
    // variations and what keys changed.
    uint32 takeParameters(IParameterChanges* changes);
    uint32 takeEvents(IEventList* events, bool& noteSeen);
    uint32 takeNoteOn(const NoteOnEvent& note, int32 sampleOffset);
    // The reported ids, then the velocity of the block's last note event.
    void report(IParameterChanges* output, uint32 echoes, bool noteSeen);
    // The bank for the rate, kept from one activation to the next; false when refused.
    bool holdBank(double sampleRate);
    void letGoOfBank();
    // Sixteen channels of the block size, or nothing when that size is refused.
    bool allocateChannels(int32 maxSamplesPerBlock);
    void releaseChannels();
    float* channel(int index);
    // Renders into the own channels, then copies them to the host's.
    void render(ProcessData& data);

    double paramValue[kStoredParams] = {};
    float lastVelocity = 0.0f;
    CORE core;

    // A state load runs on the host's thread while process may run on the
    // audio thread: the load only stores its values and raises this flag, and
    // process brings the engine in line at the start of its next block.
    double loadedValue[kStoredParams] = {};
    std::atomic<bool> statePending{false};

    // The engine renders into these, never into the host's buffers: hosts may
    // point several outputs at one buffer, and Main is summed from the groups.
    // Sized at activation; none while inactive or after a refused activation.
    std::unique_ptr<float[]> channels;
    int32 channelFrames = 0;

    // The recordings at the host's rate; the engine's drums point into it.
    // It changes only while inactive.
    RateBank bank;
    bool active = false;
};

} // namespace ZelkDrums
} // namespace Vst
} // namespace Steinberg
