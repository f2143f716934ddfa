/*
 * Implements the compressor's audio processor around the C engine held in core. Each block, host
 * parameter changes are stored as normalized values, pushed through the Core mapping functions
 * into the engine, and the audio runs through the engine. When bypassed, the audio is instead
 * delayed to match the engine's latency. The processor then publishes the engine struct as an
 * image and writes three meter values. Engine buffers exist only while active: setActive creates
 * or destroys them through followActivation, with coreActive tracking which, and initialize and
 * the destructor release them. State is the bypass flag followed by the nine values in savedValues
 * order.
 */
#include "plugprocessor.h"

#include "coremapping.h"
#include "levelscale.h"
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

#include <cstring>

namespace Steinberg {
namespace Vst {
namespace ZelkCompress {

using Zelk::loadSwitch;
using Zelk::loadValue;
using Zelk::storeSwitch;
using Zelk::storeValue;

namespace {

// Histories and ring run at this rate whatever the host's rate is.
constexpr long kEngineRate = 44100;
// The engine is always created with two channels, whatever the bus arrangement.
constexpr long kEngineChannels = 2;

// Meter scales in dB: the levels from -36 to +12, the reduction down to -18.
constexpr float kLevelTop = 12.0f, kLevelBottom = -36.0f;
constexpr float kReductionTop = 0.0f, kReductionBottom = -18.0f;

} // namespace

PlugProcessor::PlugProcessor()
{
    // Zeroing gives every engine field a defined value before any CoreCreate.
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

tresult PLUGIN_API PlugProcessor::initialize(FUnknown* context)
{
    storeSwitch(bypass, false);
    storeValue(gainValue, kInitialGain);
    storeValue(limitValue, kInitialLimit);
    storeValue(ratioValue, kInitialRatio);
    storeValue(attackValue, kInitialAttack);
    storeValue(decayValue, kInitialDecay);
    storeValue(kneeValue, 0.0);
    storeValue(rmsValue, 0.0);
    storeValue(peekValue, kInitialPeek);
    storeValue(displayValue, 0.0);
    // Any engine from an earlier activation is freed and core zeroed, so re-initializing starts
    // like a new object.
    Zelk::releaseEngine(coreActive, [this] { CoreDestroy(&core); });
    std::memset(&core, 0, sizeof core);

    // The defaults above are already stored, even if base initialization fails.
    if (AudioEffect::initialize(context) != kResultOk)
        return kResultFalse;

    addAudioInput(u"AudioInput", SpeakerArr::kStereo, kMain, BusInfo::kDefaultActive);
    addAudioOutput(u"AudioOutput", SpeakerArr::kStereo, kMain, BusInfo::kDefaultActive);
    return kResultOk;
}

tresult PLUGIN_API PlugProcessor::setActive(TBool state)
{
    Zelk::sendActiveState(*this, state);
    // The rate is read only on activation. Attack and decay sample counts in updateEngine depend
    // on it.
    if (state)
        hostSampleRate = CoreHostRate(processSetup.sampleRate);
    Zelk::followActivation(
        state, coreActive,
        [this] {
            CoreCreate(&core, 0, kEngineChannels, kEngineRate);
            // Clearing the delay keeps a fresh activation from replaying audio from before it.
            bypassDelay.clear();
        },
        [this] { CoreDestroy(&core); });
    return AudioEffect::setActive(state);
}

tresult PLUGIN_API PlugProcessor::setBusArrangements(SpeakerArrangement* inputs, int32 numIns,
                                                     SpeakerArrangement* outputs, int32 numOuts)
{
    // Returning kResultFalse leaves the current arrangement in place.
    if (!Zelk::isEffectArrangement(inputs, numIns, outputs, numOuts))
        return kResultFalse;
    return AudioEffect::setBusArrangements(inputs, numIns, outputs, numOuts);
}

uint32 PLUGIN_API PlugProcessor::getLatencySamples()
{
    const AudioBus* input = getAudioInput(0);
    if (!input)
        return 0;
    // Latency follows the input bus's current channel count, so it changes with the arrangement.
    // Without an input bus it is 0.
    return static_cast<uint32>(CoreDelayFrames(SpeakerArr::getChannelCount(input->getArrangement())));
}

void PlugProcessor::takeParameters(IParameterChanges* changes)
{
    // Any ID not listed below is ignored.
    Zelk::takeLastPoints(changes, [this](ParamID id, double value) {
        switch (id) {
        // Any value above one half, for example 0.6, turns bypass on.
        case kBypassId: storeSwitch(bypass, value > 0.5); break;
        case kGainId: storeValue(gainValue, value); break;
        case kLimitId: storeValue(limitValue, value); break;
        case kRatioId: storeValue(ratioValue, value); break;
        case kAttackId: storeValue(attackValue, value); break;
        case kDecayId: storeValue(decayValue, value); break;
        case kKneeId: storeValue(kneeValue, value); break;
        case kRmsId: storeValue(rmsValue, value); break;
        case kPeekId: storeValue(peekValue, value); break;
        case kDisplayId: storeValue(displayValue, value); break;
        default: break;
        }
    });
}

void PlugProcessor::updateEngine(bool bypassed)
{
    // This runs every block, so changes take effect per block. The peek and display values are
    // stored and saved but not passed to the engine.
    CoreParameter(&core, bypassed ? 1 : 0, CoreSwitchOf(loadValue(rmsValue)),
                  CoreSwitchOf(loadValue(kneeValue)), CoreGainOf(loadValue(gainValue)),
                  CoreThresholdOf(loadValue(limitValue)), CoreSlopeOf(loadValue(ratioValue)),
                  CoreAttackSamplesOf(loadValue(attackValue), hostSampleRate),
                  CoreDecaySamplesOf(loadValue(decayValue), hostSampleRate));
}

long PlugProcessor::processAudio(ProcessData& data, bool bypassed)
{
    const AudioBusBuffers& in = data.inputs[0];
    const AudioBusBuffers& out = data.outputs[0];
    const long frames = data.numSamples;
    const long channels = Zelk::mainChannels(in, out);
    if (!bypassed) {
        // before the engine writes outputs that may be the inputs
        bypassDelay.feed(in.channelBuffers32, frames, channels);
        return CoreProcess(&core, out.channelBuffers32, in.channelBuffers32, frames, channels);
    }
    // The ring is fed with input before CoreProcess runs with the bypass flag already set by
    // updateEngine.
    CoreFeedRing(&core, in.channelBuffers32, frames, channels);
    const long status = CoreProcess(&core, out.channelBuffers32, in.channelBuffers32, frames, channels);
    // the engine has copied the input to the output; the output keeps time
    if (status == 0)
        bypassDelay.pass(out.channelBuffers32, frames, channels);
    return status;
}

void PlugProcessor::writeMeters(IParameterChanges* changes)
{
    Zelk::writeMeter(changes, kInputLevelMeterId, float_to_db_scale(core.inPeak, kLevelTop, kLevelBottom));
    Zelk::writeMeter(changes, kOutputLevelMeterId, float_to_db_scale(core.outPeak, kLevelTop, kLevelBottom));
    // The reduction is one minus the scaled value, so this meter moves opposite to the scale of
    // gainMeter.
    Zelk::writeMeter(changes, kGainReductionMeterId,
                     1.0f - float_to_db_scale(core.gainMeter, kReductionTop, kReductionBottom));
}

tresult PLUGIN_API PlugProcessor::process(ProcessData& data)
{
    const Zelk::DenormalGuard denormalGuard;
    // Changes are taken before the audio check, so they are stored even for blocks without main
    // audio.
    takeParameters(data.inputParameterChanges);

    if (!Zelk::hasMainAudio(data))
        return kResultOk;

    const bool bypassed = loadSwitch(bypass);
    updateEngine(bypassed);

    // Only 32-bit blocks are processed. For any other sample size, this code leaves the output
    // untouched.
    if (data.symbolicSampleSize == kSample32 && processAudio(data, bypassed) != 0)
        Zelk::silenceMainOutput(data);

    // A bypassed block shows no levels and no reduction, in the image too.
    if (bypassed) {
        // These are cleared after processing, so the image and the meters sent below both see the
        // zeros.
        core.outPeak = 0.0f;
        core.gainMeter = 1.0f;
        core.inPeak = 0.0f;
    }

    Zelk::sendEngineImage(*this, &core, sizeof core);
    writeMeters(data.outputParameterChanges);
    return kResultOk;
}

std::array<double*, 9> PlugProcessor::savedValues()
{
    // This order is the state stream's layout after bypass. Reordering it would misread saved
    // states.
    return {&gainValue, &limitValue, &ratioValue, &attackValue, &decayValue,
            &kneeValue, &rmsValue,   &peekValue,  &displayValue};
}

tresult PLUGIN_API PlugProcessor::setState(IBStream* state)
{
    bool bypassed = false;
    std::array<double, 9> values{};
    // A failed read returns before any store, so the current values stay as they are.
    if (!Zelk::readEffectState(state, bypassed, values))
        return kResultFalse;

    storeSwitch(bypass, bypassed);
    const auto fields = savedValues();
    for (size_t i = 0; i < fields.size(); ++i)
        storeValue(*fields[i], values[i]);
    return kResultOk;
}

tresult PLUGIN_API PlugProcessor::getState(IBStream* state)
{
    std::array<double, 9> values{};
    const auto fields = savedValues();
    for (size_t i = 0; i < fields.size(); ++i)
        values[i] = loadValue(*fields[i]);
    return Zelk::writeEffectState(state, loadSwitch(bypass), values) ? kResultOk : kResultFalse;
}

} // namespace ZelkCompress
} // namespace Vst
} // namespace Steinberg
