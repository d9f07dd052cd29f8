// Internal to platform/: the window objects behind the handles, shared by the
// window system, the built-in controls and the backends (which draw from this
// state). Everything here belongs to the UI thread.
#pragma once

#include "platform/Backend.h"
#include "platform/FramePacer.h"
#include "platform/Messages.h"
#include "platform/Types.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
// Dialog.h and Window.h define them; here a dialog only points at its
// template, and a window at its class.
struct DialogTemplate;
struct WindowClass;
} // namespace platform

namespace platform::detail {

// Per-window state of a built-in control; each control kind derives its own.
struct ControlState {
    virtual ~ControlState() = default;
};

struct DialogState {
    DialogProc Proc = nullptr;
    const DialogTemplate* Template = nullptr;
    bool Modal = false;
    bool Ended = false;
    LResult Result = 0;
    // The message box / file dialog / menu kind, for the scripted answers.
    ModalKind Kind = ModalKind::Dialog;
    // The control that gets the focus when the dialog is activated again.
    WindowHandle SavedFocus{};
};

struct Window {
    WindowHandle Handle{};
    std::string ClassName;
    WindowProc Proc = nullptr;
    std::uint32_t ClassStyle = 0;
    // The class the window was made from, for its hooks. The window system's
    // class table owns it and keeps it until every window is gone.
    const WindowClass* Class = nullptr;
    std::uint32_t Style = 0;
    std::uint32_t ExStyle = 0;
    std::string Text;
    // Screen coordinates for a top-level window, the parent's client
    // coordinates for a child. Includes the frame.
    Rect Bounds;
    // Bounds before minimising, restored by RestoreWindowByUser.
    Rect RestoreBounds;
    bool Minimized = false;
    WindowHandle Parent{};
    WindowHandle Owner{};
    int ControlId = 0;
    LParam UserData = 0;
    bool Invalid = false;
    bool Destroying = false;
    ImageHandle BigIcon = 0;
    ImageHandle SmallIcon = 0;
    std::vector<WindowHandle> Children;
    std::unique_ptr<ControlState> Control;
    std::unique_ptr<DialogState> Dialog;
    // Set by the first buffer swap: the window draws with OpenGL, and the
    // loop paces its paints.
    bool SwapsBuffers = false;
    FramePacer Pacer;

    bool IsChild() const { return (Style & WS_CHILD) != 0; }
    bool Visible() const { return (Style & WS_VISIBLE) != 0; }
    bool Enabled() const { return (Style & WS_DISABLED) == 0; }
};

Window* FindWindow(WindowHandle window);

template <typename T> T* ControlStateOf(WindowHandle window) {
    Window* w = FindWindow(window);
    return w ? dynamic_cast<T*>(w->Control.get()) : nullptr;
}

// A buffer swap of the window took seconds (SwapWindowBuffers tells).
void NoteBufferSwap(WindowHandle window, double seconds);
// Reads VONDREL_FRAME_RATE (InitializePlatform does).
void ReadFrameRateSetting();

// Tells the backend and advances the UI revision.
void NotifyChange(WindowHandle window, WindowChange change);
// Advances whenever anything a backend draws for dialogs and controls changed,
// so a backend redraws only then.
std::uint64_t UiRevision();

// WM_COMMAND to the control's parent with (id, code) and the control handle.
LResult SendCommandToParent(WindowHandle control, std::uint32_t code);
// WM_NOTIFY to the control's parent; fills the header's From and IdFrom.
LResult SendNotifyToParent(WindowHandle control, NotifyHeader& header);

// The window that mouse input at a screen point goes to: the deepest visible,
// enabled child under it, passing over those whose class lets presses
// through (WindowClass::PassesMouseThrough).
WindowHandle HitTestForMouse(Point screenPoint);
// The cursor as the user-input functions move it.
void SetCursorPosition(Point screenPoint);

// Registers the classes of the built-in controls (defined with the controls).
void RegisterBuiltinControls();
// Registers the class of every dialog window (defined with the dialogs).
void RegisterDialogClass();

// Runs a nested loop until done() holds, the modal window is gone, or the
// quit message arrives (which is then posted again for the outer loop). The
// oldest queued modal step, if any, runs once inside the loop; the backend is
// told either way (Backend::ModalStarted).
void RunModalLoop(WindowHandle modal, ModalKind kind, const std::function<bool()>& done);
// The queue of scripted modal steps that RunModalLoop takes from, oldest
// first (QueueModalStep, UserInput.h).
void QueueStep(std::function<void()> step);
bool HasSteps();

// Thread-safe: runs task on the UI thread at the next loop step, before any
// posted message. A backend uses it to act inside a modal loop that has just
// started.
void PostTask(std::function<void()> task);

// The dialog window procedure and the creation of a dialog's window and
// controls (without WM_INITDIALOG), shared by dialogs, message boxes and the
// file dialog.
LResult DialogWindowProc(WindowHandle dialog, Message message, WParam wParam, LParam lParam);

// RunModalDialog for the layer's own modal dialogs (message box, file dialog),
// which tells the backend and the script which kind it is.
LResult RunModalDialogOfKind(const DialogTemplate& dialogTemplate, WindowHandle owner,
                             DialogProc proc, LParam param, ModalKind kind);
// The innermost open modal window and its kind; Window none when none is open.
struct ModalInfo {
    WindowHandle Window{};
    ModalKind Kind = ModalKind::Dialog;
};
ModalInfo TopModal();

// The work area of the monitor a dialog centred over owner (DS_CENTER)
// appears on.
Rect CentredDialogWorkArea(WindowHandle owner);

// Text cut to fit a box: no line longer than Columns characters (long lines
// wrapped at a space where one is near, else cut), at most Rows lines, the
// last of them "..." when lines were left out. Lines counts the shown lines
// and Longest the characters of the longest one. Takes time in proportion to
// what it shows, however long the text.
struct FittedText {
    std::string Shown;
    int Lines = 0;
    int Longest = 0;
};
FittedText FitTextToBox(std::string_view text, int columns, int rows);

// What a message box window shows, for the backends; none for other windows.
// Text is the whole message; its static control with id MessageBoxTextId
// shows it fitted to the monitor (FitTextToBox).
struct MessageBoxInfo {
    std::string Text;
    std::string Caption;
    std::uint32_t Flags = 0;
    WindowHandle Owner{};
};
inline constexpr int MessageBoxTextId = 0xFFFF;
const MessageBoxInfo* MessageBoxInfoOf(WindowHandle box);

// The open popup menu's items, for the backends to draw.
struct MenuItem {
    std::uint32_t Flags = 0;
    int Id = 0;
    std::string Text;
};
struct OpenMenu {
    WindowHandle Window{};
    MenuHandle Menu = 0;
    const std::vector<MenuItem>* Items = nullptr;
};
// Window is none when no menu is open.
OpenMenu CurrentOpenMenu();

// Edge on each side and caption height of a top-level window's frame.
inline constexpr int CaptionHeight = 26;
inline constexpr int FrameBorder = 2;
inline constexpr int ClientEdge = 2;

} // namespace platform::detail
