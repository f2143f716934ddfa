#pragma once

#include "pluginterfaces/vst/ivstmessage.h"
#include "public.sdk/source/vst/vstcomponentbase.h"

namespace zelk::vst3 {

// The base's answer to a host's message, reading "TextMessage" without
// trusting the host: no attribute list, no text or text that is not
// well-formed UTF-16 is refused (kResultFalse); the text is read at most 255
// units long, whether the host ends it or not, and handed to receiveText as
// UTF-8 without allocating. Null: kInvalidArgument; any other id: kResultFalse.
Steinberg::tresult receiveTextMessage(Steinberg::Vst::ComponentBase& receiver,
                                      Steinberg::Vst::IMessage* message);

} // namespace zelk::vst3
