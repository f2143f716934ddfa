// zelk-host snapshot BUNDLE OUT.png [--set ID=VALUE ...] [--audio IN.wav]
// Opens the plug-in's editor offscreen and writes its picture; with audio, the
// file runs through the plug-in first so that meters and diagrams show it.

#include "host/cli/arguments.h"
#include "host/cli/audiofile.h"
#include "host/cli/commands.h"
#include "host/editor.h"
#include "host/error.h"
#include "host/plugin.h"

#include "pluginterfaces/vst/vstspeaker.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <utility>

namespace zelk::cli {

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace zelk::host;

namespace {

constexpr int32 kBlockSize = 512;
// One tick of the views' redraw timers.
constexpr uint32_t kSettleMilliseconds = 50;

struct SnapshotOptions {
    std::string bundle, output;
    std::optional<std::string> audio;
    std::vector<std::pair<ParamID, double>> values;
};

SnapshotOptions parseSnapshot(const Arguments& args)
{
    SnapshotOptions options;
    std::vector<std::string> positional;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--set" || a == "--audio") {
            if (i + 1 >= args.size())
                throw UsageError(a + " needs a value");
            const std::string& v = args[++i];
            if (a == "--audio")
                options.audio = v;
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
    if (positional.size() != 2)
        throw UsageError(positional.size() < 2 ? "missing arguments" : "too many arguments");
    options.bundle = positional[0];
    options.output = positional[1];
    return options;
}

// Runs the file through the plug-in block by block; every block's output
// parameter changes go to the controller, as a host passes meters on.
void processAudio(Plugin& plugin, const std::string& path,
                  const std::vector<std::pair<ParamID, double>>& values)
{
    const AudioData in = readAudio(path);
    if (in.channels != 1 && in.channels != 2)
        throw Error(path + " has " + std::to_string(in.channels) +
                    " channels; only mono and stereo files can be played");
    if (plugin.buses(kAudio, kInput).empty() || plugin.buses(kAudio, kOutput).empty())
        throw Error("the plug-in has no audio input and output bus to play the file through");

    const SpeakerArrangement arr = in.channels == 1 ? SpeakerArr::kMono : SpeakerArr::kStereo;
    if (plugin.setBusArrangements({arr}, {arr}) != kResultOk)
        throw Error("the plug-in refuses " + std::string(in.channels == 1 ? "mono" : "stereo") +
                    " input and output");
    check(plugin.setup(in.sampleRate, kBlockSize), "setupProcessing");
    plugin.activate();

    auto block = plugin.makeBlock(kBlockSize);
    const int channels = std::min(in.channels, static_cast<int>(block->inputChannels(0)));
    for (const auto& [id, value] : values)
        block->inputChanges.add(id, value, 0);

    for (long start = 0; start < in.frames; start += kBlockSize) {
        const int32 n = static_cast<int32>(std::min<long>(kBlockSize, in.frames - start));
        block->setNumSamples(n);
        for (int c = 0; c < channels; ++c) {
            float* dst = block->input32(0, c);
            for (int32 i = 0; i < n; ++i)
                dst[i] = in.samples[static_cast<size_t>((start + i) * in.channels + c)];
        }
        check(plugin.process(*block), "process");
        block->inputChanges.clear();
        for (ParamID id : block->outputChanges.ids())
            if (auto value = block->outputChanges.lastValue(id))
                plugin.setParamNormalized(id, *value);
    }
    plugin.deactivate();
}

} // namespace

int runSnapshot(const Arguments& args)
{
    const SnapshotOptions options = parseSnapshot(args);

    auto module = Module::load(options.bundle);
    Plugin plugin(module);
    const auto parameters = plugin.parameters();
    for (const auto& [id, value] : options.values)
        if (std::none_of(parameters.begin(), parameters.end(),
                         [id = id](const ParamRecord& p) { return p.id == id; }))
            throw Error("unknown parameter id " + std::to_string(id));

    Editor editor(plugin.controller());
    // the host's first paint: the views ask for their texts
    editor.render();
    for (const auto& [id, value] : options.values)
        plugin.setParamNormalized(id, value);
    if (options.audio)
        processAudio(plugin, *options.audio, options.values);

    // paint what changed, then let the views' timers turn stored values into pictures
    editor.render();
    editor.advanceClock(kSettleMilliseconds);
    editor.writePNG(options.output);
    std::printf("%s: %d x %d\n", options.output.c_str(), editor.width(), editor.height());
    editor.close();
    return 0;
}

} // namespace zelk::cli
