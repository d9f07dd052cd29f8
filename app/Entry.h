// The program's entry steps, split so tests can start the program in-process
// and pump its loop themselves.
#pragma once

// Creates the input devices, registers the window class, creates the main and
// hierarchy windows and shows the main window. The window system must be
// running. False when the main window could not be created.
bool StartVondrel(int showCommand);
// StartVondrel, then the message loop; the loop's exit code.
int VondrelMain(int showCommand);
