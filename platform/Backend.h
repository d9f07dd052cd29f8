// The interface between the window system and the backend that shows it.
// Exactly one backend is linked into a binary and answers ActiveBackend().
// Only the window system and the backends include this header.
#pragma once

#include "formats/ClipboardPicture.h"
#include "platform/DeviceTypes.h"
#include "platform/FramePacing.h"
#include "platform/Types.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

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

// One function of the backend table. It has no default and takes no null, so
// a backend whose table leaves out an entry (or fills one with nullptr) does
// not compile, and the window system calls every entry without checking.
template <typename Signature> class BackendFunction;
template <typename Result, typename... Args> class BackendFunction<Result(Args...)> {
  public:
    using Pointer = Result (*)(Args...);
    constexpr BackendFunction(Pointer function) : Function(function) {}
    BackendFunction(std::nullptr_t) = delete;

    Result operator()(Args... args) const { return Function(std::forward<Args>(args)...); }

  private:
    Pointer Function;
};

// Each backend fills the whole table, with designated initialisers.
struct Backend {
    const char* Name = "";
    // Returns false when the backend cannot run (for example, no display).
    BackendFunction<bool()> Start;
    // After a failed Start: why, in one line for the user.
    BackendFunction<const char*()> StartError;
    // Also returns the backend's own settings and records to their start, so
    // that the next Start begins afresh.
    BackendFunction<void()> Stop;
    // Feeds pending user input through the user-input functions; true when it
    // handled something. Never blocks.
    BackendFunction<bool()> PollInput;
    // Blocks until input may be pending, Wake is called, or timeoutMs passed.
    BackendFunction<void(int timeoutMs)> WaitForInput;
    // Thread-safe: ends a WaitForInput early. Never allocates, never locks
    // (a sound callback calls it).
    BackendFunction<void()> Wake;
    // Told after the window system changed a window.
    BackendFunction<void(WindowHandle window, WindowChange change)> WindowChanged;
    // Called once per loop step when nothing else waits, before paints, so a
    // backend can redraw what it shows itself (dialogs, controls).
    BackendFunction<void()> Idle;
    // A modal operation opened; scripted says whether a queued step answers
    // it. Without one the headless backend answers it by itself.
    BackendFunction<void(WindowHandle modal, ModalKind kind, bool scripted)> ModalStarted;

    // The screen's rectangle; the backend alone decides it, also before Start.
    BackendFunction<Rect()> ScreenRect;
    // The work area (the part panels and docks leave free) of the monitor
    // holding the point, or of the first monitor when none holds it; also
    // before Start.
    BackendFunction<Rect(Point at)> WorkAreaAt;

    BackendFunction<int(WindowHandle window, const PixelFormatRequest& request)> ChoosePixelFormat;
    BackendFunction<bool(WindowHandle window, int format, const PixelFormatRequest& request)>
        SetPixelFormat;
    BackendFunction<GlContextHandle(WindowHandle window)> CreateGlContext;
    BackendFunction<bool(WindowHandle window, GlContextHandle context)> MakeGlContextCurrent;
    BackendFunction<bool(WindowHandle window)> SwapBuffers;
    // The display the window is on: its refresh, and whether its swap waits.
    BackendFunction<DisplayPacing(WindowHandle window)> PacingOf;

    // fits (possibly empty) is asked with the picture's size before it is decoded.
    BackendFunction<formats::ClipboardPicture(const formats::BitmapSizeCheck& fits)>
        ReadClipboardBitmap;
    // The clipboard's text (UTF-8); empty when it holds none. Writing it makes
    // the text all the clipboard holds.
    BackendFunction<std::string()> ReadClipboardText;
    BackendFunction<void(std::string_view text)> WriteClipboardText;
    // Queue a tone; frequency 0 is the default beep. Thread-safe, never blocks.
    BackendFunction<void(int frequencyHz, int durationMs)> PlayTone;

    // Capture devices and MIDI ports, as WaveInput.h and MidiInput.h describe
    // them; called on the UI thread.
    BackendFunction<std::size_t()> WaveInputCount;
    BackendFunction<std::string(std::size_t index)> WaveInputName;
    BackendFunction<WaveInputOpenResult(std::size_t index, const WaveInputCallbacks& callbacks,
                                        void* user)>
        OpenWaveInput;
    BackendFunction<std::string(WaveInputHandle input)> StartWaveInput;
    BackendFunction<void(WaveInputHandle input)> CloseWaveInput;
    BackendFunction<std::size_t()> MidiInputCount;
    BackendFunction<std::string(std::size_t index)> MidiInputName;
    BackendFunction<MidiInputOpenResult(std::size_t index, const MidiInputCallbacks& callbacks,
                                        void* user)>
        OpenMidiInput;
    BackendFunction<MidiInputResult(MidiInputHandle input)> StartMidiInput;
    BackendFunction<void(MidiInputHandle input)> CloseMidiInput;
};

// Defined by the linked backend.
const Backend& ActiveBackend();

} // namespace platform
