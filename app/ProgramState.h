// The program's state as a whole, for a program started again in the same
// process (the program tests do so case after case).
#pragma once

// Puts every layer's state back to program start, each through its own reset
// (<Layer>State.h): the editor and its page closed, the recovery copy ended
// and the document forgotten, the effects' own state, every surface and
// preset destroyed with the clock and transition at their start, every
// texture unloaded, every wave and MIDI input record destroyed (their
// captures and inputs closed), and the main window destroyed. The window
// system keeps running; the main window's destruction posts the quit
// message, so the caller shuts the window system down next.
void ResetProgramState();
