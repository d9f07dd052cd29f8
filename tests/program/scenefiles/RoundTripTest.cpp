// A scene built in the editor, saved, and opened in a fresh run is the same
// scene: the tree, every page, every texture's pixels, every rendered pixel,
// and every bit of its state (saving it again writes the same file).
#include "SceneFileProgram.h"

#include "resources/BeatPageTemplate.h"
#include "resources/BulgePageTemplate.h"
#include "resources/ControllerPageTemplate.h"
#include "resources/FrequencyPageTemplate.h"
#include "resources/HeightMapPageTemplate.h"
#include "resources/LevelPageTemplate.h"
#include "resources/MidiEffectPageTemplate.h"
#include "resources/MidiModifierPageTemplate.h"
#include "resources/MovePageTemplate.h"
#include "resources/OrbitPageTemplate.h"
#include "resources/RipplePageTemplate.h"
#include "resources/SineCurvePageTemplate.h"
#include "resources/SpherePageTemplate.h"
#include "resources/TwirlPageTemplate.h"
#include "resources/WaveSourcesPageTemplate.h"

#include "document/SceneFile.h"
#include "effects/MidiEffect.h"
#include "formats/Json.h"
#include "modifiers/MidiModifier.h"

#include <thread>

namespace scenefiletest {
namespace {

using formats::JsonValue;

using pagecontrols::InputPicker;
using pagecontrols::MethodList;
using pagecontrols::ParameterList;

constexpr std::uint32_t NoteOn(int note) {
    return static_cast<std::uint32_t>(0x90 | note << 8 | 100 << 16);
}
constexpr std::uint32_t NoteOff(int note) {
    return static_cast<std::uint32_t>(0x80 | note << 8);
}

// 32 bytes of 144 then 32 of 112: about 100.5 Hz once 16 blocks fill the
// pitch tracker's history, whatever it held before.
void FeedSquares() {
    std::array<std::uint8_t, WaveBlockBytes> block{};
    for (std::size_t i = 0; i < block.size(); ++i)
        block[i] = i < 32 ? 144 : 112;
    std::thread device([&] {
        for (int i = 0; i < 16; ++i)
            EXPECT_TRUE(headless::FeedWaveBlock(0, block.data()));
    });
    device.join();
}

void SendNotes(std::size_t input, const std::vector<std::uint32_t>& messages) {
    std::thread device([&] {
        for (std::uint32_t message : messages)
            EXPECT_TRUE(headless::FeedMidiMessage(input, message));
    });
    device.join();
}

std::array<std::uint8_t, 3> Stripes(int column, int row) {
    return {static_cast<std::uint8_t>(40 * column), static_cast<std::uint8_t>(60 * row),
            static_cast<std::uint8_t>(200 - 30 * column)};
}

// A picture on the clipboard: 5 x 3 pixels of blues and reds.
formats::DecodedBitmap ClipboardPicture() {
    formats::DecodedBitmap picture{5, 3, {}};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 5; ++column) {
            const std::uint8_t rgba[4] = {static_cast<std::uint8_t>(250 - 50 * column),
                                          static_cast<std::uint8_t>(90 * row), 180, 255};
            picture.Rgba.insert(picture.Rgba.end(), rgba, rgba + 4);
        }
    return picture;
}

struct TexturePixels {
    std::string Name;
    int Width = 0;
    int Height = 0;
    std::vector<std::uint8_t> Picture;
    bool operator==(const TexturePixels&) const = default;
};

std::vector<TexturePixels> EveryTexture() {
    std::vector<TexturePixels> textures;
    for (const Texture* texture = TextureList; texture; texture = texture->Next) {
        TexturePixels pixels{texture->Name, texture->BitmapWidth, texture->BitmapHeight, {}};
        if (texture->Pixels)
            for (int row = 0; row < texture->BitmapHeight; ++row)
                pixels.Picture.insert(pixels.Picture.end(),
                                      texture->Pixels.get() + 3 * row * texture->TextureWidth,
                                      texture->Pixels.get() +
                                          3 * (row * texture->TextureWidth + texture->BitmapWidth));
        textures.push_back(std::move(pixels));
    }
    return textures;
}

class RoundTripTest : public SceneFileTest {
  protected:
    // This machine's inputs, or another machine's that has none of them.
    void SetUpInputs() override {
        headless::SetWaveInputs(elsewhere ? std::vector<std::string>{"Mic"}
                                          : std::vector<std::string>{"Line In"});
        headless::SetMidiInputs(elsewhere ? std::vector<std::string>{"Pads"}
                                          : std::vector<std::string>{"USB Keys", "Drum Pads"});
    }
    bool elsewhere = false;

