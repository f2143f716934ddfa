#pragma once

#include "host/cli/audiofile.h"
#include "host/cli/commands.h"
#include "host/plugin.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace zelk::cli {

using ParameterValues = std::vector<std::pair<Steinberg::Vst::ParamID, double>>;

// An option followed by a value; `take` is called with each value as it comes.
struct ValuedOption {
    const char* name;
    std::function<void(const std::string& value)> take;
};

struct CommandLine {
    std::vector<std::string> positional;
    ParameterValues values; // every --set ID=VALUE, in order
};

// Accepts --set and the `valued` options, each followed by a value, and
// exactly `positionalCount` other arguments; throws UsageError otherwise.
CommandLine parseCommandLine(const Arguments& args, const std::vector<ValuedOption>& valued,
                             size_t positionalCount);

// Throws zelk::host::Error for an id the plug-in does not have.
void requireKnownParameters(zelk::host::Plugin& plugin, const ParameterValues& values);

// Throws zelk::host::Error unless the file is mono or stereo; `verb` ends the
// message ("... only mono and stereo files can be <verb>").
void requireMonoOrStereo(const AudioData& audio, const std::string& path, const char* verb);

// Throws zelk::host::Error without an audio input and output bus; `purpose`
// ends the message ("... bus to <purpose>").
void requireAudioBuses(zelk::host::Plugin& plugin, const char* purpose);

// Gives the main buses the file's channel layout (1: mono, 2: stereo).
void arrangeMainBuses(zelk::host::Plugin& plugin, int channels);

// Copies frames [start, start + n) of the first `channels` channels into the
// block's main input bus.
void copyInput(zelk::host::ProcessBlock& block, const AudioData& in, long start, Steinberg::int32 n,
               int channels);

} // namespace zelk::cli
