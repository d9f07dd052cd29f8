// Saving never costs the user a file: through a link the link's target is
// saved and the link stays, a read-only scene is refused and saved under
// another name instead, and a save beyond the file-size limit fails with its
// box, the old file kept.
#include "SceneFileProgram.h"
#include "support/TestFolders.h"

#include <cstdio>
#include <cstdlib>
#include <sys/resource.h>

namespace scenefiletest {
namespace {

class SaveSafetyTest : public SceneFileTest {
  protected:
    // A change the user makes: the first surface's X typed on its page.
    void ChangeScene(const char* x) {
        Select(Children(0)[3]);
        ReplaceText(GetDialogItem(Page("Surface Properties"), surfacepage::XField), x);
    }
    static std::vector<std::string> Names(const fs::path& where) {
        return testfolders::NamesIn(where);
    }
    static fs::perms Permissions(const fs::path& path) {
        return fs::status(path).permissions() & fs::perms::all;
    }
};

TEST_F(SaveSafetyTest, SavingThroughLinksSavesTheirTargetAndKeepsTheLinks) {
    NewSurface();
    fs::create_directories(folder / "real");
    const fs::path target = folder / "real" / "show.vondrel";
    SaveAs(target);
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // A chain: second -> first -> real/show.vondrel.
    const fs::path first = folder / "first.vondrel";
    const fs::path second = folder / "second.vondrel";
    fs::create_symlink("real/show.vondrel", first);
    fs::create_symlink(first, second);
    Open(second);
    EXPECT_EQ(GetWindowText(Hierarchy()), "Hierachy - second.vondrel");

    ChangeScene("0.5");
    PressSave();
    EXPECT_TRUE(Boxes().empty()) << Boxes().back();
    ASSERT_TRUE(fs::is_symlink(second));
    EXPECT_EQ(fs::read_symlink(second), first);
    ASSERT_TRUE(fs::is_symlink(first));
    EXPECT_EQ(fs::read_symlink(first), "real/show.vondrel");
    EXPECT_NE(ReadText(target).find("\"values\": [0.5,"), std::string::npos);
    EXPECT_EQ(Permissions(target),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(Names(folder), (std::vector<std::string>{"first.vondrel", "real", "second.vondrel"}));
    EXPECT_EQ(Names(folder / "real"), std::vector<std::string>{"show.vondrel"});
    EXPECT_FALSE(IsSceneChanged());
    EXPECT_EQ(GetWindowText(Hierarchy()), "Hierachy - second.vondrel");
}

// The tests run as root, who may write any file: a file without its owner's
// write permission is read-only all the same.
TEST_F(SaveSafetyTest, AReadOnlySceneIsRefusedAndTheSaveGoesOnToSaveAs) {
    NewSurface();
    const fs::path scene = folder / "show.vondrel";
    SaveAs(scene);
    const std::string saved = ReadText(scene);
    const std::string refused =
        "Could not save the scene to \"" + scene.string() + "\": it is read-only.";
    ChangeScene("0.5");
    // Ctrl+S on the scene, and Ctrl+Shift+S with the same file chosen again
    // and its replacing confirmed.
    struct Case {
        fs::perms Mode;
        bool SaveAs;
    };
    const Case cases[] = {
        {fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read, false},
        {fs::perms::owner_read | fs::perms::group_write | fs::perms::others_write, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.SaveAs ? "Ctrl+Shift+S" : "Ctrl+S");
        fs::permissions(scene, c.Mode);
        if (c.SaveAs) {
            QueueFileChoice(scene.string());
            QueueMessageBoxAnswer(IDYES);
        }
        // The box is answered; the dialog then proposes another name beside
        // the file, and Cancel there leaves the scene unsaved.
        std::string caption, proposed;
        QueueMessageBoxAnswer(IDOK);
        QueueModalStep([&] {
            caption = GetWindowText(GetActiveWindow());
            proposed = GetWindowText(GetFocus());
            CancelFileDialog();
        });
        if (c.SaveAs)
            PressSaveAs();
        else
            PressSave();
        ASSERT_FALSE(HasQueuedModalSteps());
        ASSERT_FALSE(Boxes().empty());
        EXPECT_EQ(Boxes().back(), refused);
        EXPECT_EQ(caption, "Save As");
        EXPECT_EQ(proposed, "show copy.vondrel");
        EXPECT_EQ(ReadText(scene), saved);
        EXPECT_EQ(Permissions(scene), c.Mode);
        EXPECT_EQ(Names(folder), std::vector<std::string>{"show.vondrel"});
        EXPECT_TRUE(IsSceneChanged());
        EXPECT_EQ(GetWindowText(Hierarchy()), "Hierachy - show.vondrel");
    }

    // Quitting asks to save; the save refused and the copy's name taken in
    // the dialog, the scene is saved there and the program ends.
    WriteText(folder / "show copy.vondrel", "another copy");
    QueueMessageBoxAnswer(IDYES);
    QueueMessageBoxAnswer(IDOK);
    std::string proposed;
    QueueModalStep([&] {
        proposed = GetWindowText(GetFocus());
        ClickButton(GetDialogItem(GetActiveWindow(), IDOK));
    });
    CloseWindowByUser(MainWindow);
    ASSERT_FALSE(HasQueuedModalSteps());
    EXPECT_EQ(proposed, "show copy 2.vondrel") << "a free name";
    EXPECT_EQ(testsupport::RunUntilQuit(), std::optional<int>(0));
    EXPECT_EQ(ReadText(scene), saved);
    EXPECT_EQ(ReadText(folder / "show copy.vondrel"), "another copy");
    EXPECT_NE(ReadText(folder / "show copy 2.vondrel").find("\"values\": [0.5,"),
              std::string::npos);
    EXPECT_FALSE(IsSceneChanged());
    EXPECT_EQ(CurrentScenePath(), (folder / "show copy 2.vondrel").string());
}

// In a process of its own, whose file-size limit is below the scene's size:
// the save fails with its box and the program lives on, the old file and
// its folder as they were.
TEST_F(SaveSafetyTest, ASaveBeyondTheFileSizeLimitSaysSoAndKeepsTheOldFile) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    NewSurface();
    const fs::path scene = folder / "show.vondrel";
    SaveAs(scene);
    for (int i = 0; i < 4; ++i)
        NewSurface();
    EXPECT_EXIT(
        {
            const std::string old = ReadText(scene);
            const std::vector<std::string> names = Names(folder);
            rlimit limit{};
            getrlimit(RLIMIT_FSIZE, &limit);
            limit.rlim_cur = old.size();
            setrlimit(RLIMIT_FSIZE, &limit);
            QueueMessageBoxAnswer(IDOK);
            PressSave();
            const std::vector<std::string> boxes = Boxes();
            const std::string said = boxes.empty() ? "no box" : boxes.back();
            const bool kept = ReadText(scene) == old && Names(folder) == names;
            std::fprintf(stderr, "said: %s; old file and folder %s\n", said.c_str(),
                         kept ? "kept" : "changed");
            const bool right =
                said == "Could not save the scene to \"" + scene.string() + "\":\nFile too large.";
            // This process's own folders, which its end does not take away.
            std::error_code ignored;
            fs::remove_all(folder, ignored);
            if (const auto state = platform::UserStateDirectory())
                fs::remove_all(fs::path(*state).parent_path(), ignored);
            std::_Exit(right && kept ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace scenefiletest
