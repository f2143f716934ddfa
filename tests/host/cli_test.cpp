/*
 * Tests the zelk-host command line by running the real executable through the shell and checking
 * its exit code, standard output and standard error. Each run quotes every argument and sends both
 * output streams to files in a scratch folder, which are read back once the process ends. The info
 * test looks for expected lines in the listing. The render test writes a float WAV, renders it and
 * compares every sample and the printed meter line. The bad-input test expects exactly one stderr
 * line, an empty stdout and exit code 2 for usage mistakes or 1 for failures.
 */
#include "testpaths.h"

#include "tests/filetext.h"
#include "tests/scratchfolder.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <vector>

using hosttest::bundle;
using zelk::test::fileText;

namespace {

struct CliResult {
    int code;
    std::string out, err;
};

// Wraps the text in single quotes so the shell passes it as one word, with spaces and other
// special characters left as they are.
std::string quote(const std::string& s)
{
    std::string quoted(1, '\'');
    quoted += s;
    quoted += '\'';
    return quoted;
}

// The test's own files and zelk-host runs.
class Cli : public ::testing::Test {
protected:
    std::string temp(const std::string& name) const { return scratch.file(name); }

    // Every call reuses out.txt and err.txt, so the returned texts belong only to this run. The
    // code is -1 when the process did not end through a normal exit, for example when a signal
    // killed it.
    CliResult zelkHost(const std::vector<std::string>& args) const
    {
        std::string command = quote(ZELK_HOST_EXE);
        for (const auto& a : args) {
            command += ' ';
            command += quote(a);
        }
        command += " >";
        command += quote(temp("out.txt"));
        command += " 2>";
        command += quote(temp("err.txt"));
        const int status = std::system(command.c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, fileText(temp("out.txt")), fileText(temp("err.txt"))};
    }

