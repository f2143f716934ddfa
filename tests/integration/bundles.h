#pragma once

#include "host/module.h"
#include "host/plugin.h"

#include <cstdlib>
#include <memory>
#include <string>

namespace zelk::test {

inline const char* const kAllBundles[] = {"Zelk4BandClip", "ZelkBass", "ZelkCompress", "ZelkDrums"};
// Every bundle but the instrument.
inline const char* const kEffectBundles[] = {"Zelk4BandClip", "ZelkBass", "ZelkCompress"};

// The bundles of this build tree, as CTest points at them.
inline std::string bundlePath(const std::string& name)
{
    const char* dir = std::getenv("ZELK_BUNDLE_DIR");
    return std::string(dir ? dir : "bundles") + "/" + name + ".vst3";
}

inline std::shared_ptr<host::Module> loadBundle(const std::string& name)
{
    return host::Module::load(bundlePath(name));
}

} // namespace zelk::test
