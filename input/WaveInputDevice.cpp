#include "input/WaveInputDevice.h"

#include "input/InputPrivateState.h"
#include "input/SourcesItem.h"
#include "input/WaveSourcesPage.h"
#include "platform/Dialog.h"
#include "platform/Messages.h"
#include "platform/Sound.h"
#include "platform/Window.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

using namespace platform;

namespace {

constexpr const char* FailedToStartText = "Device failed to start recording: ";
constexpr const char* StoppedText = "Device stopped recording: ";

void Unlink(WaveInputDevice* record) {
    for (WaveInputDevice** link = &WaveInputList; *link; link = &(*link)->Next) {
        if (*link == record) {
            *link = record->Next;
            record->Next = nullptr;
            return;
        }
    }
}

} // namespace

WaveInputDevice::WaveInputDevice(std::uint32_t id) : DeviceId(id) {
    Name = WaveInputDeviceName(id);
    for (CaptureBuffer& buffer : Buffers)
        buffer.Data.fill(128);
    StopSignal = RegisterUiSignal(OnStopSignal, this);
    Next = WaveInputList;
    WaveInputList = this;
}

WaveInputDevice::~WaveInputDevice() {
    Unlink(this);
    Listed = false;
    Enabled = 0;
    // Buffers of a record that left the list are dropped, so this stop is
    // silent.
    CloseQuietly();
    UnregisterUiSignal(StopSignal);
    if (SelectedWaveSource == this)
        SelectedWaveSource = nullptr;
}

int WaveInputDevice::SetEnabled(int on) {
    on = on ? 1 : 0;
    Ticked = Present ? Switch(on) : on;
    return Ticked;
}

int WaveInputDevice::Switch(int on) {
    if (on == Enabled.load())
        return Enabled.load();
    if (!on) {
        // Capture stops when the next buffer comes back.
        Enabled = 0;
        return 0;
    }
    // Still stopping: the capture is reset now, with the beeps its buffers
    // owe, so the new one starts from a closed input.
    if (InputHandle) {
        CloseWaveInput(InputHandle);
        InputHandle = {};
        while (QueueCount > 0) {
            CaptureBuffer& buffer = Buffers[QueueOrder[QueueHead]];
            QueueHead = (QueueHead + 1) % BufferCount;
            --QueueCount;
            buffer.ReturnOrder = ReturnCount++;
            buffer.State = BufferState::Returned;
        }
    }
    RunStopSequences();
    return Open() ? 1 : 0;
}

bool WaveInputDevice::Open() {
    Enabled = 1;
    WaveInputOpenResult opened = OpenWaveInput(DeviceId, {OnBlock, OnLost}, this);
    if (!opened.Handle) {
        Enabled = 0;
        ShowFailure(FailedToStartText + opened.Error);
        return false;
    }
    InputHandle = opened.Handle;
    for (std::size_t i = 0; i < BufferCount; ++i) {
        Buffers[i].State = BufferState::Queued;
        QueueOrder[i] = i;
    }
    QueueHead = 0;
    QueueCount = BufferCount;
    const std::string error = StartWaveInput(InputHandle);
    if (error.empty())
        return true;
    CloseQuietly();
    ShowFailure(FailedToStartText + error);
    return false;
}

void WaveInputDevice::CloseQuietly() {
    CloseWaveInput(InputHandle);
    InputHandle = {};
    Enabled = 0;
    QueueCount = 0;
    for (CaptureBuffer& buffer : Buffers)
        buffer.State = BufferState::Released;
}

void WaveInputDevice::ShowFailure(const std::string& text) const {
    ShowMessageBox(WindowHandle{}, text, Name, MB_OK);
}

void WaveInputDevice::RefreshOpenPage() const {
    RefreshWaveSourcesPage();
}

// Capture thread.
void WaveInputDevice::OnBlock(void* record, const std::uint8_t* samples, std::size_t count) {
    auto& self = *static_cast<WaveInputDevice*>(record);
    if (!self.Listed.load())
        return;
    // Every buffer handed back: the samples have nowhere to go.
    if (self.QueueCount == 0)
        return;
    CaptureBuffer& buffer = self.Buffers[self.QueueOrder[self.QueueHead]];
    self.QueueHead = (self.QueueHead + 1) % BufferCount;
    --self.QueueCount;
    std::memcpy(buffer.Data.data(), samples, std::min(count, buffer.Data.size()));
    self.BufferReturned(buffer);
}

