// zelk-host snapshot BUNDLE OUT.png [--set ID=VALUE ...] [--audio IN.wav]
// Opens the plug-in's editor offscreen and writes its picture; with audio, the
// file runs through the plug-in first so that meters and diagrams show it.

#include "host/cli/arguments.h"
#include "host/cli/audiofile.h"
#include "host/cli/commands.h"
#include "host/cli/options.h"
#include "host/editor.h"
#include "host/error.h"
#include "host/plugin.h"

#include <algorithm>
#include <cstdio>
#include <optional>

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
    ParameterValues values;
};

SnapshotOptions parseSnapshot(const Arguments& args)
{
    SnapshotOptions options;
    const auto takeAudio = [&options](const std::string& v) { options.audio = v; };
    const CommandLine line = parseCommandLine(args, {{"--audio", takeAudio}}, 2);
    options.bundle = line.positional[0];
    options.output = line.positional[1];
    options.values = line.values;
    return options;
}

// Runs the file through the plug-in block by block; every block's output
// parameter changes go to the controller, as a host passes meters on.
void processAudio(Plugin& plugin, const std::string& path, const ParameterValues& values)
{
    const AudioData in = readAudio(path);
    requireMonoOrStereo(in, path, "played");
    requireAudioBuses(plugin, "play the file through");
    arrangeMainBuses(plugin, in.channels);
    check(plugin.setup(in.sampleRate, kBlockSize), "setupProcessing");
    plugin.activate();

    auto block = plugin.makeBlock(kBlockSize);
    const int channels = std::min(in.channels, static_cast<int>(block->inputChannels(0)));
    for (const auto& [id, value] : values)
        block->inputChanges.add(id, value, 0);

    for (long start = 0; start < in.frames; start += kBlockSize) {
        const int32 n = static_cast<int32>(std::min<long>(kBlockSize, in.frames - start));
        block->setNumSamples(n);
        copyInput(*block, in, start, n, channels);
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
    requireKnownParameters(plugin, options.values);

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
