// The real vondrel binary on the display: a person builds a surface in the
// editor, tilts it with its page's trackbar and closes and re-opens the editor.
#include "tests/desktop/editor/ProgramWalk.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

namespace desktop_tests {
namespace {

class EditorWalk : public ProgramWalk {
  protected:
    void SetUp() override {
        if (!RequireDisplay())
            return;
        StartProgram("editor");
    }

    // The view once it has stopped changing: a drag's steps reach the view
    // one frame at a time, and the first picture that shows a change may be
    // that of a step before the last.
    Picture SettledView() {
        Picture before = View();
        Picture after = before;
        WaitUntil(
            [&] {
                usleep(150 * 1000);
                after = View();
                const bool settled = DifferentFraction(after, before) < 0.002;
                before = after;
                return settled;
            },
            ChangeTimeoutMs, 1);
        return after;
    }
};

TEST_F(EditorWalk, NewSurfaceTiltedByItsPageSurvivesReopeningTheEditor) {
    if (HasFatalFailure() || IsSkipped())
        return;
    const std::string editor = Editor;
    const Picture empty = View();
    ASSERT_GT(empty.Width, 0);
    EXPECT_LT(Centre(empty).R, 20) << "the empty view is black";

    // New, with nothing selected, makes a surface; lit white, it shows in the
    // middle of the view.
    ClickNew();
    const Picture flat = ViewWhen([](const Picture& p) { return Centre(p).R > 100; });
    const Rgb centre = Centre(flat);
    EXPECT_GT(centre.R, 100) << "no white surface in the view";
    EXPECT_NEAR(centre.R, centre.G, 8);
    EXPECT_NEAR(centre.G, centre.B, 8);

    // Its tree row (the fourth, after the three fixed items) opens its page
    // beside the editor.
    ClickTreeRow(3);
    ASSERT_TRUE(WaitUntil([&] { return !Windows("^Surface Properties$").empty(); }, 3000))
        << "selecting the surface opened no page";
    const std::string page = Windows("^Surface Properties$").front();
    const std::optional<Geometry> editorFrame = WindowGeometry(editor);
    const std::optional<Geometry> pageFrame = WindowGeometry(page);
    ASSERT_TRUE(editorFrame && pageFrame);
    EXPECT_NEAR(pageFrame->X, editorFrame->X + editorFrame->Width, 12) << "page not beside";
    EXPECT_NEAR(pageFrame->Y, editorFrame->Y, 30) << "page not at the editor's top";

    // Drag the A trackbar's thumb from 30 degrees towards the middle.
    const int left = DuX(50), width = DuX(80), top = DuY(71), height = DuY(10);
    const int margin = 11 / 2 + 4;
    const int travel = width - 2 * margin;
    const int thumbX = left + margin + travel * 300 / 3600;
    const int y = top + height / 2;
    RunCommand("xdotool mousemove --window " + page + " " + std::to_string(thumbX) + " " +
               std::to_string(y) + " mousedown 1 mousemove --window " + page + " " +
               std::to_string(thumbX + travel / 4) + " " + std::to_string(y) +
               " mousemove --window " + page + " " + std::to_string(thumbX + travel / 3) + " " +
               std::to_string(y) + " mouseup 1");
    ViewWhen([&](const Picture& p) { return DifferentFraction(p, flat) > 0.05; });
    const Picture tilted = SettledView();
    EXPECT_GT(DifferentFraction(tilted, flat), 0.05) << "the drag did not tilt the surface";

    // Closing the editor closes the page too; a right click in the view
    // brings both back, the scene unchanged.
    ASSERT_TRUE(CloseByWindowManager(editor));
    ASSERT_TRUE(WaitUntil(
        [&] { return Windows("^Hierachy$").empty() && Windows("^Surface Properties$").empty(); },
        3000))
        << "closing the editor left windows open";
    const Picture closed = View();
    EXPECT_LT(DifferentFraction(closed, tilted), 0.01) << "the scene changed on closing";
    RunCommand("xdotool mousemove --window " + MainWindow + " 20 20 click 3");
    ASSERT_TRUE(WaitUntil([&] { return Windows("^Hierachy$").size() == 1; }, 3000))
        << "a right click did not bring the editor back";
    EXPECT_TRUE(WaitUntil([&] { return Windows("^Surface Properties$").size() == 1; }, 3000))
        << "the selected surface's page did not open again";
    usleep(300 * 1000);
    EXPECT_LT(DifferentFraction(View(), tilted), 0.01) << "the scene changed on re-opening";
}

} // namespace
} // namespace desktop_tests
