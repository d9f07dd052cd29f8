// The backend of the vondrel program: every top-level window is an SDL window
// on an X display, the program draws the main window with OpenGL, and the
// backend draws dialogs, message boxes and menus itself.
#include "platform/Backend.h"
#include "platform/Dialog.h"
#include "platform/InputChanges.h"
#include "platform/Messages.h"
#include "platform/UserInput.h"
#include "platform/Window.h"
#include "platform/WindowSystem.h"
#include "platform/desktop/ClipboardReader.h"
#include "platform/desktop/ClipboardText.h"
#include "platform/desktop/DesktopState.h"
#include "platform/desktop/DialogPainter.h"
#include "platform/desktop/InputRouter.h"
#include "platform/desktop/MidiPorts.h"
#include "platform/desktop/NativeWindows.h"
#include "platform/desktop/SoundCapture.h"
#include "platform/desktop/SoundServerProbe.h"
#include "platform/desktop/TonePlayer.h"
#include "platform/desktop/UiScaleSetting.h"
#include "platform/desktop/ViewDisplay.h"
#include "platform/desktop/ViewFullscreen.h"
#include "platform/desktop/WindowManagerEvents.h"
#include "platform/desktop/XErrorHandler.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace platform::desktop {
namespace {

// How long the sound server gets to answer at the start.
constexpr int SoundServerTimeoutMs = 1500;

double ChooseUiScale() {
    if (const char* setting = std::getenv("VONDREL_UI_SCALE")) {
        if (std::optional<double> scale = ParseUiScale(setting))
            return *scale;
        std::fprintf(stderr, "vondrel: VONDREL_UI_SCALE=%s is not a number from 1 to 4; ignored\n",
                     setting);
    }
    float diagonal = 0, horizontal = 0, vertical = 0;
    if (SDL_GetDisplayDPI(0, &diagonal, &horizontal, &vertical) != 0)
        return 1.0;
    return UiScaleForDpi(horizontal);
}

// Whether SDL may start its audio: not when the sound server it would use
// takes the connection and never answers.
bool SoundServerUsable() {
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    if (driver && *driver && std::string(driver).find("pulse") == std::string::npos)
        return true;
    if (ProbeSoundServer(SoundServerTimeoutMs) != SoundServerAnswer::Silent)
        return true;
    std::fprintf(stderr, "vondrel: the sound server does not answer; no sound this run\n");
    return false;
}

// SDL's audio subsystem and the tones' playback device, on the UI thread
// before any other thread may use them. Without them tones are dropped and
// no capture device is offered.
void StartAudio(SoundState& s) {
    // An earlier start's audio is still up; its device serves again.
    if (s.AudioStarted) {
        s.Tones = std::make_unique<TonePlayer>(s.ToneDevice, s.ToneDevice ? s.ToneRate : 0);
        return;
    }
    if (!SoundServerUsable() || SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return;
    s.AudioStarted = true;
    SDL_AudioSpec want{};
    want.freq = 48000;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = TonePlayer::BufferSamples;
    SDL_AudioSpec have{};
    // A device of its own, apart from any capture; SDL converts the format.
    s.ToneDevice = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (s.ToneDevice != 0)
        SDL_PauseAudioDevice(s.ToneDevice, 0);
    s.ToneRate = have.freq;
    s.Tones = std::make_unique<TonePlayer>(s.ToneDevice, s.ToneDevice ? s.ToneRate : 0);
}

bool Start() {
    StartState& s = Desktop().Start;
    if (s.Started)
        return true;
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        s.StartError = "no display to show the windows on (DISPLAY is not set)";
        return false;
    }
    // The clipboard and window ownership speak X11, so SDL does too.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // Ctrl+C and SIGTERM end the program as they end any other.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    TolerateVanishedWindows();
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        s.StartError =
            std::string("cannot open the display \"") + display + "\" (" + SDL_GetError() + ")";
        RestoreXErrorHandler();
        return false;
    }
    s.WakeEvent = SDL_RegisterEvents(1);
    if (s.WakeEvent != static_cast<std::uint32_t>(-1))
        s.Relay = std::make_unique<WakeRelay>(LastingDesktop().Wake, s.WakeEvent);
    SetUiScale(ChooseUiScale());
    ChooseViewDisplay();
    LoadUiFont();
    // Kept until the process ends: other threads may still ask for tones.
    SoundState& sound = Desktop().Sound;
    if (!sound.Tones)
        StartAudio(sound);
    if (!sound.Tones)
        sound.Tones = std::make_unique<TonePlayer>(0, 0);
    s.Started = true;
    return true;
}

