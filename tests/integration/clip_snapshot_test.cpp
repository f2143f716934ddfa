// zelk-host snapshot on the Zelk4BandClip bundle.
#include "bundles.h"

#include "tests/scratchfolder.h"

#include <cairo.h>
#include <gtest/gtest.h>
#include <sndfile.h>

#include <sys/wait.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The test's own files and zelk-host runs.
class ClipSnapshot : public ::testing::Test {
protected:
    // Gives paths inside the test's scratch folder, which is also where zelkHost sends the host's
    // output streams.
    std::string temp(const std::string& name) const { return scratch.file(name); }

    // Runs the host through the shell with every argument in single quotes and its stdout and
    // stderr written to out.txt and err.txt. It returns the exit code, or -1 when the process
    // ended without exiting, for example on a signal.
    int zelkHost(const std::vector<std::string>& args) const
    {
        std::string command = "'" ZELK_HOST_EXE "'";
        for (const auto& a : args)
            command += " '" + a + "'";
        command += " >'" + temp("out.txt") + "' 2>'" + temp("err.txt") + "'";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    zelk::test::ScratchFolder scratch;
};

// Writes half a second of stereo float WAV at 44100 Hz: 22050 frames of a 200 Hz sine at 0.9, with
// left and right interleaved and equal.
void writeSine(const std::string& path)
{
    SF_INFO info{};
    info.channels = 2;
    info.samplerate = 44100;
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    std::vector<float> samples(2 * 22050);
    for (size_t i = 0; i < samples.size() / 2; ++i)
        samples[2 * i] = samples[2 * i + 1] =
            0.9f * static_cast<float>(std::sin(2 * M_PI * 200.0 * i / 44100));
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    ASSERT_NE(f, nullptr);
    sf_writef_float(f, samples.data(), static_cast<sf_count_t>(samples.size() / 2));
    sf_close(f);
}

// Opaque pixels of the colour 0xRRGGBB in the picture.
int countColor(cairo_surface_t* image, uint32_t rgb)
{
    const int w = cairo_image_surface_get_width(image), h = cairo_image_surface_get_height(image);
    const int stride = cairo_image_surface_get_stride(image);
    const unsigned char* data = cairo_image_surface_get_data(image);
    int n = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint32_t p;
            // Cairo image data holds each pixel as one native 32-bit word with alpha in the top
            // byte, so only fully opaque pixels can equal 0xFF000000 | rgb.
            std::memcpy(&p, data + y * stride + 4 * x, 4);
            n += p == (0xFF000000u | rgb);
        }
    return n;
}

TEST_F(ClipSnapshot, WritesTheEditorWithTheAudioInTheDiagram)
{
    const std::string wav = temp("snapshot_in.wav"), png = temp("snapshot.png");
    writeSine(wav);
    // --set 400=1 switches the Display parameter to the curve view, whose meter and limit colours
    // are counted below.
    ASSERT_EQ(zelkHost({"snapshot", zelk::test::bundlePath("Zelk4BandClip"), png, "--audio", wav, "--set",
                        "400=1"}),
              0);

    cairo_surface_t* image = cairo_image_surface_create_from_png(png.c_str());
    ASSERT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(image), 520);
    EXPECT_EQ(cairo_image_surface_get_height(image), 250);
    // the curve display: band meter bars and limit lines
    EXPECT_GT(countColor(image, 0x78BEFA), 0);
    EXPECT_GT(countColor(image, 0xC83232), 0);
    cairo_surface_destroy(image);
}

TEST_F(ClipSnapshot, RefusesBadCommandLines)
{
    const std::string bundle = zelk::test::bundlePath("Zelk4BandClip");
    const std::string png = temp("refused.png");
    // The test expects exit code 2 when the command line cannot be read: no output file, --set
    // without a pair, or a value beyond 1. It expects 1 when the command line reads but the run
    // fails: an unknown parameter id, a missing WAV, or a missing bundle.
    EXPECT_EQ(zelkHost({"snapshot", bundle}), 2);
    EXPECT_EQ(zelkHost({"snapshot", bundle, png, "--set"}), 2);
    EXPECT_EQ(zelkHost({"snapshot", bundle, png, "--set", "101=2"}), 2);
    EXPECT_EQ(zelkHost({"snapshot", bundle, png, "--set", "999=0.5"}), 1);
    EXPECT_EQ(zelkHost({"snapshot", bundle, png, "--audio", temp("missing.wav")}), 1);
    EXPECT_EQ(zelkHost({"snapshot", temp("nothing.vst3"), png}), 1);
}

} // namespace
