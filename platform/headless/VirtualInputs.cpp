/*
 * Plays the part of a machine's wave and MIDI inputs, so that tests can plug, feed, fail and
 * unplug devices that do not exist. A test names the inputs, the backend opens and starts them by
 * handle, and the feed functions then run the program's callbacks on the feeding thread. Losses
 * and list changes are only noted when they happen; the UI thread collects them later through
 * ReportLostInputs and TakeInputChange. Tests count places among all inputs, while the backend
 * counts those still plugged in.
 */
#include "platform/headless/VirtualInputs.h"

#include "platform/Backend.h"
#include "platform/Messages.h"
#include "platform/headless/Headless.h"
#include "platform/headless/HeadlessState.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace platform::headless {
namespace {

using detail::VirtualInput;

detail::VirtualInputs& All() {
    return detail::State().Inputs;
}

// Bounded by the count and not by the list's size, since records left from a longer set of names
// may lie past it.
VirtualInput* WaveAt(std::size_t index) {
    return index < All().WaveCount ? All().Wave[index].get() : nullptr;
}
VirtualInput* MidiAt(std::size_t index) {
    return index < All().MidiCount ? All().Midi[index].get() : nullptr;
}

// The index-th input the machine offers now, skipping those unplugged: the
// backend's lists count only these, while a test names every input by its
// place among all.
VirtualInput* PresentAt(std::vector<std::unique_ptr<VirtualInput>>& inputs, std::size_t count,
                        std::size_t index) {
    // With inputs A, B and C and B unplugged, index 1 passes A, skips B and gives C.
    for (std::size_t i = 0; i < count; ++i) {
        if (!inputs[i]->Present)
            continue;
        if (index == 0)
            return inputs[i].get();
        --index;
    }
    return nullptr;
}

std::size_t PresentCount(const std::vector<std::unique_ptr<VirtualInput>>& inputs,
                         std::size_t count) {
    std::size_t present = 0;
    for (std::size_t i = 0; i < count; ++i)
        present += inputs[i]->Present ? 1 : 0;
    return present;
}

// The lock is dropped before the record is returned, as callers lock it again themselves or
// through Forget, and std::mutex cannot be taken twice. A MIDI callback in progress holds that
// lock, so the search waits for it.
VirtualInput* FindByHandle(std::vector<std::unique_ptr<VirtualInput>>& inputs, std::size_t count,
                           std::uint32_t handle) {
    for (std::size_t i = 0; i < count; ++i) {
        std::lock_guard lock(inputs[i]->Lock);
        // A closed input has handle 0, so a search for 0 would otherwise find the first closed
        // one.
        if (handle != 0 && inputs[i]->Handle == handle)
            return inputs[i].get();
    }
    return nullptr;
}

// As many inputs as there are names, however many: the list grows, and no
// record a feed may be using moves.
void SetNames(std::vector<std::unique_ptr<VirtualInput>>& inputs, std::size_t& count,
              std::vector<std::string> names) {
    // Every record is closed, those past the count included, but keeps its error settings and open
    // count.
    for (const std::unique_ptr<VirtualInput>& input : inputs)
        input->Forget();
    while (inputs.size() < names.size())
        inputs.push_back(std::make_unique<VirtualInput>());
    // Going from three names to one sets the count to 1 and leaves three records, and a later,
    // longer set uses the other two again.
    count = names.size();
    for (std::size_t i = 0; i < count; ++i) {
        inputs[i]->Name = std::move(names[i]);
        inputs[i]->Present = true;
    }
}

// Adds at the end and never fills an unplugged place, so existing indexes keep their meaning. With
// a count of 2 and three records, the third is used again, 2 is returned and the count becomes 3.
std::size_t Plug(std::vector<std::unique_ptr<VirtualInput>>& inputs, std::size_t& count,
                 std::string name) {
    if (count == inputs.size())
        inputs.push_back(std::make_unique<VirtualInput>());
    VirtualInput& input = *inputs[count];
    input.Forget();
    input.Name = std::move(name);
    input.Present = true;
    All().ChangePending = true;
    ActiveBackend().Wake();
    return count++;
}

void Unplug(VirtualInput* input) {
    if (!input || !input->Present)
        return;
    input->Present = false;
    {
        std::lock_guard lock(input->Lock);
        // The handle stays, so that the program can be told of the loss through its callbacks and
        // can still close the input. An input that is not open has nobody to tell.
        if (input->Handle) {
            input->Started = false;
            input->LostPending = true;
            input->LostReason = "the device was unplugged";
        }
    }
    All().ChangePending = true;
    ActiveBackend().Wake();
}

// Unlike Unplug, leaves the input in the backend's lists. A second loss before the first is told
// replaces its reason.
void Lose(VirtualInput* input, std::string reason) {
    if (!input)
        return;
    std::lock_guard lock(input->Lock);
    if (!input->Handle)
        return;
    input->Started = false;
    input->LostPending = true;
    input->LostReason = std::move(reason);
}

} // namespace

