#pragma once

#include "uikit/vstguibase.h"

#include <list>
#include <string>

namespace VSTGUI {

class CView;
class IUIDescription;
class UIAttributes;

// Makes the views of one class name of a UI description and applies that
// class's attributes. The factory applies the base view names' attributes
// first, so a creator with base "CControl" gets size, tag, listener and bitmap.
class IViewCreator {
public:
    enum AttrType {
        kUnknownType,
        kBooleanType,
        kIntegerType,
        kFloatType,
        kStringType,
        kColorType,
        kFontType,
        kBitmapType,
        kPointType,
        kRectType,
        kTagType,
        kListType
    };
    using StringList = std::list<std::string>;

    virtual ~IViewCreator() = default;
    virtual IdStringPtr getViewName() const = 0;
    virtual IdStringPtr getBaseViewName() const = 0;
    virtual CView* create(const UIAttributes& attributes, const IUIDescription* description) const = 0;
    virtual bool apply(CView* view, const UIAttributes& attributes,
                       const IUIDescription* description) const = 0;
    virtual bool getAttributeNames(StringList& attributeNames) const = 0;
    virtual AttrType getAttributeType(const std::string& attributeName) const = 0;
    virtual bool getAttributeValue(CView* view, const std::string& attributeName, std::string& stringValue,
                                   const IUIDescription* description) const = 0;
    virtual bool getPossibleListValues(const std::string& attributeName, StringList& values) const = 0;
    virtual bool getAttributeValueRange(const std::string& attributeName, double& minValue,
                                        double& maxValue) const = 0;
    virtual UTF8StringPtr getDisplayName() const = 0;
};

// IViewCreator with nothing of its own beyond name, base name and create.
class ViewCreatorAdapter : public IViewCreator {
public:
    bool apply(CView*, const UIAttributes&, const IUIDescription*) const override { return true; }
    bool getAttributeNames(StringList&) const override { return true; }
    AttrType getAttributeType(const std::string&) const override { return kUnknownType; }
    bool getAttributeValue(CView*, const std::string&, std::string&, const IUIDescription*) const override
    {
        return false;
    }
    bool getPossibleListValues(const std::string&, StringList&) const override { return false; }
    bool getAttributeValueRange(const std::string&, double&, double&) const override { return false; }
    UTF8StringPtr getDisplayName() const override { return getViewName(); }
};

} // namespace VSTGUI
