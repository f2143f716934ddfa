/*
 * Names the attribute keys of a description node as shared constants, so the parser, UIDescription
 * and the view creators look attributes up by the same strings; inline constexpr gives one
 * definition across translation units.
 */
#pragma once

#include "uikit/vstguibase.h"

// Attribute names of the UI description understood by the kit's creators.
namespace VSTGUI::UIViewCreator {

// Picks the creator in UIViewFactory::createView; a template root without it is built as
// "CViewContainer".
inline constexpr IdStringPtr kAttrClass = "class";
// Keys templates, bitmaps, colours and control tags while parsing; an item without it is skipped.
inline constexpr IdStringPtr kAttrName = "name";
inline constexpr IdStringPtr kAttrOrigin = "origin";
// Read as a point "x, y"; getTemplateSize rejects negative parts.
inline constexpr IdStringPtr kAttrSize = "size";
inline constexpr IdStringPtr kAttrBitmap = "bitmap";
inline constexpr IdStringPtr kAttrMouseEnabled = "mouse-enabled";
inline constexpr IdStringPtr kAttrWantsFocus = "wants-focus";
inline constexpr IdStringPtr kAttrVisible = "visible";
// Its presence alone makes buildView ask the controller's createView first.
inline constexpr IdStringPtr kAttrCustomViewName = "custom-view-name";
inline constexpr IdStringPtr kAttrControlTag = "control-tag";
inline constexpr IdStringPtr kAttrBackgroundColor = "background-color";
inline constexpr IdStringPtr kAttrCoronaColor = "corona-color";
inline constexpr IdStringPtr kAttrHandleColor = "handle-color";
inline constexpr IdStringPtr kAttrTrackColor = "track-color";
inline constexpr IdStringPtr kAttrFontColor = "font-color";
inline constexpr IdStringPtr kAttrBackColor = "back-color";
inline constexpr IdStringPtr kAttrFrameColor = "frame-color";
inline constexpr IdStringPtr kAttrFontSize = "font-size";
inline constexpr IdStringPtr kAttrFontBold = "font-bold";
inline constexpr IdStringPtr kAttrTextAlignment = "text-alignment";
inline constexpr IdStringPtr kAttrTitle = "title";
inline constexpr IdStringPtr kAttrBarColor = "bar-color";
inline constexpr IdStringPtr kAttrOrientation = "orientation";

} // namespace VSTGUI::UIViewCreator
