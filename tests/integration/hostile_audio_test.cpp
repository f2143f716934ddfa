// The effects driven as a careless or hostile host would: activations whose
// buffers cannot be had, broken input samples and very loud input.
#include "blocksignals.h"
#include "bundles.h"

#include "host/error.h"
#include "host/plugin.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>

using namespace Steinberg;
using zelk::host::Plugin;
using zelk::host::ProcessBlock;

namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// The sanitizers reserve terabytes of address space at start-up.
constexpr bool kCanLimitAddressSpace = false;
#else
// Without those sanitizers the death-test child can cap its own address space, so the limited
// cases run instead of being skipped.
constexpr bool kCanLimitAddressSpace = true;
#endif

using zelk::test::kEffectBundles;
constexpr int32 kBlock = 512;
// A non-zero value put in every output sample before processing, so a plug-in that leaves its
// outputs untouched shows up as not silent.
constexpr float kHostGarbage = 0.5f;

// Counts the non-zero samples over all channels of output bus 0 for the block's current length;
// zero means the plug-in wrote full silence.
int countOutputsNotSilent(ProcessBlock& block)
{
    int loud = 0;
    for (int32 c = 0; c < block.outputChannels(0); ++c)
        for (int32 i = 0; i < block.numSamples(); ++i)
            loud += block.output32(0, c)[i] != 0.0f;
    return loud;
}

// --- activation limits ----------------------------------------------------

struct ActivationCase {
    const char* bundle;
    int32 maxBlock;
    bool underAddressLimit; // 2 GiB of address space, as a small 32-bit-era host would have
};

// Lets gtest print a case by bundle, block size and limit in failure messages instead of as raw
// bytes.
void PrintTo(const ActivationCase& c, std::ostream* os)
{
    *os << c.bundle << " max block " << c.maxBlock << (c.underAddressLimit ? " under 2 GiB" : "");
}

