// What the objects that choose an input share when one appears while the
// program runs (SceneObject::InputAppeared): the input the scene file named
// while it was absent is taken, and the open page's picker shows it.
#pragma once

#include "platform/Types.h"

#include <string>

class MidiInputDevice;
class MidiListener;
class WaveInputDevice;

// When appeared bears absentName: input becomes it, absentName is emptied
// and the picker (pickerId on the page, when open) chooses it. True then.
bool TakeAppearedWaveInput(WaveInputDevice* appeared, WaveInputDevice*& input,
                           std::string& absentName, platform::WindowHandle page, int pickerId);
// The same for a MIDI input: the listener is attached to it.
bool TakeAppearedMidiInput(MidiInputDevice* appeared, MidiListener* listener,
                           std::string& absentName, platform::WindowHandle page, int pickerId);
