// Every bundle says where ZelkDrums' recordings come from and carries the
// licence texts that the recordings and the code need shipped with them.
#include "bundles.h"
#include "tests/filetext.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using zelk::test::fileText;

TEST(Credits, EveryBundleCarriesTheDrumSoundCreditsAndTheLicenceTexts)
{
    // Each bundle in kAllBundles is checked on its own, and the trace names the failing one.
    for (const char* name : zelk::test::kAllBundles) {
        SCOPED_TRACE(name);
        const std::string resources = zelk::test::bundlePath(name) + "/Contents/Resources/";
        const std::string credits = fileText(resources + "drum-sounds.txt");
        // Each string is searched for separately, so one missing credit fails alone and is named
        // in the message.
        for (const char* needed :
             {"avldrums.lv2-soundfont", "fluid-soundfont-gm", "musescore-general-soundfont-lossless",
              "csound-soundfont", "hydrogen-drumkits", "lmms-common", "sonic-pi-samples", "Glen MacArthur",
              "Robin Gareus", "Bransin James Anderson", "Frank Wen", "S. Christian Collins",
              "https://creativecommons.org/licenses/by-sa/3.0/legalcode", "composition exception",
              "no limiter, compressor, envelope or filter"})
            EXPECT_NE(credits.find(needed), std::string::npos) << "the credits lack " << needed;
        // The match includes the newline and the exact run of spaces before "Version 2", so the
        // heading has to keep its layout.
        EXPECT_NE(fileText(resources + "GPL-2.txt")
                      .find("GNU GENERAL PUBLIC LICENSE\n                       Version 2"),
                  std::string::npos);
        // LICENSE holds the version 3 text, while GPL-2.txt holds the version 2 text.
        EXPECT_NE(
            fileText(resources + "LICENSE").find("GNU GENERAL PUBLIC LICENSE\n                       Version 3"),
            std::string::npos);
        EXPECT_NE(fileText(resources + "MIT.txt").find("Permission is hereby granted"), std::string::npos);
    }
}

} // namespace