    // The entry with that text in the page's list.
    static int EntryOf(WindowHandle page, int list, std::string_view text) {
        const std::vector<std::string> texts = ComboTexts(GetDialogItem(page, list));
        const auto found = std::find(texts.begin(), texts.end(), text);
        EXPECT_NE(found, texts.end()) << text;
        return static_cast<int>(found - texts.begin());
    }
    void ChooseText(WindowHandle page, int list, std::string_view text) {
        Choose(page, list, EntryOf(page, list, text));
    }
    // Ticks "Enabled" for the input on its Sources page.
    void EnableInput(const std::string& sources, const std::string& name) {
        const WindowHandle page = PageOf(RootItem(sources), sources);
        const WindowHandle list = GetDialogItem(page, SourceList);
        const std::vector<std::string> names = ListTexts(list);
        const auto found = std::find(names.begin(), names.end(), name);
        ASSERT_NE(found, names.end()) << name;
        SelectListEntry(list, static_cast<int>(found - names.begin()));
        ClickButton(GetDialogItem(page, EnabledBox));
        Settle();
        ASSERT_TRUE(ButtonIsChecked(GetDialogItem(page, EnabledBox))) << name;
    }
    // A modifier from the menu under the effect; answers its item (the
    // newest, which the tree lists first).
    TreeItem NewModifier(TreeItem effect, std::string_view kind) {
        Select(effect);
        NewFromMenu(kind);
        return Children(effect).front();
    }

    // Every kind of modifier under the Sine Curve, each set on its page, and
    // a Midi effect with an input of its own; the inputs enabled.
    void BuildLiveParts(TreeItem surface, TreeItem sine) {
        WindowHandle page = PageOf(NewModifier(sine, "Move"), "Move Properties");
        ChooseText(page, ParameterList, "Y Position");
        ClickButton(GetDialogItem(page, movepage::OscillateCheckBox));
        Type(page, movepage::MinimumField, "-0.3");
        Type(page, movepage::RateField, "0.9");
        page = PageOf(NewModifier(sine, "Orbit"), "Orbit Properties");
        Type(page, pagecontrols::XField, "0.2");
        Type(page, orbitpage::SpeedField, "0.35");
        page = PageOf(NewModifier(sine, "Frequency"), "Midi Properties");
        ChooseText(page, InputPicker, "Line In");
        ChooseText(page, ParameterList, "Wavelength");
        Type(page, frequencypage::HighFreqField, "400");
        Type(page, frequencypage::LowParamField, "-0.2");
        page = PageOf(NewModifier(sine, "Midi"), "Midi Properties");
        ChooseText(page, InputPicker, "USB Keys");
        ChooseText(page, ParameterList, "Angle");
        Type(page, midimodifierpage::LowNoteField, "40");
        Type(page, midimodifierpage::HighParamField, "30");
        // A Level drives nothing here: its level followed is not saved, so
        // what it would add differs until it has followed the sound again.
        page = PageOf(NewModifier(sine, "Level"), "Level Properties");
        ChooseText(page, InputPicker, "Line In");
        Type(page, levelpage::LowLevelField, "-50");
        Type(page, levelpage::AttackField, "0.25");
        // A Beat without a tempo yet adds its Low Param.
        page = PageOf(NewModifier(sine, "Beat"), "Beat Properties");
        ChooseText(page, beatpage::MidiInputPicker, "USB Keys");
        ChooseText(page, beatpage::ParameterList, "Angle");
        ChooseText(page, beatpage::DivisionList, "1/2");
        ChooseText(page, beatpage::ShapeList, "Swing");
        Type(page, beatpage::LowParamField, "7");
        // A Controller not moved yet adds its Low Param.
        page = PageOf(NewModifier(sine, "Controller"), "Controller Properties");
        ChooseText(page, InputPicker, "USB Keys");
        ChooseText(page, ParameterList, "Angle");
        ChooseText(page, controllerpage::ChannelList, "3");
        ChooseText(page, controllerpage::SourceList, "Pitch Bend");
        Type(page, controllerpage::LowParamField, "4");
        Type(page, controllerpage::GlideField, "0.3");

        Select(surface);
        NewFromMenu("Midi");
        page = PageOf(Children(surface).back(), "Midi Properties");
        ChooseText(page, midieffectpage::TypeList, "Pluck");
        ChooseText(page, InputPicker, "Drum Pads");
        Type(page, midieffectpage::RateField, "0.6");

        EnableInput("Midi Sources", "USB Keys");
        EnableInput("Midi Sources", "Drum Pads");
        EnableInput("Wave Sources", "Line In");
    }
    // Just before the save, so the rings are still on the surface.
    static void PlayLive() {
        FeedSquares();
        SendNotes(0, {NoteOn(60), NoteOn(72)});
        SendNotes(1, {NoteOn(38), NoteOn(42), NoteOff(38)});
        ASSERT_TRUE(testsupport::PumpFrames(2));
    }

