// State of the editor that no other layer reaches: it is defined in
// EditorState.cpp beside the editor's windows and selection, and only ui/
// includes this header.
#pragma once

// Plain values, reset by assigning a fresh one. UI thread only.
struct EditorPrivateState {
    // The save question is open (a second close must not ask again).
    bool Asking = false;
};
extern EditorPrivateState EditorPrivate;
