/*
 * Builds test bundle paths, with the root taken from ZELK_BUNDLE_DIR when it is set and non-empty,
 * else from the build-time ZELK_TEST_BUNDLE_DIR.
 */
#pragma once

#include <cstdlib>
#include <string>

namespace hosttest {

inline std::string bundleDir()
{
    const char* dir = std::getenv("ZELK_BUNDLE_DIR");
    return dir && *dir ? dir : ZELK_TEST_BUNDLE_DIR;
}

inline std::string bundle(const std::string& name)
{
    return bundleDir() + "/" + name + ".vst3";
}

inline std::string library(const std::string& name)
{
    return bundle(name) + "/Contents/x86_64-linux/" + name + ".so";
}

} // namespace hosttest
