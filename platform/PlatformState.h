// Internal to platform/: everything the window system's core keeps, in one
// place. PlatformState is one run's state, from InitializePlatform to
// ShutdownPlatform, which returns it to its start with ResetPlatformState.
// LastingPlatformState outlives a shutdown, each part for the reason beside
// it. The modules reach their parts through Platform() and Lasting().
#pragma once

#include "platform/Accelerators.h"
#include "platform/Backend.h"
#include "platform/FramePacing.h"
#include "platform/InputChanges.h"
#include "platform/Types.h"
#include "platform/Window.h"
#include "platform/WindowSystem.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace platform::detail {

// The window objects and what the window system tracks about them. UI thread
// only. Declared in the order a reset must go: the windows before the
// classes they point into, and Initialized last.
struct WindowTable {
    std::map<std::uint32_t, std::unique_ptr<Window>> Windows;
    std::unordered_map<std::string, WindowClass> Classes;
    // Top-level windows, topmost first.
    std::vector<WindowHandle> ZOrder;
    WindowHandle Capture{};
    WindowHandle Focus{};
    WindowHandle Active{};
    Point Cursor{};
    int DefaultPositionCount = 0;
    // Round-robin start for paints, so several invalid windows all get painted.
    std::uint32_t LastPainted = 0;
    int LastQuitCode = 0;
    std::string StartError;
    bool Initialized = false;
};

// Messages and tasks for the UI thread. Any thread adds, the UI thread takes;
// every field is guarded by Mutex.
struct PostedQueue {
    std::mutex Mutex;
    std::deque<QueuedMessage> Messages;
    std::deque<std::function<void()>> Tasks;
    bool QuitPending = false;
    int QuitCode = 0;
};

// Window texts set from other threads, waiting for the UI thread to send them
// as WM_SETTEXT; the latest text for a window replaces one still waiting. The
// slots are made with the program and no side takes a lock, so a caller (a
// sound callback, many times a second) never allocates, never blocks and
// never waits for the UI thread. Each slot is guarded by its Control word
// alone: a writer claims the slot with one compare-and-swap that makes the
// sequence odd, copies its text in and makes it even again; the UI thread
// copies the text out and frees the slot with one compare-and-swap, which
// fails, and is tried again, when a writer came in meanwhile. Every field is
// atomic, so a copy that raced a writer is only thrown away.
struct PendingTexts {
    // Room for every window a device thread may retitle at once.
    static constexpr std::size_t SlotCount = 8;
    static constexpr std::size_t WordCount = (CrossThreadTextCapacity + 7) / 8;
    struct Slot {
        // The window of the waiting text in the high half (0: the slot is
        // free) and the sequence in the low half, odd while a writer copies.
        std::atomic<std::uint64_t> Control{0};
        // When the text was set, among all texts: the UI thread sends them in
        // that order.
        std::atomic<std::uint64_t> Order{0};
        std::atomic<std::uint32_t> Length{0};
        // The text's bytes, eight to a word.
        std::array<std::atomic<std::uint64_t>, WordCount> Words{};
    };
    std::array<Slot, SlotCount> Slots{};
    std::atomic<std::uint64_t> NextOrder{1};
    // Some slot may hold a text: set by a writer after its text is in, taken
    // by the UI thread before it looks at the slots.
    std::atomic<bool> Pending{false};

    // Frees every slot no writer is copying into; a text a writer finishes
    // later names a window of this run, which the next finds gone. UI thread.
    void Clear();
};

// The UI signals. Handler and Context belong to the UI thread; Raised is set
// by any thread and taken by the UI thread, and AnyRaised tells the loop that
// some signal waits without looking at every one.
struct UiSignals {
    struct Entry {
        UiSignalHandler Handler = nullptr;
        void* Context = nullptr;
        std::atomic<bool> Raised{false};
    };
    std::array<Entry, UiSignalCapacity> Entries{};
    std::atomic<bool> AnyRaised{false};

    // Forgets every handler and every raised flag. UI thread.
    void Clear();
};

// One open modal operation.
struct ModalEntry {
    WindowHandle Window;
    ModalKind Kind;
};

