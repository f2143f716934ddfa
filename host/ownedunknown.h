#pragma once

#include "pluginterfaces/base/funknown.h"

// FUnknown methods for host objects that live inside their owner: plug-ins may
// add and release references, but the owner alone decides the lifetime.
#define ZELK_HOST_OWNED_UNKNOWN(Interface)                                                                   \
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID _iid, void** obj) override            \
    {                                                                                                        \
        QUERY_INTERFACE(_iid, obj, Steinberg::FUnknown::iid, Interface)                                      \
        QUERY_INTERFACE(_iid, obj, Interface::iid, Interface)                                                \
        *obj = nullptr;                                                                                      \
        return Steinberg::kNoInterface;                                                                      \
    }                                                                                                        \
    Steinberg::uint32 PLUGIN_API addRef() override                                                           \
    {                                                                                                        \
        return 1;                                                                                            \
    }                                                                                                        \
    Steinberg::uint32 PLUGIN_API release() override                                                          \
    {                                                                                                        \
        return 1;                                                                                            \
    }
