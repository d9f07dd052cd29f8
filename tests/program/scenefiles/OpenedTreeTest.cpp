// A scene opened from a file shows its tree as the user left it when building
// the same scene by hand: every item that has children expanded.
#include "SceneFileProgram.h"

namespace scenefiletest {
namespace {

class OpenedTreeTest : public SceneFileTest {
  protected:
    // A modifier from the menu under the effect, selected as the user does to
    // set it up.
    void NewModifier(TreeItem effect, std::string_view kind) {
        Select(effect);
        NewFromMenu(kind);
        Select(Children(effect).front());
    }

    // The tree's texts indented by depth, each item with children marked
    // "+" when expanded and "-" when collapsed.
    std::vector<std::string> Outline() {
        std::vector<std::string> lines;
        std::function<void(TreeItem, int)> walk = [&](TreeItem parent, int depth) {
            for (TreeItem item : Children(parent)) {
                std::string line = std::string(2 * depth, ' ') + TreeGetItemText(Tree(), item);
                if (!Children(item).empty())
                    line += TreeIsExpanded(Tree(), item) ? " +" : " -";
                lines.push_back(line);
                walk(item, depth + 1);
            }
        };
        walk(0, 0);
        return lines;
    }
};

TEST_F(OpenedTreeTest, EveryItemWithChildrenIsExpandedAsAfterBuildingItByHand) {
    // Two surfaces, one of them with an effect that has no modifier, and a
    // surface with nothing under it.
    TreeItem first = 0;
    const TreeItem sine = NewSurfaceWithSineCurve(&first);
    NewModifier(sine, "Move");
    Select(first);
    NewFromMenu("Ripple");
    TreeItem second = 0;
    NewModifier(NewSurfaceWithSineCurve(&second), "Orbit");
    NewSurface();
    const std::vector<std::string> byHand = Outline();
    ASSERT_EQ(byHand,
              (std::vector<std::string>{"Textures", "Midi Sources", "Wave Sources", "Surface +",
                                        "  Sine Curve +", "    Move", "  Ripple", "Surface +",
                                        "  Sine Curve +", "    Orbit", "Surface"}));
    const fs::path file = folder / "built.vondrel";
    SaveAs(file);
    ASSERT_TRUE(fs::exists(file));

    struct Case {
        const char* What;
        bool FreshRun;
    };
    for (const Case& c :
         {Case{"in place of the same scene", false}, Case{"in a fresh run", true}}) {
        SCOPED_TRACE(c.What);
        if (c.FreshRun)
            StartAfresh();
        ASSERT_FALSE(HasFatalFailure());
        Open(file);
        EXPECT_FALSE(HasQueuedModalSteps());
        EXPECT_EQ(GetWindowText(Hierarchy()), "Hierachy - built.vondrel");
        EXPECT_EQ(Outline(), byHand);
        EXPECT_EQ(TreeGetSelection(Tree()), 0) << "expanding selects nothing";
        EXPECT_FALSE(OpenPage);
    }
}

} // namespace
} // namespace scenefiletest