    void Type(WindowHandle page, int field, std::string_view text) {
        ReplaceText(GetDialogItem(page, field), text);
    }
    void Choose(WindowHandle page, int list, int index) {
        ChooseComboEntry(GetDialogItem(page, list), index);
    }
    // Opens the page of the item and answers it.
    WindowHandle PageOf(TreeItem item, std::string_view caption) {
        Select(item);
        const WindowHandle page = Page(caption);
        EXPECT_TRUE(page) << caption;
        return page;
    }

    void LoadTextures() {
        WriteBitmapFile(folder / "stripes.bmp", 6, 4, Stripes);
        const WindowHandle page = PageOf(RootItem("Textures"), "Texture Properties");
        QueueFileChoice((folder / "stripes.bmp").string());
        ClickButton(GetDialogItem(page, texturepage::LoadFromFileButton));
        Settle();
        headless::SetClipboardBitmap(ClipboardPicture());
        ClickButton(GetDialogItem(page, texturepage::LoadFromClipboardButton));
        Settle();
        // An empty clipboard leaves an "Unnamed" texture without pixels.
        headless::SetClipboardBitmap(std::nullopt);
        ClickButton(GetDialogItem(page, texturepage::LoadFromClipboardButton));
        Settle();
        // The clipboard's picture is renamed "Sky" (the list is sorted).
        const WindowHandle list = GetDialogItem(page, texturepage::TextureListBox);
        const std::vector<std::string> names = ListTexts(list);
        const auto clipboard = std::find(names.begin(), names.end(), "Clipboard Data");
        ASSERT_NE(clipboard, names.end());
        SelectListEntry(list, static_cast<int>(clipboard - names.begin()));
        Type(page, texturepage::NameField, "Sky");
        FocusControl(list);
        ASSERT_EQ(TextureList->Next->Name, "Sky");
    }

