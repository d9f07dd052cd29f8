/*
 * Turns queued MIDI program changes into calls of a preset chooser. Choose is set just for the
 * span of one delivery, and a message that arrives without it is ignored.
 */
#include "scene/PresetInput.h"

#include "input/MidiInputDevice.h"
#include "platform/Messages.h"

namespace {

// A program change's status byte, the channel in its low nibble.
constexpr std::uint32_t ProgramChangeStatus = 0xC0;

} // namespace

void PresetProgramListener::OnMidiMessage(platform::MidiInputHandle, platform::Message kind,
                                          MidiInputDevice*, std::uint32_t first, std::uint32_t) {
    if (kind != platform::MIM_DATA || (first & 0xF0) != ProgramChangeStatus || !Choose)
        return;
    // The status is the low byte and the program the next one: 0x05C3 passes as 0xC0 once its
    // channel 3 is masked off, and its program 5 chooses position 6.
    const int program = static_cast<int>((first >> 8) & 0x7F);
    Choose(program + 1);
}

void PresetProgramListener::ChooseFromProgramChanges(void (*choose)(int position)) {
    Choose = choose;
    DeliverMidiMessages();
    Choose = nullptr;
}

MidiInputDevice* PresetInput() {
    return InputOfListener(&PresetInputListener);
}

void SetPresetInput(MidiInputDevice* record) {
    AttachListener(&PresetInputListener, record);
}
