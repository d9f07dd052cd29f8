// Sound capture from the machine's recording inputs, in one fixed format:
// unsigned 8-bit mono samples (128 is silence) at 16384 samples a second,
// handed over in blocks of exactly WaveBlockBytes from the capture thread.
//
// Every function here is for the UI thread (AssertUiThread). The callbacks
// (DeviceTypes.h) name their thread.
#pragma once

#include "platform/DeviceTypes.h"

#include <cstddef>
#include <string>

namespace platform {

inline constexpr int WaveSampleRate = 16384;
inline constexpr std::size_t WaveBlockBytes = 64;

// The capture devices the machine offers now, and their names.
std::size_t WaveInputDeviceCount();
std::string WaveInputDeviceName(std::size_t index);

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
