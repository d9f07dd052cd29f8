// What the hierarchy window has selected, which the main window's mouse edits
// act on, and the one property page it has open.
#pragma once

#include "platform/Types.h"

class Surface;
class Effect;
class Modifier;

// At most one of the three is set at a time.
extern Surface* SelectedSurface;
extern Effect* SelectedEffect;
extern Modifier* SelectedModifier;
// The tree item whose selection opened the current object page.
extern platform::TreeItem SelectedItem;
// The one open property page, or none.
extern platform::WindowHandle OpenPage;
