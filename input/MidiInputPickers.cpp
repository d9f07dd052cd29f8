/*
 * Connects the shared picker functions to MidiInputList: records go in as item data, and a picked
 * datum comes back as a record only after a lookup in that list.
 */
#include "input/MidiInputPickers.h"

#include "input/InputPickers.h"
#include "input/InputPrivateState.h"
#include "input/MidiInputDevice.h"

using namespace platform;

int FillMidiInputPicker(WindowHandle combo) {
    BeginInputPicker(combo);
    for (const MidiInputDevice* record = MidiInputList; record; record = record->Next)
        AddInputPickerEntry(combo, record->Name, record);
    EndInputPicker(combo);
    RememberInputPicker(InputPrivate.MidiPickers, combo);
    return 1;
}

void RefreshMidiInputPickers() {
    // Dropped first, so the loop below sends nothing to a window that is gone.
    ForgetClosedInputPickers(InputPrivate.MidiPickers);
    for (const WindowHandle combo : InputPrivate.MidiPickers)
        for (const MidiInputDevice* record = MidiInputList; record; record = record->Next)
            AddInputPickerEntryOnce(combo, record->Name, record);
}

MidiInputDevice* PickedMidiInput(WindowHandle combo) {
    const void* datum = nullptr;
    if (!PickedInputDatum(combo, datum))
        return nullptr;
    // The datum may be the address of a destroyed record; the lookup only compares addresses, and
    // answers null for "< none >" too.
    return FindMidiInput(datum);
}

int SelectMidiInput(WindowHandle combo, const MidiInputDevice* record) {
    return SelectInputDatum(combo, record) ? 1 : 0;
}
