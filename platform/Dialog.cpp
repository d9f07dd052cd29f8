// Dialogs from templates, dialog units, modal loops.
#include "platform/Dialog.h"

#include "platform/Backend.h"
#include "platform/Check.h"
#include "platform/Messages.h"
#include "platform/PlatformState.h"
#include "platform/Window.h"
#include "platform/WindowSystem.h"

#include <algorithm>
#include <cmath>
#include <deque>

namespace platform {
namespace detail {
namespace {

// The open modal operations, innermost last. UI thread only.
std::vector<ModalEntry>& ModalStack() {
    AssertUiThread("modal operations");
    return Platform().Dialogs.ModalStack;
}

// Null both for a window that is gone and for one that is not a dialog. The state belongs to the
// window, so callers look it up again after running code that may destroy the dialog.
DialogState* DialogOf(WindowHandle dialog) {
    Window* w = FindWindow(dialog);
    return w ? w->Dialog.get() : nullptr;
}

// What a centred dialog is centred over: its owner where the owner is on
// screen, else the screen.
Rect CentringArea(WindowHandle owner) {
    if (Window* o = FindWindow(owner); o && IsWindowVisible(owner) && !o->Minimized)
        return o->Bounds;
    return ActiveBackend().ScreenRect();
}

// Creates the dialog window and its controls, not yet shown or initialised.
WindowHandle CreateDialogWindow(const DialogTemplate& t, WindowHandle owner, DialogProc proc,
                                bool modal, ModalKind kind) {
    // Visibility is held back so the controls exist and WM_INITDIALOG has been answered before
    // anything shows; the callers show the dialog afterwards.
    std::uint32_t style = t.Style & ~WS_VISIBLE;
    std::uint32_t exStyle = t.ExStyle;
    if (t.Style & DS_MODALFRAME)
        exStyle |= WS_EX_DLGMODALFRAME;
    // The template gives the size of the client area, so the frame's insets are added to get the
    // outer size that placement and creation use.
    Rect client = DialogUnitsToPixels(0, 0, t.Width, t.Height);
    Rect insets = FrameInsets(style, exStyle);
    int width = client.Width() + insets.Left + insets.Right;
    int height = client.Height() + insets.Top + insets.Bottom;

    int x = DialogUnitsToPixelsX(t.X);
    int y = DialogUnitsToPixelsY(t.Y);
    // The styles are tried in order: the mouse wins over centring, and centring over an absolute
    // position. With none of them the template's position is an offset from the owner's client
    // corner, or from the screen's origin when there is no owner.
    if (t.Style & DS_CENTERMOUSE) {
        Point cursor = GetCursorPos();
        x = cursor.X - width / 2;
        y = cursor.Y - height / 2;
    } else if (t.Style & DS_CENTER) {
        Rect around = CentringArea(owner);
        x = around.Left + (around.Width() - width) / 2;
        y = around.Top + (around.Height() - height) / 2;
    } else if (!(t.Style & DS_ABSALIGN) && FindWindow(owner)) {
        // Relative to the owner's client area.
        Point origin = ClientToScreen(owner, Point{0, 0});
        x += origin.X;
        y += origin.Y;
    }
    // Keep the whole window in the work area of its monitor where it fits.
    Rect screen = ActiveBackend().WorkAreaAt(Point{x + width / 2, y + height / 2});
    // The near edge is applied last, so it wins when the window does not fit. With a work area
    // from 0 to 800 and a width of 1000, the inner minimum gives at most -200 and the outer
    // maximum brings x back to 0, keeping the left edge on screen.
    x = std::max(screen.Left, std::min(x, screen.Right - width));
    y = std::max(screen.Top, std::min(y, screen.Bottom - height));

    WindowCreateInfo info;
    info.ExStyle = exStyle;
    info.ClassName = std::string(DialogClass);
    info.Text = std::string(t.Caption);
    info.Style = style;
    info.X = x;
    info.Y = y;
    info.Width = width;
    info.Height = height;
    info.Parent = owner;
    WindowHandle dialog = CreateWindowObject(info);
    Window* w = FindWindow(dialog);
    if (!w)
        return WindowHandle{};
    // Attached only once the window exists, so a message that arrives during creation finds no
    // state and gets the default handling instead of reaching the dialog's procedure.
    auto state = std::make_unique<DialogState>();
    state->Proc = proc;
    // Only the address is kept, so the template must outlive the dialog.
    state->Template = &t;
    state->Modal = modal;
    state->Kind = kind;
    w->Dialog = std::move(state);

    for (const DialogControl& c : t.Controls) {
        Rect r = DialogUnitsToPixels(c.X, c.Y, c.Width, c.Height);
        WindowCreateInfo ci;
        ci.ExStyle = c.ExStyle;
        ci.ClassName = std::string(c.ClassName);
        ci.Text = std::string(c.Text);
        // Every control is made a visible child whatever its template says; one that should start
        // hidden has to be hidden by the procedure.
        ci.Style = c.Style | WS_CHILD | WS_VISIBLE;
        ci.X = r.Left;
        ci.Y = r.Top;
        ci.Width = r.Width();
        ci.Height = r.Height();
        ci.Parent = dialog;
        ci.ControlId = c.Id;
        CreateWindowObject(ci);
    }
    return dialog;
}

WindowHandle FirstTabStop(WindowHandle dialog) {
    for (WindowHandle child : GetChildren(dialog)) {
        // Tests the control's own style bits, so a control qualifies even while the dialog around
        // it is still hidden, as it is during InitialiseDialog.
        std::uint32_t style = GetWindowStyle(child);
        if ((style & WS_TABSTOP) && (style & WS_VISIBLE) && !(style & WS_DISABLED))
            return child;
    }
    return WindowHandle{};
}

// WM_INITDIALOG with the focus control and the creation parameter; the focus
// goes to that control when the procedure answers nonzero, at once for a
// visible dialog and otherwise when it is first activated.
void InitialiseDialog(WindowHandle dialog, LParam param) {
    WindowHandle focus = FirstTabStop(dialog);
    LResult result = SendMessage(dialog, WM_INITDIALOG, ToWParam(focus), param);
    // Fetched after the message because the procedure may have destroyed the dialog or the focus
    // control. A zero answer leaves the focus as the procedure set it.
    DialogState* state = DialogOf(dialog);
    if (!state || !result || !focus || !IsWindow(focus))
        return;
    if (IsWindowVisible(dialog))
        SetFocus(focus);
    else
        state->SavedFocus = focus;
}

bool FocusIsInside(WindowHandle dialog) {
    // Climbs from the focused window through its parents, so the dialog itself counts as inside,
    // and so does a window nested within one of its controls.
    for (WindowHandle w = GetFocus(); w; w = GetParent(w))
        if (w == dialog)
            return true;
    return false;
}

// Steps a test queued to answer the coming modal operations. UI thread only.
std::deque<std::function<void()>>& ModalSteps() {
    AssertUiThread("scripted modal steps");
    return Platform().Dialogs.ModalSteps;
}

// Dialog units to pixels; set by the backend when it starts. UI thread only.
double& Scale() {
    return Platform().Dialogs.Scale;
}

} // namespace

LResult DialogWindowProc(WindowHandle dialog, Message message, WParam wParam, LParam lParam) {
    DialogState* state = DialogOf(dialog);
    if (state && state->Proc) {
        LResult result = state->Proc(dialog, message, wParam, lParam);
        // Zero normally means the procedure did not handle the message, and the handling below
        // takes over. WM_INITDIALOG is the exception: its zero is an answer about the focus that
        // InitialiseDialog needs, so it is returned as it is.
        if (message == WM_INITDIALOG || result != 0)
            return result;
    }
    switch (message) {
    case WM_CLOSE:
        // A dialog is not destroyed by its close box: it is asked to cancel.
        PostMessage(dialog, WM_COMMAND, MakeWParam(IDCANCEL, 0), 0);
        return 0;
    case WM_ACTIVATE:
        // The focus comes back to the control that had it when the dialog was
        // last active, or to its first tab stop.
        if (!state)
            return 0;
        // Zero means the dialog is being deactivated. The focus is remembered only if it lies
        // inside, so an earlier remembered control survives when the focus has already moved
        // elsewhere.
        if (wParam == 0) {
            if (FocusIsInside(dialog))
                state->SavedFocus = GetFocus();
        } else if (!FocusIsInside(dialog)) {
            // The remembered control may have been destroyed since, or never set, hence the
            // fallback.
            WindowHandle focus =
                IsWindow(state->SavedFocus) ? state->SavedFocus : FirstTabStop(dialog);
            if (focus)
                SetFocus(focus);
        }
        return 0;
    default:
        return DefaultWindowProc(dialog, message, wParam, lParam);
    }
}

void RunModalLoop(WindowHandle modal, ModalKind kind, const std::function<bool()>& done) {
    // A modal that ended before its loop (EndDialog in WM_INITDIALOG) leaves
    // the script's next step to the next modal.
    if (!IsWindow(modal) || done())
        return;
    // Pushed before the scripted step is posted, so TopModal already names this modal when the
    // step runs.
    ModalStack().push_back(ModalEntry{modal, kind});
    bool scripted = !ModalSteps().empty();
    if (scripted) {
        // One step is taken per modal, and it leaves the queue before it runs: a modal opened by
        // the step itself gets the following step, not the same one again.
        std::function<void()> step = std::move(ModalSteps().front());
        ModalSteps().pop_front();
        PostTask(std::move(step));
    }
    ActiveBackend().ModalStarted(modal, kind, scripted);
    while (IsWindow(modal) && !done()) {
        if (PumpMessage(true) == PumpResult::Quit) {
            // The outer loop must see the quit message too.
            PostQuitMessage(QuitCode());
            // Leaves with the modal possibly not ended; for a dialog, RunModalDialogOfKind then
            // destroys it.
            break;
        }
    }
    auto& stack = ModalStack();
    // Removed by handle instead of popping the last entry, so the right modal goes whatever else
    // is on the stack.
    stack.erase(std::remove_if(stack.begin(), stack.end(),
                               [modal](const ModalEntry& e) { return e.Window == modal; }),
                stack.end());
}

ModalInfo TopModal() {
    auto& stack = ModalStack();
    // Searches from the innermost outwards and passes over entries whose window is already
    // destroyed but whose loop has not yet returned to remove them.
    for (auto it = stack.rbegin(); it != stack.rend(); ++it)
        if (IsWindow(it->Window))
            return ModalInfo{it->Window, it->Kind};
    return ModalInfo{};
}

LResult RunModalDialogOfKind(const DialogTemplate& dialogTemplate, WindowHandle owner,
                             DialogProc proc, LParam param, ModalKind kind) {
    // Climbs out of child controls to the window that holds them: given a button as owner, the
    // window around it is the one disabled and used as the owner.
    WindowHandle ownerTop = owner;
    while (ownerTop && (GetWindowStyle(ownerTop) & WS_CHILD))
        ownerTop = GetParent(ownerTop);
    // Remembers whether this call did the disabling. An owner that was already disabled, say by an
    // outer modal, must stay so when this one ends.
    bool disabledOwner = ownerTop && IsWindowEnabled(ownerTop);
    if (disabledOwner)
        EnableWindow(ownerTop, false);
    WindowHandle dialog = CreateDialogWindow(dialogTemplate, ownerTop, proc, true, kind);
    // The answer when the dialog could not be created or was destroyed before its result could be
    // read.
    LResult result = -1;
    if (dialog) {
        InitialiseDialog(dialog, param);
        // A procedure that calls EndDialog during WM_INITDIALOG has its dialog never shown, and
        // RunModalLoop returns at once.
        DialogState* state = DialogOf(dialog);
        if (state && !state->Ended)
            ShowWindow(dialog, SW_SHOW);
        RunModalLoop(dialog, kind, [dialog] {
            // Looked up on each test because the state goes with the window; a destroyed dialog
            // counts as done.
            DialogState* s = DialogOf(dialog);
            return !s || s->Ended;
        });
        // The result lives in the dialog's state, so it has to be read before the window is
        // destroyed below.
        if (DialogState* s = DialogOf(dialog))
            result = s->Result;
    }
    if (disabledOwner && IsWindow(ownerTop)) {
        // The owner is enabled first and then activated, both while the dialog still exists, so
        // activation is handed over explicitly before the dialog goes.
        EnableWindow(ownerTop, true);
        SetActiveWindow(ownerTop);
    }
    if (IsWindow(dialog))
        DestroyWindowObject(dialog);
    return result;
}

void QueueStep(std::function<void()> step) {
    // First in, first out: the step queued first goes to the first modal that reaches its loop.
    ModalSteps().push_back(std::move(step));
}
bool HasSteps() {
    return !ModalSteps().empty();
}

// CreateDialogWindow creates its windows under this class name, so registration has to come before
// the first dialog.
void RegisterDialogClass() {
    WindowClass dialogClass;
    dialogClass.Name = std::string(DialogClass);
    dialogClass.Proc = DialogWindowProc;
    RegisterWindowClass(dialogClass);
}

Rect CentredDialogWorkArea(WindowHandle owner) {
    const Rect around = CentringArea(owner);
    // The monitor is chosen by the midpoint of the same area DS_CENTER uses, so an owner spanning
    // two monitors counts as being on the one that holds its centre.
    return ActiveBackend().WorkAreaAt(
        Point{around.Left + around.Width() / 2, around.Top + around.Height() / 2});
}

} // namespace detail

using namespace detail;

double UiScale() {
    return Scale();
}
void SetUiScale(double scale) {
    // Anything not above 0.1, including zero, negatives and NaN, falls back to 1.0, so the unit
    // conversions never collapse a dialog to nothing.
    Scale() = scale > 0.1 ? scale : 1.0;
}

int DialogUnitsToPixelsX(int units) {
    // Four horizontal units make 6 pixels at scale 1, and halves round away from zero: 7 units are
    // 10.5, giving 11.
    return static_cast<int>(std::lround(units * 6.0 * Scale() / 4.0));
}
int DialogUnitsToPixelsY(int units) {
    // Eight vertical units make 13 pixels at scale 1: 14 units are 22.75, giving 23.
    return static_cast<int>(std::lround(units * 13.0 * Scale() / 8.0));
}
Rect DialogUnitsToPixels(int x, int y, int width, int height) {
    int left = DialogUnitsToPixelsX(x);
    int top = DialogUnitsToPixelsY(y);
    // The size is rounded by itself and not as a far edge, so equal widths stay equal wherever
    // they sit. At scale 1, x 1 and width 1 give left 2 and right 4, though 2 units alone convert
    // to 3.
    return Rect{left, top, left + DialogUnitsToPixelsX(width), top + DialogUnitsToPixelsY(height)};
}

WindowHandle CreateDialogFromTemplate(const DialogTemplate& dialogTemplate, WindowHandle owner,
                                      DialogProc proc, LParam param) {
    // Unlike the modal path, the owner is used as given and is not disabled, and no loop is run
    // here.
    WindowHandle dialog = CreateDialogWindow(dialogTemplate, owner, proc, false, ModalKind::Dialog);
    if (!dialog)
        return dialog;
    InitialiseDialog(dialog, param);
    DialogState* state = DialogOf(dialog);
    if (IsWindow(dialog) && (dialogTemplate.Style & WS_VISIBLE) && state && !state->Ended)
        ShowWindow(dialog, SW_SHOW);
    // The procedure may have destroyed the dialog while it was being initialised or shown; the
    // caller then gets an empty handle.
    return IsWindow(dialog) ? dialog : WindowHandle{};
}

LResult RunModalDialog(const DialogTemplate& dialogTemplate, WindowHandle owner, DialogProc proc,
                       LParam param) {
    return RunModalDialogOfKind(dialogTemplate, owner, proc, param, ModalKind::Dialog);
}

bool EndDialog(WindowHandle dialog, LResult result) {
    DialogState* state = DialogOf(dialog);
    if (!state)
        return false;
    // Only marks and hides the dialog, so the procedure can go on using it after this call. A
    // modal one is destroyed once its loop sees the mark; a modeless one stays hidden until its
    // user destroys it. A second call replaces the result.
    state->Ended = true;
    state->Result = result;
    ShowWindow(dialog, SW_HIDE);
    return true;
}

WindowHandle GetDialogItem(WindowHandle dialog, int controlId) {
    // Looks at the children GetChildren lists; if two share an id, the first listed is found.
    for (WindowHandle child : GetChildren(dialog))
        if (GetControlId(child) == controlId)
            return child;
    return WindowHandle{};
}

bool SetDialogItemText(WindowHandle dialog, int controlId, std::string_view text) {
    WindowHandle item = GetDialogItem(dialog, controlId);
    return item && SetWindowText(item, text);
}

std::string GetDialogItemText(WindowHandle dialog, int controlId) {
    return GetWindowText(GetDialogItem(dialog, controlId));
}

LResult SendDialogItemMessage(WindowHandle dialog, int controlId, std::uint32_t message,
                              WParam wParam, LParam lParam) {
    WindowHandle item = GetDialogItem(dialog, controlId);
    // A missing control also answers 0, which callers cannot tell from a control that answered 0.
    return item ? SendMessage(item, message, wParam, lParam) : 0;
}

bool IsModalOpen() {
    return static_cast<bool>(TopModal().Window);
}

} // namespace platform
