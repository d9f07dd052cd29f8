/*
 * Fills combo boxes with the records of WaveInputList and keeps them up to date. Filling one also
 * remembers its window in InputPrivate.WavePickers, the list that a refresh walks.
 */
#include "input/WaveInputPickers.h"

#include "input/InputPickers.h"
#include "input/InputPrivateState.h"
#include "input/WaveInputDevice.h"

using namespace platform;

int FillWaveInputPicker(WindowHandle combo) {
    BeginInputPicker(combo);
    for (const WaveInputDevice* record = WaveInputList; record; record = record->Next)
        AddInputPickerEntry(combo, record->Name, record);
    EndInputPicker(combo);
    RememberInputPicker(InputPrivate.WavePickers, combo);
    return 1;
}

void RefreshWaveInputPickers() {
    // Closed windows are dropped first, so the loop adds entries only to pickers still there.
    ForgetClosedInputPickers(InputPrivate.WavePickers);
    for (const WindowHandle combo : InputPrivate.WavePickers)
        for (const WaveInputDevice* record = WaveInputList; record; record = record->Next)
            AddInputPickerEntryOnce(combo, record->Name, record);
}

WaveInputDevice* PickedWaveInput(WindowHandle combo) {
    const void* datum = nullptr;
    if (!PickedInputDatum(combo, datum))
        return nullptr;
    // An entry can outlive its record, so the datum is only compared with the listed addresses,
    // never dereferenced.
    return FindWaveInput(datum);
}

int SelectWaveInput(WindowHandle combo, const WaveInputDevice* record) {
    return SelectInputDatum(combo, record) ? 1 : 0;
}
