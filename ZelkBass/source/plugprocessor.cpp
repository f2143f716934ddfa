/*
 * Runs the bass engine as a host audio effect. Parameter changes land in double fields. Each
 * process call pushes them into the CORE record with CoreParameter, runs CoreProcess on the main
 * bus, and sends the record's block peaks back to the host as meter values. setActive creates or
 * destroys the engine's buffers from the process setup. The state stream carries bypass plus six
 * values in savedValues order.
 */
#include "plugprocessor.h"

#include "../include/plugids.h"
#include "corerecover.h"
#include "modstatus.h"
#include "plugparameter.h"

#include "shell/busarrangement.h"
#include "shell/denormalguard.h"
#include "shell/effectblock.h"
#include "shell/effectstate.h"
#include "shell/normalized.h"
#include "shell/parameterintake.h"
#include "shell/setupvalues.h"

#include <cstring>

namespace Steinberg {
namespace Vst {
namespace ZelkBass {

using Zelk::loadSwitch;
using Zelk::loadValue;
using Zelk::storeSwitch;
using Zelk::storeValue;

namespace {

// The engine is mono; a stereo output carries the first channel twice.
constexpr long kEngineChannels = 1;

// Output parameter changes are normalized values: a peak above full scale
// (or an infinite one from a broken input) shows as full scale.
double meterValue(float peak)
{
    // NaN and non-positive peaks read 0; the negated comparison is what catches NaN.
    if (!(peak > 0.0f))
        return 0.0;
    return peak < 1.0f ? static_cast<double>(peak) : 1.0;
}

float narrowed(double& field)
{
    return static_cast<float>(loadValue(field));
}

} // namespace

PlugProcessor::PlugProcessor()
{
    // CoreCreate and CoreDestroy expect a zeroed or created record, so the engine starts with null
    // buffers.
    std::memset(&core, 0, sizeof core);
    setControllerClass(MyControllerUID);
}

PlugProcessor::~PlugProcessor()
{
    // Hosts that drop an active processor still get its buffers back; on a
    // destroyed or zeroed record this releases nothing.
    CoreDestroy(&core);
}

FUnknown* PlugProcessor::createInstance(void*)
{
    return static_cast<IAudioProcessor*>(new PlugProcessor);
}

tresult PLUGIN_API PlugProcessor::initialize(FUnknown* context)
{
    storeSwitch(bypass, false);
    storeValue(directValue, kInitialDirect);
    storeValue(subValue, kInitialSub);
    storeValue(driveValue, kInitialDrive);
    storeValue(gainValue, kInitialGain);
    storeValue(conturValue, kInitialContur);
    storeValue(cabinetValue, kInitialCabinet);
    // Releases whatever a previous activation left before zeroing, so the memset drops no buffers.
    CoreDestroy(&core);
    std::memset(&core, 0, sizeof core);

    if (AudioEffect::initialize(context) != kResultOk)
        return kResultFalse;

    // Stereo in and out; the mono engine reads the first input channel and writes its result to
    // every output channel it is given.
    addAudioInput(u"AudioInput", SpeakerArr::kStereo, kMain, BusInfo::kDefaultActive);
    addAudioOutput(u"AudioOutput", SpeakerArr::kStereo, kMain, BusInfo::kDefaultActive);
    return kResultOk;
}

// Engine buffers exist only while active: activation sizes them from the current process setup,
// and deactivation frees them.
tresult PLUGIN_API PlugProcessor::setActive(TBool state)
{
    // CoreCreate releases the buffers of an earlier activation itself.
    if (state)
        CoreCreate(&core, Zelk::maxBlockSize(processSetup.maxSamplesPerBlock), kEngineChannels,
                   Zelk::wholeSampleRate(processSetup.sampleRate));
    else
        CoreDestroy(&core);
    return AudioEffect::setActive(state);
}

tresult PLUGIN_API PlugProcessor::setBusArrangements(SpeakerArrangement* inputs, int32 numIns,
                                                     SpeakerArrangement* outputs, int32 numOuts)
{
    // Refuses any layout isEffectArrangement rejects before the base class stores it.
    if (!Zelk::isEffectArrangement(inputs, numIns, outputs, numOuts))
        return kResultFalse;
    return AudioEffect::setBusArrangements(inputs, numIns, outputs, numOuts);
}

void PlugProcessor::takeParameters(IParameterChanges* changes)
{
    Zelk::takeLastPoints(changes, [this](ParamID id, double value) {
        switch (id) {
        // A normalized bypass above 0.5 means on.
        case kBypassId: storeSwitch(bypass, value > 0.5); break;
        case kDirectId: storeValue(directValue, value); break;
        case kSubId: storeValue(subValue, value); break;
        case kDriveId: storeValue(driveValue, value); break;
        case kGainId: storeValue(gainValue, value); break;
        case kConturId: storeValue(conturValue, value); break;
        case kCabinetId: storeValue(cabinetValue, value); break;
        default: break;
        }
    });
}

// Called every block, so the filters are redesigned and the cabinet taps recopied from the current
// values each time.
void PlugProcessor::updateEngine(bool bypassed)
{
    CoreParameter(&core, bypassed ? 1 : 0, narrowed(directValue), narrowed(subValue), narrowed(driveValue),
                  narrowed(gainValue), narrowed(conturValue), narrowed(cabinetValue));
}

void PlugProcessor::writeMeters(IParameterChanges* changes)
{
    Zelk::writeMeter(changes, kPeakMeterAId, meterValue(core.inPeak));
    Zelk::writeMeter(changes, kPeakMeterBId, meterValue(core.outPeak));
}

tresult PLUGIN_API PlugProcessor::process(ProcessData& data)
{
    // Lives for the whole call, so every sample computed below runs under the guard.
    const Zelk::DenormalGuard denormalGuard;
    takeParameters(data.inputParameterChanges);

    // Without main audio, parameter changes are still taken, but the engine does not run and no
    // meters are written.
    if (!Zelk::hasMainAudio(data))
        return kResultOk;

    const bool bypassed = loadSwitch(bypass);
    updateEngine(bypassed);

    // Only 32-bit samples reach the engine. CoreProcess clears the peaks before it checks its
    // buffers, so a failed call meters 0 and the output is silenced.
    if (data.symbolicSampleSize == kSample32) {
        const AudioBusBuffers& in = data.inputs[0];
        const AudioBusBuffers& out = data.outputs[0];
        // The engine writes as many output channels as it is told to.
        if (CoreProcess(&core, out.channelBuffers32, in.channelBuffers32, data.numSamples,
                        Zelk::mainChannels(in, out)) != kBassOk)
            Zelk::silenceMainOutput(data);
        CoreRecover(&core);
    }

    // Bypass copies through without metering. This also clears peaks left from an earlier block
    // when the engine did not run.
    if (bypassed)
        core.inPeak = core.outPeak = 0.0f;

    writeMeters(data.outputParameterChanges);
    return kResultOk;
}

std::array<double*, 6> PlugProcessor::savedValues()
{
    return {&directValue, &subValue, &driveValue, &gainValue, &conturValue, &cabinetValue};
}

// Fields change only after the whole stream has been read successfully, so a failed read keeps the
// current values.
tresult PLUGIN_API PlugProcessor::setState(IBStream* state)
{
    bool bypassed = false;
    std::array<double, 6> values{};
    if (!Zelk::readEffectState(state, bypassed, values))
        return kResultFalse;

    storeSwitch(bypass, bypassed);
    const auto fields = savedValues();
    for (size_t i = 0; i < fields.size(); ++i)
        storeValue(*fields[i], values[i]);
    return kResultOk;
}

// Writes bypass, then the six values in savedValues order, the order setState reads back.
tresult PLUGIN_API PlugProcessor::getState(IBStream* state)
{
    std::array<double, 6> values{};
    const auto fields = savedValues();
    for (size_t i = 0; i < fields.size(); ++i)
        values[i] = loadValue(*fields[i]);
    return Zelk::writeEffectState(state, loadSwitch(bypass), values) ? kResultOk : kResultFalse;
}

} // namespace ZelkBass
} // namespace Vst
} // namespace Steinberg
