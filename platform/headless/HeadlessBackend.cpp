// The backend of the test binaries: no display, everything in memory. A modal
// operation that no script answers is answered by a virtual user, so no test
// waits for a person.
#include "platform/Backend.h"
#include "platform/InputChanges.h"
#include "platform/Messages.h"
#include "platform/UserInput.h"
#include "platform/Window.h"
#include "platform/WindowSystem.h"
#include "platform/headless/Headless.h"
#include "platform/headless/HeadlessState.h"
#include "platform/headless/OffscreenGl.h"
#include "platform/headless/VirtualInputs.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <vector>

namespace platform::headless {
namespace {

using detail::PendingAnswer;

// The machine settings and what the program showed.
detail::MachineRecord& State() {
    // The tones and the message boxes each have a mutex here, and the clipboard's picture and text
    // share one. Code that touches them must take it.
    return detail::State().Record;
}

bool Start() {
    return true;
}

const char* StartError() {
    return "";
}

void Stop() {
    // Clears settings and records together, so nothing carries over into the next start.
    detail::ResetHeadlessState();
}

// The first button of a message box is the one a user presses to get past it.
int FirstButtonOf(std::uint32_t flags) {
    // The mask keeps the button set alone, so icon and other flag bits do not affect the choice.
    switch (flags & MB_TYPEMASK) {
    case MB_YESNO:
    case MB_YESNOCANCEL:
        return IDYES;
    default:
        return IDOK;
    }
}

void Answer(const PendingAnswer& pending) {
    switch (pending.Kind) {
    case ModalKind::MessageBox: {
        // Without info the box is treated as a plain MB_OK one.
        const platform::detail::MessageBoxInfo* info =
            platform::detail::MessageBoxInfoOf(pending.Modal);
        AnswerMessageBox(FirstButtonOf(info ? info->Flags : MB_OK));
        return;
    }
    case ModalKind::Menu:
        DismissMenu();
        return;
    case ModalKind::FileDialog:
        CancelFileDialog();
        return;
    case ModalKind::Dialog:
        // A dialog gets a posted WM_CLOSE, so its own procedure decides what closing means. The
        // message is handled after this call returns, not within it.
        PostMessage(pending.Modal, WM_CLOSE, 0, 0);
        return;
    }
}

// The virtual user answers only the innermost modal, as a person could.
bool PollInput() {
    // A source that had something to tell ends the call with true, and the ones after it wait for
    // a later call.
    if (detail::ReportLostInputs())
        return true;
    // After the losses, as a machine tells an open device's end before the
    // list without it.
    if (detail::TakeInputChange()) {
        TellInputsChanged();
        return true;
    }
    auto& pending = State().PendingAnswers;
    // A modal may have closed without the virtual user, for instance by the program's own doing.
    // Its answer is dropped here, so that it cannot stay in the queue for good.
    std::erase_if(pending, [](const PendingAnswer& p) { return !IsWindow(p.Modal); });
    if (pending.empty())
        return false;
    const platform::detail::ModalInfo top = platform::detail::TopModal();
    for (auto it = pending.begin(); it != pending.end(); ++it) {
        // When the innermost modal is a scripted one it has no entry here, so an outer dialog's
        // answer stays queued until that modal is gone.
        if (it->Modal != top.Window)
            continue;
        // Copied and erased before answering. Should the answer lead to another modal,
        // ModalStarted pushes to this same vector, which would invalidate the iterator and any
        // reference into it.
        PendingAnswer answer = *it;
        pending.erase(it);
        Answer(answer);
        return true;
    }
    return false;
}

void WaitForInput(int timeoutMs) {
    State().Wake.Wait(timeoutMs);
}

void Wake() {
    // Ends a WaitForInput in progress before its timeout.
    State().Wake.Raise();
}

void WindowChanged(WindowHandle window, WindowChange change) {
    switch (change) {
    case WindowChange::Moved:
        // A move is passed on as a possible resize, since the offscreen side is told of bounds
        // through this change alone.
        detail::OffscreenWindowResized(window);
        return;
    case WindowChange::Destroyed:
        detail::OffscreenWindowDestroyed(window);
        return;
    default:
        return;
    }
}

void Idle() {}

void RecordMessageBox(WindowHandle box) {
    const platform::detail::MessageBoxInfo* info = platform::detail::MessageBoxInfoOf(box);
    if (!info)
        return;
    {
        // The lock covers just the record; the line to stderr is written after it is released.
        detail::MachineRecord& s = State();
        std::lock_guard lock(s.MessageBoxesMutex);
        s.MessageBoxes.push_back(
            ShownMessageBox{info->Text, info->Caption, info->Flags, bool(info->Owner)});
    }
    std::fprintf(stderr, "message box [%s]: %s\n", info->Caption.c_str(), info->Text.c_str());
    std::fflush(stderr);
}

// Message boxes are recorded whether scripted or not, so ShownMessageBoxes lists both. An
// unscripted modal is also queued for the virtual user, and the wake lets the loop reach PollInput
// without waiting out its timeout.
void ModalStarted(WindowHandle modal, ModalKind kind, bool scripted) {
    if (kind == ModalKind::MessageBox)
        RecordMessageBox(modal);
    if (scripted)
        return;
    State().PendingAnswers.push_back(PendingAnswer{modal, kind});
    Wake();
}

Rect ScreenRect() {
    return Rect{0, 0, State().Machine.ScreenWidth, State().Machine.ScreenHeight};
}

// One virtual monitor, all of it free.
Rect WorkAreaAt(Point) {
    return ScreenRect();
}

int ChoosePixelFormat(WindowHandle window, const PixelFormatRequest& request) {
    // Format 1 is the one format there is, and 0 means none was found. SetPixelFormat refuses any
    // other number, whatever the settings.
    return State().Machine.OfferDoubleBuffered ? 1 : 0;
}

bool SetPixelFormat(WindowHandle window, int format, const PixelFormatRequest& request) {
    return format == 1 && State().Machine.PixelFormatSucceeds;
}

GlContextHandle CreateGlContext(WindowHandle window) {
    return detail::CreateOffscreenContext(window);
}

bool MakeGlContextCurrent(WindowHandle window, GlContextHandle context) {
    return detail::MakeOffscreenContextCurrent(window, context);
}

bool SwapBuffers(WindowHandle window) {
    return detail::SwapOffscreenBuffers(window);
}

DisplayPacing PacingOf(WindowHandle window) {
    const double hz = State().Machine.DisplayRefreshHz;
    // A rate of 0 or less means no display is shown. SwapWaits just repeats what the test set; no
    // swap is held back because of it.
    return DisplayPacing{
        .Shown = hz > 0, .RefreshHz = hz, .SwapWaits = State().Machine.SwapSaidToWait};
}

// The same size rule as on a desktop: a picture larger than a bitmap may be
// is refused as too large.
formats::ClipboardPicture ReadClipboardBitmap(const formats::BitmapSizeCheck& fits) {
    detail::MachineRecord& s = State();
    // Held until the return, so the picture is copied whole before another thread can replace it.
    std::lock_guard lock(s.ClipboardMutex);
    // An empty clipboard gives a default ClipboardPicture, not the too-large error.
    if (!s.Clipboard)
        return formats::ClipboardPicture{};
    const int width = s.Clipboard->Width;
    const int height = s.Clipboard->Height;
    // The fixed limit on each side is checked first, and the caller's own check is optional: an
    // empty one accepts what the limit lets through.
    if (width > formats::MaxBitmapSide || height > formats::MaxBitmapSide ||
        (fits && !fits(width, height)))
        return formats::ClipboardPicture{.Error = formats::BitmapError::TooLarge};
    return formats::ClipboardPicture{.Error = formats::BitmapError::None, .Bitmap = *s.Clipboard};
}

std::string ReadClipboardText() {
    detail::MachineRecord& s = State();
    std::lock_guard lock(s.ClipboardMutex);
    return s.ClipboardText;
}

void WriteClipboardText(std::string_view text) {
    detail::MachineRecord& s = State();
    std::lock_guard lock(s.ClipboardMutex);
    // Text and picture replace each other, as new contents do on a real clipboard.
    // SetClipboardBitmap clears the text in the same way.
    s.Clipboard.reset();
    s.ClipboardText = std::string(text);
}

void PlayTone(int frequencyHz, int durationMs) {
    detail::MachineRecord& s = State();
    std::lock_guard lock(s.TonesMutex);
    // Returns at once: the duration is recorded, not waited for, so a test with long tones takes
    // no longer.
    s.Tones.push_back(Tone{frequencyHz, durationMs});
}

// Constant-initialised, so the table is ready before any static initialiser
// of the program runs.
constexpr Backend HeadlessBackend{
    .Name = "headless",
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
    .ChoosePixelFormat = ChoosePixelFormat,
    .SetPixelFormat = SetPixelFormat,
    .CreateGlContext = CreateGlContext,
    .MakeGlContextCurrent = MakeGlContextCurrent,
    .SwapBuffers = SwapBuffers,
    .PacingOf = PacingOf,
    .ReadClipboardBitmap = ReadClipboardBitmap,
    .ReadClipboardText = ReadClipboardText,
    .WriteClipboardText = WriteClipboardText,
    .PlayTone = PlayTone,
    .WaveInputCount = detail::VirtualWaveCount,
    .WaveInputName = detail::VirtualWaveName,
    .OpenWaveInput = detail::OpenVirtualWave,
    .StartWaveInput = detail::StartVirtualWave,
    .CloseWaveInput = detail::CloseVirtualWave,
    .MidiInputCount = detail::VirtualMidiCount,
    .MidiInputName = detail::VirtualMidiName,
    .OpenMidiInput = detail::OpenVirtualMidi,
    .StartMidiInput = detail::StartVirtualMidi,
    .CloseMidiInput = detail::CloseVirtualMidi,
};

} // namespace

void SetOfferDoubleBufferedFormat(bool offered) {
    State().Machine.OfferDoubleBuffered = offered;
}

void SetPixelFormatSucceeds(bool succeeds) {
    State().Machine.PixelFormatSucceeds = succeeds;
}

formats::DecodedBitmap LastSwappedFrame(WindowHandle window) {
    // The swapped frames are kept by the offscreen OpenGL code, not in the machine record.
    return detail::OffscreenLastFrame(window);
}

int SwapCount(WindowHandle window) {
    return detail::OffscreenSwapCount(window);
}

void SetClipboardBitmap(std::optional<formats::DecodedBitmap> bitmap) {
    detail::MachineRecord& s = State();
    std::lock_guard lock(s.ClipboardMutex);
    s.Clipboard = std::move(bitmap);
    // Cleared even when no picture is given, so passing none empties the clipboard of text too.
    s.ClipboardText.clear();
}

std::vector<Tone> PlayedTones() {
    detail::MachineRecord& s = State();
    std::lock_guard lock(s.TonesMutex);
    // The copy is made under the lock, so the caller can read it while further tones are recorded.
    return s.Tones;
}

std::vector<ShownMessageBox> ShownMessageBoxes() {
    detail::MachineRecord& s = State();
    std::lock_guard lock(s.MessageBoxesMutex);
    return s.MessageBoxes;
}

void SetDisplayRefresh(double hz, bool swapWaits) {
    // Read anew by each PacingOf call, so a change takes effect from the next one.
    State().Machine.DisplayRefreshHz = hz;
    State().Machine.SwapSaidToWait = swapWaits;
}

void SetScreenSize(int width, int height) {
    // ScreenRect and WorkAreaAt both answer from these two values. Setting them here sends the
    // program no message.
    State().Machine.ScreenWidth = width;
    State().Machine.ScreenHeight = height;
}

} // namespace platform::headless

namespace platform {

const Backend& ActiveBackend() {
    // The table is a constant with static storage, so the reference stays valid for the whole run
    // and may be taken before main starts.
    return headless::HeadlessBackend;
}

} // namespace platform