const char* StartError() {
    return Desktop().Start.StartError.c_str();
}

void Stop() {
    ResetDesktopState();
}

// SDL reports a burst of mouse moves one by one; only the latest matters.
bool SupersededMotion(const SDL_Event& event) {
    if (event.type != SDL_MOUSEMOTION)
        return false;
    SDL_Event next;
    if (SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) != 1)
        return false;
    return next.type == SDL_MOUSEMOTION && next.motion.windowID == event.motion.windowID;
}

bool PollInput() {
    if (CheckMidiPortsPresent())
        return true;
    if (TakeMidiPortChanges()) {
        TellInputsChanged();
        return true;
    }
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (SupersededMotion(event))
            continue;
        // A capture device plugged in or out: the owner of an open one is
        // told first, then the program reads the devices again.
        if (event.type == SDL_AUDIODEVICEADDED || event.type == SDL_AUDIODEVICEREMOVED) {
            const bool lost =
                event.type == SDL_AUDIODEVICEREMOVED && HandleCaptureRemoved(event.adevice);
            if (event.adevice.iscapture) {
                TellInputsChanged();
                return true;
            }
            if (lost)
                return true;
            continue;
        }
        // The window manager's changes of a window, and the view's own keys,
        // are not input for the window's controls.
        if (IsWindowManagerChange(event)) {
            if (FollowWindowManager(event))
                return true;
            continue;
        }
        if (event.type == SDL_KEYDOWN && HandleViewKey(event.key))
            return true;
        if (RouteEvent(event))
            return true;
    }
    return false;
}

void WaitForInput(int timeoutMs) {
    SDL_WaitEventTimeout(nullptr, timeoutMs);
}

// Any thread: one write to an eventfd, no lock and no allocation; the relay
// thread turns it into SDL's event. A wake before the start waits there for
// the first relay.
void Wake() {
    LastingDesktop().Wake.Raise();
}

void WindowChanged(WindowHandle window, WindowChange change) {
    if (Desktop().Start.Started)
        SyncWindow(window, change);
}

void Idle() {
    if (!Desktop().Start.Started)
        return;
    ForEachNative([](NativeWindow& native) { PaintIfDirty(native); });
    RestoreProgramContext();
}

Rect ScreenRect() {
    SDL_Rect bounds{0, 0, 1024, 768};
    SDL_GetDisplayBounds(0, &bounds);
    return Rect{bounds.x, bounds.y, bounds.x + bounds.w, bounds.y + bounds.h};
}

Rect WorkAreaAt(Point at) {
    const int count = SDL_GetNumVideoDisplays();
    if (count < 1)
        return ScreenRect();
    int chosen = 0;
    const SDL_Point point{at.X, at.Y};
    for (int i = 0; i < count; ++i) {
        SDL_Rect bounds{};
        if (SDL_GetDisplayBounds(i, &bounds) == 0 && SDL_PointInRect(&point, &bounds)) {
            chosen = i;
            break;
        }
    }
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(chosen, &usable) != 0 || usable.w <= 0 || usable.h <= 0)
        return ScreenRect();
    return Rect{usable.x, usable.y, usable.x + usable.w, usable.y + usable.h};
}

Point CentreOf(const Rect& r) {
    return Point{r.Left + r.Width() / 2, r.Top + r.Height() / 2};
}

// Lines of SDL's box are cut at this many characters, which still reads.
constexpr int MaxUndrawnColumns = 120;

