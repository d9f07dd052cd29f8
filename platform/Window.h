// Windows, window classes, messages and the message loop.
//
// Every window and control lives in the window system as an object named by a
// WindowHandle. Everything here runs on the UI thread (the thread that called
// InitializePlatform) unless a function says otherwise; entered from another
// thread, it stops the program with a message (AssertUiThread, Check.h).
#pragma once

#include "platform/Types.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Starts the window system on the calling thread, which becomes the UI thread,
// registers the built-in control classes and starts the linked backend.
// Returns false when the backend cannot start (for example, no display).
bool InitializePlatform();
// Why InitializePlatform failed, in one line for the user.
std::string PlatformStartError();
// Destroys every remaining window, stops the backend and returns the window
// system to its state before the first start: no classes but the built-in
// ones once it starts again, nothing queued, no menus, focus or capture.
// Handles are never reused, so one kept from before names nothing.
void ShutdownPlatform();
// Thread-safe: whether the caller is the thread that called InitializePlatform last.
bool IsUiThread();

// What a window is to the Return and Escape keys of the modal dialog it sits in.
enum class DialogButton {
    // Not a button: the dialog hears IDOK or IDCANCEL as a command instead.
    None,
    // Pressed (BM_CLICK) when it is the dialog's IDOK or IDCANCEL.
    Clickable,
    // Also pressed by Return while it has the focus.
    Push,
    // A push button that Return presses wherever else the focus is; the first
    // one in the dialog counts.
    Default,
};

// What a control's mnemonic (the letter after an ampersand in its text) does
// when its letter is pressed in the dialog the control sits in.
enum class MnemonicAction {
    // The class has no mnemonic.
    None,
    // The control is clicked, as BM_CLICK does (focused first).
    Click,
    // The focus moves to the next control after it that takes input.
    FocusNext,
};

struct WindowClass {
    std::string Name;
    std::uint32_t Style = 0;
    WindowProc Proc = nullptr;
    ImageHandle Icon = 0;
    ImageHandle SmallIcon = 0;
    // What the window system does differently for windows of the class; a
    // class sets these when it registers, none means the plain behaviour.
    // True when a window of the class with this style lets mouse presses
    // through to what lies beneath it (the mouse's hit test passes over it).
    bool (*PassesMouseThrough)(std::uint32_t style) = nullptr;
    // The height a window of the class is given when it is created `height`
    // pixels high.
    int (*CreatedHeight)(int height) = nullptr;
    // A key pressed while a window of the class has the focus, with MK_SHIFT
    // and MK_CONTROL in keys, after the program's shortcuts and Tab had their
    // turn; answers whether the window took it. Return and Escape that it
    // leaves press the buttons of a modal dialog. None takes no keys.
    bool (*KeyPressed)(WindowHandle window, WParam virtualKey, WParam keys) = nullptr;
    // Text typed (UTF-8) while a window of the class has the focus; none
    // takes no text.
    void (*TextTyped)(WindowHandle window, std::string_view text) = nullptr;
    // Tab moved the focus to a window of the class.
    void (*FocusedByTab)(WindowHandle window) = nullptr;
    // What a window of the class with this style is to its modal dialog's
    // Return and Escape; none is DialogButton::None.
    DialogButton (*AsDialogButton)(std::uint32_t style) = nullptr;
    // What the mnemonic in the text of a window of the class with this style
    // does; none is MnemonicAction::None.
    MnemonicAction (*Mnemonic)(std::uint32_t style) = nullptr;
};
// Returns false when the name is empty, the procedure missing or the class exists.
bool RegisterWindowClass(const WindowClass& windowClass);

struct WindowCreateInfo {
    std::uint32_t ExStyle = 0;
    std::string ClassName;
    std::string Text;
    std::uint32_t Style = 0;
    // Screen coordinates for top-level windows, parent client coordinates for
    // children. CW_USEDEFAULT in X picks a cascading default position.
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;
    // A WS_CHILD window's parent; for a top-level window, its owner.
    WindowHandle Parent{};
    int ControlId = 0;
    // For the window's own use; WM_CREATE's lParam points at this whole
    // CreateInfo.
    LParam Param = 0;
};

// Sends WM_CREATE (lParam = the CreateInfo's address) and, when it succeeds,
// WM_SIZE before returning. Returns none when the class is unknown or WM_CREATE
// answers -1.
WindowHandle CreateWindowObject(const WindowCreateInfo& info);
// Destroys the window and its children (children first get WM_DESTROY after
// their parent) and every window it owns.
bool DestroyWindowObject(WindowHandle window);
bool IsWindow(WindowHandle window);

LResult DefaultWindowProc(WindowHandle window, Message message, WParam wParam, LParam lParam);

