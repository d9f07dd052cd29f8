// One record per capture device of the machine: capture on and off, the
// pitch tracker fed from the capture thread, and the program-wide list.
//
// Threads. The capture callback runs on the sound system's thread; it reads
// only Listed, Enabled and PitchMethod, writes only the tracker, the analysis, the buffers it
// holds, EstimatedFrequency and the main window's title (through the cross-thread title slot), and
// neither blocks nor allocates. Everything else belongs to the UI thread. The buffers pass between
// the two threads by their State atomics; the stop sequence (reset and beeps) runs on the UI
// thread, woken by a UI signal that the callback raises.
#pragma once

#include "input/PitchTracker.h"
#include "input/WaveAnalysis.h"
#include "platform/Types.h"
#include "platform/WaveInput.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

class WaveInputDevice {
  public:
    // Makes the record of capture device id, closed, and pushes it at the
    // head of WaveInputList. UI thread.
    explicit WaveInputDevice(std::uint32_t id);
    // Unlinks the record, stops its capture without the beeps (no callback
    // runs once this returns) and frees it. UI thread.
    virtual ~WaveInputDevice();
    WaveInputDevice(const WaveInputDevice&) = delete;
    WaveInputDevice& operator=(const WaveInputDevice&) = delete;

    // On: opens this record's own device and starts it; a failure shows a
    // box captioned with the input's name and leaves the record off. Off:
    // capture stops when the next buffer comes back, with a low and a high
    // beep for each of the four buffers. Answers the resulting Enabled.
    // While the device is absent it only keeps the tick, and answers it.
    int SetEnabled(int on);

    // The tree item "Wave Sources" (datum 2) last under parent (the root
    // when 0) unless one of parent's children has that datum. Answers 0.
    static int AddSourcesItem(platform::WindowHandle tree, platform::TreeItem parent);

    // 1 while capture runs (or is asked to). Written by the UI thread, read
    // by the capture callback.
    std::atomic<int> Enabled{0};
    // How EstimatedFrequency is measured: Classic, the pitch tracker's
    // running sums (the default), or Accurate, the analysis's pitch tracker.
    enum class PitchMethodKind : int { Classic = 0, Accurate = 1 };
    // Written by the UI thread, read by the capture callback.
    std::atomic<PitchMethodKind> PitchMethod{PitchMethodKind::Classic};
    // The latest estimate in Hz by PitchMethod; 0 until the first buffer, no
    // number (NaN) while the history is pure silence or, measured
    // accurately, has no clear pitch. Written by the capture callback, read
    // by the frame.
    std::atomic<double> EstimatedFrequency{0.0};
    // The user's tick, as SetEnabled last left it: a device lost or gone
    // keeps it, and starts again by it when it comes back. UI thread.
    int Ticked = 0;
    // False while the machine offers no device of this record's name; the
    // record stays, and DeviceId is the device's index only while present.
    // UI thread.
    bool Present = true;
    platform::WaveInputHandle InputHandle;
    std::uint32_t DeviceId = 0;
    // The device's name as the sound system gives it; the input's name
    // everywhere in the program.
    std::string Name;
    // Written only by the capture callback while capture runs, and by the UI
    // thread's stop sequence once the capture is closed.
    PitchTracker Tracker;
    // Loudness, onsets, beats and tempo, and the accurate pitch; fed by the
    // capture callback, its results read by the frame (WaveAnalysis.h).
    WaveAnalysis Analysis;
    WaveInputDevice* Next = nullptr;

    // The capture buffers, in the order the sound system fills them.
    static constexpr std::size_t BufferCount = 4;
    enum class BufferState : int { Released, Queued, Returned };
    struct CaptureBuffer {
        std::array<std::uint8_t, platform::WaveBlockBytes> Data{};
        // Queued: the capture thread's to fill. Returned: handed back with
        // capture off, waiting for the UI thread's stop sequence (its
        // ReturnOrder says when). Released: the UI thread's.
        std::atomic<BufferState> State{BufferState::Released};
        std::atomic<std::uint32_t> ReturnOrder{0};
    };
    std::array<CaptureBuffer, BufferCount> Buffers;

  private:
    static void OnBlock(void* record, const std::uint8_t* samples, std::size_t count);
    static void OnLost(void* record, const char* reason);
    static void OnStopSignal(void* record);

    // The capture callback's work on one returned buffer.
    void BufferReturned(CaptureBuffer& buffer);
    // UI thread: the stop sequence of every returned buffer, oldest first.
    void RunStopSequences();
    int Switch(int on);
    bool Open();
    void CloseQuietly();
    void ShowFailure(const std::string& text) const;
    void RefreshOpenPage() const;

    // False once the record leaves WaveInputList; the callback then ignores
    // buffers. Written by the UI thread, read by the capture callback.
    std::atomic<bool> Listed{true};
    // The capture thread's order of the queued buffers (a ring of indices);
    // the UI thread touches it only while the capture is closed.
    std::array<std::size_t, BufferCount> QueueOrder{};
    std::size_t QueueHead = 0;
    std::size_t QueueCount = 0;
    // Counts returned buffers, for their ReturnOrder. Capture thread, or the
    // UI thread while the capture is closed.
    std::uint32_t ReturnCount = 0;
    // Wakes the UI thread for the stop sequence.
    std::uint32_t StopSignal = 0;
};

// Every record: those made at the start newest first (so from the highest
// device id down), then each device that appeared later, in the order it
// came. UI thread.
extern WaveInputDevice* WaveInputList;
// The record last chosen in the "Wave Sources" list; check with FindWaveInput.
extern WaveInputDevice* SelectedWaveSource;

// The same pointer when it is a record in WaveInputList, else null. UI thread.
WaveInputDevice* FindWaveInput(const void* record);
// Destroys every record, head first. UI thread.
void DestroyAllWaveInputs();
// The window whose title the capture shows the estimate in; none for no
// title. Thread-safe (the capture callback reads it).
void SetCaptureTitleWindow(platform::WindowHandle window);

inline constexpr platform::LParam WaveSourcesItemData = 2;
