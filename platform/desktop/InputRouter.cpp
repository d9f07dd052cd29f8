#include "platform/desktop/InputRouter.h"

#include "platform/Controls.h"
#include "platform/Dialog.h"
#include "platform/Messages.h"
#include "platform/UserInput.h"
#include "platform/Window.h"
#include "platform/WindowSystem.h"
#include "platform/desktop/ControlGeometry.h"
#include "platform/desktop/DesktopState.h"
#include "platform/desktop/DialogPainter.h"
#include "platform/desktop/NativeWindows.h"
#include "platform/desktop/ScrollView.h"
#include "platform/desktop/views/Views.h"

#include <SDL.h>

#include <cmath>
#include <optional>

namespace platform::desktop {
namespace {

// The drags. UI thread only.
RouterState& Router() {
    return Desktop().Router;
}

} // namespace

WParam KeysHeld() {
    SDL_Keymod mods = SDL_GetModState();
    WParam keys = 0;
    if (mods & KMOD_SHIFT)
        keys |= MK_SHIFT;
    if (mods & KMOD_CTRL)
        keys |= MK_CONTROL;
    if (mods & KMOD_ALT)
        keys |= MK_ALT;
    return keys;
}

namespace {

Point ScreenPoint(const NativeWindow& native, int x, int y) {
    return ClientToScreen(native.Handle, Point{x, y});
}

// The control of a window that takes all of the window's presses and wheel
// turns now (an open drop-down list), if one does.
WindowHandle ControlTakingWindowInput(const NativeWindow& native) {
    detail::Window* w = detail::FindWindow(native.Handle);
    if (!w)
        return WindowHandle{};
    for (WindowHandle child : w->Children) {
        const detail::Window* c = detail::FindWindow(child);
        const ControlView* view = c ? ViewOf(*c) : nullptr;
        if (view && view->TakesWindowInput && view->PressInWindow && view->TakesWindowInput(*c))
            return child;
    }
    return WindowHandle{};
}

// Hover highlights only matter on menus and where a control takes the
// window's input.
bool ShowsHover(const NativeWindow& native) {
    if (!detail::FindWindow(native.Handle))
        return false;
    return IsMenuWindow(native.Handle) || ControlTakingWindowInput(native);
}

void TrackPointer(NativeWindow& native, int x, int y, bool inside) {
    PointerView& pointer = Pointer();
    PointerView now{native.Handle, Point{x, y}, inside};
    // A move that changes nothing must not cause a repaint, and one that does repaints only a
    // window with highlights to update.
    bool changed = pointer.Window != now.Window || pointer.Client != now.Client ||
                   pointer.Inside != now.Inside;
    if (changed && ShowsHover(native))
        native.Dirty = true;
    // The window the pointer came from is drawn again to drop its highlight. It is looked up by
    // handle, since it may be gone by now.
    if (changed && pointer.Window != now.Window)
        if (NativeWindow* old = FindNative(pointer.Window))
            old->Dirty = true;
    // Stored last, because the comparisons above need the previous place.
    pointer = now;
}

// The held control's view follows a move in the native window it lies in.
void MoveHeld(NativeWindow& native, Point client) {
    HeldControl& held = Router().Held;
    const detail::Window* w = detail::FindWindow(held.Control);
    const ControlView* view = w ? ViewOf(*w) : nullptr;
    // The hold ends when the control or its view's Hold is gone, and also when the move came in a
    // different native window from the control's.
    if (!view || !view->Hold || FindNativeOfTopLevel(held.Control) != &native) {
        held = HeldControl{};
        return;
    }
    view->Hold(HoldInput{held.Control, &native, client, held.Grab});
}

// The rows of a control as it is drawn now; none when it shows none.
std::optional<ScrollLayout> ScrollLayoutOf(WindowHandle control) {
    detail::Window* w = detail::FindWindow(control);
    const ControlView* view = w ? ViewOf(*w) : nullptr;
    if (!view || !view->Rows)
        return std::nullopt;
    // The layout is worked out anew on each call, without a font when the control has no native
    // window.
    NativeWindow* native = FindNativeOfTopLevel(control);
    return view->Rows(LayoutInputOf(*w, native ? FontOf(*native) : nullptr));
}

} // namespace

void HoldControl(WindowHandle control, float grab) {
    Router().Held = HeldControl{control, grab};
}

// Only marks the window; PaintIfDirty does the drawing later. A control without a native window is
// left alone.
void Redraw(WindowHandle control) {
    if (NativeWindow* native = FindNativeOfTopLevel(control))
        native->Dirty = true;
}

// True for a press anywhere on the bar, even if no row moved, so that the caller does not take it
// for a press on a row.
bool PressScrollBar(WindowHandle control, const ScrollLayout& layout, Point client) {
    if (!layout.HasBar || !layout.Bar.Contains(client))
        return false;
    bool moved = false;
    // The arrows must be tested before the track: the track tests compare only heights, and the up
    // arrow lies above the thumb as well. With 10 rows visible, a press above the thumb moves by
    // -10 and one below it by 10.
    if (layout.UpArrow.Contains(client))
        moved = ScrollBy(control, layout, -1);
    else if (layout.DownArrow.Contains(client))
        moved = ScrollBy(control, layout, 1);
    else if (layout.Thumb.Contains(client))
        Router().Thumb = ThumbDrag{control, client.Y - layout.Thumb.Top};
    else if (client.Y < layout.Thumb.Top)
        moved = ScrollBy(control, layout, -layout.Visible);
    else if (client.Y >= layout.Thumb.Bottom)
        moved = ScrollBy(control, layout, layout.Visible);
    if (moved)
        Redraw(control);
    return true;
}

namespace {

void MoveThumbDrag(Point client) {
    ThumbDrag& drag = Router().Thumb;
    // Asked for at every move, as the rows may have changed since the press; the drag ends once
    // there is no bar.
    std::optional<ScrollLayout> layout = ScrollLayoutOf(drag.Control);
    if (!layout || !layout->HasBar) {
        drag = ThumbDrag{};
        return;
    }
    // Subtracting the grab keeps the thumb from jumping to the pointer. Pressed at 46 with its top
    // at 40, the grab is 6, and a move to 66 asks for the first row that puts the top at 60.
    if (ScrollTo(drag.Control, *layout, FirstForThumbAt(*layout, client.Y - drag.Grab)))
        Redraw(drag.Control);
}

// The item's id, or -1 for a separator, a greyed item, a place past the last row, or a window that
// is not the open menu. Only the height is compared; ButtonUp checks that the point is inside the
// menu.
int MenuItemAt(const NativeWindow& native, Point client) {
    detail::OpenMenu menu = detail::CurrentOpenMenu();
    if (menu.Window != native.Handle || !menu.Items)
        return -1;
    // Row tops add up from scaled heights. If items came to 20 and separators to 8, then after one
    // of each the third row would cover 28 to 47.
    int y = 0;
    for (const detail::MenuItem& item : *menu.Items) {
        bool separator = (item.Flags & MF_SEPARATOR) != 0;
        int height = ScaledInt(separator ? MenuSeparatorHeight : MenuItemHeight);
        if (client.Y >= y && client.Y < y + height)
            return separator || (item.Flags & MF_GRAYED) ? -1 : item.Id;
        y += height;
    }
    return -1;
}

// The window a fresh press fell in. SDL grabs the pointer for the window
// with the keyboard focus while a button is down, and under load that grab
// now and then outlives the drag that took it: the X server then hands the
// next click to the dragged window, at a point outside it, though the
// pointer is over another of our windows. A press with no other button held
// belongs to the window under the pointer; its point is moved to that
// window's client area.
NativeWindow& WindowUnderPress(NativeWindow& native, SDL_MouseButtonEvent& e) {
    if (GetClientRect(native.Handle).Contains(Point{e.x, e.y}))
        return native;
    if ((SDL_GetMouseState(nullptr, nullptr) & ~SDL_BUTTON(e.button)) != 0)
        return native; // a drag that goes on outside its window
    const Point screen = ScreenPoint(native, e.x, e.y);
    NativeWindow* under = FindNativeOfTopLevel(detail::HitTestForMouse(screen));
    if (!under || under == &native)
        return native;
    const Point client = ScreenToClient(under->Handle, screen);
    e.x = client.X;
    e.y = client.Y;
    return *under;
}

bool ButtonDown(NativeWindow& native, const SDL_MouseButtonEvent& e) {
    Point client{e.x, e.y};
    Point screen = ScreenPoint(native, e.x, e.y);
    MouseButton button = e.button == SDL_BUTTON_RIGHT ? MouseButton::Right : MouseButton::Left;
    if (e.button != SDL_BUTTON_LEFT && e.button != SDL_BUTTON_RIGHT)
        return false;
    if (IsMenuWindow(native.Handle))
        return true; // an item is chosen when the button comes up
    if (WindowHandle taker = ControlTakingWindowInput(native)) {
        ViewOf(*detail::FindWindow(taker))->PressInWindow(taker, client, button);
        return true;
    }
    if (button == MouseButton::Right || detail::CurrentOpenMenu().Window) {
        MouseDown(screen, button, KeysHeld());
        return true;
    }
    WindowHandle hit = detail::HitTestForMouse(screen);
    detail::Window* target = detail::FindWindow(hit);
    // Input to a disabled window only beeps, which MouseDown does.
    if (!target || !target->IsChild() || !IsWindowEnabled(TopLevelOf(hit))) {
        MouseDown(screen, button, KeysHeld());
        return true;
    }
    // Clicks pair up as on any desktop: a third quick click is a single one again.
    bool doubleClick = e.clicks >= 2 && e.clicks % 2 == 0;
    if (const ControlView* view = ViewOf(*target); view && view->Press)
        view->Press(PressInput{hit, &native, screen, client, doubleClick, e.clicks});
    else
        MouseDown(screen, button, KeysHeld());
    return true;
}

bool ButtonUp(NativeWindow& native, const SDL_MouseButtonEvent& e) {
    Point screen = ScreenPoint(native, e.x, e.y);
    if (e.button != SDL_BUTTON_LEFT && e.button != SDL_BUTTON_RIGHT)
        return false;
    MouseButton button = e.button == SDL_BUTTON_RIGHT ? MouseButton::Right : MouseButton::Left;
    if (button == MouseButton::Left) {
        Router().Held = HeldControl{};
        Router().Thumb = ThumbDrag{};
    }
    if (IsMenuWindow(native.Handle)) {
        int id = MenuItemAt(native, Point{e.x, e.y});
        if (id >= 0 && GetClientRect(native.Handle).Contains(Point{e.x, e.y}))
            ChooseMenuItem(id);
        return true;
    }
    MouseUp(screen, button, KeysHeld());
    return true;
}

bool Motion(NativeWindow& native, const SDL_MouseMotionEvent& e) {
    Rect client = GetClientRect(native.Handle);
    // Recorded before the drag branches return, so that the wheel and hover stay right during a
    // drag.
    TrackPointer(native, e.x, e.y, client.Contains(Point{e.x, e.y}));
    if (Router().Held.Control) {
        MoveHeld(native, Point{e.x, e.y});
        return true;
    }
    // Unlike a held control, a thumb drag survives moves in another window; they are swallowed and
    // it goes on when the pointer is back.
    if (Router().Thumb.Control) {
        if (FindNativeOfTopLevel(Router().Thumb.Control) == &native)
            MoveThumbDrag(Point{e.x, e.y});
        return true;
    }
    MouseMoveTo(ScreenPoint(native, e.x, e.y), KeysHeld());
    return true;
}

// Rows a notch of the mouse wheel moves.
constexpr int WheelRows = 3;

// The wheel scrolls the list box or tree view under the pointer, as far as
// it can, and nothing else; the selection stays.
bool Wheel(NativeWindow& native, const SDL_MouseWheelEvent& e) {
    int notches = e.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.y : e.y;
    const PointerView& pointer = Pointer();
    if (notches == 0 || pointer.Window != native.Handle || !pointer.Inside)
        return false;
    if (detail::CurrentOpenMenu().Window)
        return false;
    // An open drop-down list takes the wheel wherever the pointer is.
    if (WindowHandle taker = ControlTakingWindowInput(native)) {
        std::optional<ScrollLayout> layout = ScrollLayoutOf(taker);
        if (layout && ScrollBy(taker, *layout, -notches * WheelRows))
            Redraw(taker);
        return true;
    }
    WindowHandle hit =
        detail::HitTestForMouse(ScreenPoint(native, pointer.Client.X, pointer.Client.Y));
    if (!detail::FindWindow(hit) || !IsWindowEnabled(TopLevelOf(hit)))
        return false;
    std::optional<ScrollLayout> layout = ScrollLayoutOf(hit);
    if (!layout)
        return false;
    // Wheel up (away from the user) shows the rows above.
    if (ScrollBy(hit, *layout, -notches * WheelRows))
        Redraw(hit);
    return true;
}

WParam VirtualKeyOf(SDL_Keycode key) {
    switch (key) {
    case SDLK_TAB:
        return VK_TAB;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return VK_RETURN;
    case SDLK_ESCAPE:
        return VK_ESCAPE;
    case SDLK_BACKSPACE:
        return VK_BACK;
    case SDLK_DELETE:
        return VK_DELETE;
    case SDLK_LEFT:
        return VK_LEFT;
    case SDLK_RIGHT:
        return VK_RIGHT;
    case SDLK_UP:
        return VK_UP;
    case SDLK_DOWN:
        return VK_DOWN;
    case SDLK_HOME:
        return VK_HOME;
    case SDLK_END:
        return VK_END;
    case SDLK_PAGEUP:
        return VK_PRIOR;
    case SDLK_PAGEDOWN:
        return VK_NEXT;
    default:
        return 0;
    }
}

// A letter or digit held with Ctrl (a shortcut) or Alt (a mnemonic) is a
// key, a letter its capital; without them it is typed text, which arrives as
// text input.
WParam ShortcutKeyOf(SDL_Keycode key) {
    if ((KeysHeld() & (MK_CONTROL | MK_ALT)) == 0)
        return 0;
    if (key >= SDLK_a && key <= SDLK_z)
        return static_cast<WParam>('A' + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9 && (KeysHeld() & MK_ALT) != 0)
        return static_cast<WParam>('0' + (key - SDLK_0));
    return 0;
}

// A digit alone is a key too where the focused window takes no typed text
// (the view, a button, the tree); in a field it arrives only as text. A
// letter alone is a key only in a top-level window that is no dialog (the
// view): in a dialog a letter arrives as text, where a message box takes it
// as its buttons' mnemonic.
WParam PlainKeyOf(SDL_Keycode key) {
    if ((KeysHeld() & (MK_CONTROL | MK_ALT)) != 0)
        return 0;
    const detail::Window* w = detail::FindWindow(GetFocus());
    if (w && w->Class->TextTyped)
        return 0;
    if (key >= SDLK_0 && key <= SDLK_9)
        return static_cast<WParam>('0' + (key - SDLK_0));
    if (key >= SDLK_a && key <= SDLK_z && w && !w->IsChild() && !w->Dialog)
        return static_cast<WParam>('A' + (key - SDLK_a));
    return 0;
}

bool KeyDown(const SDL_KeyboardEvent& e) {
    WParam key = VirtualKeyOf(e.keysym.sym);
    if (!key)
        key = ShortcutKeyOf(e.keysym.sym);
    if (!key)
        key = PlainKeyOf(e.keysym.sym);
    if (!key)
        return false;
    if (detail::CurrentOpenMenu().Window) {
        if (key == VK_ESCAPE)
            DismissMenu();
        return true;
    }
    PressKey(key, KeysHeld());
    return true;
}

// Typed text reaches the window system only where the focused window's class
// takes text.
bool TextInput(const SDL_TextInputEvent& e) {
    // Alt with a letter was a mnemonic's key, not text for the field.
    if (KeysHeld() & MK_ALT)
        return true;
    const detail::Window* w = detail::FindWindow(GetFocus());
    if (!w)
        return false;
    // A window that takes no text may still hear a letter (a message box's
    // mnemonic); the event stays unhandled for the rest of the screen.
    const bool takesText = w->Class->TextTyped != nullptr;
    TypeIntoFocus(e.text);
    return takesText;
}

bool WindowEvent(NativeWindow& native, const SDL_WindowEvent& e) {
    WindowHandle h = native.Handle;
    switch (e.event) {
    case SDL_WINDOWEVENT_CLOSE:
        CloseWindowByUser(h);
        return true;
    // Moves, resizes, minimising and restoring are taken by the window
    // manager's own path before events reach here.
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SHOWN:
        // The contents may be lost or never drawn, so a repaint is due though no state changed.
        // False is returned because the window system is told nothing.
        native.Dirty = true;
        return false;
    case SDL_WINDOWEVENT_LEAVE:
        // The last place is kept and only Inside is cleared, which removes the highlight and makes
        // Wheel ignore the window.
        TrackPointer(native, Pointer().Client.X, Pointer().Client.Y, false);
        return false;
    default:
        return false;
    }
}

} // namespace

bool RouteEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_WINDOWEVENT:
        if (NativeWindow* native = FindNativeBySdlId(event.window.windowID))
            return WindowEvent(*native, event.window);
        return false;
    case SDL_MOUSEMOTION:
        if (NativeWindow* native = FindNativeBySdlId(event.motion.windowID))
            return Motion(*native, event.motion);
        return false;
    case SDL_MOUSEBUTTONDOWN:
        if (NativeWindow* native = FindNativeBySdlId(event.button.windowID)) {
            SDL_MouseButtonEvent press = event.button;
            NativeWindow& where = WindowUnderPress(*native, press);
            return ButtonDown(where, press);
        }
        return false;
    case SDL_MOUSEBUTTONUP:
        if (NativeWindow* native = FindNativeBySdlId(event.button.windowID))
            return ButtonUp(*native, event.button);
        return false;
    case SDL_MOUSEWHEEL:
        if (NativeWindow* native = FindNativeBySdlId(event.wheel.windowID))
            return Wheel(*native, event.wheel);
        return false;
    case SDL_KEYDOWN:
        return KeyDown(event.key);
    case SDL_TEXTINPUT:
        return TextInput(event.text);
    default:
        return false;
    }
}

} // namespace platform::desktop
