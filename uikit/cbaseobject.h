#pragma once

#include "uikit/vstguibase.h"

namespace VSTGUI {

// Reference-counted base of the kit's objects. A new object holds one
// reference; the last forget() deletes it.
class CBaseObject {
public:
    CBaseObject() = default;
    CBaseObject(const CBaseObject&) {}
    CBaseObject& operator=(const CBaseObject&) { return *this; }
    virtual ~CBaseObject() = default;

    void remember() { ++nbReference; }
    void forget()
    {
        if (--nbReference == 0)
            delete this;
    }
    int32 getNbReference() const { return nbReference; }

    virtual CMessageResult notify(CBaseObject* /*sender*/, IdStringPtr /*message*/)
    {
        return kMessageUnknown;
    }

private:
    int32 nbReference{1};
};

} // namespace VSTGUI
