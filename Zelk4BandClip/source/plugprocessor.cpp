/*
 * Runs the four-band clipping engine for the host. Parameter changes arrive in process(), are kept
 * as normalized doubles, and are converted to engine units by updateEngine before each CoreProcess
 * call. After the audio, the whole engine record is sent to the controller, and band peaks go out
 * as output parameter changes. In learn mode the engine's learned peaks overwrite the four limit
 * values. The engine is created on activation and destroyed on deactivation, in initialize and in
 * the destructor, with coreActive deciding whether a destroy is due. The saved state is the bypass
 * switch followed by eight normalized values.
 */
#include "plugprocessor.h"

#include "corerecover.h"
#include "plugparameter.h"
#include "../include/plugids.h"

#include "shell/busarrangement.h"
#include "shell/denormalguard.h"
#include "shell/effectblock.h"
#include "shell/effectstate.h"
#include "shell/enginelifetime.h"
#include "shell/messages.h"
#include "shell/normalized.h"
#include "shell/parameterintake.h"
#include "shell/setupvalues.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace Steinberg {
namespace Vst {
namespace Zelk4BandClip {

using Zelk::loadSwitch;
using Zelk::loadValue;
using Zelk::storeSwitch;
using Zelk::storeValue;

namespace {

// Index i of both arrays names the same band as index i of limitValues() and of the engine's
// bandPeak and learnedPeak arrays.
constexpr ParamID kBandPeakIds[4] = {kLowPeakId, kMidLowPeakId, kMidHiPeakId, kHighPeakId};
constexpr ParamID kLimitIds[4] = {kLowId, kMidLowId, kMidHiId, kHighId};

} // namespace

PlugProcessor::PlugProcessor()
{
    // The engine record starts as defined zero bytes before any CoreCreate fills it.
    std::memset(&core, 0, sizeof core);
    setControllerClass(MyControllerUID);
}

PlugProcessor::~PlugProcessor()
{
    // Hosts that drop an active processor still get its buffers back.
    Zelk::releaseEngine(coreActive, [this] { CoreDestroy(&core); });
}

FUnknown* PlugProcessor::createInstance(void*)
{
    return static_cast<IAudioProcessor*>(new PlugProcessor);
}

// Re-initializing returns every stored value to the registered defaults. The learn switch is left
// as it was.
tresult PLUGIN_API PlugProcessor::initialize(FUnknown* context)
{
    storeSwitch(bypass, false);
    storeValue(gainValue, kInitialGain);
    storeValue(lowValue, kInitialLimit);
    storeValue(midLowValue, kInitialLimit);
    storeValue(midHiValue, kInitialLimit);
    storeValue(highValue, kInitialLimit);
    storeValue(softValue, kInitialSoft);
    storeValue(bandValue, 0.0);
    storeValue(displayValue, 0.0);
    // The live engine is released before the memset, so its buffers are freed rather than lost
    // when the record is cleared.
    Zelk::releaseEngine(coreActive, [this] { CoreDestroy(&core); });
    std::memset(&core, 0, sizeof core);

    if (AudioEffect::initialize(context) != kResultOk)
        return kResultFalse;

    // A single stereo main bus each way. setBusArrangements refuses arrangements that
    // isEffectArrangement rejects.
    addAudioInput(u"AudioInput", SpeakerArr::kStereo, kMain, BusInfo::kDefaultActive);
    addAudioOutput(u"AudioOutput", SpeakerArr::kStereo, kMain, BusInfo::kDefaultActive);
    return kResultOk;
}

tresult PLUGIN_API PlugProcessor::setActive(TBool state)
{
    // The controller is told of the state first. followActivation then receives coreActive with
    // one callback that creates the engine and one that destroys it.
    Zelk::sendActiveState(*this, state);
    Zelk::followActivation(
        state, coreActive,
        [this] {
            // The engine is sized from processSetup, so setupProcessing must have run before
            // activation. It gets 2 channels.
            CoreCreate(&core, Zelk::maxBlockSize(processSetup.maxSamplesPerBlock), 2,
                       Zelk::wholeSampleRate(processSetup.sampleRate));
        },
        [this] { CoreDestroy(&core); });
    return AudioEffect::setActive(state);
}

tresult PLUGIN_API PlugProcessor::setBusArrangements(SpeakerArrangement* inputs, int32 numIns,
                                                     SpeakerArrangement* outputs, int32 numOuts)
{
    if (!Zelk::isEffectArrangement(inputs, numIns, outputs, numOuts))
        return kResultFalse;
    return AudioEffect::setBusArrangements(inputs, numIns, outputs, numOuts);
}

void PlugProcessor::takeParameters(IParameterChanges* changes)
{
    // Switches count as on above 0.5. Other values are stored still normalized and converted only
    // in updateEngine. Meter ids and unknown ids fall to default and are ignored.
    Zelk::takeLastPoints(changes, [this](ParamID id, double value) {
        switch (id) {
        case kBypassId: storeSwitch(bypass, value > 0.5); break;
        case kLearnId: storeSwitch(learn, value > 0.5); break;
        case kGainId: storeValue(gainValue, value); break;
        case kLowId: storeValue(lowValue, value); break;
        case kMidLowId: storeValue(midLowValue, value); break;
        case kMidHiId: storeValue(midHiValue, value); break;
        case kHighId: storeValue(highValue, value); break;
        case kSoftId: storeValue(softValue, value); break;
        case kBandId: storeValue(bandValue, value); break;
        case kDisplayId: storeValue(displayValue, value); break;
        default: break;
        }
    });
}

// Runs every block with audio, so each change reaches the engine on the next block. Soft is passed
// as its raw normalized value. Band goes as an index from 0 to 4.
void PlugProcessor::updateEngine(bool bypassed, bool learning)
{
    CoreParameter(&core, bypassed ? 1 : 0, learning ? 1 : 0, gainFromNormalized(loadValue(gainValue)),
                  limitFromNormalized(loadValue(lowValue)), limitFromNormalized(loadValue(midLowValue)),
                  limitFromNormalized(loadValue(midHiValue)), limitFromNormalized(loadValue(highValue)),
                  static_cast<float>(loadValue(softValue)), bandFromNormalized(loadValue(bandValue)));
}

std::array<double*, 4> PlugProcessor::limitValues()
{
    return {&lowValue, &midLowValue, &midHiValue, &highValue};
}

// The learned peaks become normalized limit values. A peak of 0.5 stores 0.4, which the next
// updateEngine maps to 0.4 * 0.8 + 0.2 = 0.52.
void PlugProcessor::adoptLearnedLimits()
{
    const auto limits = limitValues();
    for (int band = 0; band < 4; ++band)
        storeValue(*limits[band], learnedLimit(core.learnedPeak[band]));
}

// Reads the band peaks after process() may have zeroed them for bypass. The limit values are
// written only on blocks that learned.
void PlugProcessor::writeMeters(IParameterChanges* changes, bool learned)
{
    for (int band = 0; band < 4; ++band)
        Zelk::writeMeter(changes, kBandPeakIds[band], core.bandPeak[band].value);
    if (learned) {
        // Hosts show the learned limits as values of the limit parameters.
        const auto limits = limitValues();
        for (int band = 0; band < 4; ++band)
            Zelk::writeMeter(changes, kLimitIds[band], loadValue(*limits[band]));
    }
}

tresult PLUGIN_API PlugProcessor::process(ProcessData& data)
{
    // The guard covers the whole call, including parameter intake and meter writing.
    const Zelk::DenormalGuard denormalGuard;
    // Parameters are taken before the audio check, so changes sent on calls without main audio are
    // still stored.
    takeParameters(data.inputParameterChanges);

    if (!Zelk::hasMainAudio(data))
        return kResultOk;

    const bool bypassed = loadSwitch(bypass);
    const bool learning = loadSwitch(learn);
    updateEngine(bypassed, learning);

    // Only 32-bit buffers reach the engine. For other sample sizes the output is left untouched,
    // but the engine image and meters are still sent.
    if (data.symbolicSampleSize == kSample32) {
        const AudioBusBuffers& in = data.inputs[0];
        const AudioBusBuffers& out = data.outputs[0];
        // Any result other than kCoreOk silences the main output for this block. CoreRecover runs
        // after every 32-bit block whatever the result.
        if (CoreProcess(&core, out.channelBuffers32, in.channelBuffers32, data.numSamples,
                        Zelk::mainChannels(in, out)) != kCoreOk)
            Zelk::silenceMainOutput(data);
        CoreRecover(&core);
    }

    // The image is taken before bypass zeroes the peaks, so the controller sees this block's peaks
    // even while bypassed.
    Zelk::sendEngineImage(*this, &core, sizeof core);

    if (bypassed) {
        core.inPeak = 0;
        core.outPeak = 0;
        for (auto& peak : core.bandPeak)
            peak.value = 0;
    }

    // Learned limits become the processor's own, so that what it applies and
    // saves is what the host shows (hosts do not echo them back). A bypassed
    // engine hears nothing, so it learns nothing and keeps the limits.
    const bool learned = learning && !bypassed;
    // Adopting happens before writeMeters, so the limit values written to the host are the ones
    // just learned.
    if (learned)
        adoptLearnedLimits();
    writeMeters(data.outputParameterChanges, learned);
    return kResultOk;
}

// The order here is the state stream order. learn is not saved.
std::array<double*, 8> PlugProcessor::savedValues()
{
    return {&gainValue, &lowValue,  &midLowValue, &midHiValue,
            &highValue, &softValue, &bandValue,   &displayValue};
}

// Everything is read into locals first, so a failed read leaves every stored value unchanged.
tresult PLUGIN_API PlugProcessor::setState(IBStream* state)
{
    bool bypassed = false;
    std::array<double, 8> values{};
    if (!Zelk::readEffectState(state, bypassed, values))
        return kResultFalse;

    storeSwitch(bypass, bypassed);
    const auto fields = savedValues();
    // Keeps the field list and the stream's value count the same length.
    static_assert(std::size(fields) == std::size(values));
    for (size_t i = 0; i < fields.size(); ++i)
        storeValue(*fields[i], values[i]);
    return kResultOk;
}

tresult PLUGIN_API PlugProcessor::getState(IBStream* state)
{
    std::array<double, 8> values{};
    const auto fields = savedValues();
    for (size_t i = 0; i < fields.size(); ++i)
        values[i] = loadValue(*fields[i]);
    // Bypass is written ahead of the eight values, the same layout setState reads.
    return Zelk::writeEffectState(state, loadSwitch(bypass), values) ? kResultOk : kResultFalse;
}

} // namespace Zelk4BandClip
} // namespace Vst
} // namespace Steinberg
