/*
 * Declares the effect processor. Host values live as normalized doubles, and process carries them
 * through takeParameters, updateEngine and writeMeters around the CORE record. savedValues ties
 * six of the values to the state stream.
 */
#pragma once

#include "plugcore.h"

#include "vst3/audioeffect.h"

#include <array>

namespace Steinberg {
namespace Vst {
namespace ZelkBass {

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
    void updateEngine(bool bypassed);
    void writeMeters(IParameterChanges* changes);
    // The normalized values of the state stream, in stream order after bypass.
    std::array<double*, 6> savedValues();

    bool bypass = false;
    // Normalized 0 .. 1 as the host sends them; CoreParameter clamps them after narrowing.
    double directValue = 0;
    double subValue = 0;
    double driveValue = 0;
    double gainValue = 0;
    double conturValue = 0;
    double cabinetValue = 0;
    // Held by value. It is zeroed in the constructor and in initialize, has buffers only while
    // active, and is released by the destructor.
    CORE core;
};

} // namespace ZelkBass
} // namespace Vst
} // namespace Steinberg
