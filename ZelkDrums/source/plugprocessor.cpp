#include "plugprocessor.h"

#include "kittable.h"
#include "notevelocity.h"

#include "shell/denormalguard.h"
#include "shell/normalized.h"
#include "shell/parameterintake.h"
#include "shell/setupvalues.h"
#include "shell/statestream.h"

#include "pluginterfaces/vst/ivstevents.h"
#include "pluginterfaces/vst/vstspeaker.h"

#include <cstring>
#include <new>

namespace Steinberg {
namespace Vst {
namespace ZelkDrums {

using Zelk::loadValue;
using Zelk::storeValue;

namespace {

constexpr int kOutputBuses = kCoreChannels / 2;

constexpr const char16_t* kBusNames[kOutputBuses] = {u"Main",  u"Kick", u"Snare", u"Toms",
                                                     u"Crash", u"Ride", u"HiHat", u"Else"};

// The longest block the processor sets up for (64 MiB of channels); a host
// asking for more is refused at activation.
constexpr int32 kMostFrames = 1 << 20;

// The variation parameters, 102 to 107.
constexpr ParamID kVariationIds[] = {kKickId, kSnareId, kTomsId, kCrashId, kRideId, kHihatId};

// The ids a block reports back to the host, one bit each.
constexpr uint32 echoOf(ParamID id)
{
    return 1u << (id - kFirstParam);
}
constexpr uint32 kKitEchoes = echoOf(kKitId) | echoOf(kKickId) | echoOf(kSnareId) | echoOf(kTomsId) |
                              echoOf(kCrashId) | echoOf(kRideId) | echoOf(kHihatId);
constexpr uint32 kVariationEchoes = kKitEchoes & ~echoOf(kKitId);

double normalizedVariation(int variation, int max)
{
    return static_cast<double>(static_cast<float>(variation)) / max;
}

// A host velocity as 0..1; NaN counts as silent.
float acceptedVelocity(float velocity)
{
    if (!(velocity > 0.0f))
        return 0.0f;
    return velocity < 1.0f ? velocity : 1.0f;
}

} // namespace

PlugProcessor::PlugProcessor()
{
    std::memset(&core, 0, sizeof core);
    setControllerClass(MyControllerUID);
}

FUnknown* PlugProcessor::createInstance(void*)
{
    return static_cast<IAudioProcessor*>(new PlugProcessor);
}

double PlugProcessor::value(int index)
{
    return loadValue(paramValue[index]);
}

void PlugProcessor::store(int index, double normalized)
{
    storeValue(paramValue[index], normalized);
}

tresult PLUGIN_API PlugProcessor::initialize(FUnknown* context)
{
    std::memset(&core, 0, sizeof core);
    for (int i = 0; i < kStoredParams; ++i) {
        store(i, 0.0);
        storeValue(loadedValue[i], 0.0);
    }
    statePending.store(false, std::memory_order_relaxed);

    if (AudioEffect::initialize(context) != kResultOk)
        return kResultFalse;

    addEventInput(u"ZelkDrums", 1, kMain, BusInfo::kDefaultActive);
    for (const char16_t* name : kBusNames)
        addAudioOutput(name, SpeakerArr::kStereo, kMain, BusInfo::kDefaultActive);
    return kResultOk;
}

tresult PLUGIN_API PlugProcessor::setBusArrangements(SpeakerArrangement* inputs, int32 numIns,
                                                     SpeakerArrangement* outputs, int32 numOuts)
{
    if (numIns != 0 || numOuts != kOutputBuses || !outputs)
        return kResultFalse;
    // Every bus is one stereo pair of the engine.
    for (int32 i = 0; i < numOuts; ++i)
        if (outputs[i] != SpeakerArr::kStereo)
            return kResultFalse;
    return AudioEffect::setBusArrangements(inputs, 0, outputs, numOuts);
}

tresult PLUGIN_API PlugProcessor::terminate()
{
    CoreDestroy(&core);
    releaseChannels();
    active = false;
    letGoOfBank();
    return AudioEffect::terminate();
}

bool PlugProcessor::holdBank(double sampleRate)
{
    if (bank && bank.rate() == sampleRate)
        return true;
    letGoOfBank(); // before making another: never two copies for one instance
    bank = RateBank::forRate(sampleRate);
    return static_cast<bool>(bank);
}

void PlugProcessor::letGoOfBank()
{
    // The drums point into the copy, which goes with its last holder: until
    // the next activation they point into the built-in bank.
    if (core.bank) {
        core.bank = nullptr;
        CoreCreate(&core, 0, 1);
        CoreDestroy(&core);
    }
    bank = RateBank();
}

tresult PLUGIN_API PlugProcessor::setupProcessing(ProcessSetup& setup)
{
    const tresult result = AudioEffect::setupProcessing(setup);
    // While active the engine plays the bank it has; a new rate waits for the next activation.
    if (result != kResultOk || active)
        return result;
    return holdBank(processSetup.sampleRate) ? kResultOk : kResultFalse;
}

bool PlugProcessor::allocateChannels(int32 maxSamplesPerBlock)
{
    releaseChannels();
    const long frames = Zelk::maxBlockSize(maxSamplesPerBlock);
    if (frames > kMostFrames)
        return false;
    // Zeroed here, so the first blocks never wait for fresh pages.
    channels.reset(new (std::nothrow) float[static_cast<size_t>(frames) * kCoreChannels]());
    if (!channels)
        return false;
    channelFrames = static_cast<int32>(frames);
    return true;
}

void PlugProcessor::releaseChannels()
{
    channels.reset();
    channelFrames = 0;
}

tresult PLUGIN_API PlugProcessor::setActive(TBool state)
{
    if (state) {
        if (!holdBank(processSetup.sampleRate) || !allocateChannels(processSetup.maxSamplesPerBlock)) {
            // Nothing is set up: later blocks come out silent.
            CoreDestroy(&core);
            releaseChannels();
            active = false;
            return kResultFalse;
        }
        bank.makeResident();
        core.bank = bank.drums();
        CoreCreate(&core, Zelk::wholeSampleRate(processSetup.sampleRate), 1);
        // a reset or an offline render after it plays the same notes the same way
        CoreRestartRoundRobins(&core);
        // A load before activation is part of the stored values applied here.
        statePending.store(false, std::memory_order_relaxed);
        applyStoredValues();
    } else {
        CoreDestroy(&core);
        releaseChannels();
    }
    active = state != 0;
    return AudioEffect::setActive(state);
}

int32 PlugProcessor::SetupCoreParameter(int32 id)
{
    if (id == kKitId) {
        const KitRow& row = KitRowOf(KitOf(value(0)));
        store(kKickId - kFirstParam, normalizedVariation(row.kick, 8));
        store(kSnareId - kFirstParam, normalizedVariation(row.snare, 7));
        store(kTomsId - kFirstParam, normalizedVariation(row.toms, 3));
        store(kCrashId - kFirstParam, normalizedVariation(row.crashes, 3));
        store(kRideId - kFirstParam, normalizedVariation(row.rides, 5));
        store(kHihatId - kFirstParam, normalizedVariation(row.hihats, 4));
        const long kit[][2] = {{151, row.kick}, {152, row.snare},  {153, row.kick2},   {154, row.snare2},
                               {155, row.toms}, {156, row.hihats}, {157, row.crashes}, {158, row.rides}};
        for (const auto& [coreId, variation] : kit)
            CoreParameter(&core, 0, 0, coreId, variation);
        return 0;
    }
    const long coreId = CoreGroupOf(static_cast<int>(id));
    if (coreId != 0)
        CoreParameter(&core, 0, 0, coreId,
                      VariationOf(static_cast<int>(id), value(static_cast<int>(id - kFirstParam))));
    return 0;
}

void PlugProcessor::applyStoredValues()
{
    double variations[kStoredParams];
    for (int i = 0; i < kStoredParams; ++i)
        variations[i] = value(i);
    // The kit also sets kick 2 and snare 2, which have no parameter of their own.
    SetupCoreParameter(kKitId);
    for (ParamID id : kVariationIds)
        store(static_cast<int>(id - kFirstParam), variations[id - kFirstParam]);
    for (ParamID id : {kKickId, kSnareId, kTomsId, kCrashId, kRideId, kHihatId})
        SetupCoreParameter(static_cast<int32>(id));
}

uint32 PlugProcessor::takeParameters(IParameterChanges* changes)
{
    double received[kStoredParams] = {};
    bool present[kStoredParams] = {};
    Zelk::takeLastPoints(changes, [&](ParamID id, double normalized) {
        if (id < kFirstParam || id >= kFirstParam + kStoredParams)
            return;
        received[id - kFirstParam] = normalized;
        present[id - kFirstParam] = true;
    });
    // The kit goes first, whatever the queue order: a variation the host sends
    // along with it is played over the kit's.
    uint32 echoes = 0;
    for (int index = 0; index < kStoredParams; ++index) {
        if (!present[index] || received[index] == value(index))
            continue;
        store(index, received[index]);
        SetupCoreParameter(static_cast<int32>(kFirstParam + index));
        if (index == 0)
            echoes |= kVariationEchoes;
    }
    return echoes;
}

uint32 PlugProcessor::takeNoteOn(const NoteOnEvent& note, int32 sampleOffset)
{
    const int pitch = note.pitch;
    if (pitch >= kFirstDrumNote && pitch <= kLastDrumNote) {
        CoreEvent(&core, note.channel, 144, note.noteId, sampleOffset, pitch, NoteVelocity(lastVelocity));
        return 0;
    }
    const KeyChange key = ControlKeyOf(pitch);
    if (key.paramId == 0)
        return 0;
    store(key.paramId - static_cast<int>(kFirstParam), key.value);
    SetupCoreParameter(key.paramId);
    return key.paramId == kKitId ? kKitEchoes : echoOf(static_cast<ParamID>(key.paramId));
}

uint32 PlugProcessor::takeEvents(IEventList* events, bool& noteSeen)
{
    uint32 echoes = 0;
    if (!events)
        return echoes;
    const int32 count = events->getEventCount();
    for (int32 index = 0; index < count; ++index) {
        Event event{};
        if (events->getEvent(index, event) != kResultOk)
            continue;
        if (event.type == Event::kNoteOnEvent) {
            lastVelocity = acceptedVelocity(event.noteOn.velocity);
            noteSeen = true;
            echoes |= takeNoteOn(event.noteOn, event.sampleOffset);
        } else if (event.type == Event::kNoteOffEvent) {
            // drums ring out: a note-off only reports its velocity
            lastVelocity = acceptedVelocity(event.noteOff.velocity);
            noteSeen = true;
        }
    }
    return echoes;
}

void PlugProcessor::report(IParameterChanges* output, uint32 echoes, bool noteSeen)
{
    // once per id, with the value that plays for the whole block
    for (ParamID id = kKitId; id <= kHihatId; ++id)
        if (echoes & echoOf(id))
            Zelk::writeMeter(output, id, value(static_cast<int>(id - kFirstParam)));
    if (noteSeen)
        Zelk::writeMeter(output, kVelocityId, static_cast<double>(lastVelocity));
}

float* PlugProcessor::channel(int index)
{
    return channels.get() + static_cast<size_t>(index) * static_cast<size_t>(channelFrames);
}

void PlugProcessor::render(ProcessData& data)
{
    const int32 n = data.numSamples;
    const bool rendered = n <= channelFrames;
    if (rendered) {
        float* table[kCoreChannels];
        for (int c = 0; c < kCoreChannels; ++c)
            table[c] = channel(c);
        CoreProcess(&core, table, nullptr, n, data.numOutputs);
    }

    // Every host channel of the first eight buses gets the whole block: the
    // stereo pairs carry the engine's buses, anything else is silence. The
    // silence goes first and Main last, so where the host shares one buffer
    // between several channels, Main wins, then the groups.
    const int32 buses = data.numOutputs < kOutputBuses ? data.numOutputs : kOutputBuses;
    const auto carries = [rendered](const AudioBusBuffers& bus, int32 c) {
        return rendered && bus.numChannels >= 2 && c < 2;
    };
    const size_t bytes = sizeof(float) * static_cast<size_t>(n);
    for (int32 b = 0; b < buses; ++b) {
        const AudioBusBuffers& bus = data.outputs[b];
        for (int32 c = 0; bus.channelBuffers32 && c < bus.numChannels; ++c)
            if (bus.channelBuffers32[c] && !carries(bus, c))
                std::memset(bus.channelBuffers32[c], 0, bytes);
    }
    for (int32 b = buses - 1; b >= 0; --b) {
        const AudioBusBuffers& bus = data.outputs[b];
        for (int32 c = 1; bus.channelBuffers32 && c >= 0; --c)
            if (carries(bus, c) && bus.channelBuffers32[c])
                std::memcpy(bus.channelBuffers32[c], channel(2 * b + c), bytes);
    }
}

tresult PLUGIN_API PlugProcessor::process(ProcessData& data)
{
    const Zelk::DenormalGuard denormalGuard;
    if (statePending.exchange(false, std::memory_order_acquire)) {
        for (int i = 0; i < kStoredParams; ++i)
            store(i, loadValue(loadedValue[i]));
        applyStoredValues();
    }

    bool noteSeen = false;
    uint32 echoes = takeParameters(data.inputParameterChanges);
    echoes |= takeEvents(data.inputEvents, noteSeen);
    report(data.outputParameterChanges, echoes, noteSeen);

    if (data.numOutputs <= 0 || data.numSamples < 1 || !data.outputs)
        return kResultOk;
    if (data.symbolicSampleSize != kSample32)
        return kResultOk;
    render(data);
    return kResultOk;
}

tresult PLUGIN_API PlugProcessor::setState(IBStream* state)
{
    double loaded[kStoredParams] = {};
    if (!Zelk::readWholeState(state, Zelk::StateLayout::Values, loaded))
        return kResultFalse;
    for (int i = 0; i < kStoredParams; ++i) {
        storeValue(loadedValue[i], loaded[i]);
        store(i, loaded[i]);
    }
    statePending.store(true, std::memory_order_release);
    return kResultOk;
}

tresult PLUGIN_API PlugProcessor::getState(IBStream* state)
{
    if (!state)
        return kResultFalse;
    Zelk::StateWriter writer(state);
    for (int i = 0; i < kStoredParams; ++i)
        writer.writeValue(value(i));
    return kResultOk;
}

} // namespace ZelkDrums
} // namespace Vst
} // namespace Steinberg
