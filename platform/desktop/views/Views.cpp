/*
 * Matches a control to the view that lays it out and draws it, and gathers what that view's layout
 * needs to know. ViewOf searches a fixed table, while LayoutInputOf takes the control's bounds and
 * focus afresh at each call. The input keeps a pointer to the window, so it must not outlive it.
 */
#include "platform/desktop/views/Views.h"

#include "platform/Window.h"
#include "platform/WindowSystem.h"
#include "platform/desktop/ControlGeometry.h"
#include "platform/desktop/DialogPainter.h"
#include "platform/desktop/NativeWindows.h"

namespace platform::desktop {
namespace {

// One entry per built-in control class.
const ControlView* const Views[] = {
    &StaticView, &ButtonView, &EditView, &TrackbarView, &ComboBoxView, &ListBoxView, &TreeViewView,
};

} // namespace

// A view belongs to the windows of the class whose procedure it names.
const ControlView* ViewOf(const detail::Window& control) {
    for (const ControlView* view : Views)
        if (view->Kind == control.Class->Proc)
            return view;
    // Null for a control of any class outside the table, so callers must check.
    return nullptr;
}

LayoutInput LayoutInputOf(const detail::Window& control, ImFont* font) {
    LayoutInput input;
    input.Control = &control;
    input.Bounds = RectInTopLevel(control.Handle);
    input.ClientHeight = GetClientRect(TopLevelOf(control.Handle)).Height();
    input.Font = font;
    input.Focused = GetFocus() == control.Handle;
    return input;
}

std::optional<LayoutInput> LayoutInputOfHeld(const HoldInput& hold) {
    const detail::Window* w = detail::FindWindow(hold.Control);
    // A hold lasts over many moves and the control may be destroyed between two of them, hence the
    // lookup by handle and the empty answer.
    if (!w)
        return std::nullopt;
    return LayoutInputOf(*w, hold.Native ? FontOf(*hold.Native) : nullptr);
}

} // namespace platform::desktop
