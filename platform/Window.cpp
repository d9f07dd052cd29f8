// The window system: window objects, classes, geometry, focus and capture,
// painting, messages and the loop.
#include "platform/Window.h"

#include "platform/Backend.h"
#include "platform/Check.h"
#include "platform/FramePacing.h"
#include "platform/Messages.h"
#include "platform/PlatformState.h"
#include "platform/WindowSystem.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>

namespace platform {
namespace detail {
namespace {

// Everything the window system keeps belongs to the UI thread; S() checks
// that it is the UI thread asking.
WindowTable& S() {
    AssertUiThread("the window system (windows, classes, focus, capture, the loop)");
    return Platform().Windows;
}

// The handle counter and the revision, which outlive a shutdown; UI thread
// only, as the rest.
LastingPlatformState& Kept() {
    AssertUiThread("the window system (windows, classes, focus, capture, the loop)");
    return Lasting();
}

// Has no thread check because any thread may post; callers hold the queue's Mutex while they touch
// it.
PostedQueue& Queue() {
    return Platform().Queue;
}

// Has no thread check either: other threads write the slots through atomics, without a lock.
PendingTexts& Texts() {
    return Platform().Texts;
}

// The longest prefix of text that fits in a slot and does not split a UTF-8
// sequence.
std::size_t FittingLength(std::string_view text) {
    // One byte of the slot is kept for the terminating zero.
    std::size_t length = std::min(text.size(), CrossThreadTextCapacity - 1);
    if (length == text.size())
        return length;
    // text[length] is the first byte left out. While it is a continuation byte the cut lies inside
    // a character: for the bytes E2 82 AC cut before AC, two steps back reach E2 and the whole
    // character is dropped.
    while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
        --length;
    return length;
}

using TextSlot = PendingTexts::Slot;

// Packs the owner into the upper half and a sequence number into the lower, so one
// compare-and-swap claims both: window 5 with sequence 3 gives 0x0000000500000003. An odd sequence
// means a writer is copying, an even one that the slot is at rest. Window 0 marks a free slot.
constexpr std::uint64_t ControlOf(std::uint32_t window, std::uint32_t sequence) {
    return (static_cast<std::uint64_t>(window) << 32) | sequence;
}
constexpr std::uint32_t WindowOf(std::uint64_t control) {
    return static_cast<std::uint32_t>(control >> 32);
}
constexpr std::uint32_t SequenceOf(std::uint64_t control) {
    return static_cast<std::uint32_t>(control);
}

// The slot holding a text for the window, else a free one; none when every
// slot holds another window's text.
TextSlot* SlotFor(PendingTexts& texts, std::uint32_t window) {
    // The window's own slot wins over a free one found earlier, so a newer text replaces the
    // waiting one and takes no second slot.
    TextSlot* free = nullptr;
    for (TextSlot& slot : texts.Slots) {
        const std::uint32_t owner = WindowOf(slot.Control.load(std::memory_order_acquire));
        if (owner == window)
            return &slot;
        if (owner == 0 && !free)
            free = &slot;
    }
    return free;
}

// From any thread: puts the text in the window's slot, or a free one. Lock-
// free: a compare-and-swap fails only because another thread's took the slot
// meanwhile, and the search starts again.
bool QueueTextFromOtherThread(WindowHandle window, std::string_view text) {
    if (window.Id == 0)
        return false;
    PendingTexts& texts = Texts();
    const std::size_t length = FittingLength(text);
    // Far more rounds than threads could take the slots from under it.
    for (int round = 0; round < 64; ++round) {
        TextSlot* slot = SlotFor(texts, window.Id);
        if (!slot)
            return false;
        // Loaded again because the slot may have changed since SlotFor looked; this is the value
        // the swap below expects.
        std::uint64_t control = slot->Control.load(std::memory_order_acquire);
        const std::uint32_t owner = WindowOf(control);
        const std::uint32_t sequence = SequenceOf(control);
        if (owner != 0 && owner != window.Id)
            continue;
        // Another thread copies a text for this window right now: the two
        // calls overlap, so its text may count as the later one.
        if (sequence & 1)
            return true;
        // Makes the sequence odd, which keeps other writers and TakeText away during the copy. The
        // weak form may also fail for no reason, which the next round makes good.
        if (!slot->Control.compare_exchange_weak(control, ControlOf(window.Id, sequence + 1),
                                                 std::memory_order_acq_rel))
            continue;
        // Numbers the texts across all slots, so SendPendingTexts can send them in the order they
        // were set.
        slot->Order.store(texts.NextOrder.fetch_add(1, std::memory_order_relaxed),
                          std::memory_order_relaxed);
        slot->Length.store(static_cast<std::uint32_t>(length), std::memory_order_relaxed);
        // Copies in words of 8 bytes through atomic stores, since the UI thread may be reading the
        // same words. A text of 20 bytes fills three words, the last with 4 bytes and zeros.
        for (std::size_t word = 0; word * 8 < length; ++word) {
            std::uint64_t bytes = 0;
            std::memcpy(&bytes, text.data() + word * 8,
                        std::min<std::size_t>(8, length - word * 8));
            slot->Words[word].store(bytes, std::memory_order_relaxed);
        }
        // The sequence is even again, say 4, then 5, now 6. The release order makes the words
        // visible to whoever reads this value.
        slot->Control.store(ControlOf(window.Id, sequence + 2), std::memory_order_release);
        // One wake per batch: the UI thread takes every slot at once.
        if (!texts.Pending.exchange(true))
            ActiveBackend().Wake();
        return true;
    }
    return false;
}

// A text copied out of its slot.
struct TakenText {
    std::uint32_t Window = 0;
    std::uint64_t Order = 0;
    std::array<char, CrossThreadTextCapacity> Text{};
};

// UI thread: copies the slot's text out and frees the slot; false when it
// holds none, or a writer is still copying (its end sets Pending again).
bool TakeText(TextSlot& slot, TakenText& taken) {
    // After four lost races the slot is left as it is; the writer that came in sets Pending when
    // it ends, so a later round takes the text.
    for (int round = 0; round < 4; ++round) {
        std::uint64_t control = slot.Control.load(std::memory_order_acquire);
        if (WindowOf(control) == 0 || (SequenceOf(control) & 1))
            return false;
        // Length may belong to a newer text than the control word read above. The limit keeps the
        // copy inside Text even then, and the swap below throws such a mixture away.
        const std::size_t length = std::min<std::size_t>(
            slot.Length.load(std::memory_order_relaxed), CrossThreadTextCapacity - 1);
        taken.Order = slot.Order.load(std::memory_order_relaxed);
        for (std::size_t word = 0; word * 8 < length; ++word) {
            const std::uint64_t bytes = slot.Words[word].load(std::memory_order_relaxed);
            std::memcpy(taken.Text.data() + word * 8, &bytes,
                        std::min<std::size_t>(8, length - word * 8));
        }
        taken.Text[length] = '\0';
        // Succeeds only when no writer came in since the copy began.
        if (slot.Control.compare_exchange_strong(control, ControlOf(0, SequenceOf(control) + 2),
                                                 std::memory_order_acq_rel)) {
            // A successful swap leaves the old value in control, and only there is the owner still
            // named. The slot's sequence went up by 2, so a writer holding the old value fails its
            // own swap.
            taken.Window = WindowOf(control);
            return true;
        }
    }
    return false;
}

// UI thread: sends the waiting texts as WM_SETTEXT in the order they were
// set, each taken out of its slot onto the stack first (a window procedure
// may run the loop again); true when there was any. One round of the slots,
// however fast they refill.
bool SendPendingTexts() {
    PendingTexts& texts = Texts();
    // Cleared before the slots are read: a text finished after this sets the flag again and wakes
    // the loop. Cleared afterwards, that text could be left lying.
    if (!texts.Pending.exchange(false))
        return false;
    std::array<TakenText, PendingTexts::SlotCount> taken;
    // Indices of the taken texts, kept in the order they were set.
    std::array<std::size_t, PendingTexts::SlotCount> sorted{};
    std::size_t count = 0;
    for (TextSlot& slot : texts.Slots) {
        // A slot without a text does not raise count, so the next one reuses the same entry.
        if (!TakeText(slot, taken[count]))
            continue;
        std::size_t at = count;
        // An insertion sort of indices, which spares moving the texts. Orders 7, 3, 5 give the
        // indices 0, then 1 0, then 1 2 0.
        for (; at > 0 && taken[sorted[at - 1]].Order > taken[count].Order; --at)
            sorted[at] = sorted[at - 1];
        sorted[at] = count++;
    }
    for (std::size_t i = 0; i < count; ++i) {
        const TakenText& text = taken[sorted[i]];
        // The window may have gone since the text was set, or in answer to an earlier one; its
        // text is then dropped.
        if (WindowHandle window{text.Window}; FindWindow(window))
            SendMessage(window, WM_SETTEXT, 0, reinterpret_cast<LParam>(text.Text.data()));
    }
    return count > 0;
}

UiSignals& Signals() {
    return Platform().Signals;
}

// UI thread: runs the handler of every raised signal once; true when any ran.
bool RunRaisedSignals() {
    UiSignals& signals = Signals();
    // Cleared before the entries are read, so a signal raised from here on sets it again and is
    // not missed.
    if (!signals.AnyRaised.exchange(false))
        return false;
    bool ran = false;
    for (UiSignals::Entry& entry : signals.Entries) {
        // Lowered before the handler runs, so raising the same signal during the handler leads to
        // another run. A signal unregistered meanwhile has no handler and is passed over.
        if (!entry.Raised.exchange(false) || !entry.Handler)
            continue;
        ran = true;
        entry.Handler(entry.Context);
    }
    return ran;
}

void WakeBackend() {
    ActiveBackend().Wake();
}

Window* TopLevelOf(Window* w) {
    while (w && w->IsChild())
        w = FindWindow(w->Parent);
    return w;
}

void RemoveFromZOrder(WindowHandle h) {
    auto& z = S().ZOrder;
    z.erase(std::remove(z.begin(), z.end(), h), z.end());
}

// Puts a top-level window at the top, and the windows it owns above it.
void BringToTop(WindowHandle h) {
    Window* w = FindWindow(h);
    if (!w || w->IsChild())
        return;
    RemoveFromZOrder(h);
    auto& z = S().ZOrder;
    // The front of the list is the top of the screen.
    z.insert(z.begin(), h);
    // Collected first, because the calls below reorder the list. With B and C owned by A, the list
    // A B C becomes C A B and then B C A.
    std::vector<WindowHandle> owned;
    for (WindowHandle other : z)
        if (Window* o = FindWindow(other); o && o->Owner == h)
            owned.push_back(other);
    // Keep the owned windows' own order among themselves.
    for (auto it = owned.rbegin(); it != owned.rend(); ++it)
        BringToTop(*it);
    NotifyChange(h, WindowChange::ZOrder);
}

// The client area in its own coordinates, starting at 0, 0. A child has no frame, so its whole
// bounds count; a top-level window loses its insets but does not go below zero, and a minimized
// one has no client area.
Rect ClientBoundsOf(const Window& w) {
    if (w.Minimized)
        return Rect{};
    if (w.IsChild())
        return Rect{0, 0, w.Bounds.Width(), w.Bounds.Height()};
    Rect insets = FrameInsets(w.Style, w.ExStyle);
    int width = std::max(0, w.Bounds.Width() - insets.Left - insets.Right);
    int height = std::max(0, w.Bounds.Height() - insets.Top - insets.Bottom);
    return Rect{0, 0, width, height};
}

// Screen position of the client area's origin.
Point ClientOrigin(const Window& w) {
    if (!w.IsChild()) {
        Rect insets = FrameInsets(w.Style, w.ExStyle);
        return Point{w.Bounds.Left + insets.Left, w.Bounds.Top + insets.Top};
    }
    // A child's bounds are relative to its parent's client area, so the origins add up along the
    // chain: a child at 10, 20 in a client area starting at 104, 130 lies at 114, 150.
    Window* parent = FindWindow(w.Parent);
    Point base = parent ? ClientOrigin(*parent) : Point{};
    return Point{base.X + w.Bounds.Left, base.Y + w.Bounds.Top};
}

void SendSizeMessages(WindowHandle h, bool moved, bool sized) {
    Window* w = FindWindow(h);
    if (!w)
        return;
    if (moved) {
        // A child is told its place within its parent, a top-level window the screen position of
        // its client area.
        Point origin = w->IsChild() ? Point{w->Bounds.Left, w->Bounds.Top} : ClientOrigin(*w);
        SendMessage(h, WM_MOVE, 0, MakeLParam(origin.X, origin.Y));
    }
    // The WM_MOVE handler may have destroyed the window, so the old pointer must not be used
    // again.
    w = FindWindow(h);
    if (sized && w) {
        Rect client = ClientBoundsOf(*w);
        WParam kind = w->Minimized ? SIZE_MINIMIZED : SIZE_RESTORED;
        SendMessage(h, WM_SIZE, kind, MakeLParam(client.Width(), client.Height()));
    }
}

// Sends WM_DESTROY to a window before its children and notes the handles in that order, for
// DestroyWindowObject to free them backwards. The Destroying mark keeps a handler that destroys
// the window again from entering twice.
void DestroyRecursive(WindowHandle h, std::vector<WindowHandle>& order) {
    Window* w = FindWindow(h);
    if (!w || w->Destroying)
        return;
    w->Destroying = true;
    order.push_back(h);
    SendMessage(h, WM_DESTROY, 0, 0);
    w = FindWindow(h);
    if (!w)
        return;
    // A copy, since the handlers called below may change the child list.
    std::vector<WindowHandle> children = w->Children;
    for (WindowHandle child : children)
        DestroyRecursive(child, order);
}

// WM_SETTEXT carries a bare pointer and no length, while a string_view need not end in a zero
// byte.
std::string NulTerminated(std::string_view text) {
    return std::string(text);
}

} // namespace

// Null for no handle or a stale one. The pointer holds only until the window is destroyed, which
// any sent message may bring about, so callers look the handle up again after sending.
Window* FindWindow(WindowHandle window) {
    AssertUiThread("looking up a window");
    if (!window)
        return nullptr;
    auto& windows = S().Windows;
    auto it = windows.find(window.Id);
    return it == windows.end() ? nullptr : it->second.get();
}

void NotifyChange(WindowHandle window, WindowChange change) {
    ++Kept().Revision;
    ActiveBackend().WindowChanged(window, change);
}

std::uint64_t UiRevision() {
    return Kept().Revision;
}

LResult SendCommandToParent(WindowHandle control, std::uint32_t code) {
    Window* w = FindWindow(control);
    if (!w || !w->Parent)
        return 0;
    // The low word of wParam carries the control's id and the high word the code; lParam names the
    // control.
    return SendMessage(w->Parent, WM_COMMAND, MakeWParam(w->ControlId, static_cast<int>(code)),
                       ToLParam(control));
}

LResult SendNotifyToParent(WindowHandle control, NotifyHeader& header) {
    Window* w = FindWindow(control);
    if (!w || !w->Parent)
        return 0;
    // The sender's fields are filled in here, the rest by the caller. The header travels as a
    // pointer, which serves because the send returns after the parent has answered.
    header.From = control;
    header.IdFrom = static_cast<std::uintptr_t>(w->ControlId);
    return SendMessage(w->Parent, WM_NOTIFY, static_cast<WParam>(w->ControlId),
                       reinterpret_cast<LParam>(&header));
}

void PostTask(std::function<void()> task) {
    {
        // The inner block ends the lock before the wake, so the woken thread need not wait for it.
        std::lock_guard lock(Queue().Mutex);
        Queue().Tasks.push_back(std::move(task));
    }
    WakeBackend();
}

// Hit test for mouse input: the deepest visible child under the point. A
// child whose class lets presses through is transparent and a disabled child
// passes input to its parent, as on the desktop this imitates.
WindowHandle HitTestForMouse(Point screenPoint) {
    for (WindowHandle top : S().ZOrder) {
        Window* w = FindWindow(top);
        if (!w || !w->Visible() || w->Minimized || !w->Bounds.Contains(screenPoint))
            continue;
        // Goes down one level a turn. No message is sent on the way, so a window found stays in
        // place and the lookup of current cannot fail.
        WindowHandle current = top;
        for (;;) {
            Window* cw = FindWindow(current);
            Point origin = ClientOrigin(*cw);
            Point local{screenPoint.X - origin.X, screenPoint.Y - origin.Y};
            WindowHandle next{};
            for (WindowHandle child : cw->Children) {
                Window* c = FindWindow(child);
                // The child's bounds are in its parent's client coordinates, hence the comparison
                // with local. Among overlapping children the first in the list wins.
                if (!c || !c->Visible() || !c->Bounds.Contains(local))
                    continue;
                if (!c->Enabled())
                    continue;
                if (c->Class->PassesMouseThrough && c->Class->PassesMouseThrough(c->Style))
                    continue;
                next = child;
                break;
            }
            // No child takes the point, so the window itself does; for a top-level window that
            // includes its frame.
            if (!next)
                return current;
            current = next;
        }
    }
    return WindowHandle{};
}

void SetCursorPosition(Point screenPoint) {
    S().Cursor = screenPoint;
}

} // namespace detail

using namespace detail;

bool InitializePlatform() {
    VONDREL_CHECK(!Platform().Running || IsUiThread(),
                  "the window system already runs on another thread");
    // Set before the first S(), which checks against it. The check above has made sure that no
    // other thread is running the system.
    Lasting().UiThread = std::this_thread::get_id();
    WindowTable& s = S();
    if (s.Initialized)
        return true;
    Lasting().ShuttingDown = false;
    Texts().Clear();
    ReadFrameRateSetting();
    RegisterBuiltinControls();
    RegisterDialogClass();
    const Backend& backend = ActiveBackend();
    if (!backend.Start()) {
        // Kept for PlatformStartError. Initialized stays false, so a later call tries again.
        s.StartError = backend.StartError();
        return false;
    }
    s.Initialized = true;
    Platform().Running = true;
    return true;
}

std::string PlatformStartError() {
    return S().StartError;
}

void ShutdownPlatform() {
    WindowTable& s = S();
    if (!s.Initialized)
        return;
    // Set before the windows go, so a thread waiting in SendMessage for an answer gives up.
    Lasting().ShuttingDown = true;
    // A second round for windows that a WM_DESTROY handler opened.
    for (int round = 0; round < 2; ++round) {
        // A copy, as destroying a window takes it out of the list.
        std::vector<WindowHandle> tops = s.ZOrder;
        for (WindowHandle h : tops)
            DestroyWindowObject(h);
    }
    // The backend stops after the windows are gone, because their destruction is still reported to
    // it.
    ActiveBackend().Stop();
    ResetPlatformState();
}

std::uint32_t RegisterUiSignal(UiSignalHandler handler, void* context) {
    AssertUiThread("RegisterUiSignal");
    UiSignals::Entry* entries = Signals().Entries.data();
    for (std::uint32_t i = 0; i < UiSignalCapacity; ++i) {
        if (entries[i].Handler)
            continue;
        entries[i].Raised = false;
        entries[i].Handler = handler;
        entries[i].Context = context;
        // The id is the entry's index plus one, which leaves 0 free to mean that every entry is
        // taken.
        return i + 1;
    }
    return 0;
}

void UnregisterUiSignal(std::uint32_t signal) {
    AssertUiThread("UnregisterUiSignal");
    if (signal == 0 || signal > UiSignalCapacity)
        return;
    UiSignals::Entry& entry = Signals().Entries[signal - 1];
    entry.Handler = nullptr;
    entry.Context = nullptr;
    entry.Raised = false;
}

void RaiseUiSignal(std::uint32_t signal) {
    if (signal == 0 || signal > UiSignalCapacity)
        return;
    UiSignals& signals = Signals();
    // Raised must be set before AnyRaised: the loop clears AnyRaised first and looks at the
    // entries afterwards, so in the other order it could miss this signal.
    signals.Entries[signal - 1].Raised.store(true);
    // One wake for a batch: the loop takes every raised signal at once.
    if (!signals.AnyRaised.exchange(true))
        ActiveBackend().Wake();
}

bool IsUiThread() {
    return std::this_thread::get_id() == Lasting().UiThread.load();
}

void AssertUiThread(const char* what, const char* file, int line) {
    std::thread::id ui = Lasting().UiThread.load();
    // Before InitializePlatform has named a UI thread, any thread passes.
    if (ui == std::thread::id{} || ui == std::this_thread::get_id())
        return;
    char message[256];
    std::snprintf(message, sizeof message,
                  "%s belongs to the UI thread, but another thread called it", what);
    CheckFailed(message, file, line);
}

bool RegisterWindowClass(const WindowClass& windowClass) {
    if (windowClass.Name.empty() || !windowClass.Proc)
        return false;
    // emplace leaves an existing class alone, so the first registration of a name stands and a
    // second one answers false.
    auto [it, inserted] = S().Classes.emplace(windowClass.Name, windowClass);
    return inserted;
}

// The room the frame takes at each side, used both to get from the outer size to the client area
// and back. A child has none, whatever its other styles.
Rect FrameInsets(std::uint32_t style, std::uint32_t exStyle) {
    if (style & WS_CHILD)
        return Rect{};
    int border = 0;
    // Several frame styles together still give one border, while the client edge below adds to it.
    if ((style & (WS_THICKFRAME | WS_BORDER | WS_DLGFRAME)) || (exStyle & WS_EX_DLGMODALFRAME))
        border = FrameBorder;
    if (exStyle & WS_EX_CLIENTEDGE)
        border += ClientEdge;
    // WS_CAPTION consists of more than one bit, one of them shared with WS_BORDER, so all must be
    // set; a plain bit test would give a merely bordered window a caption.
    int caption = (style & WS_CAPTION) == WS_CAPTION ? CaptionHeight : 0;
    return Rect{border, border + caption, border, border};
}

WindowHandle CreateWindowObject(const WindowCreateInfo& info) {
    AssertUiThread("creating a window");
    WindowTable& s = S();
    auto cls = s.Classes.find(info.ClassName);
    if (cls == s.Classes.end())
        return WindowHandle{};
    bool child = (info.Style & WS_CHILD) != 0;
    // A child cannot exist without its parent; for other windows the parent is optional and merely
    // leads to an owner.
    if (child && !FindWindow(info.Parent))
        return WindowHandle{};

    auto window = std::make_unique<Window>();
    Window& w = *window;
    // The counter outlives a shutdown, so a handle from an earlier start does not name a new
    // window.
    w.Handle = WindowHandle{Kept().NextWindow++};
    w.ClassName = info.ClassName;
    w.Proc = cls->second.Proc;
    w.ClassStyle = cls->second.Style;
    // Points into the class table, so the entry must stay in place as long as the window lives.
    w.Class = &cls->second;
    w.BigIcon = cls->second.Icon;
    w.SmallIcon = cls->second.SmallIcon;
    // Shown only after creation, as a visible style asks.
    w.Style = info.Style & ~WS_VISIBLE;
    w.ExStyle = info.ExStyle;
    w.Text = info.Text;
    w.ControlId = child ? info.ControlId : 0;
    int x = info.X;
    int y = info.Y;
    int width = info.Width == CW_USEDEFAULT ? 640 : info.Width;
    int height = info.Height == CW_USEDEFAULT ? 480 : info.Height;
    // The default in X decides for both coordinates; the Y asked for is then ignored.
    if (!child && x == CW_USEDEFAULT) {
        // Cascade new windows from the upper middle of the screen, clear of
        // the tool windows that open at its top-left corner, when it is wide
        // enough for that.
        Rect screen = ActiveBackend().ScreenRect();
        // Each new window is set off by 26 and the ninth starts over. The third on a screen 1920
        // wide starting at 0, 0 has a step of 52 and opens at 752, 92.
        int step = (s.DefaultPositionCount++ % 8) * 26;
        int left = screen.Width() >= 1100 ? 700 : 80;
        x = screen.Left + left + step;
        y = screen.Top + 40 + step;
    }
    if (cls->second.CreatedHeight)
        height = cls->second.CreatedHeight(height);
    // A negative size counts as zero, so the right and bottom edges are never before the left and
    // top.
    w.Bounds = Rect{x, y, x + std::max(0, width), y + std::max(0, height)};
    if (child) {
        w.Parent = info.Parent;
    } else if (Window* owner = TopLevelOf(FindWindow(info.Parent))) {
        // The owner is a top-level window even when the caller named one of its children.
        w.Owner = owner->Handle;
    }
    WindowHandle h = w.Handle;
    // The table owns the window from here on. It is entered before WM_CREATE, so the handler can
    // already look it up by its handle.
    s.Windows.emplace(h.Id, std::move(window));
    if (child)
        FindWindow(info.Parent)->Children.push_back(h);
    else
        s.ZOrder.insert(s.ZOrder.begin(), h);
    NotifyChange(h, WindowChange::Created);

    // An answer of -1 refuses the creation, and the window just entered is taken down again.
    if (SendMessage(h, WM_CREATE, 0, reinterpret_cast<LParam>(&info)) == -1) {
        DestroyWindowObject(h);
        return WindowHandle{};
    }
    // The handler may also have destroyed its own window; the same holds for the messages sent
    // below, hence the repeated lookups.
    if (!FindWindow(h))
        return WindowHandle{};
    SendSizeMessages(h, true, true);
    if ((info.Style & WS_VISIBLE) && FindWindow(h))
        ShowWindow(h, child ? SW_SHOWNOACTIVATE : SW_SHOW);
    return FindWindow(h) ? h : WindowHandle{};
}

bool DestroyWindowObject(WindowHandle window) {
    Window* w = FindWindow(window);
    if (!w || w->Destroying)
        return false;
    WindowTable& s = S();
    // Owned windows go first, as their owner's end takes them along.
    std::vector<WindowHandle> owned;
    // Collected before destroying, as that erases entries from the very table being walked.
    for (auto& [id, other] : s.Windows)
        if (other->Owner == window)
            owned.push_back(other->Handle);
    for (WindowHandle o : owned)
        DestroyWindowObject(o);

    // The handlers of the owned windows may have destroyed this one too.
    w = FindWindow(window);
    if (!w)
        return false;
    if (w->Visible()) {
        w->Style &= ~WS_VISIBLE;
        NotifyChange(window, WindowChange::Hidden);
    }
    // The focus and the capture leave with the usual messages while every
    // window involved still exists (an edit's EN_KILLFOCUS reaches its dialog).
    auto inside = [window](WindowHandle h) {
        for (Window* x = FindWindow(h); x; x = FindWindow(x->Parent))
            if (x->Handle == window)
                return true;
        return false;
    };
    if (s.Focus && inside(s.Focus))
        SetFocus(WindowHandle{});
    if (s.Capture && inside(s.Capture))
        ReleaseCapture();
    // Two passes: for a dialog with children A and B, WM_DESTROY goes to the dialog, A, B, and
    // then WM_NCDESTROY to B, A, the dialog.
    std::vector<WindowHandle> order;
    DestroyRecursive(window, order);
    // Children last, so a parent's WM_DESTROY still sees them.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        WindowHandle h = *it;
        if (!FindWindow(h))
            continue;
        SendMessage(h, WM_NCDESTROY, 0, 0);
        // Handlers may have set these again since they were given up above, and none may go on
        // naming a window that is about to vanish.
        if (s.Capture == h)
            s.Capture = WindowHandle{};
        if (s.Focus == h)
            s.Focus = WindowHandle{};
        if (s.Active == h)
            s.Active = WindowHandle{};
        // The lookup still succeeds after the message, since DestroyWindowObject refuses a window
        // marked Destroying.
        Window* dying = FindWindow(h);
        if (Window* parent = FindWindow(dying->Parent)) {
            auto& c = parent->Children;
            c.erase(std::remove(c.begin(), c.end(), h), c.end());
        }
        RemoveFromZOrder(h);
        // Reported while the entry still exists; the erase after it frees the window, and pointers
        // to it end there.
        NotifyChange(h, WindowChange::Destroyed);
        s.Windows.erase(h.Id);
    }
    return true;
}

