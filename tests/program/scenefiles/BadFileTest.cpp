// Files that are not right: each is said in a message box that names the file
// and the problem, and the scene shown stays as it was. A texture file or an
// input that is missing is said once; the rest of the scene opens.
#include "SceneFileProgram.h"

#include "document/SceneFile.h"
#include "effects/MidiEffect.h"
#include "input/MidiInputDevice.h"
#include "modifiers/FrequencyModifier.h"

namespace scenefiletest {
namespace {

// A small scene that opens without a word.
const std::string Good = R"({
  "format": "Vondrel scene",
  "version": 1,
  "textures": [{"name": "Sky"}],
  "surfaces": [{
    "values": [0, 0, 0, 30, 0, 0, 0],
    "presets": [{"id": 1, "values": [0, 0, 0, 30, 0, 0, 0]}],
    "detailLevel": 16,
    "frontTexture": 0,
    "backTexture": null,
    "effects": [{
      "type": "Ripple",
      "values": [0, 0.5, 0, 1.5, 0.5, 0.25],
      "presets": [],
      "method": 1,
      "phase": 0,
      "modifiers": []
    }]
  }],
  "presetList": [{"id": 1, "name": "Position 1"}],
  "currentPresetId": 1,
  "transition": {"active": false, "progress": 1},
  "inputs": {"wave": [], "midi": []}
}
)";

// Where the Ripple, the last effect of Good, ends.
const std::string LastEffectEnd = "\"modifiers\": []\n    }";

// A Frequency modifier whose input is given as `input` (JSON).
std::string FrequencyWith(const std::string& input) {
    // The caller brings `input` as finished JSON, so a name needs its own quotes: "\"Line In\""
    // gives a name, "7" gives a number and "null" gives none. The parameter of 1 is what a test
    // later finds in TargetParameter.
    return "{\"type\": \"Frequency\", \"values\": [], \"presets\": [], \"parameter\": 1, "
           "\"lowFreq\": 100, \"highFreq\": 1000, \"lowParam\": -1, \"highParam\": 1, "
           "\"input\": " +
           input + "}";
}
// A Midi modifier, listening to no input, at that point of its glide.
std::string MidiModifierWith(const std::string& glidePhase) {
    // glidePhase is pasted in as text, so a case writes exactly the number it means. 3.2 lies just
    // past the 3.141592 at which a glide ends, and the other fields stay acceptable so that the
    // phase is the one thing complained of.
    return "{\"type\": \"Midi\", \"values\": [], \"presets\": [], \"parameter\": 255, "
           "\"lowNote\": 36, \"highNote\": 84, \"lowParam\": -1, \"highParam\": 1, "
           "\"input\": null, \"targetValue\": 0, \"startValue\": 0, \"glidePhase\": " +
           glidePhase + ", \"glideMix\": 0}";
}
// A Midi effect with that many rings of that amplitude, and `input` (JSON).
std::string MidiEffectWith(double amplitude, int rings, const std::string& input = "null") {
    // The comma goes before each ring but the first, because JSON allows none after the last. No
    // rings gives an empty list. std::to_string writes six decimals, so 1.5 becomes 1.500000, the
    // same number to a JSON reader.
    std::string events;
    for (int i = 0; i < rings; ++i)
        events += std::string(i ? ", " : "") + "{\"note\": 60, \"x\": 0, \"z\": 0, " +
                  "\"radius\": 0.1, \"amplitude\": " + std::to_string(amplitude) +
                  ", \"held\": true}";
    // This effect carries `input` and its events beside the usual fields. Its own "modifiers": []
    // is followed directly by the brace, without the line break that LastEffectEnd holds, so that
    // pattern still finds the Ripple alone.
    return "{\"type\": \"Midi\", \"values\": [0.5, 0.25, 1, 1], \"presets\": [], "
           "\"midiEffectType\": 0, \"input\": " +
           input + ", \"events\": [" + events + "], \"modifiers\": []}";
}

