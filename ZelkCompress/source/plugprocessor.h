#pragma once

#include "bypassdelay.h"
#include "plugcore.h"

#include "vst3/audioeffect.h"

#include <array>
#include <cstdint>

namespace Steinberg {
namespace Vst {
namespace ZelkCompress {

class PlugProcessor : public AudioEffect {
public:
    PlugProcessor();
    ~PlugProcessor() override;

    static FUnknown* createInstance(void* context);

    tresult PLUGIN_API initialize(FUnknown* context) override;
    tresult PLUGIN_API setActive(TBool state) override;
    tresult PLUGIN_API setState(IBStream* state) override;
    tresult PLUGIN_API getState(IBStream* state) override;
    tresult PLUGIN_API setBusArrangements(SpeakerArrangement* inputs, int32 numIns,
                                          SpeakerArrangement* outputs, int32 numOuts) override;
    tresult PLUGIN_API process(ProcessData& data) override;
    // The engine's delay ring: 256 frames in stereo, 512 samples in mono.
    uint32 PLUGIN_API getLatencySamples() override;

private:
    void takeParameters(IParameterChanges* changes);
    void updateEngine(bool bypassed);
    // The block's audio through the engine, or, bypassed, delayed as much as
    // the engine delays it; the engine's status.
    long processAudio(ProcessData& data, bool bypassed);
    void writeMeters(IParameterChanges* changes);
    // The normalized values of the state stream, in stream order after bypass.
    std::array<double*, 9> savedValues();

    double gainValue = 0;
    double limitValue = 0;
    double ratioValue = 0;
    double attackValue = 0;
    double decayValue = 0;
    double kneeValue = 0;
    double rmsValue = 0;
    double peekValue = 0;
    double displayValue = 0;
    bool bypass = false;
    // The host's rate, for attack and release; the engine itself runs its
    // histories and ring at a fixed rate.
    int64_t hostSampleRate = 0;
    CORE core;
    bool coreActive = false;
    BypassDelay bypassDelay;
};

} // namespace ZelkCompress
} // namespace Vst
} // namespace Steinberg
