// The editor's program-wide state as a whole.
#pragma once

// Closes the hierarchy window and its page and destroys the New button's
// menus; the selection and the open save question are forgotten. Runs first of
// all the resets, so no page outlives its object.
void ResetEditorState();
