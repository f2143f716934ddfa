// Hosts scan and reload bundles many times in one process: every cycle of
// load, open the editor, draw, close and unload must give its memory back.
#include "bundles.h"

#include "tests/processmemory.h"

#include "host/editor.h"
#include "host/plugin.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace {

constexpr int kWarmUpCycles = 10;
constexpr int kMeasuredCycles = 50;
// Allocator noise; a leak of 0.6 MiB per cycle is 30 MiB over the measured cycles.
constexpr long kAllowedGrowth = 2L << 20;

using zelk::test::kMeasureResident;
using zelk::test::residentBytes;

// Mappings of font files: each face the kit leaves behind keeps its file mapped.
int fontMappings()
{
    int count = 0;
    if (FILE* f = std::fopen("/proc/self/maps", "r")) {
        char line[4096];
        while (std::fgets(line, sizeof line, f))
            count += std::strstr(line, ".ttf") != nullptr;
        std::fclose(f);
    }
    return count;
}

void loadDrawAndUnload(const std::string& bundle)
{
    auto plugin = std::make_unique<zelk::host::Plugin>(zelk::test::loadBundle(bundle));
    plugin->setup(44100, 512);
    plugin->activate();
    zelk::host::Editor editor(plugin->controller());
    editor.advanceClock(100);
    (void)editor.render();
    editor.close();
    plugin.reset(); // the last reference to the module: it unloads
}

class LoadUnload : public ::testing::TestWithParam<const char*> {};

TEST_P(LoadUnload, RepeatedCyclesWithAnEditorKeepResidentMemoryFlat)
{
    for (int i = 0; i < kWarmUpCycles; ++i)
        ASSERT_NO_FATAL_FAILURE(loadDrawAndUnload(GetParam()));
    const long before = residentBytes();
    const int mappedBefore = fontMappings();
    for (int i = 0; i < kMeasuredCycles; ++i)
        ASSERT_NO_FATAL_FAILURE(loadDrawAndUnload(GetParam()));
    const long growth = residentBytes() - before;
    EXPECT_EQ(fontMappings(), mappedBefore);
    RecordProperty("residentGrowthBytes", std::to_string(growth));
    if (kMeasureResident) {
        EXPECT_LT(growth, kAllowedGrowth) << growth / 1024 << " KiB over " << kMeasuredCycles << " cycles";
    }
}

INSTANTIATE_TEST_SUITE_P(Bundles, LoadUnload, ::testing::ValuesIn(zelk::test::kAllBundles),
                         [](const auto& info) { return std::string(info.param); });

} // namespace
