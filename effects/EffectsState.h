// The effects' program-wide state as a whole.
#pragma once

// Puts the effects' own state back to program start: the Midi effects draw
// their points from the start of the sequence again.
void ResetEffectsState();
