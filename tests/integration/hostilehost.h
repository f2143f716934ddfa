#pragma once

// Pieces the hostile-host tests share: the four bundles, the interfaces a host
// asks the plug-ins for, and messages of the host's own making.

#include "bundles.h"

#include "host/ownedunknown.h"
#include "host/plugin.h"

#include "pluginterfaces/base/ftypes.h"
#include "pluginterfaces/vst/ivstmessage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace zelk::test {

// A call a host made with values the plug-in cannot use: refused, not thrown.
inline bool refused(Steinberg::tresult result)
{
    return result == Steinberg::kResultFalse || result == Steinberg::kInvalidArgument;
}

template <typename I> I* queried(Steinberg::FUnknown* object)
{
    void* out = nullptr;
    if (!object || object->queryInterface(I::iid, &out) != Steinberg::kResultOk)
        return nullptr;
    object->release(); // the plug-in holds it for as long as the test does
    return static_cast<I*>(out);
}

// One bundle per test parameter, loaded and instantiated as a host does.
class HostileHostTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        module = loadBundle(GetParam());
        plugin = std::make_unique<host::Plugin>(module);
    }

    std::shared_ptr<host::Module> module;
    std::unique_ptr<host::Plugin> plugin;
};

inline std::string bundleName(const ::testing::TestParamInfo<const char*>& info)
{
    return info.param;
}

// An attribute list holding one text under "Text", stored as given (no
// terminator check), and handed out the way a careless host does: as many
// bytes as asked for or as it has, whichever is fewer.
class TextAttributes : public Steinberg::Vst::IAttributeList {
public:
    explicit TextAttributes(std::u16string text) : text(std::move(text)) {}

    Steinberg::tresult PLUGIN_API setInt(AttrID, Steinberg::int64) override
    {
        return Steinberg::kResultFalse;
    }
    Steinberg::tresult PLUGIN_API getInt(AttrID, Steinberg::int64&) override
    {
        return Steinberg::kResultFalse;
    }
    Steinberg::tresult PLUGIN_API setFloat(AttrID, double) override { return Steinberg::kResultFalse; }
    Steinberg::tresult PLUGIN_API getFloat(AttrID, double&) override { return Steinberg::kResultFalse; }
    Steinberg::tresult PLUGIN_API setString(AttrID, const Steinberg::Vst::TChar*) override
    {
        return Steinberg::kResultFalse;
    }
    Steinberg::tresult PLUGIN_API getString(AttrID id, Steinberg::Vst::TChar* out,
                                            Steinberg::uint32 sizeInBytes) override
    {
        if (!id || std::strcmp(id, "Text") != 0 || !out)
            return Steinberg::kResultFalse;
        std::memcpy(out, text.data(), std::min<size_t>(text.size() * sizeof(char16_t), sizeInBytes));
        return Steinberg::kResultOk;
    }
    Steinberg::tresult PLUGIN_API setBinary(AttrID, const void*, Steinberg::uint32) override
    {
        return Steinberg::kResultFalse;
    }
    Steinberg::tresult PLUGIN_API getBinary(AttrID, const void*&, Steinberg::uint32&) override
    {
        return Steinberg::kResultFalse;
    }

    ZELK_HOST_OWNED_UNKNOWN(Steinberg::Vst::IAttributeList)

private:
    std::u16string text;
};

// A message with the given id and attribute list (null: none at all).
class HostMessage : public Steinberg::Vst::IMessage {
public:
    HostMessage(const char* id, Steinberg::Vst::IAttributeList* attributes) : id(id), attributes(attributes)
    {
    }

    Steinberg::FIDString PLUGIN_API getMessageID() override { return id; }
    void PLUGIN_API setMessageID(Steinberg::FIDString) override {}
    Steinberg::Vst::IAttributeList* PLUGIN_API getAttributes() override { return attributes; }

    ZELK_HOST_OWNED_UNKNOWN(Steinberg::Vst::IMessage)

private:
    const char* id;
    Steinberg::Vst::IAttributeList* attributes;
};

} // namespace zelk::test
