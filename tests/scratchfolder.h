#pragma once

// A folder of the running test's own in the system's temporary folder, made
// when the test starts using it and removed with everything in it when the
// test ends. Tests that run side by side never share one.

#include <gtest/gtest.h>

#include <stdlib.h>

#include <cctype>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

namespace zelk::test {

class ScratchFolder {
public:
    ScratchFolder()
    {
        std::string name = "zelk-";
        if (const auto* test = ::testing::UnitTest::GetInstance()->current_test_info())
            name += std::string(test->test_suite_name()) + "." + test->name();
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-')
                c = '_';
        std::string pattern =
            (std::filesystem::temp_directory_path() / (name.substr(0, 120) + "-XXXXXX")).string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("cannot make a scratch folder " + pattern);
        dir = pattern;
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return dir; }
    // A path inside the folder.
    std::string file(const std::string& name) const { return (dir / name).string(); }

private:
    std::filesystem::path dir;
};

} // namespace zelk::test
