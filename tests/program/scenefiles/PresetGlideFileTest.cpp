// The scene's glide and preset input in its file: saved, opened in a fresh
// run, kept for a machine that lacks the input, and absent from older files.
#include "SceneFileProgram.h"

#include "resources/PresetSettingsPageTemplate.h"

#include <regex>

namespace scenefiletest {
namespace {

namespace psp = presetsettingspage;

// What the "Presets" page shows.
struct GlideShown {
    // The texts are kept exactly as the controls show them, so one second reads "1." here, not
    // "1".
    std::string Seconds;
    std::string Curve;
    std::string Input;
    // Compares all three texts, so one expectation covers the whole page; the operator below makes
    // a mismatch readable.
    friend bool operator==(const GlideShown&, const GlideShown&) = default;
    friend std::ostream& operator<<(std::ostream& out, const GlideShown& shown) {
        return out << shown.Seconds << " s, " << shown.Curve << ", " << shown.Input;
    }
};

class PresetGlideFileTest : public SceneFileTest {
  protected:
    // Reads `elsewhere` at the time of the call, so a test sets the flag before StartAfresh() for
    // the next run to see the other machine's inputs.
    void SetUpInputs() override {
        headless::SetMidiInputs(elsewhere ? std::vector<std::string>{"Pads"}
                                          : std::vector<std::string>{"USB Keys", "Drum Pads"});
    }
    bool elsewhere = false;

    // Presses the glide button on each call and settles before looking the page up, so callers
    // need not have it open.
    static WindowHandle PresetsPage() {
        ClickButton(GetDialogItem(FindHierarchyWindow(), hw::GlideButton));
        Settle();
        return Page("Presets");
    }
    // A negative selection means that no entry is chosen; it gives "", which stays distinct from
    // the entry "< none >".
    static std::string Chosen(WindowHandle page, int id) {
        const WindowHandle list = GetDialogItem(page, id);
        return ComboGetCurSel(list) < 0 ? "" : ComboGetText(list, ComboGetCurSel(list));
    }
    // Chooses by text, so the tests don't depend on the order of the entries. A missing text fails
    // the test but returns only from this helper.
    static void ChooseText(WindowHandle page, int id, const std::string& text) {
        const std::vector<std::string> texts = ComboTexts(GetDialogItem(page, id));
        const auto found = std::find(texts.begin(), texts.end(), text);
        ASSERT_NE(found, texts.end()) << text;
        ChooseComboEntry(GetDialogItem(page, id), static_cast<int>(found - texts.begin()));
        Settle();
    }
    static GlideShown Shown() {
        const WindowHandle page = PresetsPage();
        return {FieldText(page, psp::GlideField), Chosen(page, psp::CurvePicker),
                Chosen(page, psp::PresetInputPicker)};
    }
    static void SetOnPage(const std::string& seconds, const std::string& curve,
                          const std::string& input) {
        const WindowHandle page = PresetsPage();
        ASSERT_TRUE(page);
        ReplaceText(GetDialogItem(page, psp::GlideField), seconds);
        ChooseText(page, psp::CurvePicker, curve);
        ChooseText(page, psp::PresetInputPicker, input);
    }
    // The file's "presetGlide" member as written.
    static std::string GlideMember(const fs::path& scene) {
        const std::string text = ReadText(scene);
        std::smatch found;
        // The match ends at the first closing brace, which is enough because the member holds
        // plain values and no nested object.
        if (!std::regex_search(text, found, std::regex("\"presetGlide\": *\\{[^}]*\\}")))
            return "";
        // Runs of whitespace become one space, so line breaks and indentation in the file don't
        // affect the comparison.
        return std::regex_replace(found.str(), std::regex("\\s+"), " ");
    }
};

const GlideShown Defaults{"1.", "Linear", "< none >"};

TEST_F(PresetGlideFileTest, GlideAndPresetInputOpenAsSavedAndSurviveAMachineWithoutTheInput) {
    ASSERT_EQ(Shown(), Defaults);
    SetOnPage("2.5", "Smooth", "Drum Pads");
    EXPECT_TRUE(IsSceneChanged()) << "the glide is the user's change";
    const fs::path scene = folder / "glide.vondrel";
    SaveAs(scene);
    EXPECT_NE(ReadText(scene).find("\"version\": 3"), std::string::npos);
    EXPECT_EQ(GlideMember(scene),
              R"("presetGlide": {"seconds": 2.5, "curve": "smooth", "input": "Drum Pads"})");

    const GlideShown saved{"2.5", "Smooth", "Drum Pads"};
    StartAfresh();
    ASSERT_FALSE(HasFatalFailure());
    // Shows that the new run has forgotten the glide, so the values seen after Open() can only
    // come from the file.
    ASSERT_EQ(Shown(), Defaults);
    Open(scene);
    EXPECT_EQ(Shown(), saved);
    EXPECT_FALSE(IsSceneChanged());

    // A machine without the input shows none and saves the name it read.
    elsewhere = true;
    StartAfresh();
    ASSERT_FALSE(HasFatalFailure());
    Open(scene);
    EXPECT_EQ(Shown(), (GlideShown{"2.5", "Smooth", "< none >"}));
    const fs::path moved = folder / "moved.vondrel";
    SaveAs(moved, false);
    // The picker shows "< none >", yet the file must still say "Drum Pads".
    EXPECT_EQ(GlideMember(moved), GlideMember(scene));

    elsewhere = false;
    StartAfresh();
    ASSERT_FALSE(HasFatalFailure());
    Open(moved);
    EXPECT_EQ(Shown(), saved);
}

// A file from before the glide was saved opens with a glide of 1 s, Linear,
// and no preset input, whatever the scene shown before had.
TEST_F(PresetGlideFileTest, AnOlderFileOpensWithTheDefaultGlideAndNoPresetInput) {
    const fs::path saved = folder / "now.vondrel";
    SaveAs(saved);
    std::string text = ReadText(saved);
    // The comma after the member goes with it, so that the members around it still form valid
    // JSON.
    text = std::regex_replace(text, std::regex("\"presetGlide\": *\\{[^}]*\\},?"), "");
    text = std::regex_replace(text, std::regex("\"version\": 3"), "\"version\": 2");
    const fs::path older = folder / "older.vondrel";
    WriteText(older, text);
    // Guards the edit above: had the pattern matched nothing, the file would still carry its
    // glide.
    ASSERT_EQ(GlideMember(older), "");

    // All three values differ from the defaults, so a glide left over from this scene would show
    // after the open.
    SetOnPage("7", "Smooth", "USB Keys");
    // Saves to now.vondrel, whose text was already read, so no unsaved change is pending when the
    // older file opens.
    PressSave();
    Open(older);
    EXPECT_TRUE(headless::ShownMessageBoxes().empty());
    EXPECT_EQ(Shown(), Defaults);
    // Checks the program's own value as well as the text on the page.
    EXPECT_EQ(GlideSeconds, 1.0);
}

} // namespace
} // namespace scenefiletest
