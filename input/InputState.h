// The inputs' program-wide state as a whole.
#pragma once

// Stops the capture retitling any window, destroys every wave and MIDI input
// record (each closes its capture or port first, so no callback reaches it
// afterwards) and forgets the sources chosen and the sources pages. Runs
// after the scene is reset, whose MIDI listeners detach from the records, and
// after the editor's, which destroys an open sources page.
void ResetInputState();