// Swaps the first place where `from` stands in `text` and leaves later ones alone, so a pattern
// must be long enough to reach the right one. In Good, the 7 surface values followed by "]," are
// the surface's own; the preset's copy ends in "]}".
std::string Replaced(const std::string& text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    // Without this a pattern that no longer matches Good would leave the text unchanged, and the
    // case would fail later for a confusing reason. The failure prints the pattern, and the return
    // below keeps npos out of substr.
    EXPECT_NE(at, std::string::npos) << from;
    if (at == std::string::npos)
        return text;
    return text.substr(0, at) + to + text.substr(at + from.size());
}

// Gives each test a saved scene to lose, so that a bad file which clears or alters anything can be
// noticed. Seen() takes the picture of it that is compared before and after.
class BadFileTest : public SceneFileTest {
  protected:
    // The scene shown while the bad files are tried: a surface with a Sine
    // Curve, a stored preset and a texture from the clipboard, saved.
    void SetUp() override {
        // The base class sets up first, since the steps after it already use the program's windows
        // and `folder`.
        SceneFileTest::SetUp();
        Select(NewSurfaceWithSineCurve());
        Click(hw::NewPresetButton);
        Click(hw::ApplyPresetButton);
        Select(RootItem("Textures"));
        headless::SetClipboardBitmap(formats::DecodedBitmap{1, 1, {10, 20, 30, 255}});
        ClickButton(GetDialogItem(OpenPage, texturepage::LoadFromClipboardButton));
        Settle();
        // Saving clears the changed mark. Only from that state does a later
        // EXPECT_FALSE(IsSceneChanged()) show that a refused file did not set it; if the mark is
        // still set here, the ASSERT keeps the test body from running.
        SaveAs(folder / "shown.vondrel");
        ASSERT_FALSE(IsSceneChanged());
    }

    // A copy of what can be seen of the scene, kept by value so that it outlasts later changes to
    // the windows and lists.
    struct SceneSeen {
        std::vector<std::string> Tree;
        std::string Content;
        std::string Caption;
        // Compared by address and not followed. A scene thrown away and rebuilt with the same
        // content would normally show up here, though the texts were equal.
        const Surface* First = nullptr;
        // Compares the members in turn, so a field added to the struct joins the comparison by
        // itself.
        bool operator==(const SceneSeen&) const = default;
    };
    SceneSeen Seen() {
        // The values fill the members by position, so their order must follow the declarations
        // above.
        return SceneSeen{TreeTexts(), SceneContentText(), GetWindowText(Hierarchy()), SurfaceList};
    }
};

