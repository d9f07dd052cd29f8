// The program's own state as a whole: its main window.
#pragma once

// Destroys the main window, whose WM_DESTROY posts the quit message (the
// caller shuts the window system down afterwards, which drops it), and
// forgets its handle, its GL context's handle, its size and the last mouse
// position. The backend frees the GL context itself when it stops. Runs last
// of all the resets: the textures' GL objects need the context until then.
void ResetAppState();
