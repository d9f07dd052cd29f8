#include "textures/TexturePage.h"

#include "platform/Controls.h"
#include "platform/Dialog.h"
#include "platform/Messages.h"
#include "platform/Window.h"
#include "resources/TexturePageTemplate.h"
#include "textures/Texture.h"
#include "textures/TextureList.h"
#include "textures/TextureLoading.h"

using namespace platform;
using namespace texturepage;

namespace {

LParam DatumOf(const Texture* texture) {
    return reinterpret_cast<LParam>(texture);
}

WindowHandle ListOf(WindowHandle page) {
    return GetDialogItem(page, TextureListBox);
}

// The name box shows the selected texture's name, or is empty and disabled.
void UpdateDetails(WindowHandle page) {
    const WindowHandle nameField = GetDialogItem(page, NameField);
    const Texture* texture = SelectedListTexture(ListOf(page));
    SetWindowText(nameField, texture ? texture->Name : "");
    EnableWindow(nameField, texture != nullptr);
}

// The file dialog and the load's message boxes have no owner, and their loop
// keeps dispatching: while a load waits on them, the editor (this page and the
// hierarchy window that owns it) takes no input, so nothing can close the page
// or unload the texture being loaded.
class EditorHeldOff {
  public:
    explicit EditorHeldOff(WindowHandle page)
        : Page(page), Owner(GetOwner(page)), Focus(GetFocus()) {
        PageWasEnabled = EnableWindow(Page, false) == false;
        OwnerWasEnabled = Owner && EnableWindow(Owner, false) == false;
    }
    ~EditorHeldOff() {
        if (OwnerWasEnabled && IsWindow(Owner))
            EnableWindow(Owner, true);
        if (PageWasEnabled && IsWindow(Page))
            EnableWindow(Page, true);
        // Disabling took the focus; it goes back where it was.
        if (Focus && IsWindow(Focus) && !GetFocus())
            SetFocus(Focus);
    }
    EditorHeldOff(const EditorHeldOff&) = delete;
    EditorHeldOff& operator=(const EditorHeldOff&) = delete;

  private:
    WindowHandle Page;
    WindowHandle Owner;
    WindowHandle Focus;
    bool PageWasEnabled = false;
    bool OwnerWasEnabled = false;
};

// A new texture stays in the library even when its load fails or is
// cancelled, as an "Unnamed" texture without pixels.
template <typename Load> void LoadNewTexture(WindowHandle page, Load&& load) {
    auto* texture = new Texture; // appended to TextureList, which owns it
    {
        const EditorHeldOff heldOff(page);
        load(*texture);
    }
    FillTextureList(ListOf(page));
    SelectTextureInList(ListOf(page), texture);
    UpdateDetails(page);
}

void Unload(WindowHandle page) {
    if (Texture* texture = SelectedListTexture(ListOf(page))) {
        UnloadTexture(texture);
        delete texture;
    }
    FillTextureList(ListOf(page));
    UpdateDetails(page);
}

// The refill leaves the list without a selection while the name box keeps
// the typed text.
void Rename(WindowHandle page) {
    Texture* texture = SelectedListTexture(ListOf(page));
    if (!texture)
        return;
    texture->Name = GetDialogItemText(page, NameField);
    FillTextureList(ListOf(page));
}

LResult OnCommand(WindowHandle page, WParam wParam) {
    const int id = LowWord(wParam);
    const std::uint32_t code = HighWord(wParam);
    if (id == LoadFromClipboardButton && code == BN_CLICKED)
        LoadNewTexture(page, [](Texture& texture) { LoadTextureFromClipboard(texture); });
    else if (id == LoadFromFileButton && code == BN_CLICKED)
        LoadNewTexture(page, [](Texture& texture) { LoadTextureFromFile(texture); });
    else if (id == UnloadButton && code == BN_CLICKED)
        Unload(page);
    else if (id == TextureListBox && code == LBN_SELCHANGE)
        UpdateDetails(page);
    else if (id == NameField && code == EN_KILLFOCUS)
        Rename(page);
    return 1;
}

} // namespace

WindowHandle CreateTexturePage(WindowHandle owner) {
    return CreateDialogFromTemplate(TexturePageTemplate(), owner, TexturePageProc, 0);
}

LResult TexturePageProc(WindowHandle page, Message message, WParam wParam, LParam lParam) {
    switch (message) {
    case WM_INITDIALOG:
        FillTextureList(ListOf(page));
        SendMessage(page, WM_COMMAND, MakeWParam(TextureListBox, LBN_SELCHANGE),
                    ToLParam(ListOf(page)));
        return 0;
    case WM_DESTROY:
        return 1;
    case WM_COMMAND:
        return OnCommand(page, wParam);
    default:
        return 0;
    }
}

void FillTextureList(WindowHandle list) {
    ListResetContent(list);
    for (const Texture* texture = TextureList; texture; texture = texture->Next) {
        const int index = ListAddString(list, texture->Name);
        ListSetItemData(list, index, DatumOf(texture));
    }
}

void SelectTextureInList(WindowHandle list, const Texture* texture) {
    for (int index = ListGetCount(list) - 1; index >= 0; --index) {
        if (ListGetItemData(list, index) == DatumOf(texture)) {
            ListSetCurSel(list, index);
            return;
        }
    }
    ListSetCurSel(list, -1);
}

Texture* SelectedListTexture(WindowHandle list) {
    const int index = ListGetCurSel(list);
    if (index < 0)
        return nullptr;
    return FindTexture(reinterpret_cast<const Texture*>(ListGetItemData(list, index)));
}
