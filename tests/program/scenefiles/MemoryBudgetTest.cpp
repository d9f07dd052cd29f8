// One memory budget for the whole scene, lowered for these tests through its
// documented setting: a file or an edit that would take the scene's grids
// and textures past it is refused with "Memory allocation failed" before
// anything is allocated, and the scene stays as it was.
#include "SceneFileProgram.h"

#include "document/SceneFile.h"
#include "scene/Surface.h"
#include "support/TestFolders.h"
#include "textures/MemoryBudget.h"

#include <cstdlib>

namespace scenefiletest {
namespace {

// 64 MiB: one grid of detail 1024 (about 60 MiB) fits with a small texture,
// not with a second grid or a texture of 1024 x 1024 (about 8 MiB).
constexpr const char* Budget = "64";

using testfolders::PeakResidentKiB;
using testfolders::ResetPeakResident;

// A scene of that many surfaces at that detail level, the first showing a
// texture from the bitmap file when one is named.
std::string SceneOf(int surfaces, int detail, const std::string& bitmap = "") {
    std::string text = R"({"format": "Vondrel scene", "version": 1, "textures": [)";
    if (!bitmap.empty())
        text += R"({"name": "picture", "file": ")" + bitmap + "\"}";
    text += R"(], "surfaces": [)";
    for (int i = 0; i < surfaces; ++i)
        text += std::string(i ? ", " : "") +
                R"({"values": [0, 0, 0, 30, 0, 0, 0], "presets": [], "detailLevel": )" +
                std::to_string(detail) + R"(, "frontTexture": )" +
                (i == 0 && !bitmap.empty() ? "0" : "null") +
                R"(, "backTexture": null, "effects": []})";
    text += R"(], "presetList": [], "currentPresetId": 1,
        "transition": {"active": false, "progress": 1}, "inputs": {"wave": [], "midi": []}})";
    return text;
}

class MemoryBudgetTest : public SceneFileTest {
  protected:
    void SetUp() override {
        setenv(MemoryBudgetSetting, Budget, 1);
        SceneFileTest::SetUp();
        WriteBitmapFile(folder / "small.bmp", 255, 255, [](int, int) {
            return std::array<std::uint8_t, 3>{200, 100, 50};
        });
        WriteBitmapFile(folder / "large.bmp", 1000, 1000, [](int, int) {
            return std::array<std::uint8_t, 3>{50, 100, 200};
        });
    }
    void TearDown() override {
        SceneFileTest::TearDown();
        unsetenv(MemoryBudgetSetting);
    }

    std::size_t BoxCount() { return Boxes().size(); }
    // The boxes shown since `from`.
    std::vector<std::string> BoxesSince(std::size_t from) {
        const std::vector<std::string> all = Boxes();
        return {all.begin() + static_cast<std::ptrdiff_t>(std::min(from, all.size())), all.end()};
    }
    // The page of the surface at that place of the tree's top level.
    WindowHandle SurfacePage(TreeItem surface) {
        Select(surface);
        return OpenPage;
    }
};

TEST_F(MemoryBudgetTest, AnOpenBeyondTheBudgetOpensNothingAndTakesNoMemory) {
    // The scene shown: a surface with a Sine Curve, saved.
    Select(NewSurfaceWithSineCurve());
    SaveAs(folder / "shown.vondrel");
    ASSERT_FALSE(IsSceneChanged());
    const std::vector<std::string> tree = TreeTexts();
    const std::string content = SceneContentText();
    struct Case {
        const char* What;
        std::string Text;
    };
    const Case cases[] = {
        {"eight grids of detail 1024", SceneOf(8, 1024)},
        {"one grid and a picture of 1000 x 1000", SceneOf(1, 1024, "large.bmp")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        WriteText(folder / "heavy.vondrel", c.Text);
        if (!ResetPeakResident())
            GTEST_SKIP() << "the peak resident memory cannot be reset here";
        const long before = PeakResidentKiB();
        const std::size_t boxes = BoxCount();
        Open(folder / "heavy.vondrel");
        Settle();
        Settle();
        const long grown = PeakResidentKiB() - before;
        const std::vector<std::string> shown = BoxesSince(boxes);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].rfind("Could not open \"" + (folder / "heavy.vondrel").string() +
                                     "\":\nMemory allocation failed (",
                                 0),
                  0u)
            << shown[0];
        EXPECT_NE(shown[0].find("beyond the memory budget of 64 MiB"), std::string::npos)
            << shown[0];
        EXPECT_EQ(TreeTexts(), tree);
        EXPECT_EQ(SceneContentText(), content);
        EXPECT_LT(grown, 16 * 1024) << "KiB";
    }
}

