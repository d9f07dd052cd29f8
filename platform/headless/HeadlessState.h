// Internal to the headless backend: everything it keeps, in one place.
// HeadlessState is what one start of the window system set up and recorded;
// the backend's Stop returns it to its start with ResetHeadlessState.
// LastingHeadlessState outlives a stop, each part for the reason beside it.
#pragma once

#include "formats/Picture.h"
#include "platform/Backend.h"
#include "platform/Gl.h"
#include "platform/Messages.h"
#include "platform/MidiInput.h"
#include "platform/Types.h"
#include "platform/WakeSignal.h"
#include "platform/WaveInput.h"
#include "platform/headless/Headless.h"

#include <EGL/egl.h>
#include <GL/gl.h>
#include <GL/glext.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace platform::headless::detail {

// What the test set up about the machine, before or during a start.
struct MachineSettings {
    bool OfferDoubleBuffered = true;
    bool PixelFormatSucceeds = true;
    int ScreenWidth = 1920;
    int ScreenHeight = 1080;
    // 0: nothing is shown, so frames are never held.
    double DisplayRefreshHz = 0;
    bool SwapSaidToWait = false;
};

// A modal that opened without a script, waiting for the virtual user.
struct PendingAnswer {
    WindowHandle Modal{};
    ModalKind Kind = ModalKind::Dialog;
};

// The machine settings and the record of what the program showed. The UI
// thread (the test's) owns the fields without a guard; the others name theirs.
struct MachineRecord {
    MachineSettings Machine;
    // Modals that opened without a script, answered from PollInput so the
    // answer comes inside their own loop.
    std::vector<PendingAnswer> PendingAnswers;

    // Any thread raises it (Wake); the UI thread waits on it. It guards
    // itself without a lock, so that a device thread's wake neither blocks
    // nor allocates.
    WakeSignal Wake;

    // Guards Clipboard and ClipboardText: tests may fill them from a thread
    // of their own. The clipboard holds one of the two at a time.
    std::mutex ClipboardMutex;
    std::optional<formats::DecodedBitmap> Clipboard;
    std::string ClipboardText;

    // Guards Tones: tones are asked for from callback threads.
    std::mutex TonesMutex;
    std::vector<Tone> Tones;

    // Guards MessageBoxes, so a test thread may read them while the UI runs.
    std::mutex MessageBoxesMutex;
    std::vector<ShownMessageBox> MessageBoxes;
};

// The framebuffer entry points, which are not part of OpenGL 1.1 and are
// looked up once a context exists.
struct FramebufferFunctions {
    PFNGLGENFRAMEBUFFERSPROC GenFramebuffers = nullptr;
    PFNGLDELETEFRAMEBUFFERSPROC DeleteFramebuffers = nullptr;
    PFNGLBINDFRAMEBUFFERPROC BindFramebuffer = nullptr;
    PFNGLGENRENDERBUFFERSPROC GenRenderbuffers = nullptr;
    PFNGLDELETERENDERBUFFERSPROC DeleteRenderbuffers = nullptr;
    PFNGLBINDRENDERBUFFERPROC BindRenderbuffer = nullptr;
    PFNGLRENDERBUFFERSTORAGEPROC RenderbufferStorage = nullptr;
    PFNGLFRAMEBUFFERRENDERBUFFERPROC FramebufferRenderbuffer = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC CheckFramebufferStatus = nullptr;

    // Looks every one up; true when the driver has them all (OffscreenGl.cpp).
    bool Load();
};

// The framebuffer a window draws into. It lives in the context that was made
// current with the window, since framebuffer objects are not shared.
struct WindowTarget {
    GlContextHandle Context = 0;
    GLuint Framebuffer = 0;
    GLuint Color = 0;
    GLuint DepthStencil = 0;
    // The client size the framebuffer was made for (its storage is at least
    // 1 x 1, as a framebuffer cannot be empty).
    int Width = 0;
    int Height = 0;
};

// What the program showed in a window: its last frame and how many it swapped.
struct WindowFrames {
    formats::DecodedBitmap Last;
    int Swaps = 0;
};

