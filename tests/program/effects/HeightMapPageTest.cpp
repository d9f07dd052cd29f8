// The Height Map page: its texture picker, the heights from the picture and
// the end of the deformation when the texture goes.
#include "EffectPages.h"
#include "support/MediaFiles.h"

#include "effects/HeightMapEffect.h"
#include "resources/HeightMapPageTemplate.h"
#include "resources/TexturePageTemplate.h"
#include "textures/Texture.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>

#include <unistd.h>

namespace effecttest {
namespace {

using namespace heightmappage;
using Strings = std::vector<std::string>;

// A 24-bit bitmap file whose pixel at column c, row r from the top has the
// red redOf(c, r) and green and blue 200.
void WriteBitmapFile(const std::filesystem::path& path, int width, int height,
                     const std::function<std::uint8_t(int, int)>& redOf) {
    testmedia::WriteBytes(path, testmedia::BitmapFile(width, height, [&](int c, int r) {
                              return std::array<std::uint8_t, 3>{redOf(c, r), 200, 200};
                          }));
}

constexpr std::uint8_t RedOf(int column, int row) {
    // The largest value in the 4 x 3 picture is 60 + 140 + 10 = 210, so the cast loses nothing.
    // All twelve values differ and none is 0, so a height tells which pixel it came from.
    return static_cast<std::uint8_t>(20 * column + 70 * row + 10);
}

// Starts each test with "relief.bmp" as the library's one texture and a new Height Map effect, its
// page open, with no texture picked yet.
class HeightMapPageTest : public EffectPageTest {
  protected:
    void SetUp() override {
        EffectPageTest::SetUp();
        folder = std::filesystem::temp_directory_path() /
                 ("vondrel-height-map-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        // A picture of 4 x 3 pixels, loaded on the texture page.
        WriteBitmapFile(folder / "relief.bmp", 4, 3, RedOf);
        Select(RootItem("Textures"));
        const WindowHandle textures = Page("Texture Properties");
        ASSERT_TRUE(textures);
        QueueFileChoice((folder / "relief.bmp").string());
        ClickButton(GetDialogItem(textures, texturepage::LoadFromFileButton));
        Settle();
        // Checks the load before the effect is made, so a picture that failed to load isn't
        // mistaken for a fault in the heights.
        ASSERT_TRUE(TextureList && TextureList->Pixels);

        map = NewEffect<HeightMapEffect>("Height Map", "Bulge Properties");
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
        EffectPageTest::TearDown();
    }
    WindowHandle Picker() const { return Item(TexturePicker); }
    // Height of the vertex at (x, z) of the 16-cell grid.
    float HeightAt(double x, double z) const {
        // Maps -1 to 1 onto indexes 0 to 16. Sixteen cells have 17 vertices a row, so (0, 0) is 8
        // + 8 * 17 = 144 and (1, 1) is 288, the last one.
        const int i = static_cast<int>((x + 1) * 8), j = static_cast<int>((z + 1) * 8);
        return surface->Vertices[static_cast<std::size_t>(i + j * 17)].y;
    }
    bool Flat() const {
        for (const GridVector& v : surface->Vertices)
            if (v.y != 0)
                return false;
        // A grid without vertices doesn't count as flat, so a surface that was never built can't
        // pass.
        return !surface->Vertices.empty();
    }

    std::filesystem::path folder;
    HeightMapEffect* map = nullptr;
};

TEST_F(HeightMapPageTest, ThePickedTextureShapesTheSurface) {
    EXPECT_EQ(ComboTexts(Picker()), (Strings{"< none >", "relief.bmp"}));
    EXPECT_EQ(ComboGetCurSel(Picker()), 0);
    Settle();
    EXPECT_TRUE(Flat()) << "no texture, no heights";

    ChooseComboEntry(Picker(), 1);
    EXPECT_EQ(map->HeightTexture, TextureList);
    Settle();
    // The corners of the surface take the corner pixels, and a red of 255 would be height 1. The
    // bottom-right pixel, 210, gives about 0.824.
    EXPECT_NEAR(HeightAt(-1, -1), RedOf(0, 0) / 255.0, 1e-6) << "top-left";
    EXPECT_NEAR(HeightAt(1, -1), RedOf(3, 0) / 255.0, 1e-6) << "top-right";
    EXPECT_NEAR(HeightAt(-1, 1), RedOf(0, 2) / 255.0, 1e-6) << "bottom-left";
    EXPECT_NEAR(HeightAt(1, 1), RedOf(3, 2) / 255.0, 1e-6) << "bottom-right";
    // Four columns have no middle one; the centre falls between columns 1 and 2 and takes column
    // 1, so 100 / 255, about 0.392.
    EXPECT_NEAR(HeightAt(0, 0), RedOf(1, 1) / 255.0, 1e-6) << "middle";

    // The Y trackbar at its top: full red is height 2.
    DragTrackbar(Item(pagecontrols::YTrackbar), 0);
    Settle();
    // Position 0 makes Y 2, which doubles the bottom-right height to about 1.647.
    EXPECT_NEAR(HeightAt(1, 1), 2 * RedOf(3, 2) / 255.0, 1e-6);

    ChooseComboEntry(Item(pagecontrols::MethodList), MethodMultiplication);
    EXPECT_EQ(map->Method, MethodMultiplication);
    Settle();
    EXPECT_TRUE(Flat());

    // Addition brings the relief back first, so that the flat surface below can only come from the
    // picker.
    ChooseComboEntry(Item(pagecontrols::MethodList), MethodAddition);
    Settle();
    EXPECT_FALSE(Flat());
    ChooseComboEntry(Picker(), 0);
    EXPECT_EQ(map->HeightTexture, nullptr);
    Settle();
    EXPECT_TRUE(Flat()) << "\"< none >\" ends the deformation";
}

TEST_F(HeightMapPageTest, UnloadingTheTextureEndsTheDeformation) {
    ChooseComboEntry(Picker(), 1);
    Settle();
    // Without this check a surface that never rose would pass the rest of the test.
    EXPECT_FALSE(Flat());

    Select(RootItem("Textures"));
    const WindowHandle textures = Page("Texture Properties");
    ASSERT_TRUE(textures);
    SelectListEntry(GetDialogItem(textures, texturepage::TextureListBox), 0);
    ClickButton(GetDialogItem(textures, texturepage::UnloadButton));
    Settle();
    EXPECT_EQ(TextureList, nullptr);
    // The effect is still on the surface; it is the missing texture that ends the deformation.
    EXPECT_TRUE(Flat());

    // Selecting "Textures" left the effect's page, so it is opened again before Picker is used.
    // The effect is the surface's last child.
    OpenPageOf(Children(surfaceItem).back(), "Bulge Properties");
    EXPECT_EQ(ComboTexts(Picker()), Strings{"< none >"});
    EXPECT_EQ(ComboGetCurSel(Picker()), 0);
}

} // namespace
} // namespace effecttest