TEST_F(BadFileTest, EachBadFileIsSaidWithItsNameAndChangesNothing) {
    // One bad text and the complaint expected for it. Nearly all are Good with a single
    // replacement, so the complaint can be traced to that one change.
    struct Case {
        // Goes into the trace of a failing check, to tell which case the loop was at.
        const char* What;
        std::string Text;
        // Held without the closing full stop, which the loop adds along with the file's name.
        std::string Problem;
    };
    std::string bitmap = "BM";
    // The count form of append puts in 60 real zero bytes, 62 bytes in all with the two letters. A
    // string literal read as a C string would end at the first zero.
    bitmap.append(60, '\0');
    const std::vector<Case> cases = {
        {"a bitmap", bitmap, "it is not a Vondrel scene"},
        {"another JSON document", R"({"name": "a list of songs"})", "it is not a Vondrel scene"},
        {"a newer version", Replaced(Good, "\"version\": 1", "\"version\": 4"),
         "it was saved by a newer version of Vondrel (scene version 4; this version reads "
         "version 3)"},
        {"cut short", Good.substr(0, 300),
         "it is cut short: the text ends at line 12, column 15 "
         "before the scene does"},
        {"a syntax error", Replaced(Good, "\"version\": 1,", "\"version\": 1,,"),
         "it is not valid JSON at line 3, column 16 (unexpected ','; expected string literal)"},
        {"a text for a number", Replaced(Good, "\"detailLevel\": 16", "\"detailLevel\": \"16\""),
         "surfaces[0].detailLevel should be a whole number from 0 to 65535, not a text"},
        {"a fraction for a whole number",
         Replaced(Good, "\"detailLevel\": 16", "\"detailLevel\": 16.5"),
         "surfaces[0].detailLevel should be a whole number from 0 to 65535"},
        {"too few values",
         Replaced(Good, "\"values\": [0, 0, 0, 30, 0, 0, 0],", "\"values\": [0, 0, 0, 30, 0, 0],"),
         "surfaces[0].values should be a list of 7 numbers"},
        {"a text among the values",
         Replaced(Good, "[0, 0.5, 0, 1.5, 0.5, 0.25]", "[0, 0.5, \"x\", 1.5, 0.5, 0.25]"),
         "surfaces[0].effects[0].values[2] should be a number"},
        {"a texture that is not there",
         Replaced(Good, "\"frontTexture\": 0", "\"frontTexture\": 1"),
         "surfaces[0].frontTexture names texture 1, but the scene has 1 texture"},
        {"a preset id of 0", Replaced(Good, "{\"id\": 1, \"name\"", "{\"id\": 0, \"name\""),
         "presetList[0].id is 0, outside 1 to 2147483647"},
        {"a preset listed twice",
         Replaced(Good, "{\"id\": 1, \"name\": \"Position 1\"}",
                  "{\"id\": 1, \"name\": \"Position 1\"}, {\"id\": 2, \"name\": \"B\"}, "
                  "{\"id\": 1, \"name\": \"Again\"}"),
         "presetList[2].id is 1, which an earlier preset has"},
        {"a preset stored twice in an object",
         Replaced(Good, "\"presets\": [{\"id\": 1, \"values\": [0, 0, 0, 30, 0, 0, 0]}]",
                  "\"presets\": [{\"id\": 1, \"values\": [0, 0, 0, 30, 0, 0, 0]}, "
                  "{\"id\": 1, \"values\": [0, 0, 0, 30, 0, 0, 0]}]"),
         "surfaces[0].presets[1].id is 1, stored twice in one object"},
        {"a current preset beyond 32 bits",
         Replaced(Good, "\"currentPresetId\": 1", "\"currentPresetId\": 4294967296"),
         "currentPresetId is 4294967296, outside -2147483648 to 2147483647"},
        {"a Method out of range", Replaced(Good, "\"method\": 1", "\"method\": 7"),
         "surfaces[0].effects[0].method is 7, outside 0 to 4"},
        {"a kind of effect that does not exist",
         Replaced(Good, "\"type\": \"Ripple\"", "\"type\": \"Warp\""),
         "surfaces[0].effects[0].type is \"Warp\", which is no kind of effect"},
        {"a modifier with too few values",
         Replaced(Good, "\"modifiers\": []",
                  "\"modifiers\": [{\"type\": \"Move\", \"values\": [], \"presets\": []}]"),
         "surfaces[0].effects[0].modifiers[0].values should be a list of 3 numbers"},
        {"a Move driving a parameter its Ripple does not have",
         Replaced(Good, "\"modifiers\": []",
                  "\"modifiers\": [{\"type\": \"Move\", \"values\": [1, 0, 0.5], \"presets\": [], "
                  "\"parameter\": 6, \"oscillate\": false, \"phase\": 0}]"),
         "surfaces[0].effects[0].modifiers[0].parameter is 6, but its effect has 6 parameters "
         "(255 for none)"},
        {"an input named by a number",
         Replaced(Good, "\"modifiers\": []", "\"modifiers\": [" + FrequencyWith("7") + "]"),
         "surfaces[0].effects[0].modifiers[0].input should be an input's name or null, not a "
         "number"},
        {"a glide past its end",
         Replaced(Good, "\"modifiers\": []", "\"modifiers\": [" + MidiModifierWith("3.2") + "]"),
         "surfaces[0].effects[0].modifiers[0].glidePhase should be a number from 0 to 3.141592"},
        {"a ring stronger than a new one",
         Replaced(Good, LastEffectEnd, LastEffectEnd + ", " + MidiEffectWith(1.5, 1)),
         "surfaces[0].effects[1].events[0].amplitude should be a number from 0 to 1"},
        {"more rings than a Midi effect keeps",
         Replaced(Good, LastEffectEnd, LastEffectEnd + ", " + MidiEffectWith(0.5, 257)),
         "surfaces[0].effects[1].events holds 257 rings; a Midi effect keeps at most 256"},
        {"a field missing", Replaced(Good, "\"phase\": 0,", ""),
         "surfaces[0].effects[0].phase is missing"},
        {"a progress past the end", Replaced(Good, "\"progress\": 1", "\"progress\": 1.5"),
         "transition.progress should be a number from 0 to 1"},
    };
    // Taken once, before the first case, so that a change made by any file shows in the comparison
    // after it and cannot become the new normal.
    const SceneSeen before = Seen();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        const fs::path path = folder / "bad.vondrel";
        WriteText(path, c.Text);
        // Boxes from earlier cases stay in the list, so the count is taken anew before each open
        // and only the growth is checked.
        const std::size_t boxes = Boxes().size();
        Open(path);
        const std::vector<std::string> shown = Boxes();
        // An ASSERT, because back() below needs a box to read. It also ends the test, leaving the
        // remaining cases untried.
        ASSERT_EQ(shown.size(), boxes + 1) << "one box";
        EXPECT_EQ(shown.back(), "Could not open \"" + path.string() + "\":\n" + c.Problem + ".");
        EXPECT_TRUE(Seen() == before) << "the scene shown changed";
        EXPECT_FALSE(IsSceneChanged());
    }

    // A file named on the command line may be missing, or a folder (the file
    // dialog offers neither).
    OpenSceneFile((folder / "gone.vondrel").string());
    // Here the reason is a sentence of its own, with capital and full stop, so nothing is added to
    // it as in the loop.
    EXPECT_EQ(Boxes().back(), "Could not open \"" + (folder / "gone.vondrel").string() +
                                  "\":\nNo such file or directory.");
    EXPECT_TRUE(Seen() == before);

    // A folder is no scene either; the good file then opens in place of the scene.
    OpenSceneFile(folder.string());
    EXPECT_EQ(Boxes().back(), "Could not open \"" + folder.string() + "\":\nit is a folder.");
    EXPECT_TRUE(Seen() == before);
    // Opening Good unaltered shows that the complaints above came from the replacements and not
    // from the base text. It also shows that the program can still open a scene after so many
    // refusals.
    WriteText(folder / "good.vondrel", Good);
    const std::size_t boxes = Boxes().size();
    Open(folder / "good.vondrel");
    EXPECT_EQ(Boxes().size(), boxes);
    // The Ripple stands where the Sine Curve was, so the old scene was replaced and not added to.
    // The two leading spaces mark the effect as lying under its surface.
    EXPECT_EQ(TreeTexts(), (std::vector<std::string>{"Textures", "Midi Sources", "Wave Sources",
                                                     "Surface", "  Ripple"}));
}

