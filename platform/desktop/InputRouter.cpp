#include "platform/desktop/InputRouter.h"

#include "platform/Controls.h"
#include "platform/Dialog.h"
#include "platform/Messages.h"
#include "platform/UserInput.h"
#include "platform/Window.h"
#include "platform/WindowSystem.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/Edit.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/Trackbar.h"
#include "platform/controls/TreeView.h"
#include "platform/desktop/ControlGeometry.h"
#include "platform/desktop/DialogPainter.h"
#include "platform/desktop/NativeWindows.h"
#include "platform/desktop/ScrollView.h"
#include "platform/desktop/TreeRows.h"

#include <SDL.h>

#include <cmath>
#include <optional>

namespace platform::desktop {
namespace {

struct TrackbarDrag {
    WindowHandle Trackbar{};
    // Where on the thumb the press landed, from its centre along the axis.
    float Grab = 0;
};

// A scroll bar's thumb held with the mouse.
struct ThumbDrag {
    WindowHandle Control{};
    // From the thumb's top edge to the press.
    int Grab = 0;
};

// UI thread only.
struct RouterState {
    TrackbarDrag Drag;
    ThumbDrag Thumb;
};

RouterState& Router() {
    static RouterState state;
    return state;
}

WParam KeysHeld() {
    SDL_Keymod mods = SDL_GetModState();
    WParam keys = 0;
    if (mods & KMOD_SHIFT)
        keys |= MK_SHIFT;
    if (mods & KMOD_CTRL)
        keys |= MK_CONTROL;
    return keys;
}

Point ScreenPoint(const NativeWindow& native, int x, int y) {
    return ClientToScreen(native.Handle, Point{x, y});
}

bool IsClass(const detail::Window* w, std::string_view className) {
    return w && w->ClassName == className;
}

// Hover highlights only matter on menus and open drop-down lists.
bool ShowsHover(const NativeWindow& native) {
    detail::Window* w = detail::FindWindow(native.Handle);
    if (!w)
        return false;
    if (w->ClassName == MenuClass)
        return true;
    for (WindowHandle child : w->Children)
        if (auto* combo = detail::ControlStateOf<detail::ComboBoxState>(child);
            combo && combo->Dropped)
            return true;
    return false;
}

void TrackPointer(NativeWindow& native, int x, int y, bool inside) {
    PointerView& pointer = Pointer();
    PointerView now{native.Handle, Point{x, y}, inside};
    bool changed = pointer.Window != now.Window || pointer.Client != now.Client ||
                   pointer.Inside != now.Inside;
    if (changed && ShowsHover(native))
        native.Dirty = true;
    if (changed && pointer.Window != now.Window)
        if (NativeWindow* old = FindNative(pointer.Window))
            old->Dirty = true;
    pointer = now;
}

bool PressScrollBar(WindowHandle control, const ScrollLayout& layout, Point client);

// The dropped combo box of a window, if one is open.
WindowHandle DroppedCombo(const NativeWindow& native) {
    detail::Window* w = detail::FindWindow(native.Handle);
    if (!w)
        return WindowHandle{};
    for (WindowHandle child : w->Children)
        if (auto* combo = detail::ControlStateOf<detail::ComboBoxState>(child);
            combo && combo->Dropped)
            return child;
    return WindowHandle{};
}

// A press while a drop-down list is open: a row chooses, anything else
// closes the list, as the press is taken by the list.
void PressWithOpenList(WindowHandle combo, Point client) {
    auto* state = detail::ControlStateOf<detail::ComboBoxState>(combo);
    detail::Window* w = detail::FindWindow(combo);
    if (!state || !w)
        return;
    ScrollLayout layout = LayOutComboList(*w, *state, RectInTopLevel(combo),
                                          GetClientRect(TopLevelOf(combo)).Height());
    // The list's own scroll bar keeps it open.
    if (PressScrollBar(combo, layout, client))
        return;
    if (layout.Rows.Contains(client)) {
        int index = layout.First + (client.Y - layout.Rows.Top) / layout.RowHeight;
        if (state->Items.Valid(index)) {
            ChooseComboEntry(combo, index);
            return;
        }
    }
    CloseComboList(combo);
}

void PressTrackbar(WindowHandle trackbar, Point screen, Point client) {
    MouseDown(screen, MouseButton::Left, KeysHeld());
    auto* state = detail::ControlStateOf<detail::TrackbarState>(trackbar);
    if (!state)
        return;
    bool vertical = (GetWindowStyle(trackbar) & TBS_VERT) != 0;
    TrackbarLayout layout = LayOutTrackbar(RectInTopLevel(trackbar), vertical, *state);
    float along = static_cast<float>(vertical ? client.Y : client.X);
    if (layout.Thumb.Contains(client)) {
        float centre = vertical ? (layout.Thumb.Top + layout.Thumb.Bottom) * 0.5f
                                : (layout.Thumb.Left + layout.Thumb.Right) * 0.5f;
        Router().Drag = TrackbarDrag{trackbar, along - centre};
        return;
    }
    float thumbStart = static_cast<float>(vertical ? layout.Thumb.Top : layout.Thumb.Left);
    StepTrackbar(trackbar, along < thumbStart ? TB_PAGEUP : TB_PAGEDOWN);
}

// One drag step for every move that changes the position.
void MoveTrackbarDrag(const NativeWindow& native, Point client) {
    TrackbarDrag& drag = Router().Drag;
    auto* state = detail::ControlStateOf<detail::TrackbarState>(drag.Trackbar);
    if (!state || FindNativeOfTopLevel(drag.Trackbar) != &native) {
        drag = TrackbarDrag{};
        return;
    }
    bool vertical = (GetWindowStyle(drag.Trackbar) & TBS_VERT) != 0;
    TrackbarLayout layout = LayOutTrackbar(RectInTopLevel(drag.Trackbar), vertical, *state);
    float along = static_cast<float>(vertical ? client.Y : client.X) - drag.Grab;
    int position = TrackbarPositionAt(layout, *state, along);
    if (position != state->Position)
        DragTrackbar(drag.Trackbar, position, 1);
}

// The scroll layout of a list box or tree view as it is drawn now.
std::optional<ScrollLayout> ScrollLayoutOf(WindowHandle control) {
    detail::Window* w = detail::FindWindow(control);
    if (!w)
        return std::nullopt;
    Rect r = RectInTopLevel(control);
    if (auto* list = detail::ControlStateOf<detail::ListBoxState>(control))
        return LayOutListBox(*w, *list, r);
    if (auto* combo = detail::ControlStateOf<detail::ComboBoxState>(control))
        return combo->Dropped ? std::optional<ScrollLayout>(LayOutComboList(
                                    *w, *combo, r, GetClientRect(TopLevelOf(control)).Height()))
                              : std::nullopt;
    if (auto* tree = detail::ControlStateOf<detail::TreeViewState>(control))
        return LayOutTreeRows(*w, *tree, Rect{r.Left + 2, r.Top + 2, r.Right - 2, r.Bottom - 2})
            .Scroll;
    return std::nullopt;
}

void Redraw(WindowHandle control) {
    if (NativeWindow* native = FindNativeOfTopLevel(control))
        native->Dirty = true;
}

// A press on a scroll bar: the arrows move one row, the track a page, the
// thumb is held. False when the press was not on the bar.
bool PressScrollBar(WindowHandle control, const ScrollLayout& layout, Point client) {
    if (!layout.HasBar || !layout.Bar.Contains(client))
        return false;
    bool moved = false;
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

void MoveThumbDrag(Point client) {
    ThumbDrag& drag = Router().Thumb;
    std::optional<ScrollLayout> layout = ScrollLayoutOf(drag.Control);
    if (!layout || !layout->HasBar) {
        drag = ThumbDrag{};
        return;
    }
    if (ScrollTo(drag.Control, *layout, FirstForThumbAt(*layout, client.Y - drag.Grab)))
        Redraw(drag.Control);
}

void PressList(WindowHandle list, Point client, bool doubleClick) {
    FocusControl(list);
    auto* state = detail::ControlStateOf<detail::ListBoxState>(list);
    detail::Window* w = detail::FindWindow(list);
    if (!state || !w)
        return;
    ScrollLayout layout = LayOutListBox(*w, *state, RectInTopLevel(list));
    if (PressScrollBar(list, layout, client))
        return;
    const Rect& rows = layout.Rows;
    if (!rows.Contains(client))
        return;
    int index = layout.First + (client.Y - rows.Top) / layout.RowHeight;
    if (!state->Items.Valid(index))
        return;
    if (doubleClick)
        DoubleClickListEntry(list, index);
    else
        SelectListEntry(list, index);
}

void PressTree(WindowHandle tree, Point client, bool doubleClick) {
    FocusControl(tree);
    detail::Window* w = detail::FindWindow(tree);
    auto* state = detail::ControlStateOf<detail::TreeViewState>(tree);
    if (!w || !state)
        return;
    Rect r = RectInTopLevel(tree);
    Rect inner{r.Left + 2, r.Top + 2, r.Right - 2, r.Bottom - 2};
    TreeRowLayout layout = LayOutTreeRows(*w, *state, inner);
    if (PressScrollBar(tree, layout.Scroll, client))
        return;
    TreeItem item = 0;
    bool onButton = false;
    VisitTreeRows(*state, layout, [&](const TreeRow& row) {
        if (!row.Bounds.Contains(client))
            return false;
        int half = ScaledInt(5);
        if ((w->Style & TVS_HASBUTTONS) && row.Node->HasButton() &&
            std::abs(client.X - row.ButtonCentreX) <= half) {
            item = row.Item;
            onButton = true;
        } else if (client.X >= row.TextLeft) {
            item = row.Item;
        }
        return true;
    });
    if (!item)
        return;
    if (onButton) {
        ToggleTreeItem(tree, item);
        return;
    }
    SelectTreeItem(tree, item);
    if (!doubleClick || !IsWindow(tree))
        return;
    // The selection's handler may have changed the tree, or destroyed it.
    auto* now = detail::ControlStateOf<detail::TreeViewState>(tree);
    const detail::TreeNode* node = now ? now->Find(item) : nullptr;
    if (node && node->HasButton())
        ToggleTreeItem(tree, item);
}

// Characters (not bytes) before offset in UTF-8 text.
std::size_t CharactersBefore(std::string_view text, std::size_t offset) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
            ++count;
    return count;
}

// The caret goes where the press landed, by the keys a person would press to
// put it there, so that the press enters the window system as input only.
void PressEdit(WindowHandle edit, NativeWindow& native, Point screen, Point client) {
    // An edit without the focus is drawn from the start of its text.
    bool wasFocused = GetFocus() == edit;
    MouseDown(screen, MouseButton::Left, KeysHeld());
    detail::Window* w = detail::FindWindow(edit);
    auto* state = detail::ControlStateOf<detail::EditState>(edit);
    if (!w || !state || GetFocus() != edit)
        return;
    ImFont* font = FontOf(native);
    Rect r = RectInTopLevel(edit);
    float innerWidth = static_cast<float>(r.Width() - 4 - 2 * EditPadding + 4);
    float scroll = wasFocused ? EditScroll(font, w->Text, state->Caret, innerWidth) : 0.0f;
    float x = static_cast<float>(client.X - (r.Left + 2 + EditPadding - 2)) + scroll;
    std::size_t steps = CharactersBefore(w->Text, TextOffsetAt(font, w->Text, x));
    PressKey(VK_HOME);
    for (std::size_t i = 0; i < steps && GetFocus() == edit; ++i)
        PressKey(VK_RIGHT);
}

int MenuItemAt(const NativeWindow& native, Point client) {
    detail::OpenMenu menu = detail::CurrentOpenMenu();
    if (menu.Window != native.Handle || !menu.Items)
        return -1;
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

bool IsMenuNative(const NativeWindow& native) {
    return IsClass(detail::FindWindow(native.Handle), MenuClass);
}

bool ButtonDown(NativeWindow& native, const SDL_MouseButtonEvent& e) {
    Point client{e.x, e.y};
    Point screen = ScreenPoint(native, e.x, e.y);
    MouseButton button = e.button == SDL_BUTTON_RIGHT ? MouseButton::Right : MouseButton::Left;
    if (e.button != SDL_BUTTON_LEFT && e.button != SDL_BUTTON_RIGHT)
        return false;
    if (IsMenuNative(native))
        return true; // an item is chosen when the button comes up
    if (WindowHandle combo = DroppedCombo(native)) {
        if (button == MouseButton::Left)
            PressWithOpenList(combo, client);
        else
            CloseComboList(combo);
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
    if (target->ClassName == TrackbarClass)
        PressTrackbar(hit, screen, client);
    else if (target->ClassName == ComboBoxClass) {
        FocusControl(hit);
        if (ComboIsDropped(hit))
            CloseComboList(hit);
        else
            OpenComboList(hit);
    } else if (target->ClassName == ListBoxClass)
        PressList(hit, client, doubleClick);
    else if (target->ClassName == TreeViewClass)
        PressTree(hit, client, doubleClick);
    else if (target->ClassName == EditClass)
        PressEdit(hit, native, screen, client);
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
        Router().Drag = TrackbarDrag{};
        Router().Thumb = ThumbDrag{};
    }
    if (IsMenuNative(native)) {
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
    TrackPointer(native, e.x, e.y, client.Contains(Point{e.x, e.y}));
    if (Router().Drag.Trackbar) {
        MoveTrackbarDrag(native, Point{e.x, e.y});
        return true;
    }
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
    if (WindowHandle combo = DroppedCombo(native)) {
        std::optional<ScrollLayout> layout = ScrollLayoutOf(combo);
        if (layout && ScrollBy(combo, *layout, -notches * WheelRows))
            Redraw(combo);
        return true;
    }
    WindowHandle hit =
        detail::HitTestForMouse(ScreenPoint(native, pointer.Client.X, pointer.Client.Y));
    detail::Window* target = detail::FindWindow(hit);
    if (!target || (target->ClassName != ListBoxClass && target->ClassName != TreeViewClass) ||
        !IsWindowEnabled(TopLevelOf(hit)))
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
    default:
        return 0;
    }
}

bool KeyDown(const SDL_KeyboardEvent& e) {
    WParam key = VirtualKeyOf(e.keysym.sym);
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

bool TextInput(const SDL_TextInputEvent& e) {
    WindowHandle focus = GetFocus();
    if (!focus || GetWindowClassName(focus) != EditClass)
        return false;
    TypeText(focus, e.text);
    return true;
}

bool WindowEvent(NativeWindow& native, const SDL_WindowEvent& e) {
    WindowHandle h = native.Handle;
    switch (e.event) {
    case SDL_WINDOWEVENT_CLOSE:
        CloseWindowByUser(h);
        return true;
    case SDL_WINDOWEVENT_MOVED: {
        Point origin = ClientToScreen(h, Point{0, 0});
        if (IsWindowMinimized(h) || (origin.X == e.data1 && origin.Y == e.data2))
            return false;
        Rect insets = FrameInsets(GetWindowStyle(h), GetWindowExStyle(h));
        MoveWindowByUser(h, e.data1 - insets.Left, e.data2 - insets.Top);
        return true;
    }
    case SDL_WINDOWEVENT_SIZE_CHANGED: {
        Rect client = GetClientRect(h);
        native.Dirty = true;
        if (IsWindowMinimized(h) || (client.Width() == e.data1 && client.Height() == e.data2))
            return false;
        ResizeClientByUser(h, e.data1, e.data2);
        return true;
    }
    case SDL_WINDOWEVENT_MINIMIZED:
        if (IsWindowMinimized(h))
            return false;
        MinimizeWindowByUser(h);
        return true;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
        native.Dirty = true;
        if (!IsWindowMinimized(h))
            return false;
        RestoreWindowByUser(h);
        return true;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SHOWN:
        native.Dirty = true;
        return false;
    case SDL_WINDOWEVENT_LEAVE:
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
        if (NativeWindow* native = FindNativeBySdlId(event.button.windowID))
            return ButtonDown(*native, event.button);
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

void ResetInputRouter() {
    Router() = RouterState{};
}

} // namespace platform::desktop