bool IsWindow(WindowHandle window) {
    return FindWindow(window) != nullptr;
}

LResult DefaultWindowProc(WindowHandle window, Message message, WParam wParam, LParam lParam) {
    Window* w = FindWindow(window);
    if (!w)
        return 0;
    switch (message) {
    case WM_SETTEXT: {
        const char* text = reinterpret_cast<const char*>(lParam);
        // A null pointer counts as an empty text.
        w->Text = text ? text : "";
        NotifyChange(window, WindowChange::Text);
        return 1;
    }
    case WM_GETTEXTLENGTH:
        return static_cast<LResult>(w->Text.size());
    case WM_GETTEXT: {
        char* buffer = reinterpret_cast<char*>(lParam);
        if (!buffer || wParam == 0)
            return 0;
        // wParam is the size of the buffer with its terminating zero: a buffer of 4 takes "Hel" of
        // "Hello" and the answer is 3.
        std::size_t count = std::min<std::size_t>(w->Text.size(), wParam - 1);
        std::memcpy(buffer, w->Text.data(), count);
        buffer[count] = '\0';
        return static_cast<LResult>(count);
    }
    case WM_PAINT: {
        // BeginPaint clears the invalid mark; without that the loop would choose this window for
        // painting again and again.
        PaintInfo paint = BeginPaint(window);
        EndPaint(window, paint);
        return 0;
    }
    case WM_ERASEBKGND:
        return 1;
    case WM_CLOSE:
        DestroyWindowObject(window);
        return 0;
    case WM_CONTEXTMENU:
        // Unhandled right clicks bubble up to the parent.
        if (w->IsChild())
            return SendMessage(w->Parent, WM_CONTEXTMENU, wParam, lParam);
        return 0;
    case WM_SETICON: {
        // Read before the new icon is stored, because the answer is the one it replaces.
        ImageHandle previous = wParam == ICON_BIG ? w->BigIcon : w->SmallIcon;
        (wParam == ICON_BIG ? w->BigIcon : w->SmallIcon) = static_cast<ImageHandle>(lParam);
        NotifyChange(window, WindowChange::State);
        return static_cast<LResult>(previous);
    }
    default:
        return 0;
    }
}