    // Surface 1: every kind of effect, set on its page; surface 2: a Sine
    // Curve and a detail level past the trackbar's range.
    void BuildSurfaces() {
        const TreeItem first = NewSurface();
        WindowHandle page = PageOf(first, "Surface Properties");
        Type(page, surfacepage::XField, "0.25");
        Type(page, surfacepage::DetailField, "24");
        DragTrackbar(GetDialogItem(page, surfacepage::TransparencyTrackbar), 150);
        Choose(page, surfacepage::FrontTexturePicker, 1); // stripes.bmp
        Choose(page, surfacepage::BackTexturePicker, 2);  // Sky
        // A drag in the view: values no page would type.
        MouseDown(testsupport::ClientPoint(MainWindow, 100, 100), MouseButton::Left, MK_CONTROL);
        MouseMoveTo(testsupport::ClientPoint(MainWindow, 107, 97), MK_LBUTTON | MK_CONTROL);
        MouseUp(testsupport::ClientPoint(MainWindow, 107, 97), MouseButton::Left);

        for (const char* kind :
             {"Sine Curve", "Ripple", "Bulge", "Sphere", "Twirl", "Height Map"}) {
            Select(first);
            NewFromMenu(kind);
        }
        std::vector<TreeItem> effects = Children(first);
        ASSERT_EQ(effects.size(), 6u);
        page = PageOf(effects[0], "Sine Curve Properties");
        Type(page, sinecurvepage::RateField, "0.7");
        Type(page, sinecurvepage::AngleField, "33");
        Choose(page, MethodList, 2);
        page = PageOf(effects[1], "Ripple Properties");
        Type(page, ripplepage::RateField, "-0.4");
        Type(page, ripplepage::FalloffField, "2.5");
        Choose(page, MethodList, 3);
        page = PageOf(effects[2], "Bulge Properties");
        Type(page, bulgepage::RadiusField, "0.6");
        Choose(page, MethodList, 4);
        page = PageOf(effects[3], "Sphere Properties");
        Type(page, spherepage::AngleField, "120");
        page = PageOf(effects[4], "Curl Properties");
        DragTrackbar(GetDialogItem(page, twirlpage::AngleTrackbar), 1234);
        page = PageOf(effects[5], "Bulge Properties");
        Choose(page, heightmappage::TexturePicker, 2); // Sky
        Choose(page, MethodList, 0);
        // The Twirl goes before the Sphere.
        Select(effects[4]);
        Click(hw::UpButton);
        BuildLiveParts(first, effects[0]);
        ASSERT_FALSE(HasFatalFailure());
        // The waves' phases move on.
        ASSERT_TRUE(testsupport::PumpFrames(5));

        const TreeItem second = NewSurface();
        page = PageOf(second, "Surface Properties");
        Type(page, surfacepage::DetailField, "70");
        Type(page, surfacepage::ZField, "-1.5");
        Select(second);
        NewFromMenu("Sine Curve");
    }

