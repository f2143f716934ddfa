// zelk-host render BUNDLE IN.wav OUT.wav [--set ID=VALUE ...] [--block N]
// Runs a sound file through the plug-in at the file's rate and channel count.

#include "host/cli/arguments.h"
#include "host/cli/audiofile.h"
#include "host/cli/commands.h"
#include "host/error.h"
#include "host/plugin.h"

#include "pluginterfaces/vst/vstspeaker.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace zelk::cli {

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace zelk::host;

namespace {

struct RenderOptions {
    std::string bundle, input, output;
    std::vector<std::pair<ParamID, double>> values;
    int32 blockSize = 512;
};

RenderOptions parseRender(const Arguments& args)
{
    RenderOptions options;
    std::vector<std::string> positional;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--set" || a == "--block") {
            if (i + 1 >= args.size())
                throw UsageError(a + " needs a value");
            const std::string& v = args[++i];
            if (a == "--block")
                options.blockSize = static_cast<int32>(parseInteger(v, 1, 65536, "--block"));
            else {
                const auto eq = v.find('=');
                if (eq == std::string::npos)
                    throw UsageError("--set expects ID=VALUE, got \"" + v + "\"");
                options.values.emplace_back(
                    parseId(v.substr(0, eq), "parameter id"),
                    parseNormalized(v.substr(eq + 1), "value of parameter " + v.substr(0, eq)));
            }
        } else if (a.size() > 1 && a[0] == '-')
            throw UsageError("unknown option " + a);
        else
            positional.push_back(a);
    }
    if (positional.size() != 3)
        throw UsageError(positional.size() < 3 ? "missing arguments" : "too many arguments");
    options.bundle = positional[0];
    options.input = positional[1];
    options.output = positional[2];
    return options;
}

} // namespace

int runRender(const Arguments& args)
{
    const RenderOptions options = parseRender(args);

    AudioData in = readAudio(options.input);
    if (in.channels != 1 && in.channels != 2)
        throw Error(options.input + " has " + std::to_string(in.channels) +
                    " channels; only mono and stereo files can be rendered");

    auto module = Module::load(options.bundle);
    Plugin plugin(module);
    if (plugin.buses(kAudio, kInput).empty() || plugin.buses(kAudio, kOutput).empty())
        throw Error("the plug-in has no audio input and output bus to render through");

    const auto parameters = plugin.parameters();
    for (const auto& [id, value] : options.values)
        if (std::none_of(parameters.begin(), parameters.end(),
                         [id = id](const ParamRecord& p) { return p.id == id; }))
            throw Error("unknown parameter id " + std::to_string(id));

    const SpeakerArrangement arr = in.channels == 1 ? SpeakerArr::kMono : SpeakerArr::kStereo;
    if (plugin.setBusArrangements({arr}, {arr}) != kResultOk)
        throw Error("the plug-in refuses " + std::string(in.channels == 1 ? "mono" : "stereo") +
                    " input and output");
    check(plugin.setup(in.sampleRate, options.blockSize), "setupProcessing");
    plugin.activate();

    auto block = plugin.makeBlock(options.blockSize);
    const int inChannels = std::min(in.channels, static_cast<int>(block->inputChannels(0)));
    const int outChannels = std::min(in.channels, static_cast<int>(block->outputChannels(0)));

    AudioData out = in;
    std::fill(out.samples.begin(), out.samples.end(), 0.f);

    for (const auto& [id, value] : options.values) {
        block->inputChanges.add(id, value, 0);
        plugin.setParamNormalized(id, value);
    }

    bool processedAny = false;
    for (long start = 0; start < in.frames; start += options.blockSize) {
        const int32 n = static_cast<int32>(std::min<long>(options.blockSize, in.frames - start));
        block->setNumSamples(n);
        for (int c = 0; c < inChannels; ++c) {
            float* dst = block->input32(0, c);
            for (int32 i = 0; i < n; ++i)
                dst[i] = in.samples[static_cast<size_t>((start + i) * in.channels + c)];
        }
        check(plugin.process(*block), "process");
        for (int c = 0; c < outChannels; ++c) {
            const float* src = block->output32(0, c);
            for (int32 i = 0; i < n; ++i)
                out.samples[static_cast<size_t>((start + i) * out.channels + c)] = src[i];
        }
        block->inputChanges.clear();
        processedAny = true;
    }
    plugin.deactivate();
    writeAudio(options.output, out);

    if (processedAny)
        for (ParamID id : block->outputChanges.ids())
            if (auto value = block->outputChanges.lastValue(id))
                std::printf("meter %u=%.9g\n", id, *value);
    return 0;
}

} // namespace zelk::cli