std::string GetWindowText(WindowHandle window) {
    if (!FindWindow(window))
        return {};
    // Asked by message and not read from the window object, so a class that answers these messages
    // itself has its say.
    LResult length = SendMessage(window, WM_GETTEXTLENGTH, 0, 0);
    if (length <= 0)
        return {};
    // One byte more than the length, for the zero that WM_GETTEXT writes; the resize below takes
    // it off again.
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    LResult got =
        SendMessage(window, WM_GETTEXT, text.size(), reinterpret_cast<LParam>(text.data()));
    text.resize(static_cast<std::size_t>(std::max<LResult>(0, got)));
    return text;
}

bool SetWindowText(WindowHandle window, std::string_view text) {
    // Does not wait for the UI thread. True then means that the text is queued, shortened if it
    // does not fit a slot, and false that no slot was free or the handle is none.
    if (!IsUiThread())
        return QueueTextFromOtherThread(window, text);
    if (!FindWindow(window))
        return false;
    std::string copy = NulTerminated(text);
    return SendMessage(window, WM_SETTEXT, 0, reinterpret_cast<LParam>(copy.c_str())) != 0;
}

std::string GetWindowClassName(WindowHandle window) {
    Window* w = FindWindow(window);
    return w ? w->ClassName : std::string();
}