// Capture thread: a filled buffer came back.
void WaveInputDevice::BufferReturned(CaptureBuffer& buffer) {
    const double classic = Tracker.Step(buffer.Data.data());
    Analysis.Step(buffer.Data.data(), buffer.Data.size());
    // A history of pure silence has no pitch, nor has unpitched sound
    // measured accurately. Their readers get no number rather than 0 Hz,
    // which a range reaching below 0 would take for a pitch inside it; the
    // title then shows 0.
    double estimate =
        Tracker.AmplitudeSum == 0 ? std::numeric_limits<double>::quiet_NaN() : classic;
    if (PitchMethod.load() == PitchMethodKind::Accurate)
        estimate = Analysis.Pitch.load();
    EstimatedFrequency.store(estimate);
    if (const std::uint32_t window = CaptureTitleWindow.load()) {
        char title[32];
        const double shown = std::isnan(estimate) ? 0.0 : estimate;
        std::snprintf(title, sizeof title, "%lld", static_cast<long long>(shown));
        SetWindowText(WindowHandle{window}, title);
    }
    if (Enabled.load() == 1) {
        QueueOrder[(QueueHead + QueueCount) % BufferCount] =
            static_cast<std::size_t>(&buffer - Buffers.data());
        ++QueueCount;
        return;
    }
    buffer.ReturnOrder.store(ReturnCount++);
    buffer.State.store(BufferState::Returned);
    RaiseUiSignal(StopSignal);
}

void WaveInputDevice::OnStopSignal(void* record) {
    static_cast<WaveInputDevice*>(record)->RunStopSequences();
}

// UI thread. The first returned buffer resets the input, which hands back the
// buffers still queued; each then stops the same way: a low beep, the reset
// while there is an input, a high beep, and the buffer is released.
void WaveInputDevice::RunStopSequences() {
    for (;;) {
        CaptureBuffer* oldest = nullptr;
        for (CaptureBuffer& buffer : Buffers) {
            if (buffer.State.load() != BufferState::Returned)
                continue;
            if (!oldest || buffer.ReturnOrder.load() < oldest->ReturnOrder.load())
                oldest = &buffer;
        }
        if (!oldest)
            return;
        Beep(100, 100);
        if (InputHandle) {
            // Once closed, no callback runs: the queue is this thread's. The
            // buffers it hands back hold no new sound, so they are not
            // measured.
            CloseWaveInput(InputHandle);
            InputHandle = {};
            while (QueueCount > 0) {
                CaptureBuffer& queued = Buffers[QueueOrder[QueueHead]];
                QueueHead = (QueueHead + 1) % BufferCount;
                --QueueCount;
                queued.ReturnOrder = ReturnCount++;
                queued.State = BufferState::Returned;
            }
        }
        Beep(1000, 100);
        oldest->State = BufferState::Released;
    }
}

// UI thread: the device went away.
void WaveInputDevice::OnLost(void* record, const char* reason) {
    auto& self = *static_cast<WaveInputDevice*>(record);
    self.CloseQuietly();
    self.RefreshOpenPage();
    self.ShowFailure(StoppedText + std::string(reason ? reason : "the device went away"));
}

int WaveInputDevice::AddSourcesItem(WindowHandle tree, TreeItem parent) {
    AddSourcesTreeItem(tree, parent, WaveSourcesItemData, "Wave Sources");
    return 0;
}

WaveInputDevice* FindWaveInput(const void* record) {
    for (WaveInputDevice* device = WaveInputList; device; device = device->Next)
        if (device == record)
            return device;
    return nullptr;
}

void DestroyAllWaveInputs() {
    while (WaveInputList)
        delete WaveInputList; // unlinks itself
}

void SetCaptureTitleWindow(WindowHandle window) {
    CaptureTitleWindow = window.Id;
}
