/*
 * Loads and saves whole sound files through libsndfile as interleaved floats. The channel count,
 * rate and format travel with the samples, so processed audio can be written back in the format it
 * was read in.
 */
#include "host/cli/audiofile.h"
#include "host/error.h"

#include <sndfile.h>

#include <limits>

namespace zelk::cli {

using zelk::host::Error;

AudioData readAudio(const std::string& path)
{
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file)
        throw Error("cannot read " + path + ": " + sf_strerror(nullptr));

    AudioData audio;
    audio.channels = info.channels;
    audio.sampleRate = info.samplerate;
    audio.format = info.format;
    audio.frames = static_cast<long>(info.frames);
    // The cap keeps frames times channels times 8 within long; for stereo, frames may not exceed a
    // sixteenth of the long maximum. The file is closed before throwing.
    if (info.channels < 1 || info.frames < 0 ||
        info.frames > std::numeric_limits<long>::max() / 8 / info.channels) {
        sf_close(file);
        throw Error("cannot read " + path + ": unsupported layout");
    }
    audio.samples.resize(static_cast<size_t>(info.frames) * static_cast<size_t>(info.channels));
    // An empty file skips the read, and 0 read then matches 0 frames.
    const sf_count_t got =
        audio.samples.empty() ? 0 : sf_readf_float(file, audio.samples.data(), info.frames);
    sf_close(file);
    if (got != info.frames)
        throw Error("cannot read " + path + ": file is shorter than its header says");
    return audio;
}

void writeAudio(const std::string& path, const AudioData& audio)
{
    SF_INFO info{};
    info.channels = audio.channels;
    info.samplerate = audio.sampleRate;
    info.format = audio.format;
    // A format that libsndfile rejects for these channels and rate, such as 0 from a default
    // AudioData, falls back to 32-bit float WAV.
    if (!sf_format_check(&info))
        info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file)
        throw Error("cannot write " + path + ": " + sf_strerror(nullptr));
    const sf_count_t wrote = audio.frames > 0 ? sf_writef_float(file, audio.samples.data(), audio.frames) : 0;
    const int closed = sf_close(file);
    // A failing close counts as a write failure too, so an unflushed file is reported.
    if (wrote != audio.frames || closed != 0)
        throw Error("cannot write " + path + ": write failed");
}

} // namespace zelk::cli