std::uint32_t GetWindowStyle(WindowHandle window) {
    Window* w = FindWindow(window);
    return w ? w->Style : 0;
}

std::uint32_t GetWindowExStyle(WindowHandle window) {
    Window* w = FindWindow(window);
    return w ? w->ExStyle : 0;
}

int GetControlId(WindowHandle window) {
    Window* w = FindWindow(window);
    return w ? w->ControlId : 0;
}

WindowHandle GetParent(WindowHandle window) {
    Window* w = FindWindow(window);
    return w ? w->Parent : WindowHandle{};
}

WindowHandle GetOwner(WindowHandle window) {
    Window* w = FindWindow(window);
    return w ? w->Owner : WindowHandle{};
}

std::vector<WindowHandle> GetChildren(WindowHandle window) {
    Window* w = FindWindow(window);
    // Hands out a copy, so a caller may destroy windows while going through it.
    return w ? w->Children : std::vector<WindowHandle>{};
}

std::vector<WindowHandle> GetTopLevelWindows() {
    return S().ZOrder;
}

LParam GetWindowUserData(WindowHandle window) {
    Window* w = FindWindow(window);
    return w ? w->UserData : 0;
}

LParam SetWindowUserData(WindowHandle window, LParam value) {
    Window* w = FindWindow(window);
    if (!w)
        return 0;
    LParam previous = w->UserData;
    w->UserData = value;
    return previous;
}

