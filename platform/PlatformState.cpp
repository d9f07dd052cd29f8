// The window system's core state: one run's, and what outlives a shutdown.
#include "platform/PlatformState.h"

namespace platform::detail {

// Function-local, so that the state is made on its first use, whichever
// static initialiser of the program asks first.
PlatformState& Platform() {
    static PlatformState state;
    return state;
}

LastingPlatformState& Lasting() {
    static LastingPlatformState lasting;
    return lasting;
}

std::atomic<bool> Interrupted{false};

void PendingTexts::Clear() {
    for (Slot& slot : Slots) {
        std::uint64_t control = slot.Control.load();
        if ((control & 1) == 0)
            slot.Control.compare_exchange_strong(control, (control + 2) & 0xFFFFFFFFu);
    }
    Pending = false;
}

void UiSignals::Clear() {
    for (Entry& entry : Entries) {
        entry.Handler = nullptr;
        entry.Context = nullptr;
        entry.Raised = false;
    }
    AnyRaised = false;
}

void ResetPlatformState() {
    // What lasting holds (the handle counters, the images, the frame-rate
    // setting, the UI thread's id) outlives every shutdown, and Interrupted,
    // the render's flag that a signal handler sets, is never cleared: a reset
    // could lose a real Ctrl+C.
    PlatformState& s = Platform();
    // What the destroyed windows left queued (their quit message among it)
    // belongs to this run only, so a later start begins afresh.
    {
        std::lock_guard lock(s.Queue.Mutex);
        s.Queue.Messages.clear();
        s.Queue.Tasks.clear();
        s.Queue.QuitPending = false;
        s.Queue.QuitCode = 0;
    }
    s.Texts.Clear();
    s.Signals.Clear();
    s.Dialogs = DialogsState{};
    s.MessageBoxes.clear();
    s.Menus = MenusState{};
    s.ButtonsHeld = 0;
    s.LastChosenFolder.clear();
    s.Accelerators = AcceleratorTable{};
    s.InputsChanged = nullptr;
    s.Windows = WindowTable{};
    s.Running = false;
}

} // namespace platform::detail
