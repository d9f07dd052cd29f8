// The views of the built-in controls, one file each beside this header, and
// the parts of them that the rest of the backend (and its tests) use.
#pragma once

#include "platform/desktop/views/ControlView.h"

namespace platform::desktop {

extern const ControlView StaticView;
extern const ControlView ButtonView;
extern const ControlView EditView;
extern const ControlView TrackbarView;
extern const ControlView ComboBoxView;
extern const ControlView ListBoxView;
extern const ControlView TreeViewView;

// Controls drawn whole in their rectangle (statics, buttons).
struct PlainLayout {
    Rect Bounds;
};
PlainLayout LayOutPlain(const LayoutInput& input);

// An edit: its sunken frame, the text inside it, scrolled so that the caret
// of a focused edit stays in view.
struct EditLayout {
    Rect Frame;
    // Inside the frame; the text is clipped to it.
    Rect Inner;
    // Where the text's first character starts, the scroll applied, and its top.
    float TextLeft = 0;
    float TextTop = 0;
};
EditLayout LayOutEdit(const LayoutInput& input);

} // namespace platform::desktop
