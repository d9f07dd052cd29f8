// The scene's preset input: the one MIDI input whose program changes choose
// presets. A program change p (on any channel) chooses the preset at place
// p + 1 of PresetList. The input is the one the listener is attached to;
// none by default.
//
// Threads. As every MIDI listener (input/MidiListener.h): the input's thread
// only queues the messages; they are decoded and acted on on the UI thread,
// once a frame, by ChooseFromProgramChanges.
#pragma once

#include "input/MidiListener.h"

#include <string>

class MidiInputDevice;

class PresetProgramListener : public MidiListener {
  public:
    void OnMidiMessage(platform::MidiInputHandle input, platform::Message kind,
                       MidiInputDevice* record, std::uint32_t first, std::uint32_t second) override;

    // UI thread: for every program change queued since the last call, oldest
    // first, calls choose with the place it names (program + 1); other
    // messages are dropped.
    void ChooseFromProgramChanges(void (*choose)(int position));

  private:
    // Set only while ChooseFromProgramChanges drains the queue.
    void (*Choose)(int position) = nullptr;
};

// Listens to the scene's preset input. UI thread; the input's thread reaches
// only its queue.
extern PresetProgramListener PresetInputListener;
// The name of a preset input a scene file gave and this machine lacks, kept
// so that saving again keeps it; empty otherwise.
extern std::string AbsentPresetInputName;

// The scene's preset input while it exists, else none. UI thread.
MidiInputDevice* PresetInput();
// Makes the record the scene's preset input (none for none); it does not
// enable the input. UI thread.
void SetPresetInput(MidiInputDevice* record);
