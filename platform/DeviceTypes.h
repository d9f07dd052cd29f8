// The values by which the window system and the backend behind it speak of
// devices: a window's OpenGL pixel format and context, the capture devices
// (WaveInput.h) and the MIDI ports (MidiInput.h). The functions over them are
// declared with each device.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

// A window's OpenGL pixel format and context.
inline constexpr std::uint32_t PFD_DOUBLEBUFFER = 0x00000001;
inline constexpr std::uint32_t PFD_DRAW_TO_WINDOW = 0x00000004;
inline constexpr std::uint32_t PFD_SUPPORT_OPENGL = 0x00000020;
inline constexpr std::uint8_t PFD_TYPE_RGBA = 0;
inline constexpr std::uint8_t PFD_MAIN_PLANE = 0;

struct PixelFormatRequest {
    std::uint16_t Size = 40;
    std::uint16_t Version = 1;
    std::uint32_t Flags = 0;
    std::uint8_t PixelType = PFD_TYPE_RGBA;
    std::uint8_t ColorBits = 0;
    std::uint8_t DepthBits = 0;
    std::uint8_t StencilBits = 0;
    std::uint8_t LayerType = PFD_MAIN_PLANE;
};

using GlContextHandle = std::uint32_t;

// Capture devices. An open capture; Id 0 is none. Ids are never reused during a run.
struct WaveInputHandle {
    std::uint32_t Id = 0;
    constexpr explicit operator bool() const { return Id != 0; }
    friend constexpr bool operator==(WaveInputHandle, WaveInputHandle) = default;
};

struct WaveInputCallbacks {
    // On the capture thread, once per block of WaveBlockBytes samples
    // (WaveInput.h), while the capture is started. It must neither block nor allocate.
    void (*Block)(void* user, const std::uint8_t* samples, std::size_t count) = nullptr;
    // On the UI thread, from the message loop, when the device stopped for
    // good (unplugged, its sound server gone); reason is one line for the
    // user. No Block call runs or follows once it is called. The handle
    // stays open until CloseWaveInput.
    void (*Lost)(void* user, const char* reason) = nullptr;
};

struct WaveInputOpenResult {
    WaveInputHandle Handle;
    // Why the open failed, in one line; empty on success.
    std::string Error;
};

// MIDI input ports. An open MIDI input; Id 0 is none. Ids are never reused during a run.
struct MidiInputHandle {
    std::uint32_t Id = 0;
    constexpr explicit operator bool() const { return Id != 0; }
    friend constexpr bool operator==(MidiInputHandle, MidiInputHandle) = default;
};

struct MidiInputCallbacks {
    // On the input's thread, once per message, while the input is started:
    // kind MIM_DATA with the short message packed in first (status in bits
    // 0-7, the data bytes in 8-15 and 16-23) and the milliseconds since the
    // start in second. It must neither block nor allocate.
    void (*Message)(void* user, std::uint32_t kind, std::uint32_t first,
                    std::uint32_t second) = nullptr;
    // On the UI thread, from the message loop, when the port went away; no
    // Message call runs or follows once it is called. The handle stays open
    // until CloseMidiInput.
    void (*Lost)(void* user, const char* reason) = nullptr;
};

struct MidiInputResult {
    // MMSYSERR_NOERROR on success; MMSYSERR_ALLOCATED when another program
    // holds the port; another error code otherwise.
    std::uint32_t Error = 0;
    // Why it failed, in one line; empty on success.
    std::string Detail;
};
struct MidiInputOpenResult {
    MidiInputHandle Handle;
    MidiInputResult Result;
};

} // namespace platform
