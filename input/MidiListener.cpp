#include "input/MidiListener.h"

#include "input/MidiInputDevice.h"

MidiListener::~MidiListener() {
    AttachListener(this, nullptr);
}

void MidiListener::OnMidiMessage(platform::MidiInputHandle input, platform::Message kind,
                                 MidiInputDevice* record, std::uint32_t first,
                                 std::uint32_t second) {}

int MidiListener::DeliverMidiMessages() {
    MidiInputDevice* record = InputOfListener(this);
    const platform::MidiInputHandle handle =
        record ? record->InputHandle : platform::MidiInputHandle{};
    return Queue.Drain([&](const MidiMessageQueue::Entry& entry) {
        OnMidiMessage(handle, entry.Kind, record, entry.First, entry.Second);
    });
}

namespace {

// Unlinks the listener from the record's chain; true when it was there.
// The callback may be walking the chain meanwhile: it sees the listener or
// not, and the listener's own Next stays until the walk is waited for.
bool UnlinkFrom(MidiInputDevice& record, MidiListener* listener) {
    std::atomic<MidiListener*>* link = &record.Listeners;
    for (MidiListener* at = link->load(); at; at = link->load()) {
        if (at == listener) {
            link->store(listener->Next.load());
            return true;
        }
        link = &at->Next;
    }
    return false;
}

} // namespace

void AttachListener(MidiListener* listener, const void* record) {
    if (!listener)
        return;
    bool detached = false;
    for (MidiInputDevice* r = MidiInputList; r; r = r->Next) {
        if (!UnlinkFrom(*r, listener))
            continue;
        // Caught only under ThreadSanitizer when missing (see WaitForCallback).
        r->WaitForCallback();
        listener->Next.store(nullptr);
        detached = true;
    }
    // Nothing queued by the old input reaches the listener any more.
    if (detached)
        listener->Queue.Clear();
    MidiInputDevice* target = FindMidiInput(record);
    if (!target)
        return;
    listener->Next.store(nullptr);
    std::atomic<MidiListener*>* link = &target->Listeners;
    while (MidiListener* at = link->load())
        link = &at->Next;
    link->store(listener);
}

MidiInputDevice* InputOfListener(const MidiListener* listener) {
    for (MidiInputDevice* r = MidiInputList; r; r = r->Next)
        for (const MidiListener* at = r->Listeners.load(); at; at = at->Next.load())
            if (at == listener)
                return r;
    return nullptr;
}
