// The recovery copy: written in the user's state folder after a change of
// preset while changes are not saved, gone once they are saved or the program
// ends properly, and offered at the next start when a run did not end so.
#include "SceneFileProgram.h"

#include "document/SceneFile.h"
#include "platform/Files.h"

#include <cstdlib>
#include <optional>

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
    // The file is there as soon as the writer's thread renames it; the run
    // counts it as its copy once the frame has taken the writer's result.
    ASSERT_TRUE(CopiedUntil([] { return fs::exists(OwnCopy()) && RecoveryCopyPath(); }))
        << "no copy was written";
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

TEST_F(RecoveryTest, ACopyThatCannotBeOpenedIsKeptWhereItIsNotOfferedAgain) {
    struct Case {
        const char* What;
        std::string Text;
        // A sparse file of this size, the text at its start; 0: the text alone.
        std::uintmax_t Size;
        const char* Reason;
    };
    const std::vector<Case> cases = {
        {"not JSON", "{\"format\": \"Vondrel scene\", \"version\": ", 0, "it is cut short"},
        {"not a scene", "[1, 2]", 0, "it is not a Vondrel scene"},
        {"larger than a scene may be", "{\"format\": \"Vondrel scene\"}", MaxSceneFileBytes + 1,
         "it is larger than "},
    };
    // Each copy is of the same process id, as ids come round again: each is
    // kept in a folder of its own, and none overwrites one kept before.
    const std::vector<fs::path> keptFolders = {StateFolder() / "unopened-recovery-4",
                                               StateFolder() / "unopened-recovery-4-2",
                                               StateFolder() / "unopened-recovery-4-3"};
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& one = cases[i];
        SCOPED_TRACE(one.What);
        const fs::path left = LeaveCrashedCopy(one.Text, "4");
        if (one.Size)
            fs::resize_file(left, one.Size);
        const fs::path pictures = StateFolder() / "recovery-4.vondrel.pictures";
        fs::create_directories(pictures);
        WriteText(pictures / "a.png", "picture " + std::to_string(i));

        const std::size_t before = headless::ShownMessageBoxes().size();
        QueueMessageBoxAnswer(IDYES);
        EXPECT_FALSE(OfferRecoveryCopy());
        const auto boxes = headless::ShownMessageBoxes();
        ASSERT_EQ(boxes.size(), before + 2) << "the question, then the box that it failed";
        const fs::path kept = keptFolders[i] / "recovery-4.vondrel";
        const std::string& text = boxes.back().Text;
        const std::string start = "Could not open the recovery copy \"" + kept.string() + "\":\n";
        EXPECT_EQ(text.rfind(start, 0), 0u) << text;
        EXPECT_NE(text.find(one.Reason, start.size()), std::string::npos) << text;
        EXPECT_TRUE(text.ends_with(".\n\nThe copy is kept there and is not offered again."))
            << text;
        EXPECT_EQ(boxes.back().Flags, MB_OK | MB_ICONERROR);

        // The copy is there with every byte, its pictures beside it under the
        // name it gives them; nothing of it is left where copies are offered.
        ASSERT_TRUE(fs::is_regular_file(kept));
        EXPECT_EQ(fs::file_size(kept), one.Size ? one.Size : one.Text.size());
        EXPECT_EQ(ReadText(kept).substr(0, one.Text.size()), one.Text);
        EXPECT_EQ(ReadText(keptFolders[i] / "recovery-4.vondrel.pictures" / "a.png"),
                  "picture " + std::to_string(i));
        EXPECT_FALSE(fs::exists(left));
        EXPECT_FALSE(fs::exists(pictures));
        EXPECT_FALSE(fs::exists(StateFolder() / "recovery-4.lock"));
        // Nothing was opened, and it is not asked about again.
        EXPECT_EQ(SurfaceList, nullptr);
        EXPECT_EQ(CurrentScenePath(), "");
        EXPECT_FALSE(OfferRecoveryCopy());
        EXPECT_EQ(headless::ShownMessageBoxes().size(), before + 2);
    }
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_TRUE(fs::exists(keptFolders[i] / "recovery-4.vondrel")) << cases[i].What;
}

