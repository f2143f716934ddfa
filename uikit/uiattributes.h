#pragma once

#include "uikit/cpoint.h"

#include <map>
#include <string>

namespace VSTGUI {

// The attributes of one node of a UI description, by name.
class UIAttributes {
public:
    bool hasAttribute(const std::string& name) const { return values.count(name) != 0; }
    const std::string* getAttributeValue(const std::string& name) const;
    void setAttribute(const std::string& name, const std::string& value) { values[name] = value; }
    void removeAttribute(const std::string& name) { values.erase(name); }

    // Typed reads; false (and the output untouched) when missing or malformed.
    // Numbers must be finite; points are written "x, y".
    bool getPointAttribute(const std::string& name, CPoint& point) const;
    bool getDoubleAttribute(const std::string& name, double& value) const;
    bool getIntegerAttribute(const std::string& name, int32& value) const;
    bool getBooleanAttribute(const std::string& name, bool& value) const;

    static bool parseDouble(const std::string& text, double& value);
    static bool parseInteger(const std::string& text, int32& value);

    auto begin() const { return values.begin(); }
    auto end() const { return values.end(); }

private:
    std::map<std::string, std::string> values;
};

} // namespace VSTGUI
