/*
 * Holds the one program-wide selection, empty until something is selected.
 */
#include "ui/Selection.h"

Surface* SelectedSurface = nullptr;
Effect* SelectedEffect = nullptr;
Modifier* SelectedModifier = nullptr;
platform::TreeItem SelectedItem = 0;
platform::WindowHandle OpenPage{};