// A texture whose file is gone, or is no picture, and an input that is not
// there: one box names them all, the textures stay without pictures and the
// inputs unset, and everything else opens.
TEST_F(BadFileTest, MissingTextureFilesAndInputsAreSaidOnceAndLeftUnset) {
    // This file exists but cannot be read as a picture, which leads to "could not be loaded" where
    // an absent one leads to "is missing".
    WriteText(folder / "not-a-picture.bmp", "hello");
    std::string text = Replaced(Good, "\"textures\": [{\"name\": \"Sky\"}]",
                                "\"textures\": [{\"name\": \"Sky\", \"file\": \"gone.bmp\"}, "
                                "{\"name\": \"Sea\", \"file\": \"not-a-picture.bmp\"}, "
                                "{\"name\": \"Cloud\", \"picture\": \"none.pictures/p.png\"}]");
    // Points the back at the second texture, Sea, whose picture fails to load. The index must
    // still find its texture, so a texture without a picture has to keep its place in the list.
    text = Replaced(text, "\"backTexture\": null", "\"backTexture\": 1");
    // Enabled twice, and named by a Frequency modifier: told once; a MIDI
    // input named by a Midi effect alone is told too.
    text = Replaced(text, "\"wave\": []",
                    "\"wave\": [{\"name\": \"Line In\"}, {\"name\": \"Line In\"}]");
    // Measured accurately, on the machine that has it.
    text = Replaced(text, "\"midi\": []}",
                    "\"midi\": [], \"accuratePitch\": [{\"name\": \"Line In\"}]}");
    // The replacement closes the Ripple itself, with the same line break and brace, before the
    // second effect follows. The amplitude of 1 is the highest allowed, so the ring is accepted.
    text = Replaced(text, LastEffectEnd,
                    "\"modifiers\": [" + FrequencyWith("\"Line In\"") + "]\n    }, " +
                        MidiEffectWith(1, 1, "\"Keys:0\""));
    const fs::path path = folder / "partly.vondrel";
    WriteText(path, text);
    const std::size_t boxes = Boxes().size();
    Open(path);
    const std::vector<std::string> shown = Boxes();
    ASSERT_EQ(shown.size(), boxes + 1) << "one box for all of it";
    // The order is part of the check: textures as listed in the file, then the wave input, then
    // the MIDI input. Names given relative in the scene come out with the scene's folder before
    // them.
    EXPECT_EQ(shown.back(),
              "The scene \"" + path.string() + "\" was opened, but not all of it is there:\n" +
                  "The texture file \"" + (folder / "gone.bmp").string() + "\" is missing.\n" +
                  "The texture file \"" + (folder / "not-a-picture.bmp").string() +
                  "\" could not be loaded.\n" + "The texture file \"" +
                  (folder / "none.pictures/p.png").string() + "\" is missing.\n" +
                  "The wave input \"Line In\" is not there; it is left unset.\n" +
                  "The MIDI input \"Keys:0\" is not there; it is left unset.");
    // The list is walked from left to right and stops at the first null, so the lines below can
    // follow Next without checking again.
    ASSERT_TRUE(TextureList && TextureList->Next && TextureList->Next->Next);
    EXPECT_EQ(TextureList->Name, "Sky");
    EXPECT_FALSE(TextureList->Pixels);
    EXPECT_FALSE(TextureList->Next->Pixels);
    ASSERT_TRUE(SurfaceList && SurfaceList->Effects);
    // Texture numbers in the file have become pointers: 0 is the head of the list and 1 the one
    // after it, so the list keeps the file's order.
    EXPECT_EQ(SurfaceList->FrontTexture, TextureList);
    EXPECT_EQ(SurfaceList->BackTexture, TextureList->Next);
    // The last of the Ripple's six values. 0.25 is exact in binary, so plain equality will do.
    EXPECT_EQ(SurfaceList->Effects->CurrentValues[5], 0.25);
    // Unset, and all else of them there.
    const auto* frequency = dynamic_cast<const FrequencyModifier*>(SurfaceList->Effects->Modifiers);
    // The cast gives null for a modifier of another kind, or for none, and the test stops before
    // using it.
    ASSERT_TRUE(frequency);
    EXPECT_EQ(frequency->Input, nullptr);
    EXPECT_EQ(frequency->TargetParameter, 1);
    const auto* rings = dynamic_cast<const MidiEffect*>(SurfaceList->Effects->Next);
    ASSERT_TRUE(rings);
    EXPECT_EQ(InputOfListener(rings), nullptr);
    EXPECT_EQ(rings->EventCount, 1u);
    // The caption shows the file's name without its folder, and is compared letter for letter. The
    // scene counts as opened from this file although parts of it are absent.
    EXPECT_EQ(GetWindowText(Hierarchy()), "Hierachy - partly.vondrel");
    // Saved again, the textures keep their files and the absent input its
    // place among those enabled, once, and its pitch method, for when they
    // come back.
    PressSave();
    const std::string saved = ReadText(path);
    // The text written at the start held only the bare "gone.bmp". Finding the full path therefore
    // shows both that the save rewrote the file and that the texture kept its reference.
    EXPECT_NE(saved.find((folder / "gone.bmp").string()), std::string::npos);
    // The closing bracket right after the one entry is what proves "once": a second Line In would
    // stand between them and the pattern would not be found.
    EXPECT_NE(saved.find("\"wave\": [\n{\"name\": \"Line In\"}], "), std::string::npos) << saved;
    EXPECT_NE(saved.find("\"accuratePitch\": [\n{\"name\": \"Line In\"}]"), std::string::npos)
        << saved;
}