// Without OpenGL for the backend's own drawing, a message box is shown by SDL
// itself, so that its text still reaches the user.
void ShowUndrawnMessageBox(WindowHandle box) {
    const detail::MessageBoxInfo* info = detail::MessageBoxInfoOf(box);
    if (!info)
        return;
    // SDL's box grows with its text: the text is cut to the work area at
    // generous guesses of SDL's font (8 pixels a character, 16 a line) and
    // of the room its buttons and margins take.
    const Rect area = WorkAreaAt(CentreOf(ScreenRect()));
    const int columns = std::min(MaxUndrawnColumns, (area.Width() - 60) / 8);
    const int rows = (area.Height() - 140) / 16;
    std::string text = detail::FitTextToBox(info->Text, columns, rows).Shown;
    std::string caption = info->Caption;
    std::uint32_t flags = info->Flags;
    SDL_MessageBoxButtonData buttons[3]{};
    int count = 1;
    switch (flags & MB_TYPEMASK) {
    case MB_OKCANCEL:
        buttons[0] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, IDOK, "OK"};
        buttons[1] = {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDCANCEL, "Cancel"};
        count = 2;
        break;
    case MB_YESNO:
        buttons[0] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, IDYES, "Yes"};
        buttons[1] = {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDNO, "No"};
        count = 2;
        break;
    case MB_YESNOCANCEL:
        buttons[0] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, IDYES, "Yes"};
        buttons[1] = {0, IDNO, "No"};
        buttons[2] = {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDCANCEL, "Cancel"};
        count = 3;
        break;
    default:
        buttons[0] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT |
                          SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT,
                      IDOK, "OK"};
        break;
    }
    Uint32 kind = (flags & MB_ICONMASK) == MB_ICONERROR     ? SDL_MESSAGEBOX_ERROR
                  : (flags & MB_ICONMASK) == MB_ICONWARNING ? SDL_MESSAGEBOX_WARNING
                                                            : SDL_MESSAGEBOX_INFORMATION;
    SDL_MessageBoxData data{kind, nullptr, caption.c_str(), text.c_str(), count, buttons, nullptr};
    int pressed = buttons[0].buttonid;
    std::fprintf(stderr, "vondrel: %s: %s\n", caption.c_str(), text.c_str());
    if (SDL_ShowMessageBox(&data, &pressed) != 0 || pressed < 0)
        pressed = count > 1 ? buttons[count - 1].buttonid : IDOK;
    AnswerMessageBox(pressed);
}

void ModalStarted(WindowHandle modal, ModalKind kind, bool scripted) {
    if (scripted)
        return;
    NativeWindow* native = FindNative(modal);
    if (kind == ModalKind::MessageBox && (!native || !native->Ui))
        detail::PostTask([modal] { ShowUndrawnMessageBox(modal); });
}

formats::ClipboardPicture ReadClipboardBitmap(const formats::BitmapSizeCheck& fits) {
    // SDL's own loop answers for the selections the program owns (its text).
    return ReadClipboardPicture([] { SDL_PumpEvents(); }, fits);
}

void PlayTone(int frequencyHz, int durationMs) {
    if (TonePlayer* tones = Desktop().Sound.Tones.get())
        tones->Play(frequencyHz, durationMs);
}

constexpr Backend DesktopBackend{
    .Name = "desktop",
    .Start = Start,
    .StartError = StartError,
    .Stop = Stop,
    .PollInput = PollInput,
    .WaitForInput = WaitForInput,
    .Wake = Wake,
    .WindowChanged = WindowChanged,
    .Idle = Idle,
    .ModalStarted = ModalStarted,
    .ScreenRect = ScreenRect,
    .WorkAreaAt = WorkAreaAt,
    .ChoosePixelFormat = ChooseFormat,
    .SetPixelFormat = SetFormat,
    .CreateGlContext = CreateContext,
    .MakeGlContextCurrent = MakeContextCurrent,
    .SwapBuffers = Swap,
    .PacingOf = PacingOfWindow,
    .ReadClipboardBitmap = ReadClipboardBitmap,
    .ReadClipboardText = ReadClipboardText,
    .WriteClipboardText = WriteClipboardText,
    .PlayTone = PlayTone,
    .WaveInputCount = CaptureDeviceCount,
    .WaveInputName = CaptureDeviceName,
    .OpenWaveInput = OpenCapture,
    .StartWaveInput = StartCapture,
    .CloseWaveInput = CloseCapture,
    .MidiInputCount = MidiPortCount,
    .MidiInputName = MidiPortName,
    .OpenMidiInput = OpenMidiPort,
    .StartMidiInput = StartMidiPort,
    .CloseMidiInput = CloseMidiPort,
};

} // namespace
} // namespace platform::desktop

namespace platform {

const Backend& ActiveBackend() {
    return desktop::DesktopBackend;
}

} // namespace platform
