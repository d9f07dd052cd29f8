#include "input/MidiInputDevice.h"

#include "input/MidiSourcesPage.h"
#include "input/SourcesItem.h"
#include "platform/Dialog.h"
#include "platform/Messages.h"

#include <thread>

using namespace platform;

namespace {

constexpr const char* InUseText = "Device in use";
constexpr const char* InvalidText = "Invalid device";
constexpr const char* FailedToStartText = "Device failed to start recording";
constexpr const char* StoppedText = "Device stopped recording: ";

} // namespace

MidiInputDevice::MidiInputDevice(std::uint32_t id) : DeviceId(id) {
    Name = MidiInputDeviceName(id);
    Next = MidiInputList;
    MidiInputList = this;
}

MidiInputDevice::~MidiInputDevice() {
    Close();
    // Close has already ended the callbacks, so the chain can be taken apart without waiting. Each
    // exchange fetches the next listener and clears the link in one step.
    for (MidiListener* at = Listeners.exchange(nullptr); at;)
        at = at->Next.exchange(nullptr);
    // Walks the addresses of the links, so removing the head needs no special case.
    for (MidiInputDevice** link = &MidiInputList; *link; link = &(*link)->Next) {
        if (*link == this) {
            *link = Next;
            break;
        }
    }
    if (SelectedMidiSource == this)
        SelectedMidiSource = nullptr;
}

int MidiInputDevice::SetEnabled(int on) {
    on = on ? 1 : 0;
    Ticked = Present ? Switch(on) : on;
    return Ticked;
}

int MidiInputDevice::Switch(int on) {
    if (on == Enabled)
        return Enabled;
    if (!on) {
        Close();
        return 0;
    }
    MidiInputOpenResult opened = OpenMidiInput(DeviceId, {OnMessage, OnLost}, this);
    if (!opened.Handle) {
        Enabled = 0;
        ShowMessageBox(WindowHandle{},
                       opened.Result.Error == MMSYSERR_ALLOCATED ? InUseText : InvalidText, "",
                       MB_OK);
        return 0;
    }
    InputHandle = opened.Handle;
    if (StartMidiInput(InputHandle).Error != MMSYSERR_NOERROR) {
        // Closed again, so a later attempt is not refused as in use.
        Close();
        ShowMessageBox(WindowHandle{}, FailedToStartText, Name, MB_OK);
        return 0;
    }
    Enabled = 1;
    return 1;
}

void MidiInputDevice::Close() {
    CloseMidiInput(InputHandle);
    InputHandle = {};
    Enabled = 0;
}

// A listener unlinked without this wait may still be written by a walk that
// read it just before; the window is a few instructions wide, and no ordinary
// test sees it. Only the ThreadSanitizer step of scripts/test.sh does, on
// MidiInputTest.ListenersComeAndGoWhileMessagesArrive: keep that test among
// the ones it runs.
void MidiInputDevice::WaitForCallback() const {
    const std::uint32_t epoch = CallbackEpoch.load();
    if ((epoch & 1) == 0)
        return;
    // Waits for a change, not for an even value. From epoch 7 it may return at 8 or at 9, since a
    // walk that made it 9 began after the caller's change.
    while (CallbackEpoch.load() == epoch)
        std::this_thread::yield();
}

// The input's thread.
void MidiInputDevice::OnMessage(void* record, std::uint32_t kind, std::uint32_t first,
                                std::uint32_t second) {
    auto& self = *static_cast<MidiInputDevice*>(record);
    self.CallbackEpoch.fetch_add(1);
    for (MidiListener* at = self.Listeners.load(); at; at = at->Next.load())
        at->Queue.Push(kind, first, second);
    self.CallbackEpoch.fetch_add(1);
}

// UI thread: the port went away.
void MidiInputDevice::OnLost(void* record, const char* reason) {
    auto& self = *static_cast<MidiInputDevice*>(record);
    // Closed first, so Enabled is already 0 when the page refreshes and the message box appears.
    self.Close();
    RefreshMidiSourcesPage();
    ShowMessageBox(WindowHandle{},
                   StoppedText + std::string(reason ? reason : "the port went away"), self.Name,
                   MB_OK);
}

int MidiInputDevice::AddSourcesItem(WindowHandle tree, TreeItem parent) {
    AddSourcesTreeItem(tree, parent, MidiSourcesItemData, "Midi Sources");
    return 0;
}

MidiInputDevice* FindMidiInput(const void* record) {
    // Compares addresses only and never reads through record, so a pointer to a destroyed input
    // may be passed.
    for (MidiInputDevice* device = MidiInputList; device; device = device->Next)
        if (device == record)
            return device;
    return nullptr;
}

void DestroyAllMidiInputs() {
    while (MidiInputList)
        delete MidiInputList; // unlinks itself
}
