// The whole program on the headless backend, driven through the editor the way
// a user drives it: the hierarchy window's tree and buttons, the pages' fields,
// trackbars and pad, and the mouse in the view.
#pragma once

#include "support/ProgramFixture.h"

#include "app/MainWindow.h"
#include "platform/Controls.h"
#include "platform/Dialog.h"
#include "platform/Menu.h"
#include "platform/Messages.h"
#include "platform/UserInput.h"
#include "platform/Window.h"
#include "resources/HierarchyWindowTemplate.h"
#include "scene/Effect.h"
#include "scene/FrameClock.h"
#include "scene/Modifier.h"
#include "scene/Presets.h"
#include "scene/Surface.h"
#include "textures/TextureList.h"
#include "ui/HierarchyWindow.h"
#include "ui/PresetList.h"
#include "ui/Selection.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace editortest {

using namespace platform;
namespace hw = hierarchywindow;

// A modifier kind of the tests' own, so the tree has a modifier to select
// while no real kind is built: one parameter, and a count of live ones.
class NudgeModifier : public Modifier {
  public:
    NudgeModifier() {
        CreateValueArrays(1);
        ++Alive;
    }
    ~NudgeModifier() override { --Alive; }
    const char* ParameterName(std::uint8_t index) const override {
        return index == 255 ? "Nudge" : index == 0 ? "Amount" : nullptr;
    }
    static inline int Alive = 0;
};

class EditorTest : public testsupport::ProgramTest {
  protected:
    void SetUp() override {
        testsupport::ProgramTest::SetUp();
        ASSERT_TRUE(Hierarchy()) << "no hierarchy window at start";
        ASSERT_TRUE(testsupport::PumpFrames(1));
    }

    static WindowHandle Hierarchy() { return testsupport::FindHierarchyWindow(); }
    static WindowHandle Control(int id) { return GetDialogItem(Hierarchy(), id); }
    static WindowHandle Tree() { return Control(hw::Tree); }

    static std::vector<TreeItem> Children(TreeItem parent) {
        std::vector<TreeItem> items;
        const WindowHandle tree = Tree();
        for (TreeItem item = parent ? TreeGetChild(tree, parent) : TreeGetRoot(tree); item;
             item = TreeGetNextSibling(tree, item))
            items.push_back(item);
        return items;
    }
    static std::vector<std::string> Texts(const std::vector<TreeItem>& items) {
        std::vector<std::string> texts;
        for (TreeItem item : items)
            texts.push_back(TreeGetItemText(Tree(), item));
        return texts;
    }
    static std::vector<std::string> RootTexts() { return Texts(Children(0)); }
    // The n-th root item with that text (0 first).
    static TreeItem RootItem(const std::string& text, int n = 0) {
        for (TreeItem item : Children(0))
            if (TreeGetItemText(Tree(), item) == text && n-- == 0)
                return item;
        return 0;
    }

    // Lets posted commands (menu choices) and a frame run.
    static void Settle() { ASSERT_TRUE(testsupport::PumpFrames(1)); }

    // Expands the collapsed items above it, as a user must before the item
    // can be clicked, then selects it.
    static void Select(TreeItem item) {
        ASSERT_NE(item, 0) << "no such tree item";
        const WindowHandle tree = Tree();
        std::vector<TreeItem> above;
        for (TreeItem parent = TreeGetParent(tree, item); parent;
             parent = TreeGetParent(tree, parent))
            above.insert(above.begin(), parent);
        for (TreeItem parent : above)
            if (!TreeIsExpanded(tree, parent))
                ToggleTreeItem(tree, parent);
        SelectTreeItem(tree, item);
        Settle();
        ASSERT_EQ(TreeGetSelection(tree), item) << "the item could not be selected";
    }
    static void Click(int id) {
        ClickButton(Control(id));
        Settle();
    }
    // New with a surface or effect selected: the menu opens and the user
    // chooses the item with that text.
    static void NewFromMenu(std::string_view item) {
        QueueMenuChoice(item);
        Click(hw::NewObjectButton);
    }
    // New with nothing or a fixed item selected: a surface at once.
    static TreeItem NewSurface() {
        Select(RootItem("Textures"));
        Click(hw::NewObjectButton);
        return Children(0).back();
    }
    // A surface with one Sine Curve under it; answers the effect's item.
    static TreeItem NewSurfaceWithSineCurve(TreeItem* surfaceItem = nullptr) {
        const TreeItem surface = NewSurface();
        Select(surface);
        NewFromMenu("Sine Curve");
        if (surfaceItem)
            *surfaceItem = surface;
        const std::vector<TreeItem> effects = Children(surface);
        return effects.empty() ? 0 : effects.back();
    }

    // The open page with that caption, or none.
    static WindowHandle Page(std::string_view caption) {
        const WindowHandle page = testsupport::FindTopLevel(caption);
        return IsWindowVisible(page) ? page : WindowHandle{};
    }
    static std::string FieldText(WindowHandle page, int id) { return GetDialogItemText(page, id); }
    static int ThumbOf(WindowHandle page, int id) {
        return TrackbarGetPos(GetDialogItem(page, id));
    }
    static Point CentreOf(WindowHandle window) {
        const Rect r = GetWindowRect(window);
        return Point{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
    }
    static std::vector<std::string> ComboTexts(WindowHandle combo) {
        std::vector<std::string> texts;
        for (int i = 0; i < ComboGetCount(combo); ++i)
            texts.push_back(ComboGetText(combo, i));
        return texts;
    }
    static std::vector<std::string> ListTexts(WindowHandle list) {
        std::vector<std::string> texts;
        for (int i = 0; i < ListGetCount(list); ++i)
            texts.push_back(ListGetText(list, i));
        return texts;
    }
};

} // namespace editortest