namespace detail {

std::size_t VirtualWaveCount() {
    return PresentCount(All().Wave, All().WaveCount);
}

std::string VirtualWaveName(std::size_t index) {
    const VirtualInput* input = PresentAt(All().Wave, All().WaveCount, index);
    return input ? input->Name : std::string();
}

WaveInputOpenResult OpenVirtualWave(std::size_t index, const WaveInputCallbacks& callbacks,
                                    void* user) {
    VirtualInput* input = PresentAt(All().Wave, All().WaveCount, index);
    if (!input)
        return {{}, "no such capture device"};
    if (!input->WaveOpenError.empty())
        return {{}, input->WaveOpenError};
    std::lock_guard lock(input->Lock);
    if (input->Handle)
        return {{}, "the device is already open"};
    // Refused opens return before this, so OpenCount counts the successful ones.
    ++input->OpenCount;
    input->Handle = Lasting().NextInputHandle++;
    input->Started = false;
    // A wave feed that finds Started false does not touch the callbacks, so they can be written
    // here without waiting for Feeding.
    input->Wave = callbacks;
    input->User = user;
    return {WaveInputHandle{input->Handle}, {}};
}

// An empty answer means success. A refused start leaves the input open and stopped, so it can be
// tried again or closed.
std::string StartVirtualWave(WaveInputHandle handle) {
    VirtualInput* input = FindByHandle(All().Wave, All().WaveCount, handle.Id);
    if (!input)
        return "the device is not open";
    if (!input->WaveStartError.empty())
        return input->WaveStartError;
    std::lock_guard lock(input->Lock);
    // The callbacks were stored at the open, before this atomic store, so a wave feed that sees
    // true also sees them complete.
    input->Started = true;
    return {};
}

// An unknown handle is ignored. Do not call this from the input's own Block callback: Forget would
// wait for that very call to end.
void CloseVirtualWave(WaveInputHandle handle) {
    if (VirtualInput* input = FindByHandle(All().Wave, All().WaveCount, handle.Id))
        input->Forget();
}

std::size_t VirtualMidiCount() {
    return PresentCount(All().Midi, All().MidiCount);
}

std::string VirtualMidiName(std::size_t index) {
    const VirtualInput* input = PresentAt(All().Midi, All().MidiCount, index);
    return input ? input->Name : std::string();
}

// Checks in the same order as the wave open: absent, refused by the test, already open.
MidiInputOpenResult OpenVirtualMidi(std::size_t index, const MidiInputCallbacks& callbacks,
                                    void* user) {
    VirtualInput* input = PresentAt(All().Midi, All().MidiCount, index);
    if (!input)
        return {{}, {MMSYSERR_BADDEVICEID, "no such MIDI input"}};
    if (input->MidiOpenError != MMSYSERR_NOERROR)
        return {{}, {input->MidiOpenError, "the test refused the open"}};
    std::lock_guard lock(input->Lock);
    if (input->Handle)
        return {{}, {MMSYSERR_ALLOCATED, "the port is already open"}};
    ++input->OpenCount;
    input->Handle = Lasting().NextInputHandle++;
    input->Started = false;
    input->Midi = callbacks;
    input->User = user;
    return {MidiInputHandle{input->Handle}, {}};
}

MidiInputResult StartVirtualMidi(MidiInputHandle handle) {
    VirtualInput* input = FindByHandle(All().Midi, All().MidiCount, handle.Id);
    if (!input)
        return {MMSYSERR_ERROR, "the port is not open"};
    if (input->MidiStartError != MMSYSERR_NOERROR)
        return {input->MidiStartError, "the test refused the start"};
    std::lock_guard lock(input->Lock);
    input->Started = true;
    // Set under the same lock as Started, so a feed never measures from an older start.
    input->StartTime = std::chrono::steady_clock::now();
    return {};
}

void CloseVirtualMidi(MidiInputHandle handle) {
    if (VirtualInput* input = FindByHandle(All().Midi, All().MidiCount, handle.Id))
        input->Forget();
}

// Walks every place up to the counts, unplugged ones included, since those are among the inputs
// with a loss to tell. True means that a loss was taken up, even if the program gave no Lost
// callback.
bool ReportLostInputs() {
    bool told = false;
    auto tell = [&](VirtualInput& input, bool wave) {
        void (*lost)(void*, const char*) = nullptr;
        void* user = nullptr;
        std::string reason;
        {
            std::lock_guard lock(input.Lock);
            if (!input.LostPending)
                return;
            // Cleared before the call, so that each loss is told once.
            input.LostPending = false;
            lost = wave ? input.Wave.Lost : input.Midi.Lost;
            user = input.User;
            // Copied because the callback runs after the lock is released. It may then close the
            // input, which takes the lock and clears LostReason.
            reason = input.LostReason;
        }
        told = true;
        if (lost)
            lost(user, reason.c_str());
    };
    for (std::size_t i = 0; i < All().WaveCount; ++i)
        tell(*All().Wave[i], true);
    for (std::size_t i = 0; i < All().MidiCount; ++i)
        tell(*All().Midi[i], false);
    return told;
}

// Several changes between two looks count as one.
bool TakeInputChange() {
    const bool pending = All().ChangePending;
    All().ChangePending = false;
    return pending;
}

} // namespace detail

