// Capture devices through SDL's audio capture, in the one capture format.
#pragma once

#include "platform/WaveInput.h"

#include <SDL.h>

#include <cstddef>
#include <string>

namespace platform::desktop {

std::size_t CaptureDeviceCount();
std::string CaptureDeviceName(std::size_t index);
WaveInputOpenResult OpenCapture(std::size_t index, const WaveInputCallbacks& callbacks, void* user);
std::string StartCapture(WaveInputHandle input);
void CloseCapture(WaveInputHandle input);
// SDL_AUDIODEVICEREMOVED for a capture device: its owner is told. True when
// the event was one of the open captures'.
bool HandleCaptureRemoved(const SDL_AudioDeviceEvent& event);
// Closes every capture device (the backend stops, and then forgets them).
void CloseAllCaptures();

} // namespace platform::desktop
