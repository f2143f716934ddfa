#pragma once

#include <string>

namespace zelk::vst3 {

// File-system path of the shared object this code lives in, as recorded by
// the first module entry (looked up on demand when no entry happened yet).
std::string modulePath();

// The `Name.vst3` folder around the shared object, or the shared object's own
// folder when it does not sit inside a bundle.
std::string bundlePath();

// `Name.vst3/Contents/Resources` of the bundle.
std::string resourcePath();

// Records the module path once on the first entry and forgets it on the last
// exit. Called by the module entry points only, at any time: safe after the
// library's static objects are destroyed.
void recordModulePath() noexcept;
void forgetModulePath() noexcept;

} // namespace zelk::vst3