// In screen coordinates: a top-level window's bounds already are, a child's are shifted by its
// parent's client origin.
Rect GetWindowRect(WindowHandle window) {
    Window* w = FindWindow(window);
    if (!w)
        return Rect{};
    if (!w->IsChild())
        return w->Bounds;
    Window* parent = FindWindow(w->Parent);
    Point base = parent ? ClientOrigin(*parent) : Point{};
    return Rect{base.X + w->Bounds.Left, base.Y + w->Bounds.Top, base.X + w->Bounds.Right,
                base.Y + w->Bounds.Bottom};
}

Rect GetClientRect(WindowHandle window) {
    Window* w = FindWindow(window);
    return w ? ClientBoundsOf(*w) : Rect{};
}

Point ClientToScreen(WindowHandle window, Point clientPoint) {
    Window* w = FindWindow(window);
    // For a handle that names no window the point comes back unchanged, as it does in
    // ScreenToClient.
    if (!w)
        return clientPoint;
    Point origin = ClientOrigin(*w);
    return Point{origin.X + clientPoint.X, origin.Y + clientPoint.Y};
}

Point ScreenToClient(WindowHandle window, Point screenPoint) {
    Window* w = FindWindow(window);
    if (!w)
        return screenPoint;
    Point origin = ClientOrigin(*w);
    return Point{screenPoint.X - origin.X, screenPoint.Y - origin.Y};
}

