#pragma once

#include "uikit/iuidescription.h"
#include "uikit/uiattributes.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace VSTGUI {

class CView;
class IController;

// A UI description file ("plug.uidesc"): bitmaps, colours, control tags and
// templates of nested views, read with expat:
//   <vstgui-ui-description version="1">
//     <bitmaps><bitmap name="knob" path="knob.png"/></bitmaps>
//     <colors><color name="text" rgba="#e0e0e0ff"/></colors>
//     <control-tags><control-tag name="Gain" tag="101"/></control-tags>
//     <template name="MyEditor" size="400, 300" class="CViewContainer">
//       <view class="CKnob" origin="10, 10" size="40, 40" control-tag="Gain"/>
//     </template>
//   </vstgui-ui-description>
// Bitmap paths are relative to the file's folder.
class UIDescription : public IUIDescription {
public:
    explicit UIDescription(std::string path);
    ~UIDescription() override;
    UIDescription(const UIDescription&) = delete;
    UIDescription& operator=(const UIDescription&) = delete;

    // Reads the file; false for a missing file or malformed content.
    bool parse();
    // Reads the given text instead of the file.
    bool parseText(std::string_view xml);

    void setController(IController* controller) { this->controller = controller; }
    IController* getController() const { return controller; }

    // Builds a template's views (the caller owns the result); null when unknown.
    CView* createView(UTF8StringPtr templateName) const;
    bool getTemplateSize(UTF8StringPtr templateName, CPoint& size) const;

    CBitmap* getBitmap(UTF8StringPtr name) const override;
    bool getColor(UTF8StringPtr name, CColor& color) const override;
    int32 getTagForName(UTF8StringPtr name) const override;
    IControlListener* getControlListener(UTF8StringPtr name) const override;

    struct Node {
        UIAttributes attributes;
        std::vector<std::unique_ptr<Node>> children;
    };

private:
    struct Parser;
    void clear();
    CView* buildView(const Node& node, int depth) const;

    std::string path;
    IController* controller{nullptr};
    std::map<std::string, CBitmap*> bitmaps;
    std::map<std::string, CColor> colors;
    std::map<std::string, int32> tags;
    std::map<std::string, std::unique_ptr<Node>> templates;
};

} // namespace VSTGUI