    void StorePresets() {
        const TreeItem first = Children(0)[3];
        for (int preset = 1; preset <= 3; ++preset) {
            Click(hw::NewPresetButton);
            Click(hw::ApplyPresetButton);
            const WindowHandle page = PageOf(first, "Surface Properties");
            Type(page, surfacepage::AngleAField, std::to_string(30 + 10 * preset));
        }
        // Back to the second, all the way.
        ChooseComboEntry(Control(hw::PresetCombo), 1);
        ASSERT_TRUE(testsupport::PumpUntilFor([] { return !TransitionActive; }, 5.0));
    }
};

TEST_F(RoundTripTest, ASavedSceneOpensAsTheSameSceneInAFreshRun) {
    LoadTextures();
    BuildSurfaces();
    StorePresets();
    PlayLive();
    ASSERT_FALSE(HasFatalFailure());

    const fs::path scene = folder / "show.vondrel";
    SaveAs(folder / "show"); // the extension is added
    ASSERT_TRUE(fs::exists(scene));
    EXPECT_EQ(GetWindowText(Hierarchy()), "Hierachy - show.vondrel");
    const std::vector<std::uint8_t> frame = StillFrame();
    const std::string saved = ReadText(scene);
    const std::vector<TexturePixels> textures = EveryTexture();
    const std::vector<std::string> tree = TreeTexts();
    const std::map<std::string, std::string> pages = EveryPage();
    const std::int32_t currentPreset = CurrentPresetId;
    // The live parts are saved live: rings spreading, a glide under way.
    const Effect* midiEffect = SurfaceList->Effects;
    while (midiEffect && !dynamic_cast<const MidiEffect*>(midiEffect))
        midiEffect = midiEffect->Next;
    ASSERT_TRUE(midiEffect);
    ASSERT_EQ(static_cast<const MidiEffect*>(midiEffect)->EventCount, 2u);
    const std::string text = ReadText(scene);
    for (const char* field :
         {"\"events\"", "\"held\": false", "\"glidePhase\"", "\"input\": \"USB Keys\"",
          "\"input\": \"Drum Pads\"", "\"input\": \"Line In\"", "\"oscillate\": true", "\"angle\""})
        EXPECT_NE(text.find(field), std::string::npos) << field;
    // The clipboard's picture lies beside the scene; the bitmap stays where it was.
    ASSERT_EQ(std::distance(fs::directory_iterator(folder / "show.vondrel.pictures"),
                            fs::directory_iterator()),
              1);

    StartAfresh();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(SurfaceList, nullptr);
    Open(scene);
    EXPECT_EQ(Boxes(), std::vector<std::string>{}) << "the scene opens without a word";
    EXPECT_TRUE(headless::WaveInputStarted(0) && headless::MidiInputStarted(0) &&
                headless::MidiInputStarted(1))
        << "the inputs enabled again";
    // The same sound gives the same estimate, as before the save.
    FeedSquares();
    // Saved again at once (no dialog: the scene has its name), it is the
    // same file to the byte: values, presets, phases, detail levels.
    PressSave();
    EXPECT_EQ(ReadText(scene), saved);
    EXPECT_EQ(StillFrame(), frame) << "every rendered pixel";
    EXPECT_EQ(EveryTexture(), textures);
    EXPECT_EQ(TreeTexts(), tree);
    EXPECT_EQ(EveryPage(), pages);
    EXPECT_EQ(CurrentPresetId, currentPreset);
    EXPECT_EQ(ComboTexts(Control(hw::PresetCombo)),
              (std::vector<std::string>{"Position 1", "Position 2", "Position 3"}));
    EXPECT_EQ(GetWindowText(Hierarchy()), "Hierachy - show.vondrel");
    EXPECT_EQ(GetWindowText(MainWindow), "100") << "the view's title: the pitch, no scene name";
    EXPECT_EQ(SurfaceList->Next->RequestedDetailLevel, 70) << "as typed";
    EXPECT_FALSE(IsSceneChanged());
}

// The pitch method of a wave input is the scene's: opened in a fresh run,
// the input measures as it did when saved.
TEST_F(RoundTripTest, AnInputsPitchMethodIsSavedWithTheScene) {
    const auto chosenMethod = [this] {
        const WindowHandle page = PageOf(RootItem("Wave Sources"), "Wave Sources");
        SelectListEntry(GetDialogItem(page, SourceList), 0);
        const WindowHandle list = GetDialogItem(page, wavesourcespage::PitchMethodList);
        return ComboGetCurSel(list) < 0 ? "" : ComboGetText(list, ComboGetCurSel(list));
    };
    ASSERT_EQ(chosenMethod(), "Classic");
    Choose(PageOf(RootItem("Wave Sources"), "Wave Sources"), wavesourcespage::PitchMethodList, 1);
    ASSERT_EQ(chosenMethod(), "Accurate");
    const fs::path scene = folder / "pitch.vondrel";
    SaveAs(scene);
    // The inputs measured accurately, by name, whatever the layout.
    const std::string text = ReadText(scene);
    const std::size_t list = text.find("\"accuratePitch\"");
    ASSERT_NE(list, std::string::npos) << text;
    EXPECT_LT(text.find("\"Line In\"", list), text.find(']', list)) << text;

    StartAfresh();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(chosenMethod(), "Classic");
    Open(scene);
    EXPECT_EQ(chosenMethod(), "Accurate");
}

// A transition halfway: the scene opened goes on gliding from where it was,
// to the same end.
TEST_F(RoundTripTest, ATransitionHalfDoneGoesOnFromWhereItWas) {
    const TreeItem sine = NewSurfaceWithSineCurve();
    WindowHandle page = PageOf(sine, "Sine Curve Properties");
    Type(page, sinecurvepage::RateField, "0");
    Click(hw::NewPresetButton);
    Click(hw::ApplyPresetButton);
    Type(page, sinecurvepage::YField, "-1.25");
    Type(page, sinecurvepage::AngleField, "90");
    Click(hw::NewPresetButton);
    Click(hw::ApplyPresetButton);
    Select(Children(0)[3]);
    ChooseComboEntry(Control(hw::PresetCombo), 0);
    ASSERT_TRUE(TransitionActive);
    ASSERT_TRUE(testsupport::PumpUntilFor([] { return TransitionProgress >= 0.3; }, 5.0));
    const fs::path scene = folder / "glide.vondrel";
    SaveAs(scene);
    ASSERT_TRUE(TransitionActive);
    ASSERT_LT(TransitionProgress, 1.0);
    const double progress = TransitionProgress;
    const Effect* effect = SurfaceList->Effects;
    const std::vector<double> from = effect->FromValues, to = effect->ToValues,
                              current = effect->CurrentValues;
    const std::vector<std::uint8_t> frame = StillFrame();

    StartAfresh();
    ASSERT_FALSE(HasFatalFailure());
    Open(scene);
    EXPECT_TRUE(TransitionActive);
    EXPECT_EQ(TransitionProgress, progress);
    effect = SurfaceList->Effects;
    EXPECT_EQ(effect->FromValues, from);
    EXPECT_EQ(effect->ToValues, to);
    EXPECT_EQ(effect->CurrentValues, current);
    EXPECT_EQ(StillFrame(), frame);
    ASSERT_TRUE(testsupport::PumpUntilFor([] { return !TransitionActive; }, 5.0));
    EXPECT_EQ(effect->CurrentValues, effect->FindPreset(1)->Values) << "the glide's end";
}

// What a scene file names of the machine and beside it: each object's input
// (surfaces, effects, modifiers in file order), the inputs enabled and the
// textures' files and pictures, as JSON.
struct NamedParts {
    std::vector<std::string> ObjectInputs;
    std::string Enabled;
    std::string Textures;
};

std::string JsonText(const JsonValue& value) {
    std::string text = formats::WriteJson(value);
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    return text;
}

NamedParts NamedIn(const fs::path& scene) {
    const std::optional<JsonValue> document = formats::ParseJson(ReadText(scene));
    EXPECT_TRUE(document) << scene;
    if (!document)
        return {};
    NamedParts named;
    std::function<void(const JsonValue&)> walk = [&](const JsonValue& object) {
        if (const JsonValue* input = object.Find("input"))
            named.ObjectInputs.push_back(JsonText(*input));
        for (const char* children : {"effects", "modifiers"})
            if (const JsonValue* list = object.Find(children))
                for (const JsonValue& child : list->Items())
                    walk(child);
    };
    for (const JsonValue& surface : document->Find("surfaces")->Items())
        walk(surface);
    named.Enabled = JsonText(*document->Find("inputs"));
    named.Textures = JsonText(*document->Find("textures"));
    return named;
}

// A scene with a wave and two MIDI inputs chosen (the wave input and one
// MIDI input enabled) and a picture from the clipboard, opened on a machine
// that has neither those inputs nor the picture's file (it was not copied
// along).
class AbsentPartsTest : public RoundTripTest {
  protected:
    void SetUp() override {
        RoundTripTest::SetUp();
        show = folder / "show.vondrel";
        TreeItem surface = 0;
        const TreeItem sine = NewSurfaceWithSineCurve(&surface);
        ChooseText(PageOf(NewModifier(sine, "Frequency"), "Midi Properties"), InputPicker,
                   "Line In");
        ChooseText(PageOf(NewModifier(sine, "Midi"), "Midi Properties"), InputPicker, "USB Keys");
        Select(surface);
        NewFromMenu("Midi");
        ChooseText(PageOf(Children(surface).back(), "Midi Properties"), InputPicker, "Drum Pads");
        EnableInput("Wave Sources", "Line In");
        EnableInput("Midi Sources", "Drum Pads");
        Select(RootItem("Textures"));
        headless::SetClipboardBitmap(ClipboardPicture());
        ClickButton(GetDialogItem(OpenPage, texturepage::LoadFromClipboardButton));
        Settle();
        ASSERT_FALSE(HasFatalFailure());
        SaveAs(show);
        built = NamedIn(show);
        ASSERT_EQ(built.ObjectInputs,
                  (std::vector<std::string>{"\"Line In\"", "\"USB Keys\"", "\"Drum Pads\""}));
        ASSERT_NE(built.Textures.find("\"picture\""), std::string::npos);
        for (const auto& entry : fs::directory_iterator(PictureFolderOf(show.string())))
            picture = entry.path();
        pictureBytes = ReadText(picture);
        fs::remove_all(PictureFolderOf(show.string()));

        elsewhere = true;
        StartAfresh();
        ASSERT_FALSE(HasFatalFailure());
        const std::size_t boxes = Boxes().size();
        Open(show);
        ASSERT_EQ(Boxes().size(), boxes + 1) << "the missing parts are told";
        ASSERT_TRUE(SurfaceList && SurfaceList->Effects && TextureList);
        EXPECT_FALSE(TextureList->Pixels);
        EXPECT_FALSE(headless::WaveInputStarted(0) || headless::MidiInputStarted(0))
            << "nothing enabled in their place";
    }

