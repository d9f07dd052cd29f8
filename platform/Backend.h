// The interface between the window system and the backend that shows it.
// Exactly one backend is linked into a binary and answers ActiveBackend().
// Only the window system and the backends include this header.
#pragma once

#include "platform/Bitmap.h"
#include "platform/Gl.h"
#include "platform/Types.h"

#include <optional>

namespace platform {

enum class WindowChange {
    Created,
    Destroyed,
    Shown,
    Hidden,
    Moved, // position or size
    Text,  // caption or control text
    ZOrder,
    State, // any other state a backend may draw (control contents, focus, enabling)
};

enum class ModalKind { MessageBox, Menu, FileDialog, Dialog };

struct Backend {
    const char* Name = "";
    // Returns false when the backend cannot run (for example, no display).
    bool (*Start)() = nullptr;
    // After a failed Start: why, in one line for the user.
    const char* (*StartError)() = nullptr;
    void (*Stop)() = nullptr;
    // Feeds pending user input through the user-input functions; true when it
    // handled something. Never blocks.
    bool (*PollInput)() = nullptr;
    // Blocks until input may be pending, Wake is called, or timeoutMs passed.
    void (*WaitForInput)(int timeoutMs) = nullptr;
    // Thread-safe: ends a WaitForInput early.
    void (*Wake)() = nullptr;
    // Told after the window system changed a window.
    void (*WindowChanged)(WindowHandle window, WindowChange change) = nullptr;
    // Called once per loop step when nothing else waits, before paints, so a
    // backend can redraw what it shows itself (dialogs, controls).
    void (*Idle)() = nullptr;
    // A modal operation opened; scripted says whether a queued step answers
    // it. Without one the headless backend answers it by itself.
    void (*ModalStarted)(WindowHandle modal, ModalKind kind, bool scripted) = nullptr;

    Rect (*ScreenRect)() = nullptr;

    int (*ChoosePixelFormat)(WindowHandle window, const PixelFormatRequest& request) = nullptr;
    bool (*SetPixelFormat)(WindowHandle window, int format,
                           const PixelFormatRequest& request) = nullptr;
    GlContextHandle (*CreateGlContext)(WindowHandle window) = nullptr;
    bool (*MakeGlContextCurrent)(WindowHandle window, GlContextHandle context) = nullptr;
    bool (*SwapBuffers)(WindowHandle window) = nullptr;

    std::optional<DecodedBitmap> (*ReadClipboardBitmap)() = nullptr;
    // Queue a tone; frequency 0 is the default beep. Thread-safe, never blocks.
    void (*PlayTone)(int frequencyHz, int durationMs) = nullptr;
};

// Defined by the linked backend.
const Backend& ActiveBackend();

} // namespace platform