// Shared edges count as inside, so a button flush with the border of its box passes.
bool Within(const Rect& inner, const Rect& outer) {
    return inner.Left >= outer.Left && inner.Top >= outer.Top && inner.Right <= outer.Right &&
           inner.Bottom <= outer.Bottom;
}

// Splits at each line break and drops the break itself. What follows the last one is added too, so
// "a\nbc" gives "a" and "bc", an empty text gives one empty line, and a text ending in a break
// gives an empty last line.
std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    for (std::size_t end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
        lines.push_back(text.substr(at, end - at));
    lines.push_back(text.substr(at));
    return lines;
}

// A scene that lost hundreds of texture files: its box lists the first
// twenty and how many more, and the box with its button is on the screen.
TEST_F(BadFileTest, HundredsOfMissingTexturesGiveABoxOfTwentyNotesThatFitsTheScreen) {
    // Makes textures T0 to T299 with files gone-0.bmp to gone-299.bmp, none of which is written,
    // so there are 300 notes to tell.
    std::string textures;
    for (int i = 0; i < 300; ++i)
        textures += std::string(i ? ", " : "") + "{\"name\": \"T" + std::to_string(i) +
                    "\", \"file\": \"gone-" + std::to_string(i) + ".bmp\"}";
    const fs::path path = folder / "lost.vondrel";
    WriteText(path, Replaced(Good, "\"textures\": [{\"name\": \"Sky\"}]",
                             "\"textures\": [" + textures + "]"));
    Rect box{};
    Rect button{};
    Rect text{};
    // Both answers are queued before PressOpen, since the file dialog and then the message box
    // come up during that call. The box has to be measured while it stands, which is why this test
    // queues its own step.
    QueueFileChoice(path.string());
    QueueModalStep([&] {
        // The focus is on a control of the box while it is up, so that control's parent is the box
        // itself.
        const WindowHandle shown = GetParent(GetFocus());
        box = GetWindowRect(shown);
        button = GetWindowRect(GetDialogItem(shown, IDOK));
        text = GetWindowRect(GetDialogItem(shown, 0xFFFF));
        // Answering comes last, because the box closes with it and its rectangles could no longer
        // be read.
        AnswerMessageBox(IDOK);
    });
    PressOpen();
    const Rect screen{0, 0, 1920, 1080};
    EXPECT_TRUE(Within(box, screen))
        << box.Left << "," << box.Top << " " << box.Width() << "x" << box.Height();
    EXPECT_TRUE(Within(button, box));
    EXPECT_TRUE(Within(text, box));
    // The text may touch the button's top but not run under it, as a text too long for the box
    // would.
    EXPECT_LE(text.Bottom, button.Top);
    const std::vector<std::string> lines = LinesOf(Boxes().back());
    // The heading, 20 notes and the closing count make 22 lines. The ASSERT keeps the indexes
    // below, up to 21, within the list.
    ASSERT_EQ(lines.size(), 22u);
    EXPECT_EQ(lines[0],
              "The scene \"" + path.string() + "\" was opened, but not all of it is there:");
    EXPECT_EQ(lines[1],
              "The texture file \"" + (folder / "gone-0.bmp").string() + "\" is missing.");
    EXPECT_EQ(lines[20],
              "The texture file \"" + (folder / "gone-19.bmp").string() + "\" is missing.");
    // 300 missing files less the 20 listed leaves 280.
    EXPECT_EQ(lines[21], "... and 280 more.");
}

} // namespace
} // namespace scenefiletest