bool MoveWindowObject(WindowHandle window, int x, int y, int width, int height) {
    Window* w = FindWindow(window);
    if (!w)
        return false;
    Rect bounds{x, y, x + std::max(0, width), y + std::max(0, height)};
    // Moved and sized are told apart, so each leads to its own message; a call that changes
    // nothing sends none. They are worked out before the old bounds are overwritten.
    bool moved = bounds.Left != w->Bounds.Left || bounds.Top != w->Bounds.Top;
    bool sized = bounds.Width() != w->Bounds.Width() || bounds.Height() != w->Bounds.Height();
    w->Bounds = bounds;
    if (moved || sized)
        NotifyChange(window, WindowChange::Moved);
    SendSizeMessages(window, moved, sized);
    return true;
}

bool SetWindowPos(WindowHandle window, WindowHandle insertAfter, int x, int y, int width,
                  int height, std::uint32_t flags) {
    Window* w = FindWindow(window);
    if (!w)
        return false;
    // The flags say what to leave alone: a part marked so is filled in from the present bounds,
    // and the call is spared when both are.
    if (!(flags & SWP_NOMOVE) || !(flags & SWP_NOSIZE)) {
        int nx = (flags & SWP_NOMOVE) ? w->Bounds.Left : x;
        int ny = (flags & SWP_NOMOVE) ? w->Bounds.Top : y;
        int nw = (flags & SWP_NOSIZE) ? w->Bounds.Width() : width;
        int nh = (flags & SWP_NOSIZE) ? w->Bounds.Height() : height;
        MoveWindowObject(window, nx, ny, nw, nh);
    }
    w = FindWindow(window);
    if (!w)
        return false;
    // Children have no place in the z-order list, so the request is passed over for them.
    if (!(flags & SWP_NOZORDER) && !w->IsChild()) {
        // A handle that names no window counts as the top.
        if (insertAfter == HWND_TOP || !FindWindow(insertAfter)) {
            BringToTop(window);
        } else {
            RemoveFromZOrder(window);
            auto& z = S().ZOrder;
            // Searched after the removal, which would have made an earlier iterator invalid. The
            // window goes right behind insertAfter, which is directly below it on screen.
            auto it = std::find(z.begin(), z.end(), insertAfter);
            z.insert(it == z.end() ? z.end() : it + 1, window);
            NotifyChange(window, WindowChange::ZOrder);
        }
    }
    // Showing comes after the move and the new order, so the window appears in its final place.
    if (flags & SWP_SHOWWINDOW)
        ShowWindow(window, (flags & SWP_NOACTIVATE) ? SW_SHOWNOACTIVATE : SW_SHOW);
    if (flags & SWP_HIDEWINDOW)
        ShowWindow(window, SW_HIDE);
    return true;
}

WindowHandle WindowFromPoint(Point screenPoint) {
    return HitTestForMouse(screenPoint);
}

namespace {

// A window counts as within itself.
bool IsWithin(WindowHandle inner, WindowHandle outer) {
    for (Window* w = FindWindow(inner); w; w = FindWindow(w->Parent))
        if (w->Handle == outer)
            return true;
    return false;
}

void Minimize(WindowHandle window) {
    Window* w = FindWindow(window);
    if (!w || w->Minimized || w->IsChild())
        return;
    // Bounds keeps its value while minimized; ClientBoundsOf answers an empty area from the flag
    // alone, so the WM_SIZE below carries 0 by 0.
    w->RestoreBounds = w->Bounds;
    w->Minimized = true;
    NotifyChange(window, WindowChange::Moved);
    SendSizeMessages(window, false, true);
}

void Restore(WindowHandle window) {
    Window* w = FindWindow(window);
    if (!w || !w->Minimized)
        return;
    w->Minimized = false;
    w->Bounds = w->RestoreBounds;
    NotifyChange(window, WindowChange::Moved);
    SendSizeMessages(window, false, true);
}

} // namespace

// Answers whether the window was visible before. Each message sent may destroy it, so it is looked
// up again before its style is touched.
bool ShowWindow(WindowHandle window, int command) {
    Window* w = FindWindow(window);
    if (!w)
        return false;
    bool wasVisible = w->Visible();
    if (command == SW_HIDE) {
        if (!wasVisible)
            return false;
        // WM_SHOWWINDOW goes out before the style changes, both here and when showing.
        SendMessage(window, WM_SHOWWINDOW, 0, 0);
        w = FindWindow(window);
        if (!w)
            return true;
        w->Style &= ~WS_VISIBLE;
        NotifyChange(window, WindowChange::Hidden);
        WindowTable& s = S();
        // A hidden window must not keep the focus or the capture, nor may one of its children.
        if (s.Focus && IsWithin(s.Focus, window))
            SetFocus(WindowHandle{});
        if (s.Capture && IsWithin(s.Capture, window))
            ReleaseCapture();
        if (s.Active == window)
            s.Active = WindowHandle{};
        return true;
    }
    if (!wasVisible) {
        SendMessage(window, WM_SHOWWINDOW, 1, 0);
        w = FindWindow(window);
        if (!w)
            return false;
        w->Style |= WS_VISIBLE;
        // What appears on screen has not been painted yet.
        w->Invalid = true;
        NotifyChange(window, WindowChange::Shown);
    }
    // A hidden window has just been marked visible above; minimizing then returns before the
    // activation below.
    if (command == SW_MINIMIZE || command == SW_SHOWMINIMIZED) {
        Minimize(window);
        return wasVisible;
    }
    // Other commands, such as SW_SHOW, leave a minimized window minimized.
    if (command == SW_RESTORE || command == SW_SHOWNORMAL || command == SW_SHOWDEFAULT)
        Restore(window);
    w = FindWindow(window);
    if (w && !w->IsChild() && command != SW_SHOWNOACTIVATE)
        SetActiveWindow(window);
    return wasVisible;
}

bool IsWindowVisible(WindowHandle window) {
    // A window is on view when it and all its ancestors are visible. A stale handle never enters
    // the loop, which is why the last line asks again.
    for (Window* w = FindWindow(window); w; w = FindWindow(w->Parent))
        if (!w->Visible())
            return false;
    return FindWindow(window) != nullptr;
}

