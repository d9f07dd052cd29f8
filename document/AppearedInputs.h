// What the open scene does with an input that appears while the program runs
// (input/InputDeviceChanges.h): the objects that named it while it was
// absent take it, and the scene's enabling and pitch method reach it.
#pragma once

class MidiInputDevice;
class WaveInputDevice;

// For SetInputAppearedHandler. UI thread.
void TellSceneInputAppeared(WaveInputDevice* wave, MidiInputDevice* midi);