    // The objects with an input, by their items' texts under the surface,
    // in file order: the Frequency and Midi modifiers, the Midi effect.
    const std::vector<std::vector<std::string>> InputObjects = {
        {"Sine Curve", "Wave Frequency"}, {"Sine Curve", "Midi"}, {"Midi"}};

    // The page of the object (each page's caption says "Midi Properties").
    WindowHandle PageAt(const std::vector<std::string>& path) {
        TreeItem item = Children(0)[3];
        for (const std::string& text : path) {
            const std::vector<TreeItem> children = Children(item);
            const auto found = std::find_if(children.begin(), children.end(), [&](TreeItem c) {
                return TreeGetItemText(Tree(), c) == text;
            });
            EXPECT_NE(found, children.end()) << text;
            if (found == children.end())
                return WindowHandle{};
            item = *found;
        }
        return PageOf(item, "Midi Properties");
    }
    static std::string Picked(WindowHandle page) {
        const WindowHandle picker = GetDialogItem(page, InputPicker);
        return ComboGetCurSel(picker) < 0 ? std::string()
                                          : ComboGetText(picker, ComboGetCurSel(picker));
    }

    fs::path show;
    NamedParts built;
    // The PNG file of the clipboard's picture, and what it held.
    fs::path picture;
    std::string pictureBytes;
};

// Saved there under another name, the file names what the first machine
// has; taken back, the scene listens to its inputs again.
TEST_F(AbsentPartsTest, WhatThisMachineLacksIsSavedAsItWasRead) {
    // Shown as unset: no input chosen on the pages.
    for (const std::vector<std::string>& path : InputObjects)
        EXPECT_EQ(Picked(PageAt(path)), "< none >") << path.back();
    const fs::path moved = folder / "moved.vondrel";
    SaveAs(moved, false);
    const NamedParts saved = NamedIn(moved);
    EXPECT_EQ(saved.ObjectInputs, built.ObjectInputs);
    EXPECT_EQ(saved.Enabled, built.Enabled);
    EXPECT_EQ(saved.Textures, built.Textures) << "the picture's entry";

    elsewhere = false;
    StartAfresh();
    ASSERT_FALSE(HasFatalFailure());
    Open(moved);
    EXPECT_TRUE(headless::WaveInputStarted(0) && headless::MidiInputStarted(1))
        << "Line In and Drum Pads enabled again";
    EXPECT_FALSE(headless::MidiInputStarted(0));
    std::vector<std::string> picked;
    for (const std::vector<std::string>& path : InputObjects)
        picked.push_back(Picked(PageAt(path)));
    EXPECT_EQ(picked, (std::vector<std::string>{"Line In", "USB Keys", "Drum Pads"}));
}

// The user's choice on each page, another input or none, replaces the name
// the file gave.
TEST_F(AbsentPartsTest, AChoiceOnThePageReplacesTheAbsentInput) {
    const std::vector<const char*> others = {"Mic", "Pads", "Pads"};
    for (std::size_t i = 0; i < InputObjects.size(); ++i)
        ChooseText(PageAt(InputObjects[i]), InputPicker, others[i]);
    EXPECT_TRUE(IsSceneChanged());
    PressSave();
    EXPECT_EQ(NamedIn(show).ObjectInputs,
              (std::vector<std::string>{"\"Mic\"", "\"Pads\"", "\"Pads\""}));

    // Back to none: the name read from the file does not come back.
    for (const std::vector<std::string>& path : InputObjects)
        ChooseText(PageAt(path), InputPicker, "< none >");
    PressSave();
    const NamedParts saved = NamedIn(show);
    EXPECT_EQ(saved.ObjectInputs, (std::vector<std::string>{"null", "null", "null"}));
    EXPECT_EQ(saved.Enabled, built.Enabled) << "enabling is the Sources pages' own";
}

// The picture's file put back while the scene is open is its file still:
// saving the scene does not clear it away with the pictures it no longer
// names, and the scene opened again shows it.
TEST_F(AbsentPartsTest, APictureBroughtBackMeanwhileStaysBesideTheScene) {
    fs::create_directories(picture.parent_path());
    WriteText(picture, pictureBytes);
    PressSave();
    ASSERT_TRUE(fs::exists(picture));
    Open(show);
    ASSERT_TRUE(TextureList);
    EXPECT_TRUE(TextureList->Pixels);
}

} // namespace
} // namespace scenefiletest
