// The hierarchy window: its tree, New, Delete, Up and Down, the pages it
// opens, the About box, and closing and re-creating it.
#include "EditorProgram.h"

#include "platform/Image.h"
#include "platform/WindowSystem.h"
#include "platform/headless/Headless.h"
#include "scene/Effect.h"
#include "scene/Modifier.h"

#include <span>

namespace editortest {
namespace {

using Strings = std::vector<std::string>;

const Strings FixedItems = {"Textures", "Midi Sources", "Wave Sources"};

Strings With(Strings texts, std::initializer_list<const char*> more) {
    texts.insert(texts.end(), more.begin(), more.end());
    return texts;
}

class HierarchyWindowTest : public EditorTest {};

TEST_F(HierarchyWindowTest, FreshStartShowsTheFixedItemsAndNoSurface) {
    EXPECT_EQ(RootTexts(), FixedItems);
    EXPECT_EQ(SurfaceList, nullptr);
    const Rect frame = GetWindowRect(Hierarchy());
    EXPECT_EQ(frame.Left, 0);
    EXPECT_EQ(frame.Top, 0);
    // The preset list starts empty and disabled, its edit box hidden.
    EXPECT_EQ(ComboGetCount(Control(hw::PresetCombo)), 0);
    EXPECT_FALSE(IsWindowEnabled(Control(hw::PresetCombo)));
    EXPECT_FALSE(IsWindowVisible(Control(hw::PresetEdit)));
    // The About button shows its 24 x 24 bitmap.
    const auto image = static_cast<ImageHandle>(
        SendMessage(Control(hw::AboutButton), BM_GETIMAGE, IMAGE_BITMAP, 0));
    EXPECT_EQ(GetImage(image).Width, 24);
    EXPECT_EQ(GetImage(image).Height, 24);
}

TEST_F(HierarchyWindowTest, NewWithAFixedItemSelectedMakesASurfaceAtOnce) {
    for (const std::string& fixed : FixedItems) {
        Select(RootItem(fixed));
        Click(hw::NewObjectButton);
    }
    EXPECT_EQ(RootTexts(), With(FixedItems, {"Surface", "Surface", "Surface"}));
    int surfaces = 0;
    for (Surface* s = SurfaceList; s; s = s->Next)
        ++surfaces;
    EXPECT_EQ(surfaces, 3);
    // New items are neither selected nor expanded.
    EXPECT_EQ(TreeGetItemText(Tree(), TreeGetSelection(Tree())), "Wave Sources");
}

TEST_F(HierarchyWindowTest, NewWithASurfaceSelectedOffersTheEffects) {
    TreeItem surface = 0;
    const TreeItem sine = NewSurfaceWithSineCurve(&surface);
    ASSERT_NE(sine, 0);
    EXPECT_EQ(Texts(Children(surface)), Strings{"Sine Curve"});
    EXPECT_EQ(TreeGetChildCount(Tree(), surface), 1);

    // Effects are listed in list order; "Surface" in the menu makes a
    // surface as the last root item.
    Select(surface);
    NewFromMenu("Midi");
    EXPECT_EQ(Texts(Children(surface)), (Strings{"Sine Curve", "Midi"}));
    NewFromMenu("Surface");
    EXPECT_EQ(RootTexts(), With(FixedItems, {"Surface", "Surface"}));
    // Dismissing the menu does nothing.
    QueueMenuDismiss();
    Click(hw::NewObjectButton);
    EXPECT_EQ(RootTexts(), With(FixedItems, {"Surface", "Surface"}));
}

// The New button's menus as the user sees them, with the command of each item
// in order; each command makes its kind, which the tree shows by its name.
TEST_F(HierarchyWindowTest, TheNewMenusListEveryKindWithItsCommandInOrder) {
    struct Kind {
        const char* Text;
        int Command;
        // The made object's item; none for the separator and "Surface".
        const char* Name;
    };
    const Kind effects[] = {
        {"Bulge", 65, "Bulge"},           {"Midi", 66, "Midi"},   {"Ripple", 67, "Ripple"},
        {"Sphere", 68, "Sphere"},         {"Twirl", 69, "Twirl"}, {"Sine Curve", 70, "Sine Curve"},
        {"Height Map", 71, "Height Map"}, {"-", 0, nullptr},      {"Surface", 0, nullptr},
    };
    const Kind modifiers[] = {
        {"Midi", 129, "Midi"},
        {"Orbit", 130, "Orbit"},
        {"Frequency", 131, "Wave Frequency"},
        {"Move", 132, "Move"},
        {"Level", 133, "Level"},
        {"Beat", 134, "Beat"},
        {"Controller", 135, "Controller"},
    };
    using Items = std::vector<std::pair<std::string, int>>;
    const auto expected = [](std::span<const Kind> kinds) {
        Items items;
        for (const Kind& kind : kinds)
            items.emplace_back(kind.Text, kind.Command);
        return items;
    };
    const auto shown = [](TreeItem selected) {
        Items items;
        Select(selected);
        QueueModalStep([&items] {
            const detail::OpenMenu menu = detail::CurrentOpenMenu();
            if (menu.Items)
                for (const detail::MenuItem& item : *menu.Items)
                    items.emplace_back((item.Flags & MF_SEPARATOR) ? "-" : item.Text, item.Id);
            DismissMenu();
        });
        Click(hw::NewObjectButton);
        return items;
    };
    TreeItem surface = 0;
    const TreeItem sine = NewSurfaceWithSineCurve(&surface);
    EXPECT_EQ(shown(surface), expected(effects));
    EXPECT_EQ(shown(sine), expected(modifiers));

    for (const Kind& kind : effects) {
        if (!kind.Name)
            continue;
        Select(surface);
        QueueMenuChoice(kind.Command);
        Click(hw::NewObjectButton);
        EXPECT_EQ(Texts(Children(surface)).back(), kind.Name) << "command " << kind.Command;
    }
    // An effect lists its newest modifier first.
    for (const Kind& kind : modifiers) {
        Select(sine);
        QueueMenuChoice(kind.Command);
        Click(hw::NewObjectButton);
        EXPECT_EQ(Texts(Children(sine)).front(), kind.Name) << "command " << kind.Command;
    }
}

TEST_F(HierarchyWindowTest, NewWithAModifierSelectedBeeps) {
    const TreeItem sineItem = NewSurfaceWithSineCurve();
    // With an effect selected New offers the modifiers.
    Select(sineItem);
    NewFromMenu("Move");
    const std::vector<TreeItem> modifiers = Children(sineItem);
    ASSERT_EQ(Texts(modifiers), Strings{"Move"});

    const std::size_t tonesBefore = headless::PlayedTones().size();
    Select(modifiers[0]);
    Click(hw::NewObjectButton);
    const std::vector<headless::Tone> tones = headless::PlayedTones();
    ASSERT_EQ(tones.size(), tonesBefore + 1);
    EXPECT_EQ(tones.back().FrequencyHz, 0) << "a default beep";
    EXPECT_EQ(RootTexts(), With(FixedItems, {"Surface"}));
}

TEST_F(HierarchyWindowTest, DeletingASurfaceRemovesItsSubtree) {
    TreeItem first = 0;
    NewSurfaceWithSineCurve(&first);
    const TreeItem second = NewSurface();
    Surface* keep = SurfaceList->Next;
    Select(first);
    Click(hw::DeleteButton);

    EXPECT_EQ(RootTexts(), With(FixedItems, {"Surface"}));
    EXPECT_EQ(SurfaceList, keep);
    EXPECT_EQ(keep->Next, nullptr);
    // The tree selects the next item, and its page replaces the old one.
    EXPECT_EQ(TreeGetSelection(Tree()), second);
    EXPECT_TRUE(Page("Surface Properties"));
    EXPECT_EQ(SelectedSurface, keep);

    // Deleting the effect of a surface leaves the surface.
    Select(second);
    NewFromMenu("Sine Curve");
    Select(Children(second)[0]);
    Click(hw::DeleteButton);
    EXPECT_TRUE(Children(second).empty());
    EXPECT_EQ(TreeGetChildCount(Tree(), second), 0);
    EXPECT_EQ(keep->Effects, nullptr);
    EXPECT_EQ(RootTexts(), With(FixedItems, {"Surface"}));
}

TEST_F(HierarchyWindowTest, DeletingAModifierRemovesItFromItsEffectAndTheTree) {
    const TreeItem sineItem = NewSurfaceWithSineCurve();
    Effect* sine = SurfaceList->Effects;
    sine->AddModifier(new NudgeModifier); // owned by the effect
    auto* second = new NudgeModifier;
    sine->AddModifier(second); // owned by the effect
    Select(sineItem);
    Click(hw::UpButton); // refreshes the surface's subtree, which lists them
    std::vector<TreeItem> modifiers = Children(sineItem);
    ASSERT_EQ(modifiers.size(), 2u);
    ASSERT_EQ(NudgeModifier::Alive, 2);

    // Newest first: the first item is the second modifier.
    Select(modifiers[0]);
    ASSERT_EQ(SelectedModifier, second);
    Click(hw::DeleteButton);
    EXPECT_EQ(NudgeModifier::Alive, 1);
    ASSERT_NE(sine->Modifiers, nullptr);
    EXPECT_EQ(sine->Modifiers->Next, nullptr);
    EXPECT_NE(sine->Modifiers, second);
    EXPECT_EQ(Children(sineItem).size(), 1u);
    EXPECT_EQ(TreeGetChildCount(Tree(), sineItem), 1);
    // The tree selects the item that took its place.
    EXPECT_EQ(SelectedModifier, sine->Modifiers);

    Select(Children(sineItem)[0]);
    Click(hw::DeleteButton);
    EXPECT_EQ(NudgeModifier::Alive, 0);
    EXPECT_EQ(sine->Modifiers, nullptr);
    EXPECT_TRUE(Children(sineItem).empty());
    EXPECT_EQ(TreeGetChildCount(Tree(), sineItem), 0);
    EXPECT_EQ(SurfaceList->Effects, sine) << "the effect stays";
}

TEST_F(HierarchyWindowTest, DeleteWithAFixedItemSelectedDeletesNothingAndKeepsItsPage) {
    NewSurface();
    Select(RootItem("Textures"));
    const WindowHandle page = Page("Texture Properties");
    ASSERT_TRUE(page);
    Click(hw::DeleteButton);
    EXPECT_EQ(RootTexts(), With(FixedItems, {"Surface"}));
    EXPECT_EQ(TreeGetSelection(Tree()), RootItem("Textures"));
    EXPECT_TRUE(IsWindowVisible(page)) << "the texture page was closed";
    EXPECT_EQ(OpenPage, page);
}

TEST_F(HierarchyWindowTest, EffectsAreListedInListOrderAndMoveUpAndDown) {
    TreeItem surfaceItem = 0;
    NewSurfaceWithSineCurve(&surfaceItem);
    Select(surfaceItem);
    NewFromMenu("Sine Curve");
    NewFromMenu("Sine Curve");
    const auto listed = [&] {
        std::vector<LParam> data;
        for (TreeItem item : Children(surfaceItem))
            data.push_back(TreeGetItemData(Tree(), item));
        return data;
    };
    const auto inList = [&] {
        std::vector<LParam> data;
        for (Effect* e = SurfaceList->Effects; e; e = e->Next)
            data.push_back(TreeDatumOf(e));
        return data;
    };
    const std::vector<LParam> start = inList();
    ASSERT_EQ(start.size(), 3u);
    EXPECT_EQ(listed(), start);

    // Up on the first and Down on the last change nothing.
    Select(Children(surfaceItem).front());
    Click(hw::UpButton);
    EXPECT_EQ(inList(), start);
    Select(Children(surfaceItem).back());
    Click(hw::DownButton);
    EXPECT_EQ(inList(), start);
    EXPECT_EQ(listed(), start);

    // Up on the last moves it before the middle one, in the list and the tree.
    Click(hw::UpButton);
    const std::vector<LParam> moved = {start[0], start[2], start[1]};
    EXPECT_EQ(inList(), moved);
    EXPECT_EQ(listed(), moved);

    // With a surface selected Up and Down do nothing.
    Select(surfaceItem);
    Click(hw::DownButton);
    EXPECT_EQ(inList(), moved);
}

TEST_F(HierarchyWindowTest, SelectingAnItemOpensItsPageAtTheWindowsTopRightCorner) {
    const TreeItem sine = NewSurfaceWithSineCurve();
    Select(sine);
    const WindowHandle page = Page("Sine Curve Properties");
    ASSERT_TRUE(page);
    const Rect editor = GetWindowRect(Hierarchy());
    const Rect placed = GetWindowRect(page);
    EXPECT_EQ(placed.Left, editor.Right);
    EXPECT_EQ(placed.Top, editor.Top);
    EXPECT_EQ(GetActiveWindow(), page);
    EXPECT_EQ(SelectedEffect, SurfaceList->Effects);

    // One page at a time: the texture page replaces it.
    Select(RootItem("Textures"));
    EXPECT_FALSE(IsWindow(page));
    EXPECT_TRUE(Page("Texture Properties"));
    EXPECT_EQ(SelectedEffect, nullptr);
    // The sources pages are not built yet: no page, no selection.
    Select(RootItem("Midi Sources"));
    EXPECT_FALSE(Page("Texture Properties"));
}

TEST_F(HierarchyWindowTest, AboutBoxShowsNameAndVersion) {
    std::string text;
    bool seen = false;
    QueueModalStep([&] {
        const WindowHandle about = testsupport::FindTopLevel("About Vondrel");
        seen = IsWindowVisible(about);
        const std::vector<WindowHandle> children = GetChildren(about);
        if (!children.empty())
            text = GetWindowText(children.front());
        CloseWindowByUser(about);
    });
    Click(hw::AboutButton);
    EXPECT_TRUE(seen);
    EXPECT_EQ(text.rfind("Vondrel\nVersion 1.0 Beta Release\n", 0), 0u) << text;
    EXPECT_FALSE(testsupport::FindTopLevel("About Vondrel"));
    // The editor still works afterwards.
    NewSurface();
    EXPECT_EQ(RootTexts(), With(FixedItems, {"Surface"}));
}

TEST_F(HierarchyWindowTest, ClosingAndReopeningKeepsTheSceneAndFollowsTheSelection) {
    TreeItem surfaceItem = 0;
    const TreeItem sineItem = NewSurfaceWithSineCurve(&surfaceItem);
    NewSurface();
    Select(sineItem);
    ASSERT_TRUE(Page("Sine Curve Properties"));

    CloseWindowByUser(Hierarchy());
    Settle();
    EXPECT_FALSE(Hierarchy());
    EXPECT_FALSE(HierarchyWindowHandle);
    EXPECT_FALSE(Page("Sine Curve Properties"));
    // The selection stays for the view's mouse edits.
    EXPECT_EQ(SelectedEffect, SurfaceList->Effects);

    // A right click in the view brings the editor back with the whole tree,
    // the remembered effect selected again and its page open.
    ClickAt(testsupport::ClientPoint(MainWindow, 100, 100), MouseButton::Right);
    Settle();
    ASSERT_TRUE(Hierarchy());
    EXPECT_EQ(RootTexts(), With(FixedItems, {"Surface", "Surface"}));
    const TreeItem firstSurface = RootItem("Surface");
    ASSERT_EQ(Texts(Children(firstSurface)), Strings{"Sine Curve"});
    EXPECT_EQ(TreeGetSelection(Tree()), Children(firstSurface)[0]);
    EXPECT_TRUE(Page("Sine Curve Properties"));

    // Delete acts on the item of the new tree.
    Click(hw::DeleteButton);
    EXPECT_TRUE(Children(firstSurface).empty());
    EXPECT_EQ(SurfaceList->Effects, nullptr);

    // A second right click only raises the window.
    const WindowHandle editor = Hierarchy();
    ClickAt(testsupport::ClientPoint(MainWindow, 100, 100), MouseButton::Right);
    Settle();
    EXPECT_EQ(Hierarchy(), editor);
}

TEST_F(HierarchyWindowTest, ReopeningAfterAFixedItemWasSelectedSelectsNothing) {
    NewSurface();
    Select(RootItem("Textures"));
    CloseWindowByUser(Hierarchy());
    Settle();
    ClickAt(testsupport::ClientPoint(MainWindow, 100, 100), MouseButton::Right);
    Settle();
    ASSERT_TRUE(Hierarchy());
    EXPECT_EQ(TreeGetSelection(Tree()), 0);
    // Delete has nothing to act on.
    Click(hw::DeleteButton);
    EXPECT_EQ(RootTexts(), With(FixedItems, {"Surface"}));
}

} // namespace
} // namespace editortest
