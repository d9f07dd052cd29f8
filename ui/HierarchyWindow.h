// The hierarchy window: the modeless editor that shows the scene as a tree,
// creates, deletes and reorders objects, opens the page of the selected item
// and carries the preset controls.
#pragma once

#include "input/MidiInputDevice.h"
#include "input/WaveInputDevice.h"
#include "platform/Types.h"

// Item data of the tree's fixed root items; every other item holds its
// scene object.
inline constexpr platform::LParam TexturesItemDatum = 0;
inline constexpr platform::LParam MidiSourcesItemDatum = MidiSourcesItemData;
inline constexpr platform::LParam WaveSourcesItemDatum = WaveSourcesItemData;

// The hierarchy window; empty while the user has it closed.
extern platform::WindowHandle HierarchyWindowHandle;

// Creates the window from its template, shown at once at the top-left corner
// of the screen, with its menus, preset list and the whole tree built afresh.
// A selection remembered from an earlier window is selected again (its page
// opens) when its object still exists, and cleared otherwise. The caller
// stores the handle. From then on the editor is told when a scene read from a
// file replaces the one shown (document/SceneReplaced.h): the page and the
// selection go before the old objects do, and an open window's tree and
// preset list are built afresh after.
platform::WindowHandle CreateHierarchyWindow();

platform::LResult HierarchyWindowProc(platform::WindowHandle window, platform::Message message,
                                      platform::WParam wParam, platform::LParam lParam);

// Closes the editor and its page and puts the selection, the presets, the
// menus and the scene-replaced handler back to their state at program start.
// Runs before the scene is reset, so no page outlives its object.
void ResetEditorState();