// Offscreen OpenGL. UI thread only. Its destructor makes no EGL call, so a
// process that exits with a context still open ends cleanly.
struct OffscreenState {
    EGLDisplay Display = EGL_NO_DISPLAY;
    bool InitTried = false;
    bool Available = false;
    std::map<GlContextHandle, EGLContext> Contexts;
    std::map<std::uint32_t, WindowTarget> Targets;
    // By window id; they stay readable after the window is gone, for a test
    // that checks what the program showed last, until the stop.
    std::map<std::uint32_t, WindowFrames> Frames;
};

// One virtual input of either kind. The UI thread owns the settings and the
// open handle's callbacks; Lock guards what a feeding thread reads: Handle,
// the callbacks' copy and StartTime, and Started is atomic besides. A MIDI
// feed holds Lock across its callback. A wave feed takes no lock, as a sound
// device's thread must not: it counts itself in Feeding and calls only while
// Started, and the callbacks and User change only while it is not started and
// no feed is in flight. So closing (which takes Lock, clears Started and then
// waits for Feeding to drop to 0) waits for a call in flight of either kind,
// as a device's own thread would be waited for.
struct VirtualInput {
    std::string Name;
    std::string WaveOpenError;
    std::string WaveStartError;
    std::uint32_t MidiOpenError = MMSYSERR_NOERROR;
    std::uint32_t MidiStartError = MMSYSERR_NOERROR;
    int OpenCount = 0;

    std::mutex Lock;
    std::uint32_t Handle = 0;
    std::atomic<bool> Started{false};
    std::atomic<int> Feeding{0};
    WaveInputCallbacks Wave;
    MidiInputCallbacks Midi;
    void* User = nullptr;
    std::chrono::steady_clock::time_point StartTime;

    // UI thread: the reason of a loss not yet told, and whether one waits.
    bool LostPending = false;
    std::string LostReason;
    // UI thread: false once a test unplugged it; the backend's lists then
    // leave it out, and its index names it still.
    bool Present = true;

    // Closes the input: forgets its handle, callbacks and any loss not yet
    // told, under Lock, once no wave feed is in flight. The settings stay.
    void Forget();
};

// The machine's virtual inputs, in index order: the first WaveCount of Wave
// and MidiCount of Midi have names. The lists only grow while the backend
// runs (an input keeps its place and its settings when the names are set
// again), each record where it was made; a stop empties them. Empty lists
// allocate nothing, so the state can be made on any thread.
struct VirtualInputs {
    std::vector<std::unique_ptr<VirtualInput>> Wave;
    std::vector<std::unique_ptr<VirtualInput>> Midi;
    std::size_t WaveCount = 0;
    std::size_t MidiCount = 0;
    // UI thread: an input came or went since the loop last told the program.
    bool ChangePending = false;
};

// One start of the window system.
struct HeadlessState {
    MachineRecord Record;
    OffscreenState Offscreen;
    VirtualInputs Inputs;
};

// What a stop keeps, for the process. UI thread only.
struct LastingHeadlessState {
    // The driver's framebuffer entry points, a pure function of the driver,
    // looked up once with the first context made current: Looked says
    // whether they were, Loaded what the look-up answered. They go together,
    // so that a bind never calls an entry point that was emptied.
    FramebufferFunctions Framebuffer;
    bool FramebufferLooked = false;
    bool FramebufferLoaded = false;
    // The handle counters only grow, so that a handle from an earlier start
    // names nothing now.
    GlContextHandle NextContext = 1;
    std::uint32_t NextInputHandle = 1;
};

HeadlessState& State();
LastingHeadlessState& Lasting();

// For the backend's Stop: frees every offscreen context and framebuffer and
// closes the display, then returns the state to its start, in this order:
// the offscreen records (frames included), the virtual inputs (each closed
// under its lock first), the machine settings, the pending answers, and
// under their guards the wake, the clipboard, the tones and the message
// boxes.
void ResetHeadlessState();

} // namespace platform::headless::detail
