// Draws the windows the backend shows itself (dialogs with their controls,
// message boxes, popup menus) with Dear ImGui, from the window system's state.
#pragma once

#include "platform/Types.h"

struct ImFont;

namespace platform::desktop {

struct NativeWindow;

// What the pointer is over, for hover highlights. Set by the input router.
struct PointerView {
    WindowHandle Window{};
    // In the window's client coordinates.
    Point Client{};
    bool Inside = false;
};
PointerView& Pointer();

void CreateUi(NativeWindow& native);
void DestroyUi(NativeWindow& native);
// Draws the window if its state changed since it was last drawn.
void PaintIfDirty(NativeWindow& native);

// The text font of a window's drawing state (for measuring); none before
// the window has a drawing state.
ImFont* FontOf(NativeWindow& native);

// Loads the text font once, for every window's drawing state; the stop
// releases it.
void LoadUiFont();

} // namespace platform::desktop
