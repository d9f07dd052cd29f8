#include "ui/HierarchyWindow.h"

#include "document/ObjectKinds.h"
#include "document/SceneReplaced.h"
#include "input/MidiInputDevice.h"
#include "input/MidiSourcesPage.h"
#include "input/WaveInputDevice.h"
#include "input/WaveSourcesPage.h"
#include "platform/Controls.h"
#include "platform/Dialog.h"
#include "platform/Menu.h"
#include "platform/Messages.h"
#include "platform/Sound.h"
#include "platform/Window.h"
#include "resources/AboutBitmap.h"
#include "resources/HierarchyWindowTemplate.h"
#include "resources/Icon.h"
#include "scene/Effect.h"
#include "scene/Modifier.h"
#include "scene/PageDialogProc.h"
#include "scene/Presets.h"
#include "scene/Surface.h"
#include "textures/MemoryBudget.h"
#include "textures/TexturePage.h"
#include "ui/AboutBox.h"
#include "ui/ObjectMenus.h"
#include "ui/PresetList.h"
#include "ui/PresetSettingsPage.h"
#include "ui/SceneCommands.h"
#include "ui/Selection.h"

using namespace platform;
using namespace hierarchywindow;

namespace {

WindowHandle TreeOf(WindowHandle window) {
    return GetDialogItem(window, Tree);
}

void ClearSelection() {
    SelectedSurface = nullptr;
    SelectedEffect = nullptr;
    SelectedModifier = nullptr;
    SelectedItem = 0;
}

// The selected object while it is still part of the scene, else null.
SceneObject* RememberedObject() {
    if (SelectedModifier && EffectOfModifier(SelectedModifier))
        return SelectedModifier;
    if (SelectedEffect && SurfaceOfEffect(SelectedEffect))
        return SelectedEffect;
    for (Surface* surface = SurfaceList; surface; surface = surface->Next)
        if (surface == SelectedSurface)
            return surface;
    return nullptr;
}

// The item holding the datum among item's children and their descendants
// (the root items when item is 0).
TreeItem FindItemByDatum(WindowHandle tree, TreeItem parent, LParam datum) {
    TreeItem item = parent ? TreeGetChild(tree, parent) : TreeGetRoot(tree);
    for (; item; item = TreeGetNextSibling(tree, item)) {
        if (TreeGetItemData(tree, item) == datum)
            return item;
        if (TreeItem found = FindItemByDatum(tree, item, datum))
            return found;
    }
    return 0;
}

void EnsureFixedRootItem(WindowHandle tree, LParam datum, const char* text) {
    for (TreeItem item = TreeGetRoot(tree); item; item = TreeGetNextSibling(tree, item))
        if (TreeGetItemData(tree, item) == datum)
            return;
    TreeInsertItem(tree, TVI_ROOT, TVI_LAST, text, datum, 0);
}

// --- Building the window -------------------------------------------------

LResult OnInitDialog(WindowHandle window) {
    BuildObjectMenus();
    ButtonSetImage(GetDialogItem(window, AboutButton), AboutBitmap());
    SendMessage(window, WM_SETICON, ICON_BIG, static_cast<LParam>(ProgramIcon()));
    SendMessage(window, WM_SETICON, ICON_SMALL, static_cast<LParam>(ProgramIcon()));
    FillPresetList(window);

    const WindowHandle tree = TreeOf(window);
    EnsureFixedRootItem(tree, TexturesItemDatum, "Textures");
    MidiInputDevice::AddSourcesItem(tree, 0);
    WaveInputDevice::AddSourcesItem(tree, 0);
    for (Surface* surface = SurfaceList; surface; surface = surface->Next)
        surface->AddToTree(tree, TVI_ROOT);

    ShowWindow(GetDialogItem(window, PresetEdit), SW_HIDE);
    EnablePresetList(window);
    ShowSceneNameInCaption(window);

    // SelectedItem may name an item of a closed window's tree: the selection
    // follows its object into this tree, or goes.
    SceneObject* remembered = RememberedObject();
    const TreeItem item = remembered ? FindItemByDatum(tree, 0, TreeDatumOf(remembered)) : 0;
    ClearSelection();
    if (!item)
        return 0;
    // Shown, as a selection the user can see.
    for (TreeItem parent = TreeGetParent(tree, item); parent; parent = TreeGetParent(tree, parent))
        TreeExpand(tree, parent, TVE_EXPAND);
    TreeSelectItem(tree, item);
    return 0;
}

// --- Selection and pages ---------------------------------------------------

// The pages of the fixed items belong to no object.
WindowHandle CreateFixedItemPage(LParam datum, WindowHandle owner) {
    switch (datum) {
    case TexturesItemDatum:
        return CreateTexturePage(owner);
    case MidiSourcesItemDatum:
        return CreateMidiSourcesPage(owner);
    case WaveSourcesItemDatum:
        return CreateWaveSourcesPage(owner);
    default:
        return WindowHandle{};
    }
}

WindowHandle CreateObjectPage(SceneObject* object, WindowHandle owner) {
    const DialogTemplate* page = FindPageTemplate(object->PageTemplateId);
    if (!page)
        return WindowHandle{};
    return CreateDialogFromTemplate(*page, owner, PageDialogProc, TreeDatumOf(object));
}

// The page is created before the selection is set, so its first
// initialisation sees no selection.
void SelectObject(SceneObject* object) {
    if (EffectOfModifier(object))
        SelectedModifier = static_cast<Modifier*>(object);
    else if (SurfaceOfEffect(object))
        SelectedEffect = static_cast<Effect*>(object);
    else
        SelectedSurface = static_cast<Surface*>(object);
}

void ShowPageBeside(WindowHandle window, WindowHandle page) {
    const Rect frame = GetWindowRect(window);
    SetWindowPos(page, HWND_TOP, frame.Right, frame.Top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    ShowWindow(page, SW_SHOW);
    SetActiveWindow(page);
}

LResult OnSelectionChanged(WindowHandle window, const TreeNotify& notify) {
    if (OpenPage)
        DestroyWindowObject(OpenPage);
    OpenPage = WindowHandle{};
    ClearSelection();

    const TreeItem item = notify.ItemNew.Item;
    if (!item)
        return 0;
    const LParam datum = TreeGetItemData(TreeOf(window), item);
    WindowHandle page;
    if (datum == TexturesItemDatum || datum == MidiSourcesItemDatum ||
        datum == WaveSourcesItemDatum) {
        page = CreateFixedItemPage(datum, window);
    } else {
        SceneObject* object = SceneObjectOfDatum(datum);
        page = CreateObjectPage(object, window);
        SelectedItem = item;
        SelectObject(object);
    }
    if (!page)
        return 0;
    OpenPage = page;
    ShowPageBeside(window, page);
    return 0;
}

LResult OnNotify(WindowHandle window, LParam lParam) {
    const auto* header = reinterpret_cast<const NotifyHeader*>(lParam);
    if (!header || header->IdFrom != Tree || header->Code != TVN_SELCHANGED)
        return 0;
    return OnSelectionChanged(window, *reinterpret_cast<const TreeNotify*>(lParam));
}

// Glide: the "Presets" page takes the place of the open page, and the tree
// selects nothing, as the page belongs to no item.
void OnGlideButton(WindowHandle window) {
    TreeSelectItem(TreeOf(window), 0);
    if (OpenPage)
        DestroyWindowObject(OpenPage);
    OpenPage = WindowHandle{};
    ClearSelection();
    const WindowHandle page = CreatePresetSettingsPage(window);
    if (!page)
        return;
    OpenPage = page;
    ShowPageBeside(window, page);
}

// --- Creating, deleting and moving objects ----------------------------------

void NewSurface(WindowHandle window) {
    if (!NewSurfaceFitsMemoryBudget()) {
        ShowMemoryAllocationFailed();
        return;
    }
    auto* surface = new Surface; // appends itself to SurfaceList, which owns it
    surface->AddToTree(TreeOf(window), TVI_ROOT);
}

void NewEffect(WindowHandle window, int command) {
    if (!SelectedSurface)
        return;
    std::unique_ptr<Effect> effect = CreateEffect(command);
    if (!effect)
        return;
    SelectedSurface->AddEffect(effect.release()); // the surface owns it now
    SelectedSurface->AddToTree(TreeOf(window), TVI_ROOT);
}

void NewModifier(WindowHandle window, int command) {
    if (!SelectedEffect)
        return;
    std::unique_ptr<Modifier> modifier = CreateModifier(command);
    if (!modifier)
        return;
    SelectedEffect->AddModifier(modifier.release()); // the effect owns it now
    if (Surface* surface = SurfaceOfEffect(SelectedEffect))
        surface->AddToTree(TreeOf(window), TVI_ROOT);
}

// New makes a surface at once, or offers the kinds that fit under the
// selected object; a modifier can have nothing under it.
void OnNewObject(WindowHandle window) {
    const Rect button = GetWindowRect(GetDialogItem(window, NewObjectButton));
    const std::uint32_t flags = TPM_LEFTALIGN | TPM_LEFTBUTTON;
    if (SelectedSurface)
        TrackPopupMenu(EffectsMenu, flags, button.Left, button.Bottom, window);
    else if (SelectedEffect)
        TrackPopupMenu(ModifiersMenu, flags, button.Left, button.Bottom, window);
    else if (SelectedModifier)
        MessageBeep(MB_OK);
    else
        NewSurface(window);
}

void OnDelete(WindowHandle window) {
    const WindowHandle tree = TreeOf(window);
    // The page must stop forwarding to an object that is about to go.
    const WindowHandle detachedPage = OpenPage;
    if (detachedPage)
        SetWindowUserData(detachedPage, 0);

    bool deleted = true;
    if (SelectedSurface) {
        delete static_cast<ParameterSet*>(SelectedSurface); // unlinks itself
        SelectedSurface = nullptr;
        TreeDeleteItem(tree, SelectedItem);
    } else if (SelectedEffect) {
        Surface* surface = SurfaceOfEffect(SelectedEffect);
        if (surface)
            surface->RemoveEffect(SelectedEffect);
        delete static_cast<ParameterSet*>(SelectedEffect);
        SelectedEffect = nullptr;
        TreeDeleteItem(tree, SelectedItem);
        if (surface)
            surface->AddToTree(tree, TVI_ROOT);
    } else if (SelectedModifier) {
        Effect* effect = EffectOfModifier(SelectedModifier);
        Surface* surface = SurfaceOfEffect(effect);
        if (effect)
            effect->RemoveModifier(SelectedModifier);
        delete static_cast<ParameterSet*>(SelectedModifier);
        SelectedModifier = nullptr;
        TreeDeleteItem(tree, SelectedItem);
        if (surface)
            surface->AddToTree(tree, TVI_ROOT);
    } else {
        // Nothing to delete (a fixed item's page stays open).
        deleted = false;
    }
    // Deleting the selected item selects another, whose page replaces the
    // detached one; should the tree select nothing, the page goes anyway.
    if (deleted && detachedPage && OpenPage == detachedPage) {
        DestroyWindowObject(detachedPage);
        OpenPage = WindowHandle{};
    }
}

void OnMoveEffect(WindowHandle window, bool up) {
    if (!SelectedEffect)
        return;
    Surface* surface = SurfaceOfEffect(SelectedEffect);
    if (!surface)
        return;
    if (up)
        surface->MoveEffectUp(SelectedEffect);
    else
        surface->MoveEffectDown(SelectedEffect);
    surface->AddToTree(TreeOf(window), TVI_ROOT);
}

// Menu commands and button clicks share the id space: the whole command value
// is compared, and a button's BN_CLICKED is 0.
LResult OnCommand(WindowHandle window, WParam wParam) {
    const auto command = static_cast<std::uint32_t>(wParam);
    if (const ObjectKind* kind = KindOfCommand(command)) {
        switch (kind->Place) {
        case KindPlace::Surface:
            NewSurface(window);
            break;
        case KindPlace::Effect:
            NewEffect(window, static_cast<int>(command));
            break;
        case KindPlace::Modifier:
            NewModifier(window, static_cast<int>(command));
            break;
        }
        return 0;
    }
    if (command == NewObjectButton)
        OnNewObject(window);
    else if (command == DeleteButton)
        OnDelete(window);
    else if (command == UpButton)
        OnMoveEffect(window, true);
    else if (command == DownButton)
        OnMoveEffect(window, false);
    else if (command == ApplyPresetButton)
        ApplyPreset();
    else if (command == NewPresetButton)
        NewPreset(window);
    else if (command == ClearPresetButton)
        ClearPreset(window);
    else if (command == AboutButton)
        ShowAboutBox();
    else if (command == GlideButton)
        OnGlideButton(window);
    else if (command == static_cast<std::uint32_t>(MakeWParam(PresetCombo, CBN_SELENDOK)))
        ChoosePreset(window);
    else if (command == static_cast<std::uint32_t>(MakeWParam(PresetEdit, EN_KILLFOCUS)))
        ShowPresetListAgain(window);
    return 0;
}

// Closing puts the editor away; the main window makes a new one when the
// user asks for it again, so the closed one is destroyed rather than hidden.
// The selection stays, so mouse edits in the view still act on it.
LResult OnClose(WindowHandle window) {
    HierarchyWindowHandle = WindowHandle{};
    if (OpenPage)
        DestroyWindowObject(OpenPage);
    OpenPage = WindowHandle{};
    DestroyWindowObject(window);
    return 0;
}

// --- The scene replaced by one read from a file ----------------------------

// The tree's items of surfaces go; the fixed items stay.
void RemoveSurfaceItems(WindowHandle tree) {
    std::vector<TreeItem> surfaces;
    for (TreeItem item = TreeGetRoot(tree); item; item = TreeGetNextSibling(tree, item)) {
        const LParam datum = TreeGetItemData(tree, item);
        if (datum != TexturesItemDatum && datum != MidiSourcesItemDatum &&
            datum != WaveSourcesItemDatum)
            surfaces.push_back(item);
    }
    for (TreeItem item : surfaces)
        TreeDeleteItem(tree, item);
}

// The page and the selection belong to the old scene, whether the window is
// open or not (mouse edits act on a selection the closed window kept).
void BeforeSceneReplaced() {
    if (OpenPage && IsWindow(OpenPage))
        DestroyWindowObject(OpenPage);
    OpenPage = WindowHandle{};
    if (HierarchyWindowHandle && IsWindow(HierarchyWindowHandle)) {
        const WindowHandle tree = TreeOf(HierarchyWindowHandle);
        TreeSelectItem(tree, 0);
        RemoveSurfaceItems(tree);
    }
    ClearSelection();
}

// Expands the item and every item under it that has children; the tree
// leaves those without children as they are.
void ExpandItemAndBelow(WindowHandle tree, TreeItem item) {
    TreeExpand(tree, item, TVE_EXPAND);
    for (TreeItem child = TreeGetChild(tree, item); child; child = TreeGetNextSibling(tree, child))
        ExpandItemAndBelow(tree, child);
}

// A closed window builds all of it when it is made again. The opened scene
// shows every effect and modifier at once, as a scene built by hand is left
// once the user has reached each of its objects.
void AfterSceneReplaced() {
    if (!HierarchyWindowHandle || !IsWindow(HierarchyWindowHandle))
        return;
    const WindowHandle tree = TreeOf(HierarchyWindowHandle);
    for (Surface* surface = SurfaceList; surface; surface = surface->Next) {
        surface->AddToTree(tree, TVI_ROOT);
        ExpandItemAndBelow(tree, FindItemByDatum(tree, 0, TreeDatumOf(surface)));
    }
    ShowPresetListAgain(HierarchyWindowHandle);
    FillPresetList(HierarchyWindowHandle);
    EnablePresetList(HierarchyWindowHandle);
}

} // namespace

WindowHandle CreateHierarchyWindow() {
    // From the first window on, for the rest of the run.
    SetSceneReplacedHandler(
        {.BeforeReplacing = BeforeSceneReplaced, .AfterReplacing = AfterSceneReplaced});
    return CreateDialogFromTemplate(HierarchyWindowTemplate(), WindowHandle{}, HierarchyWindowProc,
                                    0);
}

LResult HierarchyWindowProc(WindowHandle window, Message message, WParam wParam, LParam lParam) {
    switch (message) {
    case WM_INITDIALOG:
        return OnInitDialog(window);
    case WM_CLOSE:
        return OnClose(window);
    case WM_NOTIFY:
        return OnNotify(window, lParam);
    case WM_CONTEXTMENU:
        SwapPresetControls(window, HandleFromParam(wParam));
        return 0;
    case WM_COMMAND:
        return OnCommand(window, wParam);
    default:
        return 0;
    }
}
