// Internal to the desktop backend: everything it keeps, in one place.
// DesktopState is what one start of the backend set up; its Stop lets the
// libraries go and returns the state to its start with ResetDesktopState.
// LastingDesktopState outlives a stop, each part for the reason beside it.
// The modules reach their parts through Desktop() and LastingDesktop().
#pragma once

#include "platform/Gl.h"
#include "platform/MidiInput.h"
#include "platform/Types.h"
#include "platform/WakeSignal.h"
#include "platform/WaveInput.h"
#include "platform/desktop/DialogPainter.h"
#include "platform/desktop/NativeWindows.h"
#include "platform/desktop/SequencerWatch.h"
#include "platform/desktop/TonePlayer.h"
#include "platform/desktop/WakeRelay.h"

#include <GL/gl.h>
#include <RtMidi.h>
#include <SDL.h>
#include <jack/types.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// Xlib's display connection. Xlib's own header is left to the files that
// speak X: its macros (None, Bool, Status) would rename the window system's
// own names in every file that includes this one.
struct _XDisplay;

namespace platform::desktop {

// Xlib's Window and Atom are both XIDs, unsigned long on every client.
using XId = unsigned long;

// The backend's start. UI thread only; the relay's thread reads WakeEvent,
// written before the relay starts.
struct StartState {
    bool Started = false;
    std::string StartError;
    std::uint32_t WakeEvent = 0;
    // Pushes WakeEvent when the lasting state's Wake is raised.
    std::unique_ptr<WakeRelay> Relay;
};

// SDL's audio subsystem and the tones' playback device, started on the UI
// thread before any other thread may use them, and kept open from the first
// start to the process's end (a stop ends only the tone player). Tones
// guards itself; the tone thread uses the device.
struct SoundState {
    bool AudioStarted = false;
    SDL_AudioDeviceID ToneDevice = 0;
    // The device's sample rate, for the tone player of a later start.
    int ToneRate = 0;
    std::unique_ptr<TonePlayer> Tones;
};

// One open capture. The UI thread owns it; SDL's audio thread uses only
// Callbacks, User and the carry (its own) inside the callback, between the
// open and the close, which waits for that thread.
struct Capture {
    std::uint32_t Handle = 0;
    SDL_AudioDeviceID Device = 0;
    WaveInputCallbacks Callbacks;
    void* User = nullptr;
    std::uint8_t Carry[WaveBlockBytes]{};
    std::size_t CarryCount = 0;
};

// The capture devices. UI thread only; each Capture is reached on SDL's
// audio thread through the callback's user data.
struct CaptureState {
    // The capture devices' names when the program counted them: a record
    // opens the device of its own name.
    std::vector<std::string> Names;
    std::vector<std::unique_ptr<Capture>> Open;
};

// One open MIDI port. The UI thread owns it; RtMidi's thread uses only
// Started, Callbacks, User and Elapsed (its own) inside the callbacks,
// between the open and the close, which stops that thread.
struct MidiPort {
    std::uint32_t Handle = 0;
    std::string Name;
    std::unique_ptr<RtMidiIn> In;
    MidiInputCallbacks Callbacks;
    void* User = nullptr;
    // Set by the UI thread; messages before the start (or after a loss)
    // are dropped.
    std::atomic<bool> Started{false};
    // RtMidi's thread only: seconds since the first message.
    double Elapsed = 0;
    // Set by the UI thread while it opens the port; what RtMidi reported
    // meanwhile fails the open.
    std::atomic<bool> Opening{false};
    bool Failed = false;
    std::string Failure;
};

// Tells when the JACK server goes away: RtMidi's own clients of a dead server
// go on listing its ports from the shared graph they still map. A client of
// our own that does nothing but hear the server's end. It is never
// activated: the shutdown comes through the client's own channel, and an
// active client takes part in every cycle of the server's graph, so one that
// dies with its program (a kill) stalls a synchronous server for seconds,
// and every program starting meanwhile with it. Gone is set on JACK's thread
// and read by the UI thread; everything else is the UI thread's.
struct JackWatch {
    jack_client_t* Client = nullptr;
    std::atomic<bool> Gone{false};
    // Set on JACK's thread when a port was registered or unregistered, taken
    // on the UI thread; the atomic is its own guard, so JACK's thread never
    // waits for the UI.
    std::atomic<bool> PortsChanged{false};
};

// The MIDI ports. UI thread only.
struct MidiState {
    bool ApiChosen = false;
    RtMidi::Api Api = RtMidi::UNSPECIFIED;
    // Lists the ports; never opens one.
    std::unique_ptr<RtMidiIn> Lister;
    // The ports' names when the program counted them.
    std::vector<std::string> Names;
    std::vector<std::unique_ptr<MidiPort>> Open;
    // SDL's ticks when the open ports were last looked for.
    Uint32 LastCheck = 0;
    // While JACK is the MIDI system: tells when its server goes away.
    std::unique_ptr<JackWatch> Watch;
    // An open port was found gone: the list changed, whether or not the MIDI
    // system announced it yet.
    bool LossSeen = false;
    // While the ALSA sequencer is the MIDI system: tells when ports come
    // and go.
    std::unique_ptr<SequencerWatch> Sequencer;
};

// A control part held with the mouse (a trackbar's thumb); its view's Hold
// follows the moves.
struct HeldControl {
    WindowHandle Control{};
    // Where the press landed on the held part, from its centre along its axis.
    float Grab = 0;
};

// A scroll bar's thumb held with the mouse.
struct ThumbDrag {
    WindowHandle Control{};
    // From the thumb's top edge to the press.
    int Grab = 0;
};

// The drags of the input router. UI thread only.
struct RouterState {
    HeldControl Held;
    ThumbDrag Thumb;
};

// A pixel format, as the display is asked for it.
struct FormatCandidate {
    int Red, Green, Blue, Depth, Stencil;
};

// OpenGL. UI thread only.
struct GlState {
    // The program's contexts by handle.
    std::map<GlContextHandle, SDL_GLContext> Contexts;
    // What the program made current last, given back after the backend drew.
    WindowHandle ProgramWindow{};
    GlContextHandle ProgramContext = 0;
    // The backend's own context for the windows it draws.
    SDL_GLContext UiContext = nullptr;
    bool UiContextFailed = false;
    // The formats found by ChooseFormat, by number (1-based).
    std::vector<FormatCandidate> Offered;
    std::vector<bool> OfferedDouble;
};

// The clipboard's own X connection, opened on the first paste. The
// clipboard is read on the UI thread only.
struct ClipboardConnection {
    _XDisplay* XDisplay = nullptr;
    XId Requestor = 0;
    XId Clipboard = 0;
    XId Targets = 0;
    XId Incr = 0;
    XId Property = 0;
    XId Png = 0;
    XId Bmp = 0;
    XId Jpeg = 0;
};

// What the backend draws its own windows with. UI thread only.
struct UiDrawingState {
    // The font file's bytes, shared by every window's font atlas.
    std::vector<unsigned char> FontData;
    // Textures of images (bitmap buttons, pictures) in the backend's context,
    // made when first drawn.
    std::map<ImageHandle, GLuint> ImageTextures;
    // The same for windows drawn in software, by renderer; each window's go
    // with its drawing state.
    std::map<std::pair<SDL_Renderer*, ImageHandle>, SDL_Texture*> SoftwareTextures;
    // The renderer of the window being drawn; none when it is drawn with OpenGL.
    SDL_Renderer* CurrentSoftware = nullptr;
    // What the pointer is over, for hover highlights.
    PointerView Pointer;
};

// Which row is at the top of a list control, and what it last showed.
struct ScrollMemory {
    int First = 0;
    int SeenSelection = -1;
    std::size_t SeenContent = 0;
    bool Seen = false;
};

// The monitor VONDREL_DISPLAY chose for the view. UI thread only.
struct ViewDisplayState {
    // The chosen monitor, or -1 for none.
    int Chosen = -1;
    bool Placed = false;
};

// The X error handler that was in place before ours, given back once SDL is
// gone. Written on the UI thread around SDL's start and stop only. Xlib's
// XErrorHandler type needs its header, so the handler is kept as a plain
// function pointer and cast back where it is called (XErrorHandler.cpp).
struct XErrorHandlerState {
    void (*Previous)() = nullptr;
    bool Installed = false;
};

// One start of the backend.
struct DesktopState {
    StartState Start;
    SoundState Sound;
    XErrorHandlerState XErrors;
    ViewDisplayState ViewDisplay;
    UiDrawingState UiDrawing;
    // Every native window, by the window system's handle. UI thread only.
    std::map<std::uint32_t, std::unique_ptr<NativeWindow>> Natives;
    GlState Gl;
    ClipboardConnection Clipboard;
    RouterState Router;
    MidiState Midi;
    CaptureState Captures;
    // By list control's window id. UI thread only.
    std::map<std::uint32_t, ScrollMemory> Scroll;
};

// The clients of JACK servers that went away, kept and never closed, not even
// at exit: the first client closed after its server's end makes the JACK
// library free every client of that server, and closing another one then
// crashes. UI thread only.
struct DeadJackClients {
    std::vector<std::unique_ptr<RtMidiIn>> MidiIns;
    std::vector<std::unique_ptr<JackWatch>> Watches;
};

// What a stop keeps, for the process. UI thread only, apart from Wake.
struct LastingDesktopState {
    // Raised by any thread (the backend's Wake) and taken by a start's relay;
    // it guards itself without a lock. Made before the first start, so it is
    // there for every thread that may wake the loop.
    WakeSignal Wake;
    DeadJackClients DeadJack;
    // The handle counters only grow, so that a handle from an earlier start
    // names nothing now.
    GlContextHandle NextContext = 1;
    std::uint32_t NextMidiPort = 1;
    std::uint32_t NextCapture = 1;
};

DesktopState& Desktop();
LastingDesktopState& LastingDesktop();

// The backend's Stop, after the window system destroyed its windows. Nothing
// when the backend did not start. In the order the libraries need: the tone
// thread is asked to stop; the captures close, then the MIDI ports (the
// JACK clients of a server that went away are set aside, never closed); the
// router's drags go; the native windows and the OpenGL contexts are
// destroyed; the clipboard's X connection closes; the drawing state, the
// scroll positions and the view's monitor are forgotten. Only when the tone
// thread ended do the tone device, SDL and the X error handler go (a thread
// still inside SDL must not see them go under it; the process ends soon).
// Last the start itself is forgotten.
void ResetDesktopState();

} // namespace platform::desktop
