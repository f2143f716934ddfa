#pragma once

#include "uikit/cbaseobject.h"
#include "uikit/cpoint.h"
#include "uikit/icontroller.h"
#include "uikit/ioffscreeneditor.h"
#include "uikit/iviewaddedremovedobserver.h"

#include "public.sdk/source/vst/vsteditcontroller.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace VSTGUI {

class CControl;
class CFrame;
class COptionMenu;
class CView;
class ParameterBinding;
namespace X11 {
class ScreenFrame;
}
class UIAttributes;
class UIDescription;
class IUIDescription;
class VST3Editor;

// Lets the edit controller take part in building and running its editor.
// Every method has a default that changes nothing.
class VST3EditorDelegate {
public:
    virtual ~VST3EditorDelegate() = default;
    virtual CView* createCustomView(UTF8StringPtr /*name*/, const UIAttributes& /*attributes*/,
                                    const IUIDescription* /*description*/, VST3Editor* /*editor*/)
    {
        return nullptr;
    }
    virtual CView* verifyView(CView* view, const UIAttributes& /*attributes*/,
                              const IUIDescription* /*description*/, VST3Editor* /*editor*/)
    {
        return view;
    }
    virtual bool findParameter(const CPoint& /*pos*/, Steinberg::Vst::ParamID& /*paramID*/,
                               VST3Editor* /*editor*/)
    {
        return false;
    }
    virtual bool isPrivateParameter(const Steinberg::Vst::ParamID /*paramID*/) { return false; }
    virtual void didOpen(VST3Editor* /*editor*/) {}
    virtual void willClose(VST3Editor* /*editor*/) {}
    // The kit shows no context menus and builds no sub-controllers; these
    // hooks keep their null answers.
    virtual COptionMenu* createContextMenu(const CPoint& /*pos*/, VST3Editor* /*editor*/) { return nullptr; }
    virtual IController* createSubController(UTF8StringPtr /*name*/, const IUIDescription* /*description*/,
                                             VST3Editor* /*editor*/)
    {
        return nullptr;
    }
};

// The plug-in's editor view, built from a UI description in the bundle's
// resources. It knows its size from the template before it is opened, builds
// the views when opened and tears them down when removed, binds each control
// whose tag is a registered parameter to that parameter and turns the
// control's edits into the controller's beginEdit, setParamNormalized plus
// performEdit, and endEdit. On screen it lives in a child window of the
// host's X11 window and runs from the host's IRunLoop (which the IPlugFrame
// given to setFrame must offer); offscreen it draws into an image. Its size is
// the template's and does not change.
class VST3Editor : public Steinberg::Vst::EditorView,
                   public IOffscreenEditor,
                   public IController,
                   public IViewAddedRemovedObserver,
                   public CBaseObject {
public:
    // A relative description file is looked up in the bundle's Contents/Resources.
    VST3Editor(Steinberg::Vst::EditController* controller, UTF8StringPtr templateName, UTF8StringPtr xmlFile);
    ~VST3Editor() override;

    CFrame* getFrame() const { return frame; }
    const UIDescription* getUIDescription() const { return description.get(); }
    VST3EditorDelegate* getDelegate() const { return delegate; }
    const std::string& getDescriptionPath() const { return descriptionPath; }

    // IPlugView
    Steinberg::tresult PLUGIN_API isPlatformTypeSupported(Steinberg::FIDString type) override;
    Steinberg::tresult PLUGIN_API attached(void* parent, Steinberg::FIDString type) override;
    Steinberg::tresult PLUGIN_API removed() override;
    Steinberg::tresult PLUGIN_API onKeyDown(Steinberg::char16 key, Steinberg::int16 keyCode,
                                            Steinberg::int16 modifiers) override;
    Steinberg::tresult PLUGIN_API onKeyUp(Steinberg::char16 key, Steinberg::int16 keyCode,
                                          Steinberg::int16 modifiers) override;
    Steinberg::tresult PLUGIN_API onSize(Steinberg::ViewRect* newSize) override;
    Steinberg::tresult PLUGIN_API canResize() override { return Steinberg::kResultFalse; }
    Steinberg::tresult PLUGIN_API checkSizeConstraint(Steinberg::ViewRect* rect) override;

    // IOffscreenEditor
    Steinberg::tresult PLUGIN_API openOffscreen() override;
    Steinberg::tresult PLUGIN_API closeOffscreen() override;
    Steinberg::tresult PLUGIN_API advanceClock(Steinberg::uint32 milliseconds) override;
    Steinberg::tresult PLUGIN_API renderPixels(Steinberg::uint32* pixels, Steinberg::int32 width,
                                               Steinberg::int32 height) override;
    Steinberg::tresult PLUGIN_API renderPNG(const char* path) override;
    Steinberg::tresult PLUGIN_API mouseDown(double x, double y, Steinberg::int32 buttons) override;
    Steinberg::tresult PLUGIN_API mouseMoved(double x, double y, Steinberg::int32 buttons) override;
    Steinberg::tresult PLUGIN_API mouseUp(double x, double y, Steinberg::int32 buttons) override;
    Steinberg::tresult PLUGIN_API keyDown(Steinberg::int32 character, Steinberg::uint8 virtualKey,
                                          Steinberg::uint8 modifiers) override;

    // IControlListener, IController
    void valueChanged(CControl* control) override;
    void controlBeginEdit(CControl* control) override;
    void controlEndEdit(CControl* control) override;
    void controlTagWillChange(CControl* control) override;
    void controlTagDidChange(CControl* control) override;
    CView* createView(const UIAttributes& attributes, const IUIDescription* description) override;
    CView* verifyView(CView* view, const UIAttributes& attributes,
                      const IUIDescription* description) override;

    // IViewAddedRemovedObserver
    void onViewAdded(CFrame* frame, CView* view) override;
    void onViewRemoved(CFrame* frame, CView* view) override;

    // CBaseObject
    CMessageResult notify(CBaseObject* sender, IdStringPtr message) override;

    DEFINE_INTERFACES
    DEF_INTERFACE(IOffscreenEditor)
    END_DEFINE_INTERFACES(EditorView)
    REFCOUNT_METHODS(EditorView)

protected:
    // Takes the window off screen, then removes and destroys the views
    // (observers hear every removal first). A subclass whose observers keep
    // pointers may call it from its destructor.
    void closeFrame();

private:
    // Builds the views of the template into a new frame.
    bool openFrame();
    // Ends every edit the host began and has not yet seen end.
    void endOpenEdits();
    enum class MouseEvent { down, moved, up };
    Steinberg::tresult mouseEvent(MouseEvent kind, double x, double y, Steinberg::int32 buttons);
    void bindControl(CControl* control);
    void unbindControl(CControl* control);
    ParameterBinding* findBinding(CControl* control) const;

    std::string templateName;
    std::string descriptionPath;
    std::unique_ptr<UIDescription> description;
    VST3EditorDelegate* delegate{nullptr};
    CFrame* frame{nullptr};
    std::unique_ptr<X11::ScreenFrame> screen;
    std::map<Steinberg::Vst::ParamID, Steinberg::IPtr<ParameterBinding>> bindings;
    std::vector<Steinberg::Vst::ParamID> openEdits; // begun, not yet ended
};

} // namespace VSTGUI
