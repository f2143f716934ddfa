#include "vst3/textmessage.h"

#include "vst3/utf16text.h"

#include <cstring>

namespace zelk::vst3 {

using namespace Steinberg;
using namespace Steinberg::Vst;

tresult receiveTextMessage(ComponentBase& receiver, IMessage* message)
{
    if (!message)
        return kInvalidArgument;
    const FIDString id = message->getMessageID();
    if (!id || std::strcmp(id, "TextMessage") != 0)
        return kResultFalse;
    IAttributeList* attributes = message->getAttributes();
    if (!attributes)
        return kResultFalse;

    constexpr int kUnits = 256;
    TChar text[kUnits] = {};
    // the last unit stays the terminator, whatever the host's text holds
    if (attributes->getString("Text", text, (kUnits - 1) * sizeof(TChar)) != kResultOk)
        return kResultFalse;
    // every unit may take three bytes, a pair of units four
    char utf8[kUnits * 3] = {};
    if (!utf16ToUtf8(text, utf8, sizeof utf8))
        return kResultFalse;
    return receiver.receiveText(utf8);
}

} // namespace zelk::vst3
