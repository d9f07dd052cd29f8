#include "platform/desktop/SoundCapture.h"

#include "platform/desktop/DesktopState.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace platform::desktop {
namespace {

// UI thread only.
CaptureState& State() {
    return Desktop().Captures;
}

// SDL's audio thread. The format allows no changes, so len is one block; a
// different length would still reach the owner in whole blocks.
void CaptureCallback(void* userdata, Uint8* stream, int len) {
    auto& capture = *static_cast<Capture*>(userdata);
    std::size_t left = len > 0 ? static_cast<std::size_t>(len) : 0;
    while (left > 0) {
        if (capture.CarryCount == 0 && left >= WaveBlockBytes) {
            capture.Callbacks.Block(capture.User, stream, WaveBlockBytes);
            stream += WaveBlockBytes;
            left -= WaveBlockBytes;
            continue;
        }
        const std::size_t take = std::min(left, WaveBlockBytes - capture.CarryCount);
        std::memcpy(capture.Carry + capture.CarryCount, stream, take);
        capture.CarryCount += take;
        stream += take;
        left -= take;
        if (capture.CarryCount == WaveBlockBytes) {
            capture.Callbacks.Block(capture.User, capture.Carry, WaveBlockBytes);
            capture.CarryCount = 0;
        }
    }
}

Capture* Find(std::uint32_t handle) {
    for (const std::unique_ptr<Capture>& capture : State().Open)
        if (capture->Handle == handle)
            return capture.get();
    return nullptr;
}

std::string AudioError() {
    const char* driver = SDL_GetCurrentAudioDriver();
    return std::string(driver ? driver : "no sound driver") + ": " + SDL_GetError();
}

} // namespace

std::size_t CaptureDeviceCount() {
    CaptureState& s = State();
    s.Names.clear();
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0)
        return 0;
    const int count = SDL_GetNumAudioDevices(1);
    for (int i = 0; i < count; ++i) {
        const char* name = SDL_GetAudioDeviceName(i, 1);
        s.Names.emplace_back(name ? name : "");
    }
    return s.Names.size();
}

std::string CaptureDeviceName(std::size_t index) {
    const std::vector<std::string>& names = State().Names;
    return index < names.size() ? names[index] : std::string();
}

WaveInputOpenResult OpenCapture(std::size_t index, const WaveInputCallbacks& callbacks,
                                void* user) {
    CaptureState& s = State();
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0)
        return {{}, "no sound server answers"};
    if (index >= s.Names.size())
        return {{}, "no such capture device"};
    auto capture = std::make_unique<Capture>();
    capture->Callbacks = callbacks;
    capture->User = user;
    SDL_AudioSpec want{};
    want.freq = WaveSampleRate;
    want.format = AUDIO_U8;
    want.channels = 1;
    want.samples = WaveBlockBytes;
    want.callback = CaptureCallback;
    want.userdata = capture.get();
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts whatever the device gives into
    // exactly this format.
    capture->Device = SDL_OpenAudioDevice(s.Names[index].c_str(), 1, &want, &have, 0);
    if (capture->Device == 0)
        return {{}, AudioError()};
    capture->Handle = LastingDesktop().NextCapture++;
    const WaveInputHandle handle{capture->Handle};
    s.Open.push_back(std::move(capture));
    return {handle, {}};
}

std::string StartCapture(WaveInputHandle input) {
    Capture* capture = Find(input.Id);
    if (!capture)
        return "the device is not open";
    SDL_PauseAudioDevice(capture->Device, 0);
    if (SDL_GetAudioDeviceStatus(capture->Device) != SDL_AUDIO_PLAYING)
        return AudioError();
    return {};
}

void CloseCapture(WaveInputHandle input) {
    auto& open = State().Open;
    auto it = std::find_if(open.begin(), open.end(),
                           [&](const auto& capture) { return capture->Handle == input.Id; });
    if (it == open.end())
        return;
    // Waits for SDL's audio thread, so no callback runs afterwards.
    SDL_CloseAudioDevice((*it)->Device);
    open.erase(it);
}

// SDL forgets a removed device only when it counts the devices again; until
// then, the same device plugged in again is given a new name ("... (2)") and
// its record, which opens by name, would not find it.
void ForgetRemovedCaptureDevices() {
    SDL_GetNumAudioDevices(1);
}

bool HandleCaptureRemoved(const SDL_AudioDeviceEvent& event) {
    if (!event.iscapture)
        return false;
    Capture* lost = nullptr;
    for (const std::unique_ptr<Capture>& capture : State().Open)
        if (capture->Device == event.which)
            lost = capture.get();
    if (!lost) {
        ForgetRemovedCaptureDevices();
        return false;
    }
    // SDL keeps calling a lost device's callback with silence: it stops now
    // (the lock waits for a call in flight), and the owner closes it.
    SDL_PauseAudioDevice(lost->Device, 1);
    SDL_LockAudioDevice(lost->Device);
    SDL_UnlockAudioDevice(lost->Device);
    // The owner may close the capture from inside, which frees it.
    const WaveInputCallbacks callbacks = lost->Callbacks;
    callbacks.Lost(lost->User, "the device was removed, or its sound server stopped");
    ForgetRemovedCaptureDevices();
    return true;
}

void CloseAllCaptures() {
    for (const std::unique_ptr<Capture>& capture : State().Open)
        SDL_CloseAudioDevice(capture->Device);
}

} // namespace platform::desktop
