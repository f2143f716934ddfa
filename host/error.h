#pragma once

#include "pluginterfaces/base/funknown.h"

#include <stdexcept>
#include <string>

namespace zelk::host {

// Every failure of the host library is reported as this, with a readable text.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Name of a result code, e.g. "kResultFalse".
const char* resultName(Steinberg::tresult result);

// Throws Error("<what> failed: <result name>") unless result is kResultOk.
void check(Steinberg::tresult result, const std::string& what);

} // namespace zelk::host
