// A scene built in the editor, saved, and opened in a fresh run is the same
// scene: the tree, every page, every texture's pixels, every rendered pixel,
// and every bit of its state (saving it again writes the same file).
#include "SceneFileProgram.h"

#include "resources/BulgePageTemplate.h"
#include "resources/HeightMapPageTemplate.h"
#include "resources/RipplePageTemplate.h"
#include "resources/SineCurvePageTemplate.h"
#include "resources/SpherePageTemplate.h"
#include "resources/TwirlPageTemplate.h"

namespace scenefiletest {
namespace {

using pagecontrols::MethodList;

std::array<std::uint8_t, 3> Stripes(int column, int row) {
    return {static_cast<std::uint8_t>(40 * column), static_cast<std::uint8_t>(60 * row),
            static_cast<std::uint8_t>(200 - 30 * column)};
}

// A picture on the clipboard: 5 x 3 pixels of blues and reds.
platform::DecodedBitmap ClipboardPicture() {
    platform::DecodedBitmap picture{5, 3, {}};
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
    // The clipboard's picture lies beside the scene; the bitmap stays where it was.
    ASSERT_EQ(std::distance(fs::directory_iterator(folder / "show.vondrel.pictures"),
                            fs::directory_iterator()),
              1);

    StartAfresh();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(SurfaceList, nullptr);
    Open(scene);
    EXPECT_EQ(Boxes(), std::vector<std::string>{}) << "the scene opens without a word";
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
    EXPECT_EQ(GetWindowText(MainWindow).rfind("Vondrel (", 0), 0u) << "the view's title stays";
    EXPECT_EQ(SurfaceList->Next->RequestedDetailLevel, 70) << "as typed";
    EXPECT_FALSE(IsSceneChanged());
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

} // namespace
} // namespace scenefiletest