// The dialogs. UI thread only.
struct DialogsState {
    // Dialog units to pixels; set by the backend when it starts.
    double Scale = 1.0;
    // The open modal operations, innermost last.
    std::vector<ModalEntry> ModalStack;
    // Steps a test queued to answer the coming modal operations, oldest first.
    std::deque<std::function<void()>> ModalSteps;
};

// The popup menu open now.
struct OpenMenuState {
    WindowHandle Window{};
    MenuHandle Menu = 0;
    bool Done = false;
    // An item was chosen; its id may be 0, which is a command like any other.
    bool Picked = false;
    int Chosen = 0;
};

// Every menu and the open one. UI thread only.
struct MenusState {
    std::map<MenuHandle, std::vector<MenuItem>> Menus;
    OpenMenuState Open;
};

// The keyboard shortcuts and the window they command. UI thread only.
struct AcceleratorTable {
    WindowHandle Target{};
    std::vector<Accelerator> Entries;
};

// One run of the window system.
struct PlatformState {
    // UI thread only.
    WindowTable Windows;
    DialogsState Dialogs;
    // What each open message box shows, by its window's id; each box adds
    // itself at WM_INITDIALOG and leaves at WM_DESTROY.
    std::map<std::uint32_t, MessageBoxInfo> MessageBoxes;
    MenusState Menus;
    // The mouse buttons held down through MouseDown.
    WParam ButtonsHeld = 0;
    // The folder of the file chosen last, where the next file dialog starts.
    std::string LastChosenFolder;
    AcceleratorTable Accelerators;
    // Told when the machine's inputs changed (InputChanges.h).
    InputsChangedHandler InputsChanged = nullptr;

    // Any thread, each guarded as its type says.
    PostedQueue Queue;
    PendingTexts Texts;
    UiSignals Signals;
    // Between a successful InitializePlatform and ShutdownPlatform.
    std::atomic<bool> Running{false};
};

// An image as CreateImage made it.
struct StoredImage {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint8_t> Rgba;
};

// What a shutdown keeps, for the process.
struct LastingPlatformState {
    // UI thread only. The handle counters only grow, so that a handle from an
    // earlier start names nothing now.
    std::uint32_t NextWindow = 1;
    MenuHandle NextMenu = 1;
    ImageHandle NextImage = 1;
    // Advances whenever anything a backend draws changed; a backend redraws
    // when it differs from what it drew last, so it never goes back.
    std::uint64_t Revision = 1;
    // Every image, by handle. UI thread only. resources/ makes the icon and
    // the About picture once and keeps their handles for the process, so the
    // images live as long as the program does.
    std::map<ImageHandle, StoredImage> Images;
    // Read again from VONDREL_FRAME_RATE at every start, which is its reset.
    // UI thread only.
    FrameRateSetting FrameRate;
    // The thread that called InitializePlatform last; read from any thread.
    // The next start overwrites it; clearing it would only turn off the
    // check that the UI thread is asking between two runs.
    std::atomic<std::thread::id> UiThread{};
    // Set when shutdown begins and cleared by the next start, so that a
    // thread waiting on a cross-thread send, even one that sends after the
    // end, gives up. Read from any thread.
    std::atomic<bool> ShuttingDown{false};
};

PlatformState& Platform();
LastingPlatformState& Lasting();

// Set by the handler CatchInterrupts installs for SIGINT, SIGTERM and SIGHUP, read
// by the offline render once a frame. It is never cleared: the render runs
// once a process, and clearing it could lose a real Ctrl+C. Defined at
// namespace scope and constant-initialised, so the signal handler reaches it
// without any initialisation guard.
extern std::atomic<bool> Interrupted;

// For ShutdownPlatform, after the last window is gone and the backend has
// stopped: returns the run's state to its start, in this order: the queued
// messages, tasks and quit, the pending texts and the UI signals, the dialogs
// (modal stack, scripted steps, scale) and message boxes, the menus and the
// open menu, the mouse buttons, the file dialog's folder, the shortcuts, the
// window table, and last the running flag.
void ResetPlatformState();

} // namespace platform::detail
