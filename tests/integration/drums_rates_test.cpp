// ZelkDrums at the host's rate: every drum sounds at the pitch and for the
// time its recording has at 48 kHz, one copy of the bank serves every
// instance at a rate and goes with the last of them, and a rate it cannot
// play is refused at setup.
#include "drums_support.h"

#include "ZelkDrums/source/kittable.h"
#include "ZelkDrums/source/plugcore.h"
#include "tests/drums/bankmeasures.h"
#include "tests/processmemory.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdlib>
#include <limits>
#include <memory>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;
using zelk::host::Plugin;

namespace {

constexpr int32 kBlock = 512;

std::unique_ptr<Plugin> pluginAt(double rate)
{
    auto plugin = std::make_unique<Plugin>(zelk::test::loadBundle(zelk::test::kDrumsBundle));
    EXPECT_EQ(plugin->setup(rate, kBlock), kResultOk) << rate;
    plugin->activate();
    return plugin;
}

// One bus's left channel from a hit at frame 0 until the drum has rung out.
std::vector<float> ringOut(Plugin& plugin, int16 pitch, int bus, double rate)
{
    auto block = plugin.makeBlock(kBlock);
    block->events.addNoteOn(0, pitch, 1.0f);
    std::vector<float> out;
    size_t sounding = 0;
    const auto quietFor = static_cast<size_t>(rate / 2), most = static_cast<size_t>(rate * 20);
    while (out.size() < sounding + quietFor && out.size() < most) {
        block->setNumSamples(kBlock);
        EXPECT_EQ(plugin.process(*block), kResultOk);
        block->events.clear();
        const float* left = block->output32(bus, 0);
        for (int32 i = 0; i < kBlock; ++i) {
            out.push_back(left[i]);
            if (left[i] != 0.0f)
                sounding = out.size();
        }
    }
    out.resize(sounding);
    return out;
}

// The strongest component in the first half second, in Hz: a Hann-windowed,
// zero-padded spectrum, interpolated between the bins around the peak.
double peakHz(const std::vector<float>& x, double rate)
{
    const auto n = std::min(x.size(), static_cast<size_t>(rate / 2));
    size_t size = 1;
    while (size < 8 * n)
        size <<= 1;
    std::vector<std::complex<double>> buf(size);
    for (size_t i = 0; i < n; ++i)
        buf[i] = x[i] * (0.5 - 0.5 * std::cos(2.0 * M_PI * static_cast<double>(i) / static_cast<double>(n)));
    drumtest::Fft(buf);
    size_t best = 1;
    for (size_t k = 2; k + 1 < size / 2; ++k)
        if (std::abs(buf[k]) > std::abs(buf[best]))
            best = k;
    const double a = std::abs(buf[best - 1]), b = std::abs(buf[best]), c = std::abs(buf[best + 1]);
    return (static_cast<double>(best) + 0.5 * (a - c) / (a - 2 * b + c)) * rate / static_cast<double>(size);
}

TEST(DrumsRates, EveryRateSoundsAtThePitchAndLengthOfTheRecordings)
{
    struct Drum {
        int16 pitch;
        int bus;
    };
    const Drum drums[] = {{36, 1}, {38, 2}, {45, 3}}; // kick, snare, tom
    struct Sound {
        double seconds, peak;
    };
    const auto hits = [&drums](double rate) {
        auto plugin = pluginAt(rate);
        std::vector<Sound> sounds;
        for (const Drum& d : drums) {
            const std::vector<float> x = ringOut(*plugin, d.pitch, d.bus, rate);
            sounds.push_back({static_cast<double>(x.size()) / rate, peakHz(x, rate)});
        }
        return sounds;
    };
    const std::vector<Sound> recorded = hits(48000);
    for (double rate : {44100.0, 88200.0, 96000.0, 192000.0}) {
        const std::vector<Sound> sounds = hits(rate);
        for (size_t i = 0; i < std::size(drums); ++i) {
            SCOPED_TRACE(testing::Message() << "note " << drums[i].pitch << " at " << rate);
            EXPECT_NEAR(sounds[i].peak / recorded[i].peak, 1.0, 0.01);
            EXPECT_NEAR(sounds[i].seconds, recorded[i].seconds, 0.002);
        }
    }
}

// At the recordings' own rate the bundle plays them as they are, bit for bit.
TEST(DrumsRates, AtTheRecordingsRateTheKitPlaysTheBuiltInBankUnchanged)
{
    auto plugin = pluginAt(48000);
    auto block = plugin->makeBlock(kBlock);

    auto core = std::make_unique<CORE>();
    CoreCreate(core.get(), 48000, 1);
    const Steinberg::Vst::ZelkDrums::KitRow& kit = Steinberg::Vst::ZelkDrums::KitRowOf(0);
    const long variations[] = {kit.kick, kit.snare,  kit.kick2,   kit.snare2,
                               kit.toms, kit.hihats, kit.crashes, kit.rides};
    for (long id = 151; id <= 158; ++id)
        CoreParameter(core.get(), 0, 0, id, variations[id - 151]);
    std::vector<std::vector<float>> channels(kCoreChannels, std::vector<float>(kBlock));
    std::vector<float*> table;
    for (auto& c : channels)
        table.push_back(c.data());

    // every drum, several times, at offsets and velocities across the blocks
    const int16 notes[] = {36, 38, 35, 40, 31, 37, 39, 42, 44, 46, 56, 58,
                           49, 57, 51, 59, 53, 52, 55, 41, 43, 45, 47, 48};
    for (int b = 0; b < 400; ++b) {
        for (int k = 0; k < 3; ++k) {
            const int16 note = notes[(b * 7 + k * 5) % std::size(notes)];
            const int32 offset = (b * 97 + k * 131) % kBlock;
            const int velocity = 1 + (b * 13 + k * 29) % 127;
            block->events.addNoteOn(offset, note, static_cast<float>(velocity) / 127.0f);
            CoreEvent(core.get(), 0, 144, -1, offset, note, velocity);
        }
        block->setNumSamples(kBlock);
        ASSERT_EQ(plugin->process(*block), kResultOk);
        block->events.clear();
        CoreProcess(core.get(), table.data(), nullptr, kBlock, zelk::test::kDrumsBuses);
        for (int c = 0; c < kCoreChannels; ++c)
            ASSERT_EQ(
                std::vector<float>(block->output32(c / 2, c % 2), block->output32(c / 2, c % 2) + kBlock),
                channels[c])
                << "block " << b << " channel " << c;
    }
}

// Two instances at one rate share one copy of the bank; it goes with the last.
TEST(DrumsRates, InstancesAtOneRateShareOneCopyThatGoesWithTheLast)
{
    if (!zelk::test::kMeasureResident)
        GTEST_SKIP() << "resident memory means nothing under the sanitizers";
    auto module = zelk::test::loadBundle(zelk::test::kDrumsBundle);
    // what the recordings take at 96 kHz: twice their size here
    long copyBytes = 0;
    for (const BANKRECORDING& r : BankRecordings)
        copyBytes += 2 * r.byteLength;

    struct Round {
        long before, withFirst, withBoth, after;
    };
    const auto round = [&module] {
        Round r{};
        r.before = zelk::test::residentAnonBytes();
        auto first = std::make_unique<Plugin>(module);
        EXPECT_EQ(first->setup(96000, kBlock), kResultOk);
        first->activate();
        r.withFirst = zelk::test::residentAnonBytes();
        auto second = std::make_unique<Plugin>(module);
        EXPECT_EQ(second->setup(96000, kBlock), kResultOk);
        second->activate();
        r.withBoth = zelk::test::residentAnonBytes();
        first.reset();
        second.reset();
        r.after = zelk::test::residentAnonBytes();
        return r;
    };
    round(); // what a process sets up once, whatever the rate
    const auto [before, withFirst, withBoth, after] = round();
    RecordProperty("firstInstanceBytes", std::to_string(withFirst - before));
    RecordProperty("secondInstanceBytes", std::to_string(withBoth - withFirst));
    RecordProperty("keptBytes", std::to_string(after - before));
    EXPECT_GT(withFirst - before, copyBytes * 9 / 10);
    EXPECT_LT(withBoth - withFirst, copyBytes / 20);
    EXPECT_LT(after - before, copyBytes / 20);
}

// A copy an instance lets go of, for another rate or at terminate, goes with
// its last holder: a host that calls process before the next activation gets
// silence, and nothing reads the freed copy (the sanitizers watch).
TEST(DrumsRates, ACopyLetGoOfIsNeverReadAgain)
{
    auto module = zelk::test::loadBundle(zelk::test::kDrumsBundle);
    // every group's variation, hits and a key, with no activation since
    const auto processEverything = [](Plugin& plugin, zelk::host::ProcessBlock& block) {
        for (ParamID id = 101; id <= 107; ++id)
            block.inputChanges.add(id, 1.0);
        for (int16 note : {36, 38, 42, 49, 72})
            block.events.addNoteOn(0, note, 1.0f);
        block.setNumSamples(kBlock);
        EXPECT_EQ(plugin.processor()->process(block.prepare()), kResultOk);
        for (int bus = 0; bus < zelk::test::kDrumsBuses; ++bus)
            EXPECT_EQ(zelk::test::busPeak(block, bus, 0, kBlock), 0.0f);
    };
    {
        SCOPED_TRACE("another rate");
        Plugin plugin(module);
        auto block = plugin.makeBlock(kBlock);
        ASSERT_EQ(plugin.setup(96000, kBlock), kResultOk);
        plugin.activate();
        plugin.deactivate();
        ASSERT_EQ(plugin.setup(44100, kBlock), kResultOk);
        processEverything(plugin, *block);
    }
    {
        SCOPED_TRACE("terminate");
        Plugin plugin(module);
        auto block = plugin.makeBlock(kBlock);
        ASSERT_EQ(plugin.setup(96000, kBlock), kResultOk);
        plugin.activate();
        ASSERT_EQ(plugin.component()->terminate(), kResultOk);
        processEverything(plugin, *block);
    }
}

// Hosts release instances from threads of their own, some while the process
// exits, after the bundle's own static objects are gone. In a child process:
// an instance at 96 kHz released by an exit handler that runs after them,
// with the bundle left loaded.
[[noreturn]] void releaseWhileExiting()
{
    static Plugin* instance = nullptr;
    std::atexit([] { delete instance; });
    static const auto* module = new std::shared_ptr(zelk::test::loadBundle(zelk::test::kDrumsBundle));
    instance = new Plugin(*module);
    if (instance->setup(96000, kBlock) != kResultOk)
        std::_Exit(1);
    instance->activate();
    std::exit(0);
}

TEST(DrumsRates, AnInstanceReleasedWhileTheProcessExitsLetsGoCleanly)
{
    EXPECT_EXIT(releaseWhileExiting(), testing::ExitedWithCode(0), "");
}

// A rate outside 8 to 384 kHz is refused at setup and at activation, and the
// processor stays silent, ready for a rate it can play.
TEST(DrumsRates, RatesOutsideTheRangeAreRefusedAtSetupAndActivation)
{
    auto module = zelk::test::loadBundle(zelk::test::kDrumsBundle);
    for (double rate : {7999.0, 384001.0, 1e7, 1e300}) {
        SCOPED_TRACE(rate);
        Plugin plugin(module);
        EXPECT_EQ(plugin.setup(rate, kBlock), kResultFalse);
        EXPECT_EQ(plugin.component()->setActive(true), kResultFalse);
        auto block = plugin.makeBlock(kBlock);
        block->events.addNoteOn(0, 38, 1.0f);
        block->setNumSamples(kBlock);
        EXPECT_EQ(plugin.processor()->process(block->prepare()), kResultOk);
        for (int bus = 0; bus < zelk::test::kDrumsBuses; ++bus)
            EXPECT_EQ(zelk::test::busPeak(*block, bus, 0, kBlock), 0.0f);

        EXPECT_EQ(plugin.setup(8000, kBlock), kResultOk);
        EXPECT_EQ(plugin.component()->setActive(true), kResultOk);
        EXPECT_EQ(plugin.component()->setActive(false), kResultOk);
    }
}

// In a child process: limits the address space to what the process has and a
// little more, then asks for a copy at 384 kHz; exits 0 when it is refused.
[[noreturn]] void refusedWithoutMemory(const std::shared_ptr<zelk::host::Module>& module)
{
    Plugin plugin(module);
    long pages = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld", &pages) != 1)
            pages = 0;
        std::fclose(f);
    }
    const rlim_t limit = static_cast<rlim_t>(pages * sysconf(_SC_PAGESIZE)) + (32u << 20);
    const rlimit space{limit, limit};
    if (pages == 0 || setrlimit(RLIMIT_AS, &space) != 0)
        std::_Exit(2);
    const bool refused =
        plugin.setup(384000, kBlock) == kResultFalse && plugin.component()->setActive(true) == kResultFalse;
    std::_Exit(refused ? 0 : 1);
}

// With too little memory left for the copy, the host gets a refusal.
TEST(DrumsRates, ACopyThatDoesNotFitIsRefused)
{
    if (!zelk::test::kMeasureResident)
        GTEST_SKIP() << "the sanitizers need address space of their own";
    auto module = zelk::test::loadBundle(zelk::test::kDrumsBundle);
    EXPECT_EXIT(refusedWithoutMemory(module), testing::ExitedWithCode(0), "");
}

} // namespace
