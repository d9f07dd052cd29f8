#include "input/InputDeviceChanges.h"

#include "input/InputPrivateState.h"
#include "input/MidiInputDevice.h"
#include "input/MidiInputPickers.h"
#include "input/MidiSourcesPage.h"
#include "input/WaveInputDevice.h"
#include "input/WaveInputPickers.h"
#include "input/WaveSourcesPage.h"
#include "platform/InputChanges.h"
#include "platform/MidiInput.h"
#include "platform/WaveInput.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

using namespace platform;

namespace {

// Moves the record its constructor put at the head of the list to the tail,
// so that no record made before it moves.
template <typename Record> void MoveHeadToTail(Record*& list) {
    Record* record = list;
    if (!record || !record->Next)
        return;
    list = record->Next;
    record->Next = nullptr;
    Record* last = list;
    while (last->Next)
        last = last->Next;
    last->Next = record;
}

// Matches the machine's devices to the records by name, in order: the n-th
// device of a name is the n-th record of that name. Answers the records that
// appeared (new ones) or came back, in the machine's order.
template <typename Record>
std::vector<Record*> Match(Record*& list, std::size_t (*count)(),
                           std::string (*nameOf)(std::size_t)) {
    std::vector<Record*> unmatched;
    for (Record* record = list; record; record = record->Next)
        unmatched.push_back(record);
    std::vector<Record*> appeared;
    const std::size_t devices = count();
    for (std::size_t index = 0; index < devices; ++index) {
        const std::string name = nameOf(index);
        Record* found = nullptr;
        for (Record*& candidate : unmatched) {
            if (candidate && candidate->Name == name) {
                found = candidate;
                candidate = nullptr;
                break;
            }
        }
        const auto id = static_cast<std::uint32_t>(index);
        if (!found) {
            found = new Record(id); // owned by its list
            MoveHeadToTail(list);
            appeared.push_back(found);
        } else if (!found->Present) {
            appeared.push_back(found);
        }
        found->DeviceId = id;
        found->Present = true;
    }
    for (Record* record : unmatched)
        if (record)
            record->Present = false;
    return appeared;
}

void OnInputsChanged() {
    UpdateInputDevices();
}

} // namespace

void WatchInputDevices() {
    SetInputsChangedHandler(OnInputsChanged);
}

void UpdateInputDevices() {
    const std::vector<WaveInputDevice*> waves =
        Match(WaveInputList, WaveInputDeviceCount, WaveInputDeviceName);
    const std::vector<MidiInputDevice*> midis =
        Match(MidiInputList, MidiInputDeviceCount, MidiInputDeviceName);
    RefreshWaveSourcesPage();
    RefreshMidiSourcesPage();
    RefreshWaveInputPickers();
    RefreshMidiInputPickers();
    // A failure's message box runs the loop, which may update the lists
    // again; the records stay, so these pointers do too.
    for (WaveInputDevice* record : waves) {
        if (record->Ticked && !record->Enabled.load())
            record->SetEnabled(1);
        if (InputPrivate.InputAppeared)
            InputPrivate.InputAppeared(record, nullptr);
    }
    for (MidiInputDevice* record : midis) {
        if (record->Ticked && !record->Enabled)
            record->SetEnabled(1);
        if (InputPrivate.InputAppeared)
            InputPrivate.InputAppeared(nullptr, record);
    }
    if (!waves.empty() || !midis.empty()) {
        RefreshWaveSourcesPage();
        RefreshMidiSourcesPage();
    }
}

void SetInputAppearedHandler(InputAppearedHandler handler) {
    InputPrivate.InputAppeared = handler;
}
