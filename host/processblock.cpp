/*
 * Owns the audio buffers, bus descriptions and per-call side data for VST3 process calls, sized
 * once from per-bus channel counts, a sample capacity and a 32- or 64-bit sample size. The
 * constructor allocates one flat sample vector, a table of per-channel pointers into it, and
 * AudioBusBuffers that point into that table. Later calls therefore only read or repoint entries.
 * Callers set the sample count and fill channels through the accessors. prepare() then assembles a
 * ProcessData that refers to these members, so the block must outlive the process call that uses
 * it.
 */
#include "host/processblock.h"
#include "host/error.h"

#include <algorithm>
#include <numeric>
#include <string>

namespace zelk::host {

using namespace Steinberg;
using namespace Steinberg::Vst;

ProcessBlock::ProcessBlock(std::vector<int32> inputChannels, std::vector<int32> outputChannels,
                           int32 maxSamples, int32 sampleSize)
    : inChannels(std::move(inputChannels)), outChannels(std::move(outputChannels)), capacity(maxSamples),
      symbolicSampleSize(sampleSize), samples(maxSamples)
{
    if (maxSamples < 0)
        throw Error("negative block size " + std::to_string(maxSamples));
    if (sampleSize != kSample32 && sampleSize != kSample64)
        throw Error("unknown sample size " + std::to_string(sampleSize));
    for (int32 c : inChannels)
        if (c < 0)
            throw Error("negative channel count");
    for (int32 c : outChannels)
        if (c < 0)
            throw Error("negative channel count");

    // All input channels, then all output channels, share one vector with a stride of perChannel.
    // Inputs {2}, outputs {2, 1} and 256 samples give 5 channels and 1280 samples.
    const size_t totalChannels =
        static_cast<size_t>(std::accumulate(inChannels.begin(), inChannels.end(), 0) +
                            std::accumulate(outChannels.begin(), outChannels.end(), 0));
    // A capacity of 0 still gives each channel one slot, so every channel pointer is distinct.
    const size_t perChannel = static_cast<size_t>(std::max(capacity, 1));
    if (sampleSize == kSample32)
        samples32.assign(totalChannels * perChannel, 0.f);
    else
        samples64.assign(totalChannels * perChannel, 0.0);

    // The pointer tables are filled completely before any bus takes an address into them, since a
    // later push_back could reallocate and move those entries.
    if (sampleSize == kSample32)
        for (size_t i = 0; i < totalChannels; ++i)
            pointers32.push_back(samples32.data() + i * perChannel);
    else
        for (size_t i = 0; i < totalChannels; ++i)
            pointers64.push_back(samples64.data() + i * perChannel);

    // next carries over between the two makeBuses calls, so output buses continue after the
    // inputs. In the example above, output bus 1 starts at pointer 4.
    size_t next = 0;
    auto makeBuses = [&](const std::vector<int32>& counts, std::vector<AudioBusBuffers>& buses) {
        buses.resize(counts.size());
        for (size_t b = 0; b < counts.size(); ++b) {
            AudioBusBuffers& bus = buses[b];
            bus.numChannels = counts[b];
            bus.silenceFlags = 0;
            if (sampleSize == kSample32)
                bus.channelBuffers32 = counts[b] > 0 ? &pointers32[next] : nullptr;
            else
                bus.channelBuffers64 = counts[b] > 0 ? &pointers64[next] : nullptr;
            next += static_cast<size_t>(counts[b]);
        }
    };
    makeBuses(inChannels, inputBuses);
    makeBuses(outChannels, outputBuses);
}

int32 ProcessBlock::inputChannels(int32 bus) const
{
    return bus >= 0 && bus < numInputs() ? inChannels[static_cast<size_t>(bus)] : 0;
}

int32 ProcessBlock::outputChannels(int32 bus) const
{
    return bus >= 0 && bus < numOutputs() ? outChannels[static_cast<size_t>(bus)] : 0;
}

void ProcessBlock::setNumSamples(int32 n)
{
    // The count may be 0 but never more than the capacity given at construction.
    if (n < 0 || n > capacity)
        throw Error("block of " + std::to_string(n) + " samples does not fit the buffers of " +
                    std::to_string(capacity));
    samples = n;
}

void* ProcessBlock::channel(bool output, int32 bus, int32 ch, int32 size)
{
    // The requested width must match the block's, so a 32-bit accessor on a 64-bit block throws
    // rather than reinterpreting the buffer.
    if (size != symbolicSampleSize)
        throw Error(std::string("block holds ") + (symbolicSampleSize == kSample32 ? "32" : "64") +
                    "-bit samples");
    const auto& counts = output ? outChannels : inChannels;
    if (bus < 0 || bus >= static_cast<int32>(counts.size()) || ch < 0 ||
        ch >= counts[static_cast<size_t>(bus)])
        throw Error(std::string(output ? "output" : "input") + " bus " + std::to_string(bus) +
                    " has no channel " + std::to_string(ch));
    const AudioBusBuffers& b =
        output ? outputBuses[static_cast<size_t>(bus)] : inputBuses[static_cast<size_t>(bus)];
    return size == kSample32 ? static_cast<void*>(b.channelBuffers32[ch])
                             : static_cast<void*>(b.channelBuffers64[ch]);
}

float* ProcessBlock::input32(int32 bus, int32 ch)
{
    return static_cast<float*>(channel(false, bus, ch, kSample32));
}
float* ProcessBlock::output32(int32 bus, int32 ch)
{
    return static_cast<float*>(channel(true, bus, ch, kSample32));
}
double* ProcessBlock::input64(int32 bus, int32 ch)
{
    return static_cast<double*>(channel(false, bus, ch, kSample64));
}
double* ProcessBlock::output64(int32 bus, int32 ch)
{
    return static_cast<double*>(channel(true, bus, ch, kSample64));
}

float*& ProcessBlock::pointer32(bool output, int32 bus, int32 ch)
{
    // The returned reference is the bus's own pointer-table entry, so assigning to it redirects
    // what the plugin sees for that channel. Only 32-bit blocks pass the check.
    channel(output, bus, ch, kSample32); // checks bus, channel and sample size
    const AudioBusBuffers& b =
        output ? outputBuses[static_cast<size_t>(bus)] : inputBuses[static_cast<size_t>(bus)];
    return b.channelBuffers32[ch];
}

void ProcessBlock::shareOutput32(int32 bus, int32 ch, int32 withBus, int32 withChannel)
{
    pointer32(true, bus, ch) = pointer32(true, withBus, withChannel);
}

void ProcessBlock::shareInput32(int32 bus, int32 ch, int32 outputBus, int32 outputChannel)
{
    // Points an input channel at an output buffer, so the plugin reads and writes the same memory.
    // The input's own storage stays allocated.
    pointer32(false, bus, ch) = pointer32(true, outputBus, outputChannel);
}

void ProcessBlock::clearAudio()
{
    // Only one of the two vectors is non-empty. Zeroing the storage leaves any pointer sharing in
    // place.
    std::fill(samples32.begin(), samples32.end(), 0.f);
    std::fill(samples64.begin(), samples64.end(), 0.0);
}

ProcessData& ProcessBlock::prepare()
{
    // Rebuilt from scratch on each call, so nothing the plugin or beforeProcess changed last time
    // carries over.
    data = ProcessData();
    data.processMode = processMode;
    data.symbolicSampleSize = symbolicSampleSize;
    data.numSamples = samples;
    data.numInputs = numInputs();
    data.numOutputs = numOutputs();
    data.inputs = inputBuses.empty() ? nullptr : inputBuses.data();
    data.outputs = outputBuses.empty() ? nullptr : outputBuses.data();
    // Output silence flags are reset because the plugin may set them during process. Input flags
    // stay as the caller set them.
    for (auto& bus : outputBuses)
        bus.silenceFlags = 0;
    data.inputParameterChanges = passInputChanges ? &inputChanges : nullptr;
    data.outputParameterChanges = passOutputChanges ? &outputChanges : nullptr;
    data.inputEvents = passEvents ? &events : nullptr;
    data.outputEvents = nullptr;
    data.processContext = passContext ? &context : nullptr;
    // The hook runs last and may alter any field before the data reaches the plugin.
    if (beforeProcess)
        beforeProcess(data);
    return data;
}

} // namespace zelk::host