TEST_F(MemoryBudgetTest, AScenePastTheBudgetOnlyByItsTextureOpensWithASmallerOne) {
    const std::size_t boxes = BoxCount();
    WriteText(folder / "fits.vondrel", SceneOf(1, 1024, "small.bmp"));
    Open(folder / "fits.vondrel");
    Settle();
    EXPECT_EQ(BoxesSince(boxes), std::vector<std::string>{});
    ASSERT_NE(SurfaceList, nullptr);
    EXPECT_EQ(SurfaceList->Vertices.size(), 1025u * 1025u) << "the grid is built";
    ASSERT_NE(SurfaceList->FrontTexture, nullptr);
    EXPECT_NE(SurfaceList->FrontTexture->Pixels, nullptr);
    EXPECT_EQ(SurfaceList->FrontTexture->TextureWidth, 256);
}

// With a grid of detail 1024 shown, a picture whose texture passes the
// budget is refused, from a file or the clipboard; a small one loads.
TEST_F(MemoryBudgetTest, ATextureLoadBeyondTheBudgetIsRefused) {
    WriteText(folder / "grid.vondrel", SceneOf(1, 1024));
    Open(folder / "grid.vondrel");
    Settle();
    Select(RootItem("Textures"));
    const WindowHandle page = OpenPage;
    formats::DecodedBitmap large{1000, 1000, {}};
    large.Rgba.assign(4u * 1000 * 1000, 255);
    struct Case {
        const char* What;
        std::function<void()> Load;
        bool Loads;
    };
    const Case cases[] = {
        {"a large file",
         [&] {
             QueueFileChoice((folder / "large.bmp").string());
             ClickButton(GetDialogItem(page, texturepage::LoadFromFileButton));
         },
         false},
        {"a large picture on the clipboard",
         [&] {
             headless::SetClipboardBitmap(large);
             ClickButton(GetDialogItem(page, texturepage::LoadFromClipboardButton));
         },
         false},
        {"a small file",
         [&] {
             QueueFileChoice((folder / "small.bmp").string());
             ClickButton(GetDialogItem(page, texturepage::LoadFromFileButton));
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        const std::size_t boxes = BoxCount();
        c.Load();
        Settle();
        const Texture* loaded = TextureList;
        while (loaded && loaded->Next)
            loaded = loaded->Next;
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(loaded->Pixels != nullptr, c.Loads);
        EXPECT_EQ(BoxesSince(boxes), c.Loads
                                         ? std::vector<std::string>{}
                                         : std::vector<std::string>{"Memory allocation failed"});
    }
    EXPECT_EQ(SurfaceList->Vertices.size(), 1025u * 1025u) << "the grid stays";
}

// Typed digit by digit: a level whose grid would pass the budget is refused
// at that keystroke and the field keeps the level before it.
TEST_F(MemoryBudgetTest, ADetailLevelBeyondTheBudgetIsRefusedAndTheFieldKeepsItsLevel) {
    const TreeItem first = NewSurface();
    const TreeItem second = NewSurface();
    std::size_t boxes = BoxCount();
    ReplaceText(GetDialogItem(SurfacePage(first), surfacepage::DetailField), "1024");
    Settle();
    EXPECT_EQ(BoxesSince(boxes), std::vector<std::string>{}) << "just under the budget";
    EXPECT_EQ(SurfaceList->DetailLevel, 1024);

    boxes = BoxCount();
    const WindowHandle page = SurfacePage(second);
    ReplaceText(GetDialogItem(page, surfacepage::DetailField), "1024");
    Settle();
    EXPECT_EQ(BoxesSince(boxes), std::vector<std::string>{"Memory allocation failed"});
    EXPECT_EQ(FieldText(page, surfacepage::DetailField), "102");
    EXPECT_EQ(ThumbOf(page, surfacepage::DetailTrackbar), 64);
    EXPECT_EQ(SurfaceList->Next->RequestedDetailLevel, 102);
    EXPECT_EQ(SurfaceList->Next->DetailLevel, 102);

    // Going down always goes.
    boxes = BoxCount();
    ReplaceText(GetDialogItem(SurfacePage(first), surfacepage::DetailField), "8");
    Settle();
    EXPECT_EQ(BoxesSince(boxes), std::vector<std::string>{});
    EXPECT_EQ(SurfaceList->DetailLevel, 8);
}

} // namespace
} // namespace scenefiletest
