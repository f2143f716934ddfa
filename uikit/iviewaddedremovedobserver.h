#pragma once

namespace VSTGUI {

class CFrame;
class CView;

// Hears every view attached to or removed from a frame; removal is reported
// while the view is still whole, before it can be destroyed.
class IViewAddedRemovedObserver {
public:
    virtual ~IViewAddedRemovedObserver() = default;
    virtual void onViewAdded(CFrame* frame, CView* view) = 0;
    virtual void onViewRemoved(CFrame* frame, CView* view) = 0;
};

} // namespace VSTGUI
