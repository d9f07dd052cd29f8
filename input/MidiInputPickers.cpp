/*
 * Offers the MIDI input records in a combo box and turns the choice back into a record.
 */
#include "input/MidiInputPickers.h"

#include "input/InputPickers.h"
#include "input/MidiInputDevice.h"

using namespace platform;

int FillMidiInputPicker(WindowHandle combo) {
    BeginInputPicker(combo);
    for (const MidiInputDevice* record = MidiInputList; record; record = record->Next)
        AddInputPickerEntry(combo, record->Name, record);
    EndInputPicker(combo);
    return 1;
}

MidiInputDevice* PickedMidiInput(WindowHandle combo) {
    const void* datum = nullptr;
    if (!PickedInputDatum(combo, datum))
        return nullptr;
    // The input may have been destroyed since the list was filled, so its address is looked up
    // again; a null datum matches no record.
    return FindMidiInput(datum);
}

int SelectMidiInput(WindowHandle combo, const MidiInputDevice* record) {
    return SelectInputDatum(combo, record) ? 1 : 0;
}
