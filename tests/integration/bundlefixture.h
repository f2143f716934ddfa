/*
 * Loads the named bundle's module afresh for each test in SetUp and hands out plugins built from
 * it that are already set up and activated. Derived fixtures only pass their bundle name to the
 * constructor, and tests may also build unactivated plugins from module directly.
 */
#pragma once

// A test fixture around one bundle of this build tree.

#include "bundles.h"

#include <gtest/gtest.h>

#include <memory>

namespace zelk::test {

class BundleTest : public ::testing::Test {
protected:
    explicit BundleTest(const char* bundle) : bundleName(bundle) {}

    void SetUp() override { module = loadBundle(bundleName); }

    std::unique_ptr<host::Plugin> activePlugin(double rate = 44100, Steinberg::int32 maxBlock = 512)
    {
        auto plugin = std::make_unique<host::Plugin>(module);
        plugin->setup(rate, maxBlock);
        plugin->activate();
        return plugin;
    }

    std::shared_ptr<host::Module> module;

private:
    const char* bundleName;
};

} // namespace zelk::test
