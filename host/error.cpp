/*
 * Turns result codes into readable text: resultName maps the common codes to their constant names
 * and anything else to "unknown result", and check throws Error with that name for every code
 * other than kResultOk.
 */
#include "host/error.h"

namespace zelk::host {

using namespace Steinberg;

const char* resultName(tresult result)
{
    switch (result) {
    case kResultOk: return "kResultOk";
    case kResultFalse: return "kResultFalse";
    case kNoInterface: return "kNoInterface";
    case kInvalidArgument: return "kInvalidArgument";
    case kNotImplemented: return "kNotImplemented";
    case kInternalError: return "kInternalError";
    case kNotInitialized: return "kNotInitialized";
    case kOutOfMemory: return "kOutOfMemory";
    default: return "unknown result";
    }
}

void check(tresult result, const std::string& what)
{
    if (result != kResultOk)
        throw Error(what + " failed: " + resultName(result));
}

} // namespace zelk::host
