/*
 * Command-line and set-up helpers for commands that drive a plug-in. They split arguments into
 * positionals, --set parameter values and caller-defined valued options. They then check the
 * parameter ids, the file's channel count and the buses against the plug-in, arrange its main
 * buses and copy file audio into a process block.
 */
#include "host/cli/options.h"

#include "host/cli/arguments.h"
#include "host/error.h"
#include "host/processblock.h"

#include "pluginterfaces/vst/vstspeaker.h"

#include <algorithm>

namespace zelk::cli {

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace zelk::host;

// Each valued option consumes the next argument even if it starts with a dash. For example, "--set
// 3=0.5" adds (3, 0.5). A lone "-" counts as a positional.
CommandLine parseCommandLine(const Arguments& args, const std::vector<ValuedOption>& valued,
                             size_t positionalCount)
{
    CommandLine line;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const auto option =
            std::find_if(valued.begin(), valued.end(), [&a](const ValuedOption& o) { return a == o.name; });
        if (a == "--set" || option != valued.end()) {
            if (i + 1 >= args.size())
                throw UsageError(a + " needs a value");
            const std::string& v = args[++i];
            if (a != "--set")
                option->take(v);
            else {
                // The split is at the first '=', so "3=0.5=1" leaves "0.5=1", which
                // parseNormalized refuses.
                const auto eq = v.find('=');
                if (eq == std::string::npos)
                    throw UsageError("--set expects ID=VALUE, got \"" + v + "\"");
                line.values.emplace_back(
                    parseId(v.substr(0, eq), "parameter id"),
                    parseNormalized(v.substr(eq + 1), "value of parameter " + v.substr(0, eq)));
            }
        } else if (a.size() > 1 && a[0] == '-')
            throw UsageError("unknown option " + a);
        else
            line.positional.push_back(a);
    }
    // The count is checked after every argument is read, so options may appear anywhere among the
    // positionals.
    if (line.positional.size() != positionalCount)
        throw UsageError(line.positional.size() < positionalCount ? "missing arguments"
                                                                  : "too many arguments");
    return line;
}

void requireKnownParameters(Plugin& plugin, const ParameterValues& values)
{
    const auto parameters = plugin.parameters();
    for (const auto& [id, value] : values)
        if (std::none_of(parameters.begin(), parameters.end(),
                         [id = id](const ParamRecord& p) { return p.id == id; }))
            throw Error("unknown parameter id " + std::to_string(id));
}

void requireMonoOrStereo(const AudioData& audio, const std::string& path, const char* verb)
{
    if (audio.channels != 1 && audio.channels != 2)
        throw Error(path + " has " + std::to_string(audio.channels) +
                    " channels; only mono and stereo files can be " + verb);
}

void requireAudioBuses(Plugin& plugin, const char* purpose)
{
    if (plugin.buses(kAudio, kInput).empty() || plugin.buses(kAudio, kOutput).empty())
        throw Error(std::string("the plug-in has no audio input and output bus to ") + purpose);
}

void arrangeMainBuses(Plugin& plugin, int channels)
{
    // Any count other than 1 asks for stereo, on one input and one output bus.
    const SpeakerArrangement arr = channels == 1 ? SpeakerArr::kMono : SpeakerArr::kStereo;
    if (plugin.setBusArrangements({arr}, {arr}) != kResultOk)
        throw Error("the plug-in refuses " + std::string(channels == 1 ? "mono" : "stereo") +
                    " input and output");
}

void copyInput(ProcessBlock& block, const AudioData& in, long start, int32 n, int channels)
{
    for (int c = 0; c < channels; ++c) {
        float* dst = block.input32(0, c);
        for (int32 i = 0; i < n; ++i)
            dst[i] = in.samples[static_cast<size_t>((start + i) * in.channels + c)];
    }
}

} // namespace zelk::cli
