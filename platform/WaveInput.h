// Sound capture from the machine's recording inputs, in one fixed format:
// unsigned 8-bit mono samples (128 is silence) at 16384 samples a second,
// handed over in blocks of exactly WaveBlockBytes from the capture thread.
//
// Every function here is for the UI thread (AssertUiThread). The callbacks
// name their thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

inline constexpr int WaveSampleRate = 16384;
inline constexpr std::size_t WaveBlockBytes = 64;

// An open capture; Id 0 is none. Ids are never reused during a run.
struct WaveInputHandle {
    std::uint32_t Id = 0;
    constexpr explicit operator bool() const { return Id != 0; }
    friend constexpr bool operator==(WaveInputHandle, WaveInputHandle) = default;
};

struct WaveInputCallbacks {
    // On the capture thread, once per block of WaveBlockBytes samples, while
    // the capture is started. It must neither block nor allocate.
    void (*Block)(void* user, const std::uint8_t* samples, std::size_t count) = nullptr;
    // On the UI thread, from the message loop, when the device stopped for
    // good (unplugged, its sound server gone); reason is one line for the
    // user. No Block call runs or follows once it is called. The handle
    // stays open until CloseWaveInput.
    void (*Lost)(void* user, const char* reason) = nullptr;
};

// The capture devices the machine offers now, and their names.
std::size_t WaveInputDeviceCount();
std::string WaveInputDeviceName(std::size_t index);

struct WaveInputOpenResult {
    WaveInputHandle Handle;
    // Why the open failed, in one line; empty on success.
    std::string Error;
};
// Opens the device with that index in the capture format, stopped. The
// callbacks get `user`.
WaveInputOpenResult OpenWaveInput(std::size_t index, const WaveInputCallbacks& callbacks,
                                  void* user);
// Starts delivering blocks. Empty on success, else why not.
std::string StartWaveInput(WaveInputHandle input);
// Stops and closes the capture: when it returns, no callback of it runs any
// more, nor will. Closing none or a closed handle does nothing.
void CloseWaveInput(WaveInputHandle input);

} // namespace platform