// Runs in a child process of its own, so the address limit stays there.
[[noreturn]] void activateAndProcessSilence(const ActivationCase& c)
{
    if (c.underAddressLimit) {
        // Two shifted left by 30 is 2 GiB, set as both the soft and the hard limit, so the child
        // cannot raise it again.
        const rlimit limit{rlim_t{2} << 30, rlim_t{2} << 30};
        // Exit code 3 fails the parent's check for code 0, so a limit that could not be set is
        // reported.
        if (setrlimit(RLIMIT_AS, &limit) != 0)
            std::_Exit(3);
    }
    try {
        Plugin plugin(zelk::test::loadBundle(c.bundle));
        // A maxBlock of 1 << 29 or INT32_MAX asks the plug-in to prepare for blocks whose buffers
        // may not fit in memory.
        plugin.setup(44100, c.maxBlock);
        try {
            plugin.activate();
        } catch (const zelk::host::Error&) {
            std::_Exit(0); // a refused activation is a sound answer too
        }
        // The block actually processed stays at 512 frames whatever maxBlock was announced.
        auto block = plugin.makeBlock(kBlock);
        block->setNumSamples(kBlock);
        for (int32 ch = 0; ch < block->outputChannels(0); ++ch)
            std::fill_n(block->output32(0, ch), kBlock, kHostGarbage);
        if (plugin.process(*block) != kResultOk)
            std::_Exit(4);
        const int loud = countOutputsNotSilent(*block);
        // Any sample still carrying the host's value exits with code 1, after printing how many
        // samples kept it.
        if (loud != 0) {
            std::fprintf(stderr, "%d output samples kept the host's values\n", loud);
            std::_Exit(1);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        std::_Exit(2);
    }
    // Reached after the plug-in is destroyed at the end of the try block; _Exit ends the child
    // without running atexit handlers.
    std::_Exit(0);
}

class ActivationLimits : public ::testing::TestWithParam<ActivationCase> {};

TEST_P(ActivationLimits, EngineWithoutBuffersWritesSilence)
{
    if (GetParam().underAddressLimit && !kCanLimitAddressSpace)
        GTEST_SKIP() << "no address-space limit under the sanitizers";
    // The threadsafe style re-runs the test binary for the child instead of forking the running
    // process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Any exit code other than 0, or death by a signal, fails; the empty pattern accepts whatever
    // the child printed.
    EXPECT_EXIT(activateAndProcessSilence(GetParam()), ::testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(Effects, ActivationLimits,
                         ::testing::Values(ActivationCase{"Zelk4BandClip", 1 << 29, true},
                                           ActivationCase{"ZelkBass", 1 << 29, true},
                                           ActivationCase{"ZelkCompress", 1 << 29, true},
                                           ActivationCase{"Zelk4BandClip", INT32_MAX, true},
                                           ActivationCase{"ZelkBass", INT32_MAX, false},
                                           ActivationCase{"ZelkCompress", INT32_MAX, true}),
                         [](const auto& info) {
                             // Names such as "ZelkBass_536870912_limited", since 1 << 29 is
                             // 536870912.
                             return std::string(info.param.bundle) + "_" +
                                    std::to_string(info.param.maxBlock) +
                                    (info.param.underAddressLimit ? "_limited" : "");
                         });

// --- bad samples ----------------------------------------------------------

struct BadSampleCase {
    const char* bundle;
    const char* what;
    float value;
};

void PrintTo(const BadSampleCase& c, std::ostream* os)
{
    *os << c.bundle << " " << c.what;
}

class BadSamples : public ::testing::TestWithParam<BadSampleCase> {};

TEST_P(BadSamples, OutputIsFiniteOneBlockLater)
{
    Plugin plugin(zelk::test::loadBundle(GetParam().bundle));
    plugin.setup(44100, kBlock);
    plugin.activate();
    auto block = plugin.makeBlock(kBlock);

    // A first clean block of a 110 Hz sine at half amplitude gives the plug-in a normal state
    // before the bad sample.
    zelk::test::fillSine(*block, kBlock, 0.5f, 110.0f, 44100.0);
    ASSERT_EQ(plugin.process(*block), kResultOk);
    for (int32 c = 0; c < block->inputChannels(0); ++c)
        block->input32(0, c)[kBlock / 3] = GetParam().value;
    ASSERT_EQ(plugin.process(*block), kResultOk);

    // A clean block after the bad one: its output must hold no NaN or infinity, so the bad value
    // must not linger in the plug-in's state.
    zelk::test::fillSine(*block, kBlock, 0.5f, 110.0f, 44100.0);
    ASSERT_EQ(plugin.process(*block), kResultOk);
    int broken = 0;
    for (int32 c = 0; c < block->outputChannels(0); ++c)
        for (int32 i = 0; i < kBlock; ++i)
            broken += !std::isfinite(block->output32(0, c)[i]);
    EXPECT_EQ(broken, 0);
    // Output parameters sent during the clean block must also have last values in the normalized
    // range 0 to 1.
    for (Vst::ParamID id : block->outputChanges.ids()) {
        const double value = *block->outputChanges.lastValue(id);
        EXPECT_TRUE(value >= 0.0 && value <= 1.0) << "output parameter " << id << ": " << value;
    }
}

// Four cases per effect bundle, one for each kind of bad value.
std::vector<BadSampleCase> badSampleCases()
{
    // The largest float is finite, but squaring it or adding to it can overflow to infinity.
    const float kinds[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                           -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::max()};
    const char* names[] = {"NaN", "Infinity", "MinusInfinity", "Largest"};
    std::vector<BadSampleCase> cases;
    for (const char* bundle : kEffectBundles)
        for (size_t k = 0; k < std::size(kinds); ++k)
            cases.push_back({bundle, names[k], kinds[k]});
    return cases;
}

// Test names such as "ZelkBass_NaN".
INSTANTIATE_TEST_SUITE_P(Effects, BadSamples, ::testing::ValuesIn(badSampleCases()), [](const auto& info) {
    return std::string(info.param.bundle) + "_" + info.param.what;
});

// --- meters ---------------------------------------------------------------

class LoudInput : public ::testing::TestWithParam<const char*> {};

TEST_P(LoudInput, OutputParameterValuesStayNormalized)
{
    Plugin plugin(zelk::test::loadBundle(GetParam()));
    plugin.setup(44100, kBlock);
    plugin.activate();
    auto block = plugin.makeBlock(kBlock);
    // An amplitude of 90 is about 39 dB above full scale.
    zelk::test::fillSine(*block, kBlock, 90.0f, 220.0f, 44100.0);
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(plugin.process(*block), kResultOk);
        const auto ids = block->outputChanges.ids();
        // Every block must report at least one output parameter, so the range check always has a
        // value to test.
        EXPECT_FALSE(ids.empty());
        for (Vst::ParamID id : ids) {
            const double value = *block->outputChanges.lastValue(id);
            EXPECT_TRUE(value >= 0.0 && value <= 1.0) << "output parameter " << id << ": " << value;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Effects, LoudInput, ::testing::ValuesIn(kEffectBundles),
                         [](const auto& info) { return std::string(info.param); });

} // namespace
