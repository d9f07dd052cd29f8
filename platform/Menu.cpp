// Popup menus: item lists, and an open menu shown as a window of its own.
#include "platform/Menu.h"

#include "platform/Check.h"
#include "platform/Dialog.h"
#include "platform/Messages.h"
#include "platform/PlatformState.h"
#include "platform/UserInput.h"
#include "platform/Window.h"
#include "platform/WindowSystem.h"

#include <algorithm>
#include <map>

namespace platform {
namespace detail {
namespace {

// Every menu and the open one belong to the UI thread.
std::map<MenuHandle, std::vector<MenuItem>>& Menus() {
    AssertUiThread("menus");
    return Platform().Menus.Menus;
}

// The menu open now. UI thread only.
OpenMenuState& Open() {
    return Platform().Menus.Open;
}

// Closing does not destroy the window here. It only marks the menu done, so that the loop in
// TrackPopupMenu ends and that function destroys the window itself.
LResult MenuWindowProc(WindowHandle window, Message message, WParam wParam, LParam lParam) {
    if (message == WM_CLOSE) {
        DismissMenu();
        return 0;
    }
    return DefaultWindowProc(window, message, wParam, lParam);
}

// Item rows are one text line high, separators a third of that.
constexpr int ItemHeight = 20;
constexpr int SeparatorHeight = 8;
constexpr int MenuWidth = 150;

} // namespace

// Items are pointed to, not copied: the pointer survives the making of other menus, since map
// nodes stay put, but not DestroyMenu. It is null when the menu is gone while its window still
// stands.
OpenMenu CurrentOpenMenu() {
    if (!Open().Window || !IsWindow(Open().Window))
        return OpenMenu{};
    auto it = Menus().find(Open().Menu);
    return OpenMenu{Open().Window, Open().Menu, it == Menus().end() ? nullptr : &it->second};
}

} // namespace detail

using namespace detail;

MenuHandle CreatePopupMenu() {
    // The counter is kept in the lasting state, apart from the menus themselves.
    MenuHandle handle = Lasting().NextMenu++;
    Menus()[handle];
    return handle;
}

// An open menu is dismissed first so that its nested loop ends; TrackPopupMenu does not use its
// iterator again after that loop.
bool DestroyMenu(MenuHandle menu) {
    if (Open().Menu == menu && Open().Window)
        DismissMenu();
    return Menus().erase(menu) != 0;
}

bool IsMenu(MenuHandle menu) {
    return Menus().count(menu) != 0;
}

bool AppendMenuItem(MenuHandle menu, std::uint32_t flags, int id, std::string_view text) {
    auto it = Menus().find(menu);
    if (it == Menus().end())
        return false;
    it->second.push_back(MenuItem{flags, (flags & MF_SEPARATOR) ? 0 : id, std::string(text)});
    return true;
}

int GetMenuItemCount(MenuHandle menu) {
    auto it = Menus().find(menu);
    return it == Menus().end() ? -1 : static_cast<int>(it->second.size());
}

int TrackPopupMenu(MenuHandle menu, std::uint32_t flags, int x, int y, WindowHandle owner) {
    auto it = Menus().find(menu);
    // One menu is open at a time; a second call made from within the nested loop returns 0 at
    // once.
    if (it == Menus().end() || Open().Window)
        return 0;
    WindowClass menuClass;
    menuClass.Name = std::string(MenuClass);
    menuClass.Proc = MenuWindowProc;
    RegisterWindowClass(menuClass);

    double scale = UiScale();
    // Four units are added to the rows: three items and a separator give 4 + 3 * 20 + 8 = 72
    // units, 144 pixels at a scale of 2.
    int height = 4;
    for (const MenuItem& item : it->second)
        height += (item.Flags & MF_SEPARATOR) ? SeparatorHeight : ItemHeight;
    WindowCreateInfo info;
    info.ClassName = std::string(MenuClass);
    info.Style = WS_POPUP | WS_BORDER;
    info.ExStyle = WS_EX_TOPMOST | WS_EX_TOOLWINDOW;
    info.X = x;
    info.Y = y;
    info.Width = static_cast<int>(MenuWidth * scale);
    info.Height = static_cast<int>(height * scale);
    info.Parent = owner;
    Open() = OpenMenuState{};
    Open().Menu = menu;
    WindowHandle window = CreateWindowObject(info);
    if (!window) {
        Open() = OpenMenuState{};
        return 0;
    }
    Open().Window = window;
    ShowWindow(window, SW_SHOWNOACTIVATE);
    RunModalLoop(window, ModalKind::Menu, [] { return Open().Done; });
    // The choice is copied out before the state is reset, and the state is reset before the window
    // is destroyed, so code run by the destruction finds no open menu.
    bool picked = Open().Done && Open().Picked;
    int chosen = picked ? Open().Chosen : 0;
    Open() = OpenMenuState{};
    if (IsWindow(window))
        DestroyWindowObject(window);
    if (flags & TPM_RETURNCMD)
        return chosen;
    if (!picked)
        return 0;
    PostMessage(owner, WM_COMMAND, MakeWParam(chosen, 0), 0);
    return 1;
}

void ChooseMenuItemByText(std::string_view text) {
    if (!Open().Window || Open().Done)
        return;
    auto it = Menus().find(Open().Menu);
    if (it == Menus().end())
        return;
    // The first item with exactly this text decides; the search ends there even if ChooseMenuItem
    // then refuses it as grayed.
    for (const MenuItem& item : it->second) {
        if (!(item.Flags & MF_SEPARATOR) && item.Text == text) {
            ChooseMenuItem(item.Id);
            return;
        }
    }
}

void ChooseMenuItem(int id) {
    if (!Open().Window || Open().Done)
        return;
    auto it = Menus().find(Open().Menu);
    if (it == Menus().end())
        return;
    // Separators are stored with id 0, so without the flag test an id of 0 would match one.
    bool present = std::any_of(it->second.begin(), it->second.end(), [id](const MenuItem& item) {
        return !(item.Flags & (MF_SEPARATOR | MF_GRAYED)) && item.Id == id;
    });
    if (!present)
        return;
    Open().Chosen = id;
    Open().Picked = true;
    // Done is what ends the nested loop. Once it is set, later choices and dismissals are ignored,
    // so the first answer stands.
    Open().Done = true;
}

void DismissMenu() {
    if (!Open().Window || Open().Done)
        return;
    Open().Chosen = 0;
    Open().Done = true;
}

} // namespace platform
