// The program's state as a whole, for a program started again in the same
// process (the program tests do so case after case).
#pragma once

// Puts every program-wide list, selection and handle back to its state at
// program start: the editor and its page closed, the selection, presets and
// menus cleared, every surface destroyed, every texture unloaded, every wave and MIDI input record
// destroyed (their captures and inputs closed) and the sources chosen on their pages forgotten, the
// clock and transition at their start, the main window destroyed. The window system keeps running;
// shutting it down is the caller's.
void ResetProgramState();
