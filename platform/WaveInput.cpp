/*
 * Checks that each capture call comes from the UI thread and hands it to the active backend, which
 * does the device work and supplies the results.
 */
#include "platform/WaveInput.h"

#include "platform/Backend.h"
#include "platform/Check.h"

namespace platform {

std::size_t WaveInputDeviceCount() {
    AssertUiThread("WaveInputDeviceCount");
    return ActiveBackend().WaveInputCount();
}

std::string WaveInputDeviceName(std::size_t index) {
    AssertUiThread("WaveInputDeviceName");
    return ActiveBackend().WaveInputName(index);
}

WaveInputOpenResult OpenWaveInput(std::size_t index, const WaveInputCallbacks& callbacks,
                                  void* user) {
    AssertUiThread("OpenWaveInput");
    // Both pointers default to null in WaveInputCallbacks, so a forgotten one is caught here,
    // before the backend is asked to open a device.
    VONDREL_CHECK(callbacks.Block && callbacks.Lost, "a capture needs both callbacks");
    return ActiveBackend().OpenWaveInput(index, callbacks, user);
}

std::string StartWaveInput(WaveInputHandle input) {
    AssertUiThread("StartWaveInput");
    return ActiveBackend().StartWaveInput(input);
}

void CloseWaveInput(WaveInputHandle input) {
    AssertUiThread("CloseWaveInput");
    if (input)
        ActiveBackend().CloseWaveInput(input);
}

} // namespace platform