    zelk::test::ScratchFolder scratch;
};

// The frame count is the sample count divided by channels, so 200 interleaved samples in stereo
// are 100 frames. If the file cannot be opened, ASSERT_NE fails the test and returns from this
// function early.
void writeWav(const std::string& path, int channels, const std::vector<float>& interleaved, int rate = 48000)
{
    SF_INFO info{};
    info.channels = channels;
    info.samplerate = rate;
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    ASSERT_NE(f, nullptr);
    sf_writef_float(f, interleaved.data(), static_cast<sf_count_t>(interleaved.size() / channels));
    sf_close(f);
}

// On an open failure it returns an empty vector and leaves channels and rate unchanged, so callers
// start them at 0 and the following checks fail.
std::vector<float> readWav(const std::string& path, int& channels, int& rate)
{
    SF_INFO info{};
    SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
    if (!f)
        return {};
    std::vector<float> data(static_cast<size_t>(info.frames * info.channels));
    sf_readf_float(f, data.data(), info.frames);
    sf_close(f);
    channels = info.channels;
    rate = info.samplerate;
    return data;
}

// Counts newline characters, so a message without a final newline counts as zero lines.
int lines(const std::string& text)
{
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

TEST_F(Cli, InfoListsFactoryClassesBusesAndParameters)
{
    const CliResult r = zelkHost({"info", bundle("ZelkFixtureEffect")});
    ASSERT_EQ(r.code, 0) << r.err;
    for (const char* expected :
         {"vendor \"Fixture Maker\"", "flags 16", "cid 11 11 11 11 22 22 22 22 33 33 33 33 44 44 44 44",
          "category \"Audio Module Class\"", "name \"FixtureEffectController\"", "subCategories \"Fx|Test\"",
          "sdkVersion \"VST 3.7.0\"", "version \"1.2.3.4\"", "audio input 0: \"In\" channels 2",
          "1 \"Gain\" units \"x\" steps 0 default 0.5 flags 1"})
        EXPECT_NE(r.out.find(expected), std::string::npos) << expected;
}

// The three cases pair gain values with sample factors: the default of 0.5 gives 1, "1=1" gives 2
// and "1=0.25" gives 0.5. So each output sample must equal the input sample times twice the
// normalized gain, bit for bit.
TEST_F(Cli, RenderAppliesValuesAndPrintsMeters)
{
    struct Case {
        int channels;
        std::vector<std::string> options;
        float factor;
    };
    const Case cases[] = {
        {1, {}, 1.f},
        {2, {"--set", "1=1"}, 2.f},
        {2, {"--block", "7", "--set", "1=0.25"}, 0.5f},
    };
    for (const Case& c : cases) {
        std::vector<float> in(static_cast<size_t>(100 * c.channels));
        // A repeating ramp from -0.04 with a period of 97 samples, so the samples differ from one
        // another and the last block has a peak other than zero.
        for (size_t i = 0; i < in.size(); ++i)
            in[i] = 0.001f * static_cast<float>(i % 97) - 0.04f;
        writeWav(temp("in.wav"), c.channels, in, 44100);
        std::vector<std::string> args{"render", bundle("ZelkFixtureEffect"), temp("in.wav"), temp("out.wav")};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const CliResult r = zelkHost(args);
        ASSERT_EQ(r.code, 0) << r.err;

        int channels = 0, rate = 0;
        const std::vector<float> out = readWav(temp("out.wav"), channels, rate);
        EXPECT_EQ(channels, c.channels);
        EXPECT_EQ(rate, 44100);
        ASSERT_EQ(out.size(), in.size());
        float lastPeak = 0.f;
        for (size_t i = 0; i < in.size(); ++i)
            EXPECT_EQ(out[i], in[i] * c.factor) << i;
        // The printed meter is the peak of the last processed block only. With 100 frames and the
        // default block of 512, the last block starts at frame (99 / 512) * 512 = 0 and covers
        // every frame. With --block 7 it starts at (99 / 7) * 7 = 98 and covers frames 98 and 99.
        const int blockSize = c.options.size() > 1 && c.options[0] == "--block" ? 7 : 512;
        for (size_t f = (100 - 1) / blockSize * blockSize; f < 100; ++f)
            for (int ch = 0; ch < c.channels; ++ch)
                lastPeak = std::max(lastPeak, std::fabs(out[f * c.channels + ch]));
        char expected[64];
        // Nine significant digits are enough to print a float so that it reads back exactly, so
        // the whole of stdout can be compared as one string.
        std::snprintf(expected, sizeof expected, "meter 2=%.9g\n", lastPeak);
        EXPECT_EQ(r.out, expected);
    }
}

// Codes split into usage mistakes in the arguments (2) and failures to load, read, write or find
// something (1). An id that parses but is unknown, such as 42, gives 1, while an id or value that
// does not parse gives 2.
TEST_F(Cli, BadInputGivesOneLineAndFailure)
{
    // A text file with a .wav name, so libsndfile cannot open it as sound.
    std::ofstream(temp("garbage.wav")) << "no sound here";
    // Three channels and 10 frames, which passes reading and reaches the channel-count check.
    writeWav(temp("three.wav"), 3, std::vector<float>(30, 0.f));
    writeWav(temp("ok.wav"), 2, std::vector<float>(20, 0.f));
    const std::string fx = bundle("ZelkFixtureEffect");
    const std::string ok = temp("ok.wav");
    const std::string out = temp("never.wav");

    struct Case {
        std::vector<std::string> args;
        int code;
        const char* message;
    };
    const Case cases[] = {
        {{}, 2, "missing command"},
        {{"frobnicate"}, 2, "unknown command"},
        {{"info"}, 2, "missing BUNDLE"},
        {{"info", fx, fx}, 2, "too many arguments"},
        {{"info", temp("Nothing.vst3")}, 1, "bundle not found"},
        {{"info", bundle("ZelkFixtureNoFactory")}, 1, "exports no GetPluginFactory"},
        {{"render", fx, ok}, 2, "missing arguments"},
        {{"render", fx, temp("absent.wav"), out}, 1, "cannot read"},
        {{"render", fx, temp("garbage.wav"), out}, 1, "cannot read"},
        {{"render", fx, temp("three.wav"), out}, 1, "only mono and stereo"},
        {{"render", fx, ok, out, "--set", "42=0.5"}, 1, "unknown parameter id 42"},
        {{"render", fx, ok, out, "--set", "1=2"}, 2, "from 0 to 1"},
        {{"render", fx, ok, out, "--set", "1=nan"}, 2, "from 0 to 1"},
        {{"render", fx, ok, out, "--set", "1=0.5x"}, 2, "from 0 to 1"},
        {{"render", fx, ok, out, "--set", "x=0.5"}, 2, "parameter id"},
        {{"render", fx, ok, out, "--set", "-1=0.5"}, 2, "parameter id"},
        {{"render", fx, ok, out, "--set", "1"}, 2, "ID=VALUE"},
        {{"render", fx, ok, out, "--set"}, 2, "needs a value"},
        {{"render", fx, ok, out, "--block", "0"}, 2, "--block"},
        {{"render", fx, ok, out, "--block", "many"}, 2, "--block"},
        {{"render", fx, ok, out, "--loud"}, 2, "unknown option --loud"},
        {{"render", bundle("ZelkFixtureSynth"), ok, out}, 1, "no audio input"},
        {{"render", fx, ok, temp("no/such/dir/out.wav")}, 1, "cannot write"},
    };
    for (const Case& c : cases) {
        const CliResult r = zelkHost(c.args);
        std::string joined;
        for (const auto& a : c.args)
            joined += a + " ";
        // The joined arguments name the failing case in the assertion message.
        EXPECT_EQ(r.code, c.code) << joined << r.err;
        EXPECT_EQ(lines(r.err), 1) << joined << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << joined << r.err;
        EXPECT_EQ(r.out, "") << joined;
    }
}

} // namespace
