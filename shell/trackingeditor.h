#pragma once

#include "shell/viewgate.h"

#include "uikit/ccontrol.h"
#include "uikit/vst3editor.h"

#include <array>
#include <cstddef>
#include <tuple>
#include <utility>

namespace Zelk {

// The editor base of every plug-in: the kit's editor, plus one remembered
// pointer per tracked tag for the controls the controller drives directly
// (diagram views, meters). Controls is the class of each tracked control, in
// the order of the tags; a control is remembered only when it is of that
// class, so the controller can call its members safely.
//
// A pointer is set when a control with its tag is attached to the frame (the
// last one added wins) and cleared when exactly that control is removed,
// before the kit destroys it. The editor owns none of them. Read them afresh
// at every use; off the user-interface thread (notify on the audio thread)
// only under a pass of the controller's view gate: every view removal waits
// for the passes taken before it, so no view dies under notify.
//
//   class VST3EditorEx : public Zelk::TrackingEditor<DiagramView, VSTGUI::CControl> {
//   public:
//       VST3EditorEx(EditController* c, UTF8StringPtr t, UTF8StringPtr f)
//           : TrackingEditor(c, t, f, {300, 304}) {}
//       DiagramView* diagramView() const { return tracked<0>(); }
//       VSTGUI::CControl* meter() const { return tracked<1>(); }
//   };
template <typename... Controls> class TrackingEditor : public VSTGUI::VST3Editor {
public:
    static constexpr std::size_t kTracked = sizeof...(Controls);
    using Tags = std::array<VSTGUI::int32, kTracked>;

    TrackingEditor(Steinberg::Vst::EditController* controller, VSTGUI::UTF8StringPtr templateName,
                   VSTGUI::UTF8StringPtr xmlFile, const Tags& tags)
        : VST3Editor(controller, templateName, xmlFile), tags(tags), gate(gateOf(controller))
    {
    }

    // An editor released while still open: the controller lets go of it first,
    // then the views are removed here, where the tracked pointers are still
    // cleared by this class; the kit's own teardown runs after it is gone.
    ~TrackingEditor() override
    {
        if (Steinberg::Vst::EditController* owner = getController())
            owner->editorDestroyed(this);
        closeFrame();
    }

    // The control tracked under tags[I] while it is attached, else null.
    template <std::size_t I> std::tuple_element_t<I, std::tuple<Controls...>>* tracked() const
    {
        return std::get<I>(controls).get();
    }

    VSTGUI::int32 trackedTag(std::size_t index) const { return tags[index]; }

    void onViewAdded(VSTGUI::CFrame* frame, VSTGUI::CView* view) override
    {
        if (view && view->getViewType() == 2)
            if (auto* control = dynamic_cast<VSTGUI::CControl*>(view))
                remember(control, std::index_sequence_for<Controls...>{});
        VST3Editor::onViewAdded(frame, view);
    }

    void onViewRemoved(VSTGUI::CFrame* frame, VSTGUI::CView* view) override
    {
        forgetFirst(view, std::index_sequence_for<Controls...>{});
        // A notify that read this view, or one it replaced, may still be inside.
        if (gate)
            gate->waitForPasses();
        VST3Editor::onViewRemoved(frame, view);
    }

private:
    static ViewGate* gateOf(Steinberg::Vst::EditController* controller)
    {
        auto* owner = dynamic_cast<ViewGateOwner*>(controller);
        return owner ? &owner->viewGate() : nullptr;
    }

    template <std::size_t... I> void remember(VSTGUI::CControl* control, std::index_sequence<I...>)
    {
        // the first slot with the tag decides; a control of another class is not remembered
        (void)(rememberIn<I>(control) || ...);
    }

    template <std::size_t I> bool rememberIn(VSTGUI::CControl* control)
    {
        if (tags[I] != control->getTag())
            return false;
        using Control = std::tuple_element_t<I, std::tuple<Controls...>>;
        if (auto* typed = dynamic_cast<Control*>(control))
            std::get<I>(controls) = typed;
        return true;
    }

    template <std::size_t... I> void forgetFirst(VSTGUI::CView* view, std::index_sequence<I...>)
    {
        (void)((view && static_cast<VSTGUI::CView*>(std::get<I>(controls).get()) == view
                    ? (std::get<I>(controls) = nullptr, true)
                    : false) ||
               ...);
    }

    Tags tags;
    ViewGate* gate;
    std::tuple<GatedPointer<Controls>...> controls{};
};

} // namespace Zelk
