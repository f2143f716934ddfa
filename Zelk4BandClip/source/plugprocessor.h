/*
 * Declares the processor: a host-facing AudioEffect over one CORE engine record. The private
 * helpers split process() into parameter intake, the engine update, learned-limit adoption and
 * meter output. The fields keep host values normalized between calls, and the engine reads
 * converted copies of them.
 */
#pragma once

#include "plugcore.h"

#include "vst3/audioeffect.h"

#include <array>

namespace Steinberg {
namespace Vst {
namespace Zelk4BandClip {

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

private:
    void takeParameters(IParameterChanges* changes);
    void updateEngine(bool bypassed, bool learning);
    void adoptLearnedLimits();
    void writeMeters(IParameterChanges* changes, bool learned);
    // Pointers into this object, valid for its lifetime. Index order matches kLimitIds and the
    // engine's band arrays.
    std::array<double*, 4> limitValues(); // low, mid-low, mid-high, high
    // The normalized values of the state stream, in stream order after bypass.
    std::array<double*, 8> savedValues();

    // Written from host parameter changes or state, and read once per block in process().
    bool bypass = false;
    bool learn = false;
    // Normalized values as the host sends them. They are converted to engine units only in
    // updateEngine.
    double gainValue = 0;
    double lowValue = 0;
    double midLowValue = 0;
    double midHiValue = 0;
    double highValue = 0;
    double softValue = 0;
    double bandValue = 0;
    double displayValue = 0;
    // Owned by this object. It holds buffers between CoreCreate in setActive and the matching
    // CoreDestroy.
    CORE core;
    // Passed to releaseEngine and followActivation so CoreDestroy runs only for an engine that was
    // created.
    bool coreActive = false;
};

} // namespace Zelk4BandClip
} // namespace Vst
} // namespace Steinberg
