// Scene objects in a real tree view: one item each, surfaces' effects in list
// order, effects' modifiers newest first.
#include "SceneTestObjects.h"

#include "platform/Controls.h"
#include "platform/Dialog.h"
#include "platform/Messages.h"
#include "platform/Window.h"
#include "scene/SceneState.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Gives each modifier a text of its own, so the item texts show which modifier stands where.
class NamedModifier : public AddingModifier {
  public:
    explicit NamedModifier(std::string name) : AddingModifier(0, 0), Name(std::move(name)) {}
    // The pointer belongs to Name, so it holds only while the modifier lives and Name isn't
    // changed.
    const char* ParameterName(std::uint8_t index) const override {
        return index == 255 ? Name.c_str() : nullptr;
    }
    std::string Name;
};

class SceneTree : public testing::Test {
  protected:
    void SetUp() override {
        // The platform has to be up before the tree window is created. If either assertion fails,
        // the test body is skipped and doesn't run without a tree.
        ASSERT_TRUE(platform::InitializePlatform());
        platform::WindowCreateInfo info;
        info.ClassName = std::string(platform::TreeViewClass);
        info.Style = platform::WS_VISIBLE;
        info.Width = 200;
        info.Height = 300;
        Tree = platform::CreateWindowObject(info);
        ASSERT_TRUE(Tree);
    }
    void TearDown() override {
        ResetSceneState();
        platform::ShutdownPlatform();
    }

    // A parent of 0 means the top level, so roots and children are read by the same walk along the
    // siblings. An item without children gives an empty list.
    std::vector<platform::TreeItem> Children(platform::TreeItem parent) const {
        std::vector<platform::TreeItem> items;
        platform::TreeItem item =
            parent ? platform::TreeGetChild(Tree, parent) : platform::TreeGetRoot(Tree);
        for (; item; item = platform::TreeGetNextSibling(Tree, item))
            items.push_back(item);
        return items;
    }
    // The data tells which object an item stands for. Texts can't do that for the effects here,
    // which all show "Constant".
    std::vector<platform::LParam> ChildData(platform::TreeItem parent) const {
        std::vector<platform::LParam> data;
        for (platform::TreeItem item : Children(parent))
            data.push_back(platform::TreeGetItemData(Tree, item));
        return data;
    }

    platform::WindowHandle Tree;
};

TEST_F(SceneTree, SurfaceListsEffectsInOrderAndModifiersNewestFirst) {
    auto* surface = new Surface;
    auto* first = new ConstantEffect(MethodAddition, 0);
    auto* second = new ConstantEffect(MethodAddition, 0);
    surface->AddEffect(first);
    surface->AddEffect(second);
    std::vector<NamedModifier*> modifiers;
    for (const char* name : {"One", "Two", "Three"}) {
        modifiers.push_back(new NamedModifier(name));
        first->AddModifier(modifiers.back());
    }

    // The second call is a refresh: it must reuse the items it finds, so there is still one root
    // with two children and not a second copy.
    for (int twice = 0; twice < 2; ++twice)
        surface->AddToTree(Tree, platform::TVI_ROOT);

    const std::vector<platform::TreeItem> roots = Children(0);
    ASSERT_EQ(roots.size(), 1u);
    EXPECT_EQ(platform::TreeGetItemText(Tree, roots[0]), "Surface");
    EXPECT_EQ(platform::TreeGetChildCount(Tree, roots[0]), 2);
    EXPECT_EQ(ChildData(roots[0]),
              (std::vector<platform::LParam>{TreeDatumOf(first), TreeDatumOf(second)}));

    const platform::TreeItem firstItem = Children(roots[0])[0];
    EXPECT_EQ(platform::TreeGetItemText(Tree, firstItem), "Constant");
    EXPECT_EQ(platform::TreeGetChildCount(Tree, firstItem), 3);
    std::vector<std::string> texts;
    for (platform::TreeItem item : Children(firstItem)) {
        texts.push_back(platform::TreeGetItemText(Tree, item));
        EXPECT_EQ(platform::TreeGetChildCount(Tree, item), 0);
    }
    // The modifiers were added as One, Two, Three, so the tree shows them in reverse. This
    // concerns the display only: when the effect is applied, they run in the order added.
    EXPECT_EQ(texts, (std::vector<std::string>{"Three", "Two", "One"}));
    // The second effect has no modifiers, so children here would mean that the first effect's
    // modifiers were listed under the wrong item.
    EXPECT_EQ(platform::TreeGetChildCount(Tree, Children(roots[0])[1]), 0);
}

TEST_F(SceneTree, MovingAnEffectReordersItsItemsAtTheNextRefresh) {
    auto* surface = new Surface;
    auto* first = new ConstantEffect(MethodAddition, 0);
    auto* second = new ConstantEffect(MethodAddition, 0);
    auto* third = new ConstantEffect(MethodAddition, 0);
    for (Effect* effect :
         {static_cast<Effect*>(first), static_cast<Effect*>(second), static_cast<Effect*>(third)})
        surface->AddEffect(effect);
    surface->AddToTree(Tree, platform::TVI_ROOT);
    // Swaps first with second in the surface's list. The items already exist in the old order, so
    // the next AddToTree has to rearrange them and not just add what is absent.
    surface->MoveEffectDown(first);
    surface->AddToTree(Tree, platform::TVI_ROOT);
    const platform::TreeItem surfaceItem = Children(0)[0];
    EXPECT_EQ(ChildData(surfaceItem),
              (std::vector<platform::LParam>{TreeDatumOf(second), TreeDatumOf(first),
                                             TreeDatumOf(third)}));
}

} // namespace
