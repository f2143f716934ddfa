#pragma once

#include "host/eventlist.h"
#include "host/parameterchanges.h"

#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstprocesscontext.h"

#include <functional>
#include <vector>

namespace zelk::host {

// Everything one process call needs: audio buffers for any bus layout, in
// 32- or 64-bit samples, input and output parameter changes, events and a
// process context. All storage is allocated at construction.
class ProcessBlock {
public:
    // Channel counts per input and output audio bus.
    ProcessBlock(std::vector<Steinberg::int32> inputChannels, std::vector<Steinberg::int32> outputChannels,
                 Steinberg::int32 maxSamples, Steinberg::int32 sampleSize = Steinberg::Vst::kSample32);

    ProcessBlock(const ProcessBlock&) = delete;
    ProcessBlock& operator=(const ProcessBlock&) = delete;

    Steinberg::int32 maxSamples() const { return capacity; }
    Steinberg::int32 sampleSize() const { return symbolicSampleSize; }
    Steinberg::int32 numInputs() const { return static_cast<Steinberg::int32>(inChannels.size()); }
    Steinberg::int32 numOutputs() const { return static_cast<Steinberg::int32>(outChannels.size()); }
    Steinberg::int32 inputChannels(Steinberg::int32 bus) const;
    Steinberg::int32 outputChannels(Steinberg::int32 bus) const;

    // Samples of the next process call; must not exceed maxSamples (0 allowed).
    void setNumSamples(Steinberg::int32 n);
    Steinberg::int32 numSamples() const { return samples; }

    // Channel buffers of maxSamples samples. Throws Error for a wrong bus,
    // channel or sample size.
    float* input32(Steinberg::int32 bus, Steinberg::int32 channel);
    float* output32(Steinberg::int32 bus, Steinberg::int32 channel);
    double* input64(Steinberg::int32 bus, Steinberg::int32 channel);
    double* output64(Steinberg::int32 bus, Steinberg::int32 channel);

    // Zeroes every input and output sample.
    void clearAudio();

    // Points a 32-bit channel at the buffer of another one, as hosts do that
    // process in place or hand several outputs one scratch buffer. Throws
    // Error for a wrong bus or channel.
    void shareOutput32(Steinberg::int32 bus, Steinberg::int32 channel, Steinberg::int32 withBus,
                       Steinberg::int32 withChannel);
    void shareInput32(Steinberg::int32 bus, Steinberg::int32 channel, Steinberg::int32 outputBus,
                      Steinberg::int32 outputChannel);

    ParameterChanges inputChanges;
    ParameterChanges outputChanges; // cleared by Plugin::process before each call
    EventList events;
    Steinberg::Vst::ProcessContext context{};
    Steinberg::int32 processMode = Steinberg::Vst::kRealtime;

    // Set to false to hand the plug-in a null pointer instead.
    bool passInputChanges = true;
    bool passOutputChanges = true;
    bool passEvents = true;
    bool passContext = true;

    // Last chance to change the ProcessData before the plug-in sees it.
    std::function<void(Steinberg::Vst::ProcessData&)> beforeProcess;

    // Fills the ProcessData from the members above.
    Steinberg::Vst::ProcessData& prepare();

private:
    void* channel(bool output, Steinberg::int32 bus, Steinberg::int32 channel, Steinberg::int32 size);
    float*& pointer32(bool output, Steinberg::int32 bus, Steinberg::int32 channel);

    std::vector<Steinberg::int32> inChannels;
    std::vector<Steinberg::int32> outChannels;
    Steinberg::int32 capacity;
    Steinberg::int32 symbolicSampleSize;
    Steinberg::int32 samples;

    std::vector<float> samples32;
    std::vector<double> samples64;
    std::vector<float*> pointers32; // inputs first, then outputs
    std::vector<double*> pointers64;
    std::vector<Steinberg::Vst::AudioBusBuffers> inputBuses;
    std::vector<Steinberg::Vst::AudioBusBuffers> outputBuses;
    Steinberg::Vst::ProcessData data{};
};

} // namespace zelk::host