// Properties.
std::string GetWindowText(WindowHandle window);
// Sends WM_SETTEXT. From another thread (a device callback) the text goes into
// a slot made beforehand, which the UI thread sends as WM_SETTEXT at its next
// loop step: the call takes no lock, allocates nothing, never waits for the
// UI thread (its wake of the loop is one write to an eventfd), and a
// later text for the same window replaces one not yet sent. Such a text is cut
// to CrossThreadTextCapacity - 1 bytes (whole UTF-8 characters); the call
// answers false only when every slot holds another window's waiting text.
bool SetWindowText(WindowHandle window, std::string_view text);
inline constexpr std::size_t CrossThreadTextCapacity = 256;
std::string GetWindowClassName(WindowHandle window);
std::uint32_t GetWindowStyle(WindowHandle window);
std::uint32_t GetWindowExStyle(WindowHandle window);
int GetControlId(WindowHandle window);
WindowHandle GetParent(WindowHandle window);
WindowHandle GetOwner(WindowHandle window);
// Children in creation order (dialog controls are in template order).
std::vector<WindowHandle> GetChildren(WindowHandle window);
// Top-level windows from the top of the z-order down.
std::vector<WindowHandle> GetTopLevelWindows();

// The one user-data slot (GWL_USERDATA).
LParam GetWindowUserData(WindowHandle window);
LParam SetWindowUserData(WindowHandle window, LParam value);

// Geometry. Window rectangles are in screen coordinates and include the frame
// and caption; client rectangles start at (0, 0).
Rect GetWindowRect(WindowHandle window);
Rect GetClientRect(WindowHandle window);
Point ClientToScreen(WindowHandle window, Point clientPoint);
Point ScreenToClient(WindowHandle window, Point screenPoint);
// The frame that a window of these styles draws around its client area.
Rect FrameInsets(std::uint32_t style, std::uint32_t exStyle);
bool MoveWindowObject(WindowHandle window, int x, int y, int width, int height);
// insertAfter is HWND_TOP or a window to stack below.
bool SetWindowPos(WindowHandle window, WindowHandle insertAfter, int x, int y, int width,
                  int height, std::uint32_t flags);
WindowHandle WindowFromPoint(Point screenPoint);

// Visibility, enabling, activation.
bool ShowWindow(WindowHandle window, int command);
bool IsWindowVisible(WindowHandle window);
bool IsWindowMinimized(WindowHandle window);
bool EnableWindow(WindowHandle window, bool enable);
bool IsWindowEnabled(WindowHandle window);
WindowHandle SetActiveWindow(WindowHandle window);
WindowHandle GetActiveWindow();

// Mouse capture, keyboard focus and the cursor.
WindowHandle SetCapture(WindowHandle window);
bool ReleaseCapture();
WindowHandle GetCapture();
WindowHandle SetFocus(WindowHandle window);
WindowHandle GetFocus();
Point GetCursorPos();

// Painting. An invalid window gets WM_PAINT when nothing else waits.
bool InvalidateWindow(WindowHandle window, bool erase);
bool UpdateWindow(WindowHandle window);
bool IsWindowInvalid(WindowHandle window);
struct PaintInfo {
    Rect Area;
};
// Validates the window; call EndPaint afterwards.
PaintInfo BeginPaint(WindowHandle window);
void EndPaint(WindowHandle window, const PaintInfo& paint);

// Messages.
LResult SendMessage(WindowHandle window, Message message, WParam wParam, LParam lParam);
// Thread-safe: queues the message for the UI thread.
bool PostMessage(WindowHandle window, Message message, WParam wParam, LParam lParam);
// Thread-safe.
void PostQuitMessage(int exitCode);

// UI signals: a flag that another thread (a device callback) raises without
// allocating or waiting, and a handler that the UI thread runs at its next
// loop step, before posted messages. Raising a raised signal again before the
// handler ran runs it once. Handlers may run the loop themselves.
using UiSignalHandler = void (*)(void* context);
inline constexpr std::size_t UiSignalCapacity = 64;
// UI thread. Id 0 when every signal is taken. ShutdownPlatform forgets them all.
std::uint32_t RegisterUiSignal(UiSignalHandler handler, void* context);
// UI thread: the handler is not run again, even when raised before.
void UnregisterUiSignal(std::uint32_t signal);
// Thread-safe, allocation-free, never waits. Raising 0 does nothing.
void RaiseUiSignal(std::uint32_t signal);

struct QueuedMessage {
    WindowHandle Window{};
    Message Id = 0;
    WParam WParamValue = 0;
    LParam LParamValue = 0;
};

enum class PumpResult { Handled, Idle, Quit };
// One step of the loop: a message sent or posted from anywhere first, then the
// backend's input, and only when nothing else waits one WM_PAINT. With wait
// set, an idle step blocks until something arrives. Quit carries the exit code
// in QuitCode().
PumpResult PumpMessage(bool wait);
int QuitCode();
// get-dispatch until the quit message; returns its exit code.
int RunMessageLoop();
// Runs steps until predicate() holds or maxSteps steps ran; true when it held.
// Meant for tests and modal waits, so every wait has an end.
template <typename Predicate> bool PumpUntil(Predicate predicate, int maxSteps) {
    for (int i = 0; i < maxSteps; ++i) {
        if (predicate())
            return true;
        if (PumpMessage(false) == PumpResult::Quit)
            return predicate();
    }
    return predicate();
}

} // namespace platform
