// Silence after loud input must cost no more than the input: every process
// call runs with flush-to-zero and denormals-are-zero and gives the host its
// own control word back. Hosts that do not set the flush bits are simulated
// by clearing them before every call.
#include "bundles.h"
#include "imagemessage.h"

#include "ZelkBass/source/plugcore.h"
#include "shell/denormalguard.h"

#include "pluginterfaces/vst/ivstaudioprocessor.h"

#include <gtest/gtest.h>

#include <xmmintrin.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;
using zelk::host::Plugin;
using zelk::host::ProcessBlock;

namespace {

constexpr unsigned kFlushBits = Zelk::kFlushToZero | Zelk::kDenormalsAreZero;
constexpr unsigned kStatusFlags = 0x3F; // sticky exception flags: results, not settings
constexpr double kRate = 44100;
constexpr int32 kBlock = 512;

bool isSubnormal(float v)
{
    return std::fpclassify(v) == FP_SUBNORMAL;
}

// Runs one block under the host control word `host` and answers the control
// word the plug-in leaves behind; the test's own word is put back afterwards.
unsigned processUnder(unsigned host, Plugin& plugin, ProcessBlock& block)
{
    const unsigned own = _mm_getcsr();
    _mm_setcsr(host);
    const tresult result = plugin.process(block);
    const unsigned after = _mm_getcsr();
    _mm_setcsr(own);
    EXPECT_EQ(result, kResultOk);
    return after & ~kStatusFlags;
}

// Music-like input: partials in every band of the clipper, near full scale.
void fillLoud(ProcessBlock& block, int32 blockIndex)
{
    for (int32 c = 0; c < block.inputChannels(0); ++c) {
        float* in = block.input32(0, c);
        for (int32 i = 0; i < kBlock; ++i) {
            const double t = (static_cast<double>(blockIndex) * kBlock + i) / kRate;
            in[i] =
                static_cast<float>(0.5 * std::sin(2 * M_PI * (55 + 10 * c) * t) +
                                   0.3 * std::sin(2 * M_PI * 700 * t) + 0.2 * std::sin(2 * M_PI * 4000 * t));
        }
    }
    block.setNumSamples(kBlock);
}

struct Float32Field {
    uint32 offset;
    uint32 count;
};

struct EffectCase {
    const char* bundle;
    std::vector<std::pair<ParamID, double>> settings;
    // Float fields of the engine image that hold state; empty without an image.
    std::vector<Float32Field> imageFloats;
};

void PrintTo(const EffectCase& c, std::ostream* os)
{
    *os << c.bundle;
}

std::vector<Float32Field> clipImageFloats()
{
    // Settings and peaks, the eight filters' coefficients and histories, both
    // histories' points.
    std::vector<Float32Field> fields = {{24, 6}, {56, 2}, {64, 1}, {72, 1}, {80, 1}, {88, 1}, {96, 4}};
    for (uint32 k = 0; k < 8; ++k)
        fields.push_back({128 + 80 * k + 32, 10});
    fields.push_back({856, 256});
    fields.push_back({1896, 256});
    return fields;
}

std::vector<Float32Field> compressImageFloats()
{
    return {{32, 3}, {80, 4}, {120, 4}, {152, 256}, {1192, 256}, {2232, 256}};
}

const EffectCase kEffects[] = {
    {"Zelk4BandClip", {{101, 0.5}, {106, 1.0}}, clipImageFloats()},
    {"Zelk4BandClip", {{101, 0.3333333}, {106, 0.5}, {200, 0.5}}, clipImageFloats()},
    {"ZelkCompress", {{101, 0.8}, {106, 1.0}, {107, 1.0}}, compressImageFloats()},
    {"ZelkCompress", {{101, 0.5}}, compressImageFloats()},
    {"ZelkBass", {{101, 1.0}, {102, 1.0}, {103, 1.0}, {104, 1.0}, {105, 0.5}, {106, 1.0}}, {}},
};

class EffectDenormals : public testing::TestWithParam<EffectCase> {};

TEST_P(EffectDenormals, SilenceAfterLoudInputLeavesNoSubnormalAndTheControlWord)
{
    const EffectCase& c = GetParam();
    Plugin plugin(zelk::test::loadBundle(c.bundle));
    std::vector<uint8_t> image;
    zelk::test::recordLastImage(plugin, image);
    plugin.setup(kRate, kBlock);
    plugin.activate();
    auto block = plugin.makeBlock(kBlock);
    for (const auto& [id, value] : c.settings)
        block->inputChanges.add(id, value);

    const unsigned host = _mm_getcsr() & ~kFlushBits;
    for (int32 b = 0; b < 20; ++b) {
        fillLoud(*block, b);
        ASSERT_EQ(processUnder(host, plugin, *block), host & ~kStatusFlags) << b;
        block->inputChanges.clear();
    }
    // About three seconds of silence: long enough for every state to decay.
    block->clearAudio();
    for (int32 b = 0; b < 260; ++b) {
        block->clearAudio();
        ASSERT_EQ(processUnder(host, plugin, *block), host & ~kStatusFlags) << b;
        for (int32 ch = 0; ch < block->outputChannels(0); ++ch)
            for (int32 i = 0; i < kBlock; ++i)
                ASSERT_FALSE(isSubnormal(block->output32(0, ch)[i])) << "block " << b << " channel " << ch;
    }

    ASSERT_EQ(image.empty(), c.imageFloats.empty());
    for (const Float32Field& field : c.imageFloats)
        for (uint32 k = 0; k < field.count; ++k) {
            float v;
            ASSERT_LE(field.offset + 4 * (k + 1), image.size());
            std::memcpy(&v, image.data() + field.offset + 4 * k, sizeof v);
            EXPECT_FALSE(isSubnormal(v)) << "image offset " << field.offset + 4 * k;
        }
}

INSTANTIATE_TEST_SUITE_P(Effects, EffectDenormals, testing::ValuesIn(kEffects),
                         [](const testing::TestParamInfo<EffectCase>& info) {
                             return std::string(info.param.bundle) + "_" + std::to_string(info.index);
                         });

// Every way out of process gives the host's word back, whatever flush bits
// the host had set itself.
TEST(ProcessControlWord, EveryPathRestoresTheHostWord)
{
    const unsigned base = _mm_getcsr() & ~kFlushBits;
    const unsigned hostWords[] = {base, base | kFlushBits, base | Zelk::kFlushToZero,
                                  (base & ~0x6000u) | 0x6000u}; // the last also rounds towards zero
    const std::function<void(ProcessBlock&)> blocks[] = {
        [](ProcessBlock& b) { fillLoud(b, 0); },
        [](ProcessBlock& b) { b.setNumSamples(0); },
        [](ProcessBlock& b) {
            fillLoud(b, 1);
            b.beforeProcess = [](ProcessData& data) {
                data.numInputs = 0;
                data.numOutputs = 0;
            };
        },
        [](ProcessBlock& b) {
            fillLoud(b, 2);
            b.beforeProcess = [](ProcessData& data) { data.symbolicSampleSize = kSample64; };
        },
    };
    for (const char* bundle : zelk::test::kAllBundles) {
        Plugin plugin(zelk::test::loadBundle(bundle));
        plugin.setup(kRate, kBlock);
        plugin.activate();
        for (size_t kind = 0; kind < std::size(blocks); ++kind) {
            auto block = plugin.makeBlock(kBlock);
            if (std::string(bundle) == "ZelkDrums")
                block->events.addNoteOn(0, 38, 1.0f);
            blocks[kind](*block);
            for (unsigned host : hostWords)
                EXPECT_EQ(processUnder(host, plugin, *block), host & ~kStatusFlags)
                    << bundle << " block kind " << kind << " host word " << std::hex << host;
        }
    }
}

// The bass engine sends no image: its filters, octave ring and cabinet ring
// are checked on the engine, run the way the processor runs it.
TEST(BassEngineDenormals, SilenceAfterLoudInputLeavesNoSubnormalState)
{
    for (float cabinet : {0.0f, 0.5f, 1.0f}) {
        CORE core{};
        ASSERT_EQ(CoreCreate(&core, kBlock, 2, 44100), 0);
        std::vector<float> in(kBlock), out(kBlock);
        const float* ins[] = {in.data()};
        float* outs[] = {out.data()};
        const unsigned own = _mm_getcsr();
        _mm_setcsr(own & ~kFlushBits);
        for (int b = 0; b < 280; ++b) {
            for (long i = 0; i < kBlock; ++i)
                in[i] = b < 20 ? static_cast<float>(0.8 * std::sin(2 * M_PI * 55 * (b * kBlock + i) / kRate))
                               : 0.0f;
            const Zelk::DenormalGuard guard;
            CoreParameter(&core, 0, 1.0f, 1.0f, 1.0f, 1.0f, 0.5f, cabinet);
            CoreProcess(&core, outs, ins, kBlock, 1);
        }
        _mm_setcsr(own);

        for (const POLYFILTER* f : {&core.contourFilter, &core.highPassFilter})
            for (float v : {f->x2, f->x1, f->y2, f->y1})
                EXPECT_FALSE(isSubnormal(v)) << cabinet;
        for (int64_t i = 0; i < core.octaver.storageLength; ++i)
            ASSERT_FALSE(isSubnormal(core.octaver.storage[i])) << cabinet << " octave ring " << i;
        for (int64_t i = 0; i < core.cabinetLine.capacity; ++i)
            ASSERT_FALSE(isSubnormal(core.cabinetLine.storage[i])) << cabinet << " cabinet ring " << i;
        for (const float* buffer : {core.subBuffer, core.filterBuffer, core.driveBuffer})
            for (long i = 0; i < kBlock; ++i)
                ASSERT_FALSE(isSubnormal(buffer[i])) << cabinet;
        EXPECT_FALSE(isSubnormal(core.outPeak));
        CoreDestroy(&core);
    }
}

} // namespace
