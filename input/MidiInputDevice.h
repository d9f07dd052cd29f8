// One record per MIDI input port of the machine: opening and closing it, its
// chain of listeners, and the program-wide list.
//
// Threads. The input callback runs on the MIDI input's thread (possibly at
// real-time priority): it walks Listeners through the listeners' Next links
// and pushes each message into each listener's queue; it neither blocks nor
// allocates, and CallbackEpoch tells the UI thread whether a walk is in
// flight. Everything else belongs to the UI thread.
#pragma once

#include "input/MidiListener.h"
#include "platform/MidiInput.h"
#include "platform/Types.h"

#include <atomic>
#include <cstdint>
#include <string>

class MidiInputDevice {
  public:
    // Makes the record of MIDI input id, closed, and pushes it at the head of
    // MidiInputList. UI thread.
    explicit MidiInputDevice(std::uint32_t id);
    // Closes the input (no callback runs once this returns), detaches every
    // listener and unlinks the record. UI thread.
    virtual ~MidiInputDevice();
    MidiInputDevice(const MidiInputDevice&) = delete;
    MidiInputDevice& operator=(const MidiInputDevice&) = delete;

    // On: opens and starts this input; a failure shows its message box and
    // leaves the input closed. Off: closes it. Answers the resulting Enabled.
    // While the port is absent it only keeps the tick, and answers it.
    int SetEnabled(int on);

    // The tree item "Midi Sources" (datum 1) last under parent (the root when
    // 0) unless one of parent's children has that datum. Answers 0.
    static int AddSourcesItem(platform::WindowHandle tree, platform::TreeItem parent);

    // The first listener of the chain; written by the UI thread, walked by
    // the callback.
    std::atomic<MidiListener*> Listeners{nullptr};
    int Enabled = 0;
    // The user's tick, as SetEnabled last left it: a port lost or gone
    // keeps it, and starts again by it when it comes back.
    int Ticked = 0;
    // False while the machine offers no port of this record's name; the
    // record stays, and DeviceId is the port's index only while present.
    bool Present = true;
    platform::MidiInputHandle InputHandle;
    std::uint32_t DeviceId = 0;
    // The port's name as the MIDI system gives it; the input's name
    // everywhere in the program.
    std::string Name;
    MidiInputDevice* Next = nullptr;

    // Odd while the callback walks the chain; the callback increments it on
    // entry and exit.
    std::atomic<std::uint32_t> CallbackEpoch{0};
    // UI thread: returns once no walk that may have seen the chain as it was
    // before the caller changed it is still running. Holds no lock.
    void WaitForCallback() const;

  private:
    static void OnMessage(void* record, std::uint32_t kind, std::uint32_t first,
                          std::uint32_t second);
    static void OnLost(void* record, const char* reason);
    int Switch(int on);
    void Close();
};

// Every record: those made at the start newest first (so from the highest
// device id down), then each port that appeared later, in the order it
// came. UI thread.
extern MidiInputDevice* MidiInputList;
// The record last chosen in the "Midi Sources" list; check with FindMidiInput.
extern MidiInputDevice* SelectedMidiSource;

// The same pointer when it is a record in MidiInputList, else null. UI thread.
MidiInputDevice* FindMidiInput(const void* record);
// Destroys every record. UI thread.
void DestroyAllMidiInputs();

inline constexpr platform::LParam MidiSourcesItemData = 1;