bool IsWindowMinimized(WindowHandle window) {
    Window* w = FindWindow(window);
    return w && w->Minimized;
}

bool EnableWindow(WindowHandle window, bool enable) {
    Window* w = FindWindow(window);
    if (!w)
        return false;
    bool wasDisabled = !w->Enabled();
    // Equal means there is something to change: enabling a disabled window or disabling an enabled
    // one. Otherwise no message is sent.
    if (enable == wasDisabled) {
        if (enable)
            w->Style &= ~WS_DISABLED;
        else
            w->Style |= WS_DISABLED;
        NotifyChange(window, WindowChange::State);
        if (!enable && S().Focus && IsWithin(S().Focus, window))
            SetFocus(WindowHandle{});
        SendMessage(window, WM_ENABLE, enable ? 1 : 0, 0);
    }
    return wasDisabled;
}

bool IsWindowEnabled(WindowHandle window) {
    Window* w = FindWindow(window);
    // Looks at the window's own style alone; a disabled parent is not considered.
    return w && w->Enabled();
}

WindowHandle SetActiveWindow(WindowHandle window) {
    WindowTable& s = S();
    WindowHandle previous = s.Active;
    Window* w = TopLevelOf(FindWindow(window));
    if (!w)
        return previous;
    // The window comes to the top even when it is active already, while the messages below go out
    // on a real change alone.
    BringToTop(w->Handle);
    if (previous == w->Handle)
        return previous;
    // Stored before the messages, so a handler that asks GetActiveWindow sees the new window.
    s.Active = w->Handle;
    if (previous)
        SendMessage(previous, WM_ACTIVATE, 0, ToLParam(w->Handle));
    SendMessage(w->Handle, WM_ACTIVATE, 1, ToLParam(previous));
    NotifyChange(w->Handle, WindowChange::State);
    return previous;
}

WindowHandle GetActiveWindow() {
    return S().Active;
}

WindowHandle SetCapture(WindowHandle window) {
    WindowTable& s = S();
    WindowHandle previous = s.Capture;
    // No handle or a stale one leaves the capture where it is; ReleaseCapture is the way to give
    // it up.
    if (!FindWindow(window))
        return previous;
    s.Capture = window;
    if (previous && previous != window)
        SendMessage(previous, WM_CAPTURECHANGED, 0, ToLParam(window));
    return previous;
}

bool ReleaseCapture() {
    WindowTable& s = S();
    WindowHandle previous = s.Capture;
    // Cleared before the message, so a handler that calls ReleaseCapture again finds nothing to
    // release and the two do not go round in circles.
    s.Capture = WindowHandle{};
    if (previous)
        SendMessage(previous, WM_CAPTURECHANGED, 0, 0);
    return true;
}

WindowHandle GetCapture() {
    return S().Capture;
}

WindowHandle SetFocus(WindowHandle window) {
    WindowTable& s = S();
    WindowHandle previous = s.Focus;
    // No handle is allowed and takes the focus away; a stale one changes nothing.
    if (window && !FindWindow(window))
        return previous;
    if (previous == window)
        return previous;
    s.Focus = window;
    if (previous && FindWindow(previous)) {
        SendMessage(previous, WM_KILLFOCUS, ToWParam(window), 0);
        NotifyChange(previous, WindowChange::State);
    }
    // The focus may have moved again while the old window was told.
    if (window && s.Focus == window && FindWindow(window)) {
        // The top-level window becomes active before its control hears of the focus.
        if (Window* top = TopLevelOf(FindWindow(window)); top && s.Active != top->Handle)
            SetActiveWindow(top->Handle);
        SendMessage(window, WM_SETFOCUS, ToWParam(previous), 0);
        NotifyChange(window, WindowChange::State);
    }
    return previous;
}

WindowHandle GetFocus() {
    return S().Focus;
}

Point GetCursorPos() {
    return S().Cursor;
}

bool InvalidateWindow(WindowHandle window, bool erase) {
    Window* w = FindWindow(window);
    if (!w)
        return false;
    // Further calls before the next paint add nothing, so many changes end in one WM_PAINT and one
    // notice to the backend.
    if (!w->Invalid) {
        w->Invalid = true;
        NotifyChange(window, WindowChange::State);
    }
    return true;
}

bool IsWindowInvalid(WindowHandle window) {
    Window* w = FindWindow(window);
    return w && w->Invalid;
}

bool UpdateWindow(WindowHandle window) {
    Window* w = FindWindow(window);
    if (!w)
        return false;
    // Paints at once, without the holding back that the loop applies to windows drawing with
    // OpenGL.
    if (w->Invalid && IsWindowVisible(window) && !w->Minimized)
        SendMessage(window, WM_PAINT, 0, 0);
    return true;
}

PaintInfo BeginPaint(WindowHandle window) {
    Window* w = FindWindow(window);
    if (!w)
        return PaintInfo{};
    // Cleared at the start of painting, so an invalidation during it stays and leads to another
    // paint.
    w->Invalid = false;
    return PaintInfo{ClientBoundsOf(*w)};
}

void EndPaint(WindowHandle window, const PaintInfo& paint) {}

LResult SendMessage(WindowHandle window, Message message, WParam wParam, LParam lParam) {
    if (!IsUiThread()) {
        // Another thread's send runs on the UI thread; the sender waits for the
        // answer, but gives up when the program is shutting down.
        auto promise = std::make_shared<std::promise<LResult>>();
        // The promise is shared with the task because a sender that gives up leaves while the task
        // may still be queued and set its answer later.
        std::future<LResult> answer = promise->get_future();
        PostTask([=] { promise->set_value(SendMessage(window, message, wParam, lParam)); });
        while (answer.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready) {
            if (Lasting().ShuttingDown)
                return 0;
        }
        return answer.get();
    }
    Window* w = FindWindow(window);
    if (!w || !w->Proc)
        return 0;
    // On the UI thread the procedure is called directly, ahead of whatever is queued, and it may
    // send further messages or destroy windows before it returns.
    return w->Proc(window, message, wParam, lParam);
}

bool PostMessage(WindowHandle window, Message message, WParam wParam, LParam lParam) {
    {
        // The handle is not checked here; PumpMessage drops the message if the window is gone by
        // its turn.
        std::lock_guard lock(Queue().Mutex);
        Queue().Messages.push_back(QueuedMessage{window, message, wParam, lParam});
    }
    WakeBackend();
    return true;
}

void PostQuitMessage(int exitCode) {
    {
        std::lock_guard lock(Queue().Mutex);
        // Kept as a flag and not as a queued message, so what was posted is handled before the
        // loop ends, even if posted later.
        Queue().QuitPending = true;
        Queue().QuitCode = exitCode;
    }
    WakeBackend();
}

