// The recovery copy: written in the user's state folder after a change of
// preset while changes are not saved, gone once they are saved or the program
// ends properly, and offered at the next start when a run did not end so.
#include "SceneFileProgram.h"

#include "document/SceneFile.h"
#include "platform/Files.h"

namespace scenefiletest {
namespace {

class RecoveryTest : public SceneFileTest {
  protected:
    static fs::path StateFolder() { return fs::path(*platform::UserStateDirectory()); }
    static fs::path OwnCopy() {
        return StateFolder() /
               ("recovery-" + std::to_string(platform::CurrentProcessId()) + ".vondrel");
    }
    // Runs frames until no copy is being written and the test holds.
    static bool CopiedUntil(const std::function<bool()>& holds) {
        return testsupport::PumpUntilFor([&] { return !RecoveryCopyBusy() && holds(); }, 10.0);
    }
    // What a run that crashed would have left: its copy, with a lock no one holds.
    static fs::path LeaveCrashedCopy(const std::string& text, const std::string& pid) {
        fs::create_directories(StateFolder());
        const fs::path copy = StateFolder() / ("recovery-" + pid + ".vondrel");
        WriteText(copy, text);
        WriteText(StateFolder() / ("recovery-" + pid + ".lock"), "");
        return copy;
    }
};

TEST_F(RecoveryTest, AChangeOfPresetWritesACopyThatASaveAndAProperEndRemove) {
    Select(NewSurfaceWithSineCurve());
    EXPECT_FALSE(fs::exists(OwnCopy())) << "no copy before anything is due";
    Click(hw::NewPresetButton);
    ASSERT_TRUE(CopiedUntil([] { return fs::exists(OwnCopy()); })) << "no copy was written";
    EXPECT_EQ(RecoveryCopyPath(), std::optional<std::string>(OwnCopy().string()));
    // The copy is the scene: it opens to what is shown.
    const std::string copy = ReadText(OwnCopy());
    EXPECT_NE(copy.find("\"recoveryOf\": null"), std::string::npos);
    EXPECT_NE(copy.find("\"type\": \"Sine Curve\""), std::string::npos);
    EXPECT_NE(copy.find("\"presetList\": [\n{\"id\": 1,"), std::string::npos);

    // Saved, nothing is left to recover.
    SaveAs(folder / "show.vondrel");
    ASSERT_TRUE(CopiedUntil([] { return !fs::exists(OwnCopy()); })) << "the copy stayed";
    // A new change of preset writes it again, now as a copy of the scene saved.
    Click(hw::ApplyPresetButton);
    Click(hw::NewPresetButton);
    ASSERT_TRUE(CopiedUntil([] { return fs::exists(OwnCopy()); }));
    EXPECT_NE(ReadText(OwnCopy()).find("\"recoveryOf\": \"" + (folder / "show.vondrel").string()),
              std::string::npos);

    // A proper end: the copy and its lock go.
    QueueMessageBoxAnswer(IDNO);
    CloseWindowByUser(MainWindow);
    EXPECT_EQ(testsupport::RunUntilQuit(), std::optional<int>(0));
    EXPECT_FALSE(fs::exists(OwnCopy()));
    EXPECT_TRUE(fs::is_empty(StateFolder())) << "the lock stayed";
}

// Recovery copies keep to the limit of scene files: a copy too large is not
// written (the limit lowered through the document's test hook).
TEST_F(RecoveryTest, ACopyLargerThanASceneFileMayBeIsNotWritten) {
    Select(NewSurfaceWithSineCurve());
    SetSceneFileLimitForTests(100);
    Click(hw::NewPresetButton);
    ASSERT_TRUE(testsupport::PumpFrames(3));
    ASSERT_TRUE(CopiedUntil([] { return true; }));
    EXPECT_FALSE(fs::exists(OwnCopy()));
    EXPECT_EQ(RecoveryCopyPath(), std::nullopt);

    SetSceneFileLimitForTests(MaxSceneFileBytes);
    Click(hw::NewPresetButton);
    EXPECT_TRUE(CopiedUntil([] { return fs::exists(OwnCopy()); }));
}

TEST_F(RecoveryTest, AClipboardPictureIsCopiedOnceBesideTheCopy) {
    Select(RootItem("Textures"));
    headless::SetClipboardBitmap(formats::DecodedBitmap{2, 1, {1, 2, 3, 255, 4, 5, 6, 255}});
    ClickButton(GetDialogItem(OpenPage, texturepage::LoadFromClipboardButton));
    Settle();
    Click(hw::NewPresetButton);
    const fs::path pictures = PictureFolderOf(OwnCopy().string());
    ASSERT_TRUE(CopiedUntil([&] { return fs::exists(pictures); }));
    ASSERT_EQ(std::distance(fs::directory_iterator(pictures), fs::directory_iterator()), 1);
    const fs::path picture = fs::directory_iterator(pictures)->path();
    const auto written = fs::last_write_time(picture);
    // The next copy names the same file and leaves it as it is.
    Click(hw::NewPresetButton);
    ASSERT_TRUE(CopiedUntil(
        [&] { return ReadText(OwnCopy()).find("\"name\": \"Position 2\"") != std::string::npos; }));
    EXPECT_TRUE(fs::exists(picture));
    EXPECT_EQ(fs::last_write_time(picture), written);
    EXPECT_NE(ReadText(OwnCopy()).find(picture.filename().string()), std::string::npos);
}

TEST_F(RecoveryTest, ACopyLeftByARunThatCrashedIsOfferedAndReopened) {
    // The copy of a run that crashed while it showed show.vondrel changed.
    Select(NewSurfaceWithSineCurve());
    Click(hw::NewPresetButton);
    ASSERT_TRUE(CopiedUntil([] { return fs::exists(OwnCopy()); }));
    std::string copy = ReadText(OwnCopy());
    const std::string original = (folder / "show.vondrel").string();
    copy.replace(copy.find("\"recoveryOf\": null"), 18, "\"recoveryOf\": \"" + original + "\"");
    const std::vector<std::string> tree = TreeTexts();
    StartAfresh();
    ASSERT_FALSE(HasFatalFailure());
    const fs::path crashed = LeaveCrashedCopy(copy, "1");

    QueueMessageBoxAnswer(IDYES);
    EXPECT_TRUE(OfferRecoveryCopy());
    const auto boxes = headless::ShownMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].Text.rfind("Vondrel did not end properly the last time it ran. It kept a "
                                  "recovery copy of the scene \"show.vondrel\", from ",
                                  0),
              0u)
        << boxes[0].Text;
    EXPECT_NE(boxes[0].Text.find(".\n\nOpen the recovery copy?"), std::string::npos);
    EXPECT_EQ(TreeTexts(), tree);
    EXPECT_EQ(CurrentScenePath(), original);
    EXPECT_EQ(GetWindowText(Hierarchy()), "Hierachy - show.vondrel");
    EXPECT_TRUE(IsSceneChanged()) << "its changes are not saved";
    // This run holds the scene in a copy of its own; the old one is gone.
    EXPECT_TRUE(fs::exists(OwnCopy()));
    EXPECT_FALSE(fs::exists(crashed));
    EXPECT_FALSE(fs::exists(StateFolder() / "recovery-1.lock"));
}

TEST_F(RecoveryTest, ACopyDeclinedGoesAndTheCopyOfARunningProgramIsLeftAlone) {
    const fs::path running = LeaveCrashedCopy("{}", "2");
    const std::optional<platform::FileLock> held =
        platform::FileLock::TryAcquire((StateFolder() / "recovery-2.lock").string());
    ASSERT_TRUE(held);
    EXPECT_FALSE(OfferRecoveryCopy()) << "its program still runs";
    EXPECT_TRUE(headless::ShownMessageBoxes().empty());

    const fs::path crashed = LeaveCrashedCopy("{\"format\": \"Vondrel scene\"}", "3");
    QueueMessageBoxAnswer(IDNO);
    EXPECT_FALSE(OfferRecoveryCopy());
    EXPECT_EQ(headless::ShownMessageBoxes().size(), 1u);
    EXPECT_FALSE(fs::exists(crashed));
    EXPECT_TRUE(fs::exists(running));
    EXPECT_EQ(SurfaceList, nullptr);
    // The other program's copy goes with the test: the cases share the
    // state folder when they run in one process.
    fs::remove(running);
    fs::remove(StateFolder() / "recovery-2.lock");
}

} // namespace
} // namespace scenefiletest
