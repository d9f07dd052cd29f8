// The part of every object that receives MIDI messages (the Midi modifier,
// the Midi effect).
//
// Threads. The input's callback never calls a listener: on the input's
// thread it only puts each message into the queue of every listener in the
// input's chain, in chain order (attach order). The listener's owner drains
// its queue on the UI thread, at the start of its per-frame work
// (DeliverMidiMessages), and OnMidiMessage runs there, so the owner's state
// needs no lock and neither thread ever waits for the other's frame or
// message. A full queue drops its oldest messages and counts them
// (DroppedMidiMessages); a message waits in the queue at most until the
// owner's next drain, that is until the next frame.
//
// Attaching, detaching and destroying happen on the UI thread and wait for a
// callback of the old input that may still be walking its chain, so once
// AttachListener returns the old input never touches the listener again, and
// nothing it queued is delivered any more.
#pragma once

#include "input/MidiMessageQueue.h"
#include "platform/MidiInput.h"
#include "platform/Types.h"

#include <atomic>
#include <cstdint>

class MidiInputDevice;

class MidiListener {
  public:
    MidiListener() = default;
    // Detaches the listener (AttachListener with none).
    virtual ~MidiListener();
    MidiListener(const MidiListener&) = delete;
    MidiListener& operator=(const MidiListener&) = delete;

    // One message from the input the listener is attached to, on the UI
    // thread, from DeliverMidiMessages: kind MIM_DATA with a short message
    // in first (DecodeMidiNote reads it), second the input's time stamp. The
    // base does nothing.
    virtual void OnMidiMessage(platform::MidiInputHandle input, platform::Message kind,
                               MidiInputDevice* record, std::uint32_t first, std::uint32_t second);

    // UI thread: calls OnMidiMessage for every message queued since the last
    // call, oldest first. Answers how many.
    int DeliverMidiMessages();
    // UI thread: messages lost because the owner drained too seldom.
    std::uint64_t DroppedMidiMessages() const { return Queue.DroppedCount(); }

    // The next listener in the chain of the input this one is attached to;
    // written by the UI thread, read by the input's callback.
    std::atomic<MidiListener*> Next{nullptr};
    // Filled by the input's callback, drained by the owner.
    MidiMessageQueue Queue;
};

// Moves the listener to the end of the record's chain, out of any other
// chain first. A record that is not in MidiInputList (none among them)
// leaves it detached. UI thread.
void AttachListener(MidiListener* listener, const void* record);
// The record whose chain holds the listener, else none. UI thread.
MidiInputDevice* InputOfListener(const MidiListener* listener);
