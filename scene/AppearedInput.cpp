/*
 * Reconnects users of an absent input when a device of the same name appears. The wave and MIDI
 * versions share one path: compare names, take the device, forget the absent name, then update the
 * picker if the page is open.
 */
#include "scene/AppearedInput.h"

#include "input/MidiInputDevice.h"
#include "input/MidiInputPickers.h"
#include "input/MidiListener.h"
#include "input/WaveInputDevice.h"
#include "input/WaveInputPickers.h"
#include "platform/Dialog.h"
#include "platform/Window.h"

using namespace platform;

namespace {

// An empty absentName means nothing is awaited, so it matches no device, not even one without a
// name.
bool Named(const std::string& name, const std::string& absentName) {
    return !absentName.empty() && name == absentName;
}

// Gives an empty handle when the page is null or its window is gone.
WindowHandle OpenPicker(WindowHandle page, int pickerId) {
    return page && IsWindow(page) ? GetDialogItem(page, pickerId) : WindowHandle{};
}

} // namespace

bool TakeAppearedWaveInput(WaveInputDevice* appeared, WaveInputDevice*& input,
                           std::string& absentName, WindowHandle page, int pickerId) {
    if (!appeared || !Named(appeared->Name, absentName))
        return false;
    input = appeared;
    // Clearing the name ends the wait, so a second device of that name is not taken.
    absentName.clear();
    if (const WindowHandle picker = OpenPicker(page, pickerId))
        SelectWaveInput(picker, appeared);
    // True means the input was taken, whether or not a picker was there to update.
    return true;
}

bool TakeAppearedMidiInput(MidiInputDevice* appeared, MidiListener* listener,
                           std::string& absentName, WindowHandle page, int pickerId) {
    if (!appeared || !Named(appeared->Name, absentName))
        return false;
    // Here the listener is attached to the device, where the wave version stores a pointer.
    AttachListener(listener, appeared);
    absentName.clear();
    if (const WindowHandle picker = OpenPicker(page, pickerId))
        SelectMidiInput(picker, appeared);
    return true;
}
