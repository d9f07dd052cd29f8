// The desktop backend's state: one start's, and what outlives a stop.
#include "platform/desktop/DesktopState.h"

#include "platform/desktop/ClipboardReader.h"
#include "platform/desktop/MidiPorts.h"
#include "platform/desktop/NativeWindows.h"
#include "platform/desktop/SoundCapture.h"
#include "platform/desktop/XErrorHandler.h"

namespace platform::desktop {

// Function-local, so that the state is made on its first use.
DesktopState& Desktop() {
    static DesktopState state;
    return state;
}

// Never destroyed, not even at exit, for the clients of dead JACK servers.
LastingDesktopState& LastingDesktop() {
    static auto* lasting = new LastingDesktopState;
    return *lasting;
}

void ResetDesktopState() {
    // What lasting holds (the JACK clients of a server that went away, which
    // can never be closed, and the handle counters) outlives every stop.
    DesktopState& s = Desktop();
    if (!s.Start.Started)
        return;
    // The wake relay pushes into SDL's queue, so it ends before SDL does.
    s.Start.Relay.reset();
    const bool tonesEnded = !s.Sound.Tones || s.Sound.Tones->Stop();
    // Every capture and MIDI port still open stops here, before SDL and the
    // MIDI system go.
    CloseAllCaptures();
    s.Captures = CaptureState{};
    CloseAllMidiPorts();
    s.Midi = MidiState{};
    s.Router = RouterState{};
    DestroyAllNativeWindows();
    s.Natives.clear();
    s.Gl = GlState{};
    CloseClipboardConnection();
    s.Clipboard = ClipboardConnection{};
    // The image textures' context went with the windows.
    s.UiDrawing = UiDrawingState{};
    s.Scroll.clear();
    s.ViewDisplay = ViewDisplayState{};
    // A tone thread still inside SDL (a sound server that stopped answering)
    // must not see its device or SDL go under it; the process ends soon.
    if (tonesEnded) {
        // SDL's audio and the tone device stay open for the next start or
        // the process's end: closing the device waits for SDL's playback
        // thread, which sleeps until the sound server asks for more, over a
        // second on an idle sink.
        s.Sound.Tones.reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        // The audio keeps SDL's event queue alive: nothing of this start's
        // windows reaches the next.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        RestoreXErrorHandler();
    }
    s.Start = StartState{};
}

} // namespace platform::desktop
