#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace zelk::cli {

// Wrong command line: reported with the usage text.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

using Arguments = std::vector<std::string>;

struct Command {
    const char* name;
    const char* usage; // arguments after the command name
    int (*run)(const Arguments& args);
};

int runInfo(const Arguments& args);
int runRender(const Arguments& args);
int runSnapshot(const Arguments& args);

} // namespace zelk::cli
