// Every bundle says where ZelkDrums' recordings come from and under which licences.
#include "bundles.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

TEST(Credits, EveryBundleCarriesTheDrumSoundCredits)
{
    for (const char* name : zelk::test::kAllBundles) {
        std::ifstream in(zelk::test::bundlePath(name) + "/Contents/Resources/drum-sounds.txt");
        ASSERT_TRUE(in) << name;
        std::stringstream text;
        text << in.rdbuf();
        for (const char* needed : {"avldrums.lv2-soundfont", "fluid-soundfont-gm", "timgm6mb-soundfont",
                                   "hydrogen-drumkits", "Glen MacArthur", "CC-BY-SA-3.0", "GPL-2", "MIT"})
            EXPECT_NE(text.str().find(needed), std::string::npos) << name << " lacks " << needed;
    }
}

} // namespace
