/*
 * Connects a VST3 edit controller to a frame of views built from a UI description. The constructor
 * parses the description and takes the template's size. Then either attached (inside a host X11
 * window run by the host's run loop) or openOffscreen builds the frame through openFrame. As the
 * frame adds or removes a control, the observer hooks bind it to, or unbind it from, the parameter
 * its tag names. The control's begin, change and end callbacks become the controller's beginEdit,
 * setParamNormalized with performEdit, and endEdit; open edits are recorded so closeFrame can end
 * those no control ended.
 */
#include "uikit/vst3editor.h"

#include "uikit/cframe.h"
#include "uikit/controls/cparamdisplay.h"
#include "uikit/cvstguitimer.h"
#include "uikit/parameterbinding.h"
#include "uikit/uidescription.h"
#include "uikit/uiviewcreatorattributes.h"
#include "uikit/x11/screenframe.h"

#include "base/source/updatehandler.h"
#include "vst3/modulepath.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace VSTGUI {

DEF_CLASS_IID(IOffscreenEditor)

namespace {

using namespace Steinberg;

// Largest side taken from a template, in pixels; it also keeps each side within the uint16_t the
// screen frame is created with.
constexpr int32 kMaxEditorSide = 16384;

// A null or empty name gives an empty path, one starting with '/' is used as it is, and any other
// name is joined to resourcePath() with a '/'.
std::string resolvePath(UTF8StringPtr file)
{
    if (!file || !*file)
        return {};
    if (file[0] == '/')
        return file;
    return zelk::vst3::resourcePath() + "/" + file;
}

// The SDK's UTF-16 text as UTF-8.
std::string toUtf8(const Vst::String128 text)
{
    std::string out;
    // Stops at the first zero or after all 128 units, so a text without a terminator is still
    // bounded.
    for (int i = 0; i < 128 && text[i]; ++i) {
        const char32_t c = text[i];
        if (c < 0x80)
            out += static_cast<char>(c);
        else if (c < 0x800) {
            // Two bytes below U+0800, e.g. 0xE9 gives 0xC0|3 = 0xC3 and 0x80|0x29 = 0xA9.
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c >= 0xD800 && c < 0xE000)
            out += '?'; // surrogate halves are not combined
        else {
            // The rest of the 16-bit range takes three bytes, e.g. U+20AC gives 0xE2, 0x82, 0xAC.
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// A side of a host's rectangle, which may span the whole int32 range.
int64 sideOf(int32 low, int32 high)
{
    // E.g. low -2147483648 and high 2147483647 give 4294967295, which int32 could not hold.
    return int64(high) - int64(low);
}

// The host's key as the kit's: virtual codes beyond those the kit knows are
// not handled, and modifier bits other than the four known ones are dropped.
bool toVstKeyCode(char16 key, int16 keyCode, int16 modifiers, VstKeyCode& out)
{
    // VKEY_DOWN is the highest code the kit lists, so only codes 0 to 14 pass.
    if (keyCode < 0 || keyCode > VKEY_DOWN)
        return false;
    constexpr int16 kKnownModifiers =
        MODIFIER_SHIFT | MODIFIER_ALTERNATE | MODIFIER_COMMAND | MODIFIER_CONTROL;
    out = VstKeyCode{key, static_cast<uint8>(keyCode), static_cast<uint8>(modifiers & kKnownModifiers)};
    return true;
}

} // namespace

// Members are built in declaration order: a null template name becomes empty, descriptionPath is
// resolved before description is made from it, and delegate is set only when the controller also
// derives from VST3EditorDelegate.
VST3Editor::VST3Editor(Vst::EditController* controller, UTF8StringPtr templateName, UTF8StringPtr xmlFile)
    : EditorView(controller), templateName(templateName ? templateName : ""),
      descriptionPath(resolvePath(xmlFile)), description(std::make_unique<UIDescription>(descriptionPath)),
      delegate(dynamic_cast<VST3EditorDelegate*>(controller))
{
    // Parameters report their changes through the SDK's update handler.
    UpdateHandler::instance();
    // The description reports to this editor, so its createView and verifyView reach the delegate.
    description->setController(this);
    CPoint size;
    // If parsing fails or the template has no size, rect is left unchanged and openFrame later
    // refuses a side of zero or less.
    if (description->parse() && description->getTemplateSize(this->templateName.c_str(), size)) {
        // Sides are capped and truncated, e.g. 20000 becomes 16384 and 300.7 becomes 300.
        const auto side = [](CCoord v) { return static_cast<int32>(std::min<CCoord>(v, kMaxEditorSide)); };
        ViewRect r(0, 0, side(size.x), side(size.y));
        setRect(r);
    }
}

VST3Editor::~VST3Editor()
{
    // Same teardown as removed, so an editor released while open still leaves the screen, tells
    // willClose and ends its open edits.
    closeFrame();
    bindings.clear();
}

tresult PLUGIN_API VST3Editor::isPlatformTypeSupported(FIDString type)
{
    // Only X11 embedding by window id is offered; a null type is refused before strcmp.
    return type && std::strcmp(type, kPlatformTypeX11EmbedWindowID) == 0 ? kResultTrue : kResultFalse;
}

tresult PLUGIN_API VST3Editor::attached(void* parent, FIDString type)
{
    // Refused: a second attach while a frame exists, a null parent, another platform type, or a
    // screen frame still inside one of its own run-loop calls.
    if (frame || !parent || isPlatformTypeSupported(type) != kResultTrue || (screen && screen->busy()))
        return kResultFalse;
    // The host may close and release the editor from inside any call made here.
    const IPtr<VST3Editor> self(this);
    screen.reset(); // one closed from inside a run-loop call
    // Linux hosts hand out their run loop through the frame; without it nothing
    // would ever call the editor.
    FUnknownPtr<Linux::IRunLoop> runLoop(plugFrame);
    // The parent pointer carries the X11 window id; a value wider than 32 bits cannot be one.
    const auto window = reinterpret_cast<uintptr_t>(parent);
    if (!runLoop || window > UINT32_MAX)
        return kResultFalse;
    auto onScreen = X11::ScreenFrame::create(
        static_cast<uint32_t>(window), static_cast<uint16_t>(rect.getWidth()),
        static_cast<uint16_t>(rect.getHeight()), runLoop, static_cast<IPlugView*>(this));
    // The screen frame is made before the views, so an unusable parent fails before any view
    // exists.
    if (!onScreen || !openFrame())
        return kResultFalse;
    // Set only now, so a close from inside show() finds it and retires it.
    screen = std::move(onScreen);
    // show may run calls that close the editor, so frame is checked again afterwards: a close from
    // inside clears it.
    const bool shown = screen->show(frame);
    if (!shown || !frame) {
        closeFrame();
        screen.reset(); // no longer inside show(), whoever closed it
        return kResultFalse;
    }
    // Only a fully shown editor reaches the base attached and the delegate's didOpen.
    CPluginView::attached(parent, type);
    if (delegate)
        delegate->didOpen(this);
    return kResultOk;
}

tresult PLUGIN_API VST3Editor::removed()
{
    // hosts call it once more after a failed attach or a closed window
    if (!frame)
        return kResultOk;
    closeFrame();
    return EditorView::removed();
}

tresult PLUGIN_API VST3Editor::onKeyDown(char16 key, int16 keyCode, int16 modifiers)
{
    VstKeyCode code;
    if (!toVstKeyCode(key, keyCode, modifiers, code))
        return kResultFalse;
    // Host keys take the same path as offscreen keys.
    return keyDown(code.character, code.virt, code.modifier);
}

tresult PLUGIN_API VST3Editor::onKeyUp(char16 key, int16 keyCode, int16 modifiers)
{
    VstKeyCode code;
    if (!frame || !toVstKeyCode(key, keyCode, modifiers, code))
        return kResultFalse;
    // A frame result of -1 answers false; any other value answers true.
    return frame->onKeyUp(code) != -1 ? kResultTrue : kResultFalse;
}

tresult PLUGIN_API VST3Editor::onSize(ViewRect* newSize)
{
    if (!newSize)
        return kInvalidArgument;
    // The size never changes, so a new size is accepted only when both sides equal the current
    // ones.
    return sideOf(newSize->left, newSize->right) == rect.getWidth() &&
                   sideOf(newSize->top, newSize->bottom) == rect.getHeight()
               ? kResultTrue
               : kResultFalse;
}

tresult PLUGIN_API VST3Editor::checkSizeConstraint(ViewRect* constraint)
{
    if (!constraint)
        return kInvalidArgument;
    // In 64 bits, e.g. left 2147483000 plus width 800 gives 2147483800, above INT32_MAX, so it is
    // refused.
    const int64 right = int64(constraint->left) + rect.getWidth();
    const int64 bottom = int64(constraint->top) + rect.getHeight();
    // a place where the editor's size does not fit is refused as it stands
    if (right > INT32_MAX || bottom > INT32_MAX)
        return kResultFalse;
    // The constraint becomes the editor's fixed size, placed at the host's left and top.
    constraint->right = static_cast<int32>(right);
    constraint->bottom = static_cast<int32>(bottom);
    return kResultTrue;
}

bool VST3Editor::openFrame()
{
    // Refused when a frame already exists or a side is empty, e.g. after a template without a
    // size.
    if (frame || rect.getWidth() <= 0 || rect.getHeight() <= 0)
        return false;
    CView* root = description->createView(templateName.c_str());
    if (!root)
        return false;
    frame = new CFrame(CRect(0, 0, rect.getWidth(), rect.getHeight()));
    // The observer is registered before the root is added, so onViewAdded sees every control and
    // binds it.
    frame->registerViewAddedRemovedObserver(this);
    frame->addView(root);
    // A frame that fails to open is closed and dropped, and any bindings made while adding are
    // cleared.
    if (!frame->open()) {
        frame->close();
        frame = nullptr;
        bindings.clear();
        return false;
    }
    return true;
}

tresult PLUGIN_API VST3Editor::openOffscreen()
{
    if (!openFrame())
        return kResultFalse;
    attachedToParent();
    if (delegate)
        delegate->didOpen(this);
    return kResultOk;
}

tresult PLUGIN_API VST3Editor::closeOffscreen()
{
    // Shares removed's teardown; a second close finds no frame and answers kResultOk.
    return removed();
}

void VST3Editor::closeFrame()
{
    // off screen first: no run-loop call may reach a frame being torn down
    if (screen && screen->busy())
        screen->retire(); // closed from inside its own call: it goes afterwards
    else
        screen.reset();
    // The screen is handled even without a frame, so a failed attach still gives up its window.
    if (!frame)
        return;
    // willClose comes before any view is removed.
    if (delegate)
        delegate->willClose(this);
    // Observers (and this editor's bindings) hear every removal before the
    // views are destroyed.
    frame->close();
    frame = nullptr;
    bindings.clear();
    // A control that ends its edit while being removed takes its id out first, so no edit ends
    // twice.
    endOpenEdits();
}

void VST3Editor::endOpenEdits()
{
    // An edit whose control never got to end it (a press cut short, a close
    // from inside the host's beginEdit) still ends for the host.
    while (!openEdits.empty()) {
        // Ends run from the latest begin backward.
        const Vst::ParamID id = openEdits.back();
        openEdits.pop_back();
        if (controller)
            controller->endEdit(id);
    }
}

tresult PLUGIN_API VST3Editor::advanceClock(uint32 milliseconds)
{
    TimerClock::advance(milliseconds);
    return kResultOk;
}

tresult PLUGIN_API VST3Editor::renderPixels(uint32* pixels, int32 width, int32 height)
{
    // pixels must hold exactly width*height 32-bit values of the editor's size.
    if (!frame || !pixels || width != rect.getWidth() || height != rect.getHeight())
        return kInvalidArgument;
    cairo_surface_t* surface = frame->render();
    if (!surface || cairo_image_surface_get_width(surface) != width ||
        cairo_image_surface_get_height(surface) != height)
        return kResultFalse;
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    // Row by row because the stride may exceed width*4, e.g. width 101 with stride 416 leaves 12
    // padding bytes per row uncopied.
    for (int32 y = 0; y < height; ++y)
        std::memcpy(pixels + static_cast<size_t>(y) * width, data + static_cast<size_t>(y) * stride,
                    static_cast<size_t>(width) * 4);
    return kResultOk;
}

tresult PLUGIN_API VST3Editor::renderPNG(const char* path)
{
    if (!frame || !path)
        return kInvalidArgument;
    return frame->writePNG(path) ? kResultOk : kResultFalse;
}

tresult VST3Editor::mouseEvent(MouseEvent kind, double x, double y, int32 buttons)
{
    if (!frame)
        return kResultFalse;
    // NaN or infinite coordinates never reach the views.
    if (!std::isfinite(x) || !std::isfinite(y))
        return kInvalidArgument;
    CPoint where(x, y);
    const CButtonState state(buttons);
    CMouseEventResult result = kMouseEventNotHandled;
    switch (kind) {
    case MouseEvent::down: result = frame->onMouseDown(where, state); break;
    case MouseEvent::moved: result = frame->onMouseMoved(where, state); break;
    case MouseEvent::up: result = frame->onMouseUp(where, state); break;
    }
    // Any result other than kMouseEventHandled answers false.
    return result == kMouseEventHandled ? kResultTrue : kResultFalse;
}

tresult PLUGIN_API VST3Editor::mouseDown(double x, double y, int32 buttons)
{
    return mouseEvent(MouseEvent::down, x, y, buttons);
}

tresult PLUGIN_API VST3Editor::mouseMoved(double x, double y, int32 buttons)
{
    return mouseEvent(MouseEvent::moved, x, y, buttons);
}

tresult PLUGIN_API VST3Editor::mouseUp(double x, double y, int32 buttons)
{
    return mouseEvent(MouseEvent::up, x, y, buttons);
}

tresult PLUGIN_API VST3Editor::keyDown(int32 character, uint8 virtualKey, uint8 modifiers)
{
    if (!frame)
        return kResultFalse;
    VstKeyCode key{character, virtualKey, modifiers};
    return frame->onKeyDown(key) != -1 ? kResultTrue : kResultFalse;
}

ParameterBinding* VST3Editor::findBinding(CControl* control) const
{
    // Looked up by tag; the binding must also hold this control, so a control whose tag matches
    // but which was never bound is ignored.
    auto it = bindings.find(static_cast<Vst::ParamID>(control->getTag()));
    return it != bindings.end() && it->second->hasControl(control) ? it->second.get() : nullptr;
}

void VST3Editor::bindControl(CControl* control)
{
    // A negative tag names no parameter id and is left unbound.
    if (!controller || control->getTag() < 0)
        return;
    const auto id = static_cast<Vst::ParamID>(control->getTag());
    Vst::Parameter* parameter = controller->getParameterObject(id);
    if (!parameter || (delegate && delegate->isPrivateParameter(id)))
        return;
    // a read-only parameter (a meter) follows the processor; no control edits it
    if (parameter->getInfo().flags & Vst::ParameterInfo::kIsReadOnly)
        return;
    // Controls with one tag share one binding, created for the first of them.
    auto& binding = bindings[id];
    if (!binding)
        binding = owned(new ParameterBinding(parameter));
    binding->addControl(control);
    if (auto* display = dynamic_cast<CParamDisplay*>(control)) {
        Vst::EditController* edit = controller;
        // The display formats values with the controller's parameter text; the controller is
        // captured rather than this, and unbindControl clears the function.
        display->setValueToStringFunction([edit, id](float value, std::string& text) {
            Vst::String128 string{};
            if (edit->getParamStringByValue(id, value, string) != kResultOk)
                return false;
            text = toUtf8(string);
            return true;
        });
    }
}

void VST3Editor::unbindControl(CControl* control)
{
    // Stops at the first binding that held the control; an emptied binding is erased just before
    // the return, so the erased iterator is never advanced.
    for (auto it = bindings.begin(); it != bindings.end(); ++it) {
        if (!it->second->removeControl(control))
            continue;
        if (it->second->empty())
            bindings.erase(it);
        if (auto* display = dynamic_cast<CParamDisplay*>(control))
            display->setValueToStringFunction(nullptr);
        return;
    }
}

void VST3Editor::onViewAdded(CFrame* /*frame*/, CView* view)
{
    if (view->getViewType() == 2)
        bindControl(static_cast<CControl*>(view));
}

void VST3Editor::onViewRemoved(CFrame* /*frame*/, CView* view)
{
    if (view->getViewType() == 2)
        unbindControl(static_cast<CControl*>(view));
}

void VST3Editor::valueChanged(CControl* control)
{
    // Controls without a binding (private, read-only or unknown parameters, negative tags) change
    // nothing.
    if (!findBinding(control))
        return;
    const auto id = static_cast<Vst::ParamID>(control->getTag());
    const double value = control->getValue();
    // The controller's value is set before performEdit, so its state matches what the host is
    // told.
    controller->setParamNormalized(id, value);
    controller->performEdit(id, value);
}

void VST3Editor::controlBeginEdit(CControl* control)
{
    if (!findBinding(control))
        return;
    const auto id = static_cast<Vst::ParamID>(control->getTag());
    // Recorded before beginEdit, so a close from inside the host's beginEdit still ends it.
    openEdits.push_back(id);
    controller->beginEdit(id);
}

void VST3Editor::controlEndEdit(CControl* control)
{
    // Every begin the host saw gets its end, even when the host closed the
    // editor during the edit and the control is no longer bound.
    const auto id = static_cast<Vst::ParamID>(control->getTag());
    // Only one matching entry goes, so two begins on one id need two ends.
    const auto open = std::find(openEdits.begin(), openEdits.end(), id);
    if (open == openEdits.end())
        return;
    openEdits.erase(open);
    controller->endEdit(id);
}

void VST3Editor::controlTagWillChange(CControl* control)
{
    // Unbinds under the old tag, before it changes; a detached control has no binding.
    if (control->isAttached())
        unbindControl(control);
}

void VST3Editor::controlTagDidChange(CControl* control)
{
    // Rebinds under the new tag only while a frame is open.
    if (control->isAttached() && frame)
        bindControl(control);
}

CView* VST3Editor::createView(const UIAttributes& attributes, const IUIDescription* desc)
{
    const std::string* name = attributes.getAttributeValue(UIViewCreator::kAttrCustomViewName);
    // Custom views come only from a delegate, and only for a view that names one.
    return delegate && name ? delegate->createCustomView(name->c_str(), attributes, desc, this) : nullptr;
}

CView* VST3Editor::verifyView(CView* view, const UIAttributes& attributes, const IUIDescription* desc)
{
    return delegate ? delegate->verifyView(view, attributes, desc, this) : view;
}

CMessageResult VST3Editor::notify(CBaseObject* /*sender*/, IdStringPtr /*message*/)
{
    return kMessageUnknown;
}

} // namespace VSTGUI