namespace {

double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The refresh interval of the display the window is on, and whether the
// backend shows it at all.
struct RefreshOf {
    bool Shown = false;
    double Interval = 0;
    bool SwapWaits = false;
};
RefreshOf DisplayRefreshOf(const Window& w) {
    const DisplayPacing pacing = ActiveBackend().PacingOf(w.Handle);
    // A backend that does not know the rate gives none above zero, and the default keeps the
    // division below from failing.
    const double hz = pacing.RefreshHz > 0 ? pacing.RefreshHz : DefaultRefreshHz;
    return {pacing.Shown, 1.0 / hz, pacing.SwapWaits};
}

// Seconds between the paints of a window that draws with OpenGL; 0 for no
// holding. Other windows are painted whenever they are invalid.
double PaintInterval(const Window& w) {
    const FrameRateSetting setting = CurrentFrameRateSetting();
    // A window counts as drawing with OpenGL from its first buffer swap, which NoteBufferSwap
    // records.
    if (!w.SwapsBuffers || setting.Mode == FrameRateSetting::Kind::Unlimited)
        return 0;
    const RefreshOf refresh = DisplayRefreshOf(w);
    if (!refresh.Shown)
        return 0;
    // A fixed rate of 50 frames a second gives 0.02 seconds between paints.
    if (setting.Mode == FrameRateSetting::Kind::Fixed)
        return 1.0 / setting.FramesPerSecond;
    // A swap that waits for the refresh paces the window by itself.
    if (refresh.SwapWaits && w.Pacer.DisplayPaces())
        return 0;
    return refresh.Interval;
}

struct PaintChoice {
    WindowHandle Window{};
    // Until the earliest held window may be painted; negative when none is
    // held.
    double HeldFor = -1;
};

// The next invalid, visible window to paint, round robin by handle; a window
// whose frame is not yet due is passed over.
PaintChoice NextWindowToPaint(double now) {
    WindowTable& s = S();
    PaintChoice choice;
    auto paintable = [&](Window& w) {
        if (!w.Invalid || w.Minimized || !IsWindowVisible(w.Handle))
            return false;
        const double wait = w.Pacer.WaitBeforePaint(now, PaintInterval(w));
        if (wait <= 0)
            return true;
        // Keeps the shortest wait among the windows held back, which becomes the limit of the
        // loop's sleep.
        if (choice.HeldFor < 0 || wait < choice.HeldFor)
            choice.HeldFor = wait;
        return false;
    };
    // Starts behind the window painted last and then wraps: with windows 2, 4 and 7 and 4 painted
    // last, the order is 7, 2, 4. A window that invalidates itself at every paint thus cannot shut
    // out the others. The last one may be gone, as upper_bound needs just the number.
    for (auto it = s.Windows.upper_bound(s.LastPainted); it != s.Windows.end(); ++it)
        if (paintable(*it->second)) {
            choice.Window = it->second->Handle;
            return choice;
        }
    for (auto it = s.Windows.begin(); it != s.Windows.end() && it->first <= s.LastPainted; ++it)
        if (paintable(*it->second)) {
            choice.Window = it->second->Handle;
            return choice;
        }
    return choice;
}

} // namespace

void detail::NoteBufferSwap(WindowHandle window, double seconds) {
    Window* w = FindWindow(window);
    if (!w)
        return;
    w->SwapsBuffers = true;
    const RefreshOf refresh = DisplayRefreshOf(*w);
    // An interval of 0 tells the pacer that the backend does not show the window.
    w->Pacer.Swapped(seconds, refresh.Shown ? refresh.Interval : 0);
}

PumpResult PumpMessage(bool wait) {
    AssertUiThread("the message loop");
    PostedQueue& q = Queue();
    std::function<void()> task;
    QueuedMessage message;
    bool haveMessage = false;
    bool quit = false;
    {
        // The lock covers the taking alone. Tasks and handlers run after it is released and may
        // therefore post again.
        std::lock_guard lock(q.Mutex);
        // At most one task or message is taken a call, tasks first. A quit is seen once both
        // queues are empty.
        if (!q.Tasks.empty()) {
            task = std::move(q.Tasks.front());
            q.Tasks.pop_front();
        } else if (!q.Messages.empty()) {
            message = q.Messages.front();
            q.Messages.pop_front();
            haveMessage = true;
        } else if (q.QuitPending) {
            // Taken once, so a later PumpMessage does not answer Quit for it again.
            q.QuitPending = false;
            S().LastQuitCode = q.QuitCode;
            quit = true;
        }
    }
    // Texts set from other threads go first: a thread that set a text and then
    // sent or posted finds the text in place when its message is handled.
    bool sentTexts = SendPendingTexts();
    if (quit)
        return PumpResult::Quit;
    // The signals stand left of the ||, so they run even when texts were sent.
    sentTexts = RunRaisedSignals() || sentTexts;
    if (task) {
        task();
        return PumpResult::Handled;
    }
    if (haveMessage) {
        // A WM_QUIT that was posted as a message ends the loop too, with its code in wParam.
        if (message.Id == WM_QUIT) {
            S().LastQuitCode = static_cast<int>(message.WParamValue);
            return PumpResult::Quit;
        }
        if (FindWindow(message.Window))
            SendMessage(message.Window, message.Id, message.WParamValue, message.LParamValue);
        return PumpResult::Handled;
    }
    // Returns before input and painting, as the handlers just run may have posted something that
    // comes first.
    if (sentTexts)
        return PumpResult::Handled;
    const Backend& backend = ActiveBackend();
    // Input goes ahead of painting: as long as there is some, no WM_PAINT is sent from here.
    if (backend.PollInput())
        return PumpResult::Handled;
    backend.Idle();
    const double now = SteadySeconds();
    const PaintChoice choice = NextWindowToPaint(now);
    if (WindowHandle h = choice.Window) {
        // Noted before the paint, so a handler that runs the loop itself continues with the next
        // window.
        S().LastPainted = h.Id;
        if (Window* w = FindWindow(h))
            w->Pacer.PaintStarted(now, PaintInterval(*w), DisplayRefreshOf(*w).Interval);
        SendMessage(h, WM_PAINT, 0, 0);
        return PumpResult::Handled;
    }
    if (wait) {
        // A held frame ends the wait when it is due; input ends it sooner.
        int timeoutMs = 100;
        // Rounded up: a frame due in 4.2 ms waits 5. Rounded down, the loop would wake too early,
        // find the frame still held and go round again.
        if (choice.HeldFor >= 0)
            timeoutMs = std::min(timeoutMs, static_cast<int>(std::ceil(choice.HeldFor * 1000)));
        backend.WaitForInput(timeoutMs);
    }
    return PumpResult::Idle;
}

int QuitCode() {
    return S().LastQuitCode;
}

int RunMessageLoop() {
    for (;;) {
        if (PumpMessage(true) == PumpResult::Quit)
            return QuitCode();
    }
}

} // namespace platform