void SetWaveInputs(std::vector<std::string> names) {
    SetNames(All().Wave, All().WaveCount, std::move(names));
}

// Affects later opens and not one already made; an empty reason lifts the refusal. The setting
// survives new names, until a stop.
void SetWaveInputOpenError(std::size_t index, std::string reason) {
    if (VirtualInput* input = WaveAt(index))
        input->WaveOpenError = std::move(reason);
}

void SetWaveInputStartError(std::size_t index, std::string reason) {
    if (VirtualInput* input = WaveAt(index))
        input->WaveStartError = std::move(reason);
}

void SetMidiInputs(std::vector<std::string> names) {
    SetNames(All().Midi, All().MidiCount, std::move(names));
}

// MMSYSERR_NOERROR lets opens succeed again.
void SetMidiInputOpenError(std::size_t index, std::uint32_t error) {
    if (VirtualInput* input = MidiAt(index))
        input->MidiOpenError = error;
}

void SetMidiInputStartError(std::size_t index, std::uint32_t error) {
    if (VirtualInput* input = MidiAt(index))
        input->MidiStartError = error;
}

bool FeedWaveBlock(std::size_t index, const std::uint8_t* samples) {
    // The names are set on the UI thread before any feed starts, so the
    // list's length holds still while feeds read it.
    if (index >= All().Wave.size())
        return false;
    VirtualInput& input = *All().Wave[index];
    // Counted before Started is looked at, so a close that stops the input
    // after this look waits for the call.
    input.Feeding.fetch_add(1);
    const bool fed = input.Started.load() && input.Wave.Block;
    // The samples must hold a full block of WaveBlockBytes, as no other length is passed on.
    if (fed)
        input.Wave.Block(input.User, samples, WaveBlockBytes);
    // Must follow the callback, since at 0 a waiting Forget goes on to clear the callbacks and
    // User.
    input.Feeding.fetch_sub(1);
    return fed;
}

bool FeedMidiMessage(std::size_t index, std::uint32_t shortMessage) {
    if (index >= All().Midi.size())
        return false;
    VirtualInput& input = *All().Midi[index];
    // Held across the callback, so a close waits for it; the callback itself must not close this
    // input or it would wait for its own lock.
    std::lock_guard lock(input.Lock);
    if (!input.Started || !input.Midi.Message)
        return false;
    const auto elapsed = std::chrono::steady_clock::now() - input.StartTime;
    // Whole milliseconds since the start, rounded down: 250.9 ms is passed as 250. The 32-bit
    // value wraps after about 49.7 days.
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
    input.Midi.Message(input.User, MIM_DATA, shortMessage, static_cast<std::uint32_t>(ms));
    return true;
}

// Takes the time from the caller instead of the clock, so a test can give exact, repeatable
// timestamps.
bool FeedMidiMessageAt(std::size_t index, std::uint32_t shortMessage, std::uint32_t milliseconds) {
    if (index >= All().Midi.size())
        return false;
    VirtualInput& input = *All().Midi[index];
    std::lock_guard lock(input.Lock);
    if (!input.Started || !input.Midi.Message)
        return false;
    input.Midi.Message(input.User, MIM_DATA, shortMessage, milliseconds);
    return true;
}

bool WaveInputStarted(std::size_t index) {
    return index < All().Wave.size() && All().Wave[index]->Started.load();
}

bool MidiInputStarted(std::size_t index) {
    return index < All().Midi.size() && All().Midi[index]->Started.load();
}

// Closing or renaming the input does not reset the count.
int WaveInputOpenCount(std::size_t index) {
    const VirtualInput* input = WaveAt(index);
    return input ? input->OpenCount : 0;
}

int MidiInputOpenCount(std::size_t index) {
    const VirtualInput* input = MidiAt(index);
    return input ? input->OpenCount : 0;
}

std::size_t AddWaveInput(std::string name) {
    return Plug(All().Wave, All().WaveCount, std::move(name));
}

// The place stays taken, so the indexes after it do not shift.
void RemoveWaveInput(std::size_t index) {
    Unplug(WaveAt(index));
}

std::size_t AddMidiInput(std::string name) {
    return Plug(All().Midi, All().MidiCount, std::move(name));
}

void RemoveMidiInput(std::size_t index) {
    Unplug(MidiAt(index));
}

void LoseWaveInput(std::size_t index, std::string reason) {
    Lose(WaveAt(index), std::move(reason));
    // Sent once Lose has released the input's lock, and even when nothing was open to lose.
    ActiveBackend().Wake();
}

void LoseMidiInput(std::size_t index, std::string reason) {
    Lose(MidiAt(index), std::move(reason));
    ActiveBackend().Wake();
}

} // namespace platform::headless
