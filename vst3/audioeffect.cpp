/*
 * Implements the bus bookkeeping and processing setup of the base audio processor. Buses are
 * created on the heap and held by the component's bus lists through IPtr, with the raw pointer
 * handed back for the caller to configure; lookups by index check the range and cast to the
 * expected bus type. setBusArrangements, getBusArrangement and setupProcessing check the host's
 * input before touching any state, and notify hands messages to receiveTextMessage.
 */
#include "vst3/audioeffect.h"

#include "vst3/textmessage.h"

#include <cmath>

namespace Steinberg {
namespace Vst {

AudioEffect::AudioEffect()
{
    // Used until setupProcessing succeeds; the sample size matches what canProcessSampleSize
    // accepts, so the setup is usable before the host sends one.
    processSetup.maxSamplesPerBlock = 1024;
    processSetup.processMode = kRealtime;
    processSetup.sampleRate = 44100.0;
    processSetup.symbolicSampleSize = kSample32;
}

AudioBus* AudioEffect::addAudioInput(const TChar* name, SpeakerArrangement arr, BusType busType, int32 flags)
{
    auto* bus = new AudioBus(name, busType, flags, arr);
    // false hands the creation reference to the IPtr instead of adding one, so the list holds the
    // only reference and the bus lives as long as the list; the returned pointer is borrowed.
    audioInputs.push_back(IPtr<Vst::Bus>(bus, false));
    return bus;
}

AudioBus* AudioEffect::addAudioOutput(const TChar* name, SpeakerArrangement arr, BusType busType, int32 flags)
{
    auto* bus = new AudioBus(name, busType, flags, arr);
    audioOutputs.push_back(IPtr<Vst::Bus>(bus, false));
    return bus;
}

static AudioBus* audioBusAt(BusList& list, int32 index)
{
    // Comparing as int32 makes a negative index fail like one past the end: with two buses, index
    // 2 and index -1 both give null.
    if (index < 0 || index >= static_cast<int32>(list.size()))
        return nullptr;
    // FCast gives null when the entry is not of that bus type, so callers handle null even for an
    // index in range.
    return FCast<AudioBus>(list[static_cast<size_t>(index)].get());
}

static EventBus* eventBusAt(BusList& list, int32 index)
{
    if (index < 0 || index >= static_cast<int32>(list.size()))
        return nullptr;
    return FCast<EventBus>(list[static_cast<size_t>(index)].get());
}

AudioBus* AudioEffect::getAudioInput(int32 index)
{
    return audioBusAt(audioInputs, index);
}
AudioBus* AudioEffect::getAudioOutput(int32 index)
{
    return audioBusAt(audioOutputs, index);
}

EventBus* AudioEffect::addEventInput(const TChar* name, int32 channels, BusType busType, int32 flags)
{
    auto* bus = new EventBus(name, busType, flags, channels);
    eventInputs.push_back(IPtr<Vst::Bus>(bus, false));
    return bus;
}

EventBus* AudioEffect::addEventOutput(const TChar* name, int32 channels, BusType busType, int32 flags)
{
    auto* bus = new EventBus(name, busType, flags, channels);
    eventOutputs.push_back(IPtr<Vst::Bus>(bus, false));
    return bus;
}

EventBus* AudioEffect::getEventInput(int32 index)
{
    return eventBusAt(eventInputs, index);
}
EventBus* AudioEffect::getEventOutput(int32 index)
{
    return eventBusAt(eventOutputs, index);
}

tresult PLUGIN_API AudioEffect::setBusArrangements(SpeakerArrangement* inputs, int32 numIns,
                                                   SpeakerArrangement* outputs, int32 numOuts)
{
    if (numIns < 0 || numOuts < 0)
        return kInvalidArgument;
    // A null array is accepted only when its count is zero.
    if ((numIns > 0 && !inputs) || (numOuts > 0 && !outputs))
        return kInvalidArgument;
    // More arrangements than buses are refused before any bus changes; fewer than the bus count
    // leaves the remaining buses as they were.
    if (numIns > static_cast<int32>(audioInputs.size()) || numOuts > static_cast<int32>(audioOutputs.size()))
        return kResultFalse;

    for (int32 i = 0; i < numIns; ++i)
        if (AudioBus* bus = getAudioInput(i))
            bus->setArrangement(inputs[i]);
    for (int32 i = 0; i < numOuts; ++i)
        if (AudioBus* bus = getAudioOutput(i))
            bus->setArrangement(outputs[i]);
    return kResultTrue;
}

tresult PLUGIN_API AudioEffect::getBusArrangement(BusDirection dir, int32 index, SpeakerArrangement& arr)
{
    // Any direction other than kInput or kOutput finds no bus and so returns kInvalidArgument, as
    // does an index out of range.
    AudioBus* bus = dir == kInput ? getAudioInput(index) : dir == kOutput ? getAudioOutput(index) : nullptr;
    if (!bus)
        return kInvalidArgument;
    arr = bus->getArrangement();
    return kResultTrue;
}

tresult PLUGIN_API AudioEffect::canProcessSampleSize(int32 symbolicSampleSize)
{
    return symbolicSampleSize == kSample32 ? kResultTrue : kResultFalse;
}

tresult PLUGIN_API AudioEffect::setupProcessing(ProcessSetup& newSetup)
{
    // A 64-bit request is refused with kResultFalse, leaving the current setup in place.
    if (canProcessSampleSize(newSetup.symbolicSampleSize) != kResultTrue)
        return kResultFalse;
    // Engines size their buffers from this setup: keep the last usable one.
    if (newSetup.maxSamplesPerBlock < 1 || !std::isfinite(newSetup.sampleRate) || newSetup.sampleRate <= 0.0)
        return kInvalidArgument;
    // Assigned whole only after every check passes: a setup with maxSamplesPerBlock 0 or a NaN
    // sample rate returns kInvalidArgument and the previous values stay.
    processSetup = newSetup;
    return kResultOk;
}

tresult PLUGIN_API AudioEffect::notify(IMessage* message)
{
    // Whatever receiveTextMessage returns goes back to the sender as it is.
    return zelk::vst3::receiveTextMessage(*this, message);
}

} // namespace Vst
} // namespace Steinberg
