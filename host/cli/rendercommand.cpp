// zelk-host render BUNDLE IN.wav OUT.wav [--set ID=VALUE ...] [--block N]
// Runs a sound file through the plug-in at the file's rate and channel count.

#include "host/cli/arguments.h"
#include "host/cli/audiofile.h"
#include "host/cli/commands.h"
#include "host/cli/options.h"
#include "host/error.h"
#include "host/plugin.h"

#include <algorithm>
#include <cstdio>

namespace zelk::cli {

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace zelk::host;

namespace {

// Settings of one render run; blockSize stays 512 frames unless --block gives a value from 1 to
// 65536.
struct RenderOptions {
    std::string bundle, input, output;
    ParameterValues values;
    int32 blockSize = 512;
};

RenderOptions parseRender(const Arguments& args)
{
    RenderOptions options;
    // The lambda captures options by reference, so parseCommandLine writes the block size straight
    // into the struct being built.
    const auto takeBlock = [&options](const std::string& v) {
        options.blockSize = static_cast<int32>(parseInteger(v, 1, 65536, "--block"));
    };
    // Exactly three positionals are demanded, so indices 0 to 2 below always exist.
    const CommandLine line = parseCommandLine(args, {{"--block", takeBlock}}, 3);
    options.bundle = line.positional[0];
    options.input = line.positional[1];
    options.output = line.positional[2];
    options.values = line.values;
    return options;
}

} // namespace

int runRender(const Arguments& args)
{
    const RenderOptions options = parseRender(args);

    AudioData in = readAudio(options.input);
    requireMonoOrStereo(in, options.input, "rendered");

    auto module = Module::load(options.bundle);
    Plugin plugin(module);
    requireAudioBuses(plugin, "render through");
    requireKnownParameters(plugin, options.values);
    // The buses get the file's layout before setup, so processing runs with the file's channel
    // count.
    arrangeMainBuses(plugin, in.channels);
    check(plugin.setup(in.sampleRate, options.blockSize), "setupProcessing");
    plugin.activate();

    auto block = plugin.makeBlock(options.blockSize);
    // Counts are clamped to the block's main buses: a stereo file through a mono bus reads and
    // writes only channel 0, and the other output channel stays zero.
    const int inChannels = std::min(in.channels, static_cast<int>(block->inputChannels(0)));
    const int outChannels = std::min(in.channels, static_cast<int>(block->outputChannels(0)));

    // out takes the file's rate, channel count and length, then is zeroed so channels never
    // written stay silent.
    AudioData out = in;
    std::fill(out.samples.begin(), out.samples.end(), 0.f);

    // Each value is queued as a change at offset 0 of the first block and also set on the
    // controller.
    for (const auto& [id, value] : options.values) {
        block->inputChanges.add(id, value, 0);
        plugin.setParamNormalized(id, value);
    }

    bool processedAny = false;
    for (long start = 0; start < in.frames; start += options.blockSize) {
        // The last block may be short: 1000 frames with blocks of 512 give n = 512, then n = 488.
        const int32 n = static_cast<int32>(std::min<long>(options.blockSize, in.frames - start));
        block->setNumSamples(n);
        copyInput(*block, in, start, n, inChannels);
        check(plugin.process(*block), "process");
        // Samples are interleaved, so frame start + i of channel c sits at (start + i) * channels
        // + c.
        for (int c = 0; c < outChannels; ++c) {
            const float* src = block->output32(0, c);
            for (int32 i = 0; i < n; ++i)
                out.samples[static_cast<size_t>((start + i) * out.channels + c)] = src[i];
        }
        // Clearing after the first block means the --set changes reach the processor once.
        block->inputChanges.clear();
        processedAny = true;
    }
    plugin.deactivate();
    writeAudio(options.output, out);

    // An empty file runs no block, so nothing is printed; otherwise each output change of the last
    // block is printed as "meter ID=VALUE".
    if (processedAny)
        for (ParamID id : block->outputChanges.ids())
            if (auto value = block->outputChanges.lastValue(id))
                std::printf("meter %u=%.9g\n", id, *value);
    return 0;
}

} // namespace zelk::cli
