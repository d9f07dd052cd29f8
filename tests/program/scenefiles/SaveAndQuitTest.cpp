// Saving and quitting: Ctrl+S asks for a name the first time only, Ctrl+Shift+S
// always, a file that exists is replaced only when the user says so, the
// editor's caption names the scene, and changes not saved are asked about
// before they would be lost.
#include "SceneFileProgram.h"

#include "document/SceneFile.h"
#include "resources/MidiEffectPageTemplate.h"
#include "resources/SineCurvePageTemplate.h"

#include <functional>
#include <thread>

namespace scenefiletest {
namespace {

class SaveAndQuitTest : public SceneFileTest {
  protected:
    // A change the user makes: the first surface's X typed on its page.
    void ChangeScene(const char* x) {
        Select(Children(0)[3]);
        ReplaceText(GetDialogItem(Page("Surface Properties"), surfacepage::XField), x);
    }
    static std::string QuestionShown() {
        const auto boxes = headless::ShownMessageBoxes();
        return boxes.empty() ? std::string() : boxes.back().Text;
    }
};

TEST_F(SaveAndQuitTest, CtrlSAsksForANameOnlyTheFirstTimeAndCtrlShiftSAlways) {
    Select(NewSurface());
    // The focus in a page's field: the shortcut still saves, and types nothing.
    const WindowHandle x = GetDialogItem(Page("Surface Properties"), surfacepage::XField);
    FocusControl(x);
    QueueModalStep([this] {
        const WindowHandle dialog = GetActiveWindow();
        EXPECT_EQ(GetWindowText(dialog), "Save As");
        EXPECT_EQ(GetDialogItemText(dialog, IDOK), "Save");
        ChooseFile((folder / "first").string());
    });
    PressSave();
    EXPECT_FALSE(HasQueuedModalSteps());
    EXPECT_EQ(GetWindowText(x), "0.");
    const fs::path first = folder / "first.vondrel";
    ASSERT_TRUE(fs::exists(first));
    EXPECT_EQ(GetWindowText(Hierarchy()), "Hierachy - first.vondrel");

    // Saved again without a question; the file holds the change.
    ChangeScene("0.5");
    const std::string before = ReadText(first);
    PressSave();
    EXPECT_NE(ReadText(first), before);
    EXPECT_NE(ReadText(first).find("\"values\": [0.5,"), std::string::npos);

    // Under a new name: the old file stays as it was saved.
    const std::string firstText = ReadText(first);
    ChangeScene("0.75");
    SaveAs(folder / "second.vondrel", false);
    EXPECT_EQ(ReadText(first), firstText);
    EXPECT_NE(ReadText(folder / "second.vondrel").find("[0.75,"), std::string::npos);
    EXPECT_EQ(GetWindowText(Hierarchy()), "Hierachy - second.vondrel");
    EXPECT_EQ(GetWindowText(MainWindow).rfind("Vondrel (", 0), 0u);
}

TEST_F(SaveAndQuitTest, AFileThatExistsIsReplacedOnlyWhenTheUserSaysSo) {
    NewSurface();
    const fs::path taken = folder / "taken.vondrel";
    WriteText(taken, "someone's file");
    // No: the dialog stays, and the user cancels it.
    QueueModalStep([&] {
        ChooseFile(taken.string());
        CancelFileDialog();
    });
    QueueMessageBoxAnswer(IDNO);
    PressSave();
    EXPECT_EQ(QuestionShown(),
              "\"" + taken.string() + "\" already exists.\nDo you want to replace it?");
    EXPECT_EQ(ReadText(taken), "someone's file");
    EXPECT_EQ(GetWindowText(Hierarchy()), "Hierachy") << "the scene has no name yet";

    QueueFileChoice(taken.string());
    QueueMessageBoxAnswer(IDYES);
    PressSave();
    EXPECT_EQ(ReadText(taken).rfind("{\"format\": \"Vondrel scene\",\n", 0), 0u);
}

// The same question answered at the keyboard: Alt+N and the letter y. A key
// that answered nothing leaves the box to the other button, so the file
// shows it.
TEST_F(SaveAndQuitTest, TheReplaceQuestionIsAnsweredByItsButtonsLetters) {
    auto pressThenOtherwise = [](std::function<void()> press, int otherwise) {
        QueueModalStep([press, otherwise] {
            WindowHandle box = GetParent(GetFocus());
            press();
            if (IsWindowVisible(box))
                AnswerMessageBox(otherwise);
        });
    };
    NewSurface();
    const fs::path taken = folder / "taken.vondrel";
    WriteText(taken, "someone's file");
    QueueModalStep([&] {
        ChooseFile(taken.string());
        CancelFileDialog();
    });
    pressThenOtherwise([] { PressKey('N', MK_ALT); }, IDYES);
    PressSave();
    EXPECT_EQ(ReadText(taken), "someone's file");

    QueueFileChoice(taken.string());
    pressThenOtherwise([] { TypeIntoFocus("y"); }, IDNO);
    PressSave();
    EXPECT_EQ(ReadText(taken).rfind("{\"format\": \"Vondrel scene\",\n", 0), 0u);
    EXPECT_FALSE(HasQueuedModalSteps());
}

TEST_F(SaveAndQuitTest, ASaveThatFailsSaysWhyAndLeavesTheOldFileWhole) {
    NewSurface();
    headless::SetClipboardBitmap(formats::DecodedBitmap{1, 1, {1, 2, 3, 255}});
    Select(RootItem("Textures"));
    ClickButton(GetDialogItem(OpenPage, texturepage::LoadFromClipboardButton));
    Settle();
    const fs::path scene = folder / "show.vondrel";
    WriteText(scene, "the old file");
    // The clipboard's picture has nowhere to go: a file lies where its
    // folder must be made.
    WriteText(folder / "show.vondrel.pictures", "in the way");
    QueueFileChoice(scene.string());
    QueueMessageBoxAnswer(IDYES);
    PressSave();
    const std::string said = QuestionShown();
    EXPECT_EQ(said.rfind("Could not save the scene to \"" + scene.string() + "\":\nthe folder \"" +
                             scene.string() + ".pictures\" cannot be made (",
                         0),
              0u)
        << said;
    EXPECT_EQ(ReadText(scene), "the old file");
    EXPECT_EQ(GetWindowText(Hierarchy()), "Hierachy");
    EXPECT_TRUE(IsSceneChanged());
}

// A scene whose text is exactly as long as a scene file may be saves and
// opens again the same; one byte more, or a new picture, is refused before
// anything is written. The limit is lowered to the first save's size through
// the document's test hook, which a fresh start clears.
TEST_F(SaveAndQuitTest, ASceneAtTheLimitSavesAndOpensAndOneMoreByteIsRefused) {
    // Nothing in it moves by itself (no wave's phase, no transition), so
    // its text keeps its length from save to save.
    Select(NewSurface());
    Click(hw::NewPresetButton);
    headless::SetClipboardBitmap(formats::DecodedBitmap{1, 1, {1, 2, 3, 255}});
    Select(RootItem("Textures"));
    ClickButton(GetDialogItem(OpenPage, texturepage::LoadFromClipboardButton));
    Settle();
    ChangeScene("0.5");
    const fs::path scene = folder / "limit.vondrel";
    SaveAs(scene);
    const std::size_t size = fs::file_size(scene);

    SetSceneFileLimitForTests(size);
    ChangeScene("0.7");
    PressSave();
    ASSERT_EQ(fs::file_size(scene), size);
    const std::string atLimit = ReadText(scene);
    EXPECT_NE(atLimit.find("\"values\": [0.7,"), std::string::npos);
    const std::map<std::string, std::string> pages = EveryPage();

    StartAfresh();
    EXPECT_EQ(SceneFileLimit(), MaxSceneFileBytes) << "a fresh start keeps no lower limit";
    SetSceneFileLimitForTests(size);
    const std::size_t boxes = Boxes().size();
    Open(scene);
    EXPECT_EQ(Boxes().size(), boxes) << Boxes().back();
    EXPECT_EQ(EveryPage(), pages);

    const std::vector<fs::path> pictures = {
        fs::directory_iterator(folder / "limit.vondrel.pictures"), fs::directory_iterator()};
    const std::string refused = "Could not save the scene to \"" + scene.string() +
                                "\":\nthe scene would take " + std::to_string(size + 1) +
                                " bytes, more than the " + std::to_string(size) +
                                " bytes a scene file may hold.";
    ChangeScene("0.75");
    PressSave();
    EXPECT_EQ(QuestionShown(), refused);
    EXPECT_EQ(ReadText(scene), atLimit);
    EXPECT_TRUE(IsSceneChanged());

    // A picture that would have gone beside the scene first is not written.
    ChangeScene("0.7");
    headless::SetClipboardBitmap(formats::DecodedBitmap{1, 1, {4, 5, 6, 255}});
    Select(RootItem("Textures"));
    ClickButton(GetDialogItem(OpenPage, texturepage::LoadFromClipboardButton));
    Settle();
    PressSave();
    EXPECT_EQ(QuestionShown().rfind("Could not save the scene to \"" + scene.string() +
                                        "\":\nthe scene would take ",
                                    0),
              0u);
    EXPECT_EQ(ReadText(scene), atLimit);
    EXPECT_EQ((std::vector<fs::path>{fs::directory_iterator(folder / "limit.vondrel.pictures"),
                                     fs::directory_iterator()}),
              pictures);
}

TEST_F(SaveAndQuitTest, QuittingAsksOnlyWithChangesNotSaved) {
    NewSurface();
    const fs::path scene = folder / "show.vondrel";
    SaveAs(scene);
    const std::size_t boxes = headless::ShownMessageBoxes().size();
    ChangeScene("0.25");
    const std::string saved = ReadText(scene);

    // Cancel: the program goes on.
    QueueMessageBoxAnswer(IDCANCEL);
    CloseWindowByUser(MainWindow);
    ASSERT_EQ(headless::ShownMessageBoxes().size(), boxes + 1);
    EXPECT_EQ(QuestionShown(), "Save the changes to the scene \"show.vondrel\" before quitting?");
    EXPECT_TRUE(IsWindow(MainWindow));
    ASSERT_TRUE(testsupport::PumpFrames(1));

    // Yes: saved, then the program ends.
    QueueMessageBoxAnswer(IDYES);
    CloseWindowByUser(MainWindow);
    EXPECT_FALSE(IsWindow(MainWindow));
    EXPECT_EQ(testsupport::RunUntilQuit(), std::optional<int>(0));
    EXPECT_NE(ReadText(scene), saved);
    EXPECT_NE(ReadText(scene).find("[0.25,"), std::string::npos);
}

TEST_F(SaveAndQuitTest, NoQuitsWithoutSavingAndAnUnchangedSceneIsNotAskedAbout) {
    NewSurface();
    QueueMessageBoxAnswer(IDNO);
    CloseWindowByUser(MainWindow);
    EXPECT_EQ(QuestionShown(), "Save the changes to the new scene before quitting?");
    EXPECT_EQ(testsupport::RunUntilQuit(), std::optional<int>(0));
    EXPECT_TRUE(fs::is_empty(folder));

    StartAfresh();
    ASSERT_FALSE(HasFatalFailure());
    // Nothing made: nothing to ask about.
    CloseWindowByUser(MainWindow);
    EXPECT_TRUE(headless::ShownMessageBoxes().empty());
    EXPECT_EQ(testsupport::RunUntilQuit(), std::optional<int>(0));
}

TEST_F(SaveAndQuitTest, OpeningAnotherSceneAsksAboutChangesFirst) {
    NewSurface();
    WriteText(folder / "other.vondrel", "not even a scene");
    QueueMessageBoxAnswer(IDCANCEL);
    PressOpen();
    EXPECT_EQ(QuestionShown(), "Save the changes to the new scene before opening another scene?");
    EXPECT_FALSE(HasQueuedModalSteps());
    ASSERT_TRUE(SurfaceList);
}

class LiveChangesTest : public SceneFileTest {
  protected:
    void SetUpInputs() override { headless::SetMidiInputs({"USB Keys"}); }
    // Picks the entry with that text in the open Midi page's input list.
    static void ChooseInput(std::string_view name) {
        const WindowHandle picker =
            GetDialogItem(Page("Midi Properties"), pagecontrols::InputPicker);
        const std::vector<std::string> texts = ComboTexts(picker);
        const auto found = std::find(texts.begin(), texts.end(), name);
        ASSERT_NE(found, texts.end()) << name;
        ChooseComboEntry(picker, static_cast<int>(found - texts.begin()));
    }
};

// Notes played and rings spreading are no change the user made; choosing an
// input on a page or ticking "Enabled" is.
TEST_F(LiveChangesTest, NotesChangeNothingButTheInputsChosenAndEnabledDo) {
    const TreeItem surface = NewSurface();
    Select(surface);
    NewFromMenu("Midi");
    Select(Children(surface).back());
    ChooseInput("USB Keys");
    Select(RootItem("Midi Sources"));
    SelectListEntry(GetDialogItem(OpenPage, SourceList), 0);
    ClickButton(GetDialogItem(OpenPage, EnabledBox));
    Settle();
    SaveAs(folder / "live.vondrel");
    ASSERT_FALSE(IsSceneChanged());

    std::thread keyboard([] {
        EXPECT_TRUE(headless::FeedMidiMessage(0, 0x90 | 60 << 8 | 100 << 16));
        EXPECT_TRUE(headless::FeedMidiMessage(0, 0x80 | 60 << 8));
    });
    keyboard.join();
    ASSERT_TRUE(testsupport::PumpFrames(3));
    EXPECT_NE(formats::WriteJson(SceneDocument(CaptureScene())).find("\"note\": 60"),
              std::string::npos)
        << "a ring spreads";
    EXPECT_FALSE(IsSceneChanged()) << "a note played";

    // Unticked: a change; ticked again: the scene as saved.
    ClickButton(GetDialogItem(OpenPage, EnabledBox));
    Settle();
    EXPECT_TRUE(IsSceneChanged()) << "an input no longer enabled";
    ClickButton(GetDialogItem(OpenPage, EnabledBox));
    Settle();
    EXPECT_FALSE(IsSceneChanged());

    Select(Children(surface).back());
    ChooseInput("< none >");
    EXPECT_TRUE(IsSceneChanged()) << "the effect's input";
}

} // namespace
} // namespace scenefiletest