// XDG_STATE_HOME set for one case and put back after it.
class StateHomeSetting {
  public:
    explicit StateHomeSetting(const fs::path& home) {
        if (const char* old = std::getenv("XDG_STATE_HOME"))
            Old = old;
        setenv("XDG_STATE_HOME", home.c_str(), 1);
    }
    StateHomeSetting(const StateHomeSetting&) = delete;
    StateHomeSetting& operator=(const StateHomeSetting&) = delete;
    ~StateHomeSetting() {
        if (Old)
            setenv("XDG_STATE_HOME", Old->c_str(), 1);
        else
            unsetenv("XDG_STATE_HOME");
    }

  private:
    std::optional<std::string> Old;
};

TEST_F(RecoveryTest, ACopyThatCannotBeKeptIsSaidOnceARun) {
    // Each place is unwritable in a way the tests' root user meets too.
    struct Case {
        const char* What;
        // Makes the place unwritable; returns the state folder the box names.
        std::function<fs::path()> Spoil;
        std::string Reason;
    };
    const std::string pid = std::to_string(platform::CurrentProcessId());
    std::optional<StateHomeSetting> home;
    const std::vector<Case> cases = {
        {"the state folder lies below a file",
         [&] {
             WriteText(folder / "a file", "");
             home.emplace(folder / "a file" / "state");
             return folder / "a file" / "state" / "vondrel";
         },
         "Not a directory"},
        {"a folder stands where the lock goes",
         [&] {
             home.reset();
             fs::create_directories(StateFolder() / ("recovery-" + pid + ".lock"));
             return StateFolder();
         },
         "the lock file \"recovery-" + pid + ".lock\" cannot be made (Is a directory)"},
        {"a folder stands where the copy goes",
         [&] {
             fs::remove_all(StateFolder());
             // Not empty, so the end of a run does not remove it as its copy.
             fs::create_directories(OwnCopy() / "inside");
             return StateFolder();
         },
         "Is a directory"},
    };
    for (const Case& one : cases) {
        SCOPED_TRACE(one.What);
        const fs::path state = one.Spoil();
        const std::string expected =
            "Vondrel cannot keep recovery copies in \"" + state.string() + "\":\n";
        // Two runs: each says it once, at the first change, and not at the next.
        for (int run = 0; run < 2; ++run) {
            SCOPED_TRACE("run " + std::to_string(run));
            const std::size_t before = headless::ShownMessageBoxes().size();
            Select(NewSurfaceWithSineCurve());
            Click(hw::NewPresetButton);
            ASSERT_TRUE(testsupport::PumpUntilFor(
                [&] { return headless::ShownMessageBoxes().size() > before; }, 10.0));
            const auto box = headless::ShownMessageBoxes().back();
            EXPECT_EQ(box.Text.rfind(expected, 0), 0u) << box.Text;
            EXPECT_NE(box.Text.find(one.Reason, expected.size()), std::string::npos) << box.Text;
            EXPECT_TRUE(box.Text.ends_with(
                ".\n\nChanges that are not saved are lost if the program ends unexpectedly."))
                << box.Text;
            EXPECT_EQ(box.Flags, MB_OK | MB_ICONWARNING);
            EXPECT_EQ(box.Caption, "Vondrel");

            Click(hw::NewPresetButton);
            ASSERT_TRUE(testsupport::PumpFrames(5));
            ASSERT_TRUE(CopiedUntil([] { return true; }));
            ASSERT_TRUE(testsupport::PumpFrames(2));
            EXPECT_EQ(headless::ShownMessageBoxes().size(), before + 1) << "said again";
            EXPECT_EQ(RecoveryCopyPath(), std::nullopt);
            StartAfresh();
            ASSERT_FALSE(HasFatalFailure());
        }
    }
}

} // namespace
} // namespace scenefiletest
