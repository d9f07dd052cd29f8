#include "unit/bitmap/BmpBuilder.h"

#include "platform/Gl.h"
#include "platform/Messages.h"
#include "platform/UserInput.h"
#include "platform/Window.h"
#include "platform/headless/Headless.h"
#include "support/TestFolders.h"
#include "textures/Texture.h"
#include "textures/TextureBinding.h"
#include "textures/TextureList.h"
#include "textures/TextureLoading.h"
#include "textures/TextureSampling.h"
#include "textures/TextureState.h"

#include <GL/gl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <limits>
#include <utility>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using formats::DecodedBitmap;

// A picture whose red is 20 per column and 60 per row, green and blue fixed
// markers, so a misplaced or swapped byte shows.
DecodedBitmap Picture(int width, int height) {
    DecodedBitmap bitmap;
    bitmap.Width = width;
    bitmap.Height = height;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            bitmap.Rgba.push_back(static_cast<std::uint8_t>(20 * x + 60 * y));
            bitmap.Rgba.push_back(static_cast<std::uint8_t>(x + 1));
            bitmap.Rgba.push_back(static_cast<std::uint8_t>(200 - y));
            bitmap.Rgba.push_back(255);
        }
    }
    return bitmap;
}

// Boxes shown before this test began (when several tests share a process).
std::size_t BoxesBefore = 0;

std::vector<std::string> ShownTexts() {
    std::vector<std::string> texts;
    const auto boxes = platform::headless::ShownMessageBoxes();
    for (std::size_t i = BoxesBefore; i < boxes.size(); ++i) {
        const auto& box = boxes[i];
        EXPECT_EQ(box.Caption, "");
        EXPECT_EQ(box.Flags, platform::MB_OK);
        EXPECT_FALSE(box.HadOwner);
        texts.push_back(box.Text);
    }
    return texts;
}

class TextureLibrary : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(platform::InitializePlatform());
        BoxesBefore = platform::headless::ShownMessageBoxes().size();
    }
    void TearDown() override {
        ResetTextureState();
        platform::ShutdownPlatform();
    }
};

TEST_F(TextureLibrary, TexturesAreTheNextPowerOfTwoAboveThePicture) {
    const int cases[][2] = {{1, 2}, {50, 64}, {100, 128}, {255, 256}, {256, 512}, {300, 512}};
    for (const auto& c : cases)
        EXPECT_EQ(TextureSideFor(c[0]), c[1]) << c[0];

    for (const auto& [width, height, textureWidth, textureHeight] :
         std::vector<std::array<int, 4>>{{256, 256, 512, 512}, {100, 50, 128, 64}}) {
        auto* texture = new Texture;
        const DecodedBitmap bitmap = Picture(width, height);
        ASSERT_TRUE(SetPixelsFromBitmap(*texture, &bitmap));
        EXPECT_EQ(texture->BitmapWidth, width);
        EXPECT_EQ(texture->BitmapHeight, height);
        EXPECT_EQ(texture->TextureWidth, textureWidth);
        EXPECT_EQ(texture->TextureHeight, textureHeight);
    }
    EXPECT_TRUE(ShownTexts().empty());
}

// Rows of 1, 2, 3 and 5 pixels arrive with 1, 2, 3 and 1 bytes of padding;
// each must land in its row of the texture, red first.
TEST_F(TextureLibrary, RepacksPaddedRowsOfEveryWidth) {
    for (int width : {1, 2, 3, 5}) {
        Texture texture;
        const DecodedBitmap bitmap = Picture(width, 3);
        ASSERT_TRUE(SetPixelsFromBitmap(texture, &bitmap));
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < width; ++x) {
                const std::uint8_t* pixel =
                    &texture.Pixels[3 * (static_cast<std::size_t>(y) * texture.TextureWidth + x)];
                EXPECT_EQ(pixel[0], 20 * x + 60 * y) << width << " wide at " << x << ", " << y;
                EXPECT_EQ(pixel[1], x + 1);
                EXPECT_EQ(pixel[2], 200 - y);
            }
        }
    }
}

TEST_F(TextureLibrary, SampleRedWrapsItsCoordinates) {
    Texture texture;
    const DecodedBitmap bitmap = Picture(5, 3);
    ASSERT_TRUE(SetPixelsFromBitmap(texture, &bitmap));
    // Column = truncate(4 u), row = truncate(2 v).
    struct Case {
        double U, V;
        int Column, Row;
    } cases[] = {
        {0.0, 0.0, 0, 0},  {0.5, 0.0, 2, 0},   {1.5, 0.0, 2, 0},   {-0.25, 0.0, 3, 0},
        {1.0, 1.0, 4, 2},  {2.0, 0.0, 4, 0},   {-1.0, 0.0, 0, 0},  {0.0, 0.5, 0, 1},
        {0.0, -0.5, 0, 1}, {1e300, 0.0, 0, 0}, {-7.75, 3.5, 1, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SampleRed(texture, c.U, c.V), 20 * c.Column + 60 * c.Row)
            << "u " << c.U << " v " << c.V;
    Texture empty;
    EXPECT_EQ(SampleRed(empty, 0.5, 0.5), 0);

    // A coordinate that is not a number names no pixel, whatever the other
    // one names.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const std::pair<double, double> nonFinite[] = {{nan, 0.5}, {inf, 1.0}, {-inf, 0.5},
                                                   {0.5, nan}, {1.0, inf}, {0.75, -inf}};
    for (auto [u, v] : nonFinite)
        EXPECT_EQ(SampleRed(texture, u, v), 0) << "u " << u << " v " << v;
}

TEST_F(TextureLibrary, ConversionFailuresShowTheirMessages) {
    Texture texture;
    EXPECT_FALSE(SetPixelsFromBitmap(texture, nullptr));
    EXPECT_TRUE(ShownTexts().empty());

    DecodedBitmap empty;
    EXPECT_FALSE(SetPixelsFromBitmap(texture, &empty));

    // A picture 8191 or 8192 wide gets a texture of the largest side,
    // 16384; one 16384 wide would need 32768 and is refused.
    DecodedBitmap wide;
    wide.Width = 8192;
    wide.Height = 1;
    wide.Rgba.assign(4 * 8192, 7);
    EXPECT_TRUE(SetPixelsFromBitmap(texture, &wide));
    EXPECT_EQ(texture.TextureWidth, 16384);
    wide.Width = 16384;
    wide.Rgba.assign(4 * 16384, 7);
    EXPECT_FALSE(SetPixelsFromBitmap(texture, &wide));
    EXPECT_EQ(texture.Pixels, nullptr);

    DecodedBitmap short_ = Picture(4, 4);
    short_.Rgba.resize(20);
    EXPECT_FALSE(SetPixelsFromBitmap(texture, &short_));
    EXPECT_EQ(texture.BitmapWidth, 4);

    EXPECT_EQ(ShownTexts(), (std::vector<std::string>{
                                "Could not retrieve bitmap header information",
                                "Memory allocation failed", "Could not retrieve pixel data"}));
}

TEST_F(TextureLibrary, ListKeepsCreationOrderAndUnloadingDropsATexture) {
    auto* first = new Texture;
    auto* second = new Texture;
    auto* third = new Texture;
    EXPECT_EQ(TextureList, first);
    EXPECT_EQ(first->Next, second);
    EXPECT_EQ(first->Name, "Unnamed");
    EXPECT_EQ(first->GlTexture, 0u);

    const DecodedBitmap bitmap = Picture(2, 2);
    SetPixelsFromBitmap(*second, &bitmap);
    BoundTexture = second;
    UnloadTexture(second);
    EXPECT_EQ(BoundTexture, nullptr);
    EXPECT_EQ(FindTexture(second), nullptr);
    EXPECT_EQ(second->Pixels, nullptr);
    EXPECT_EQ(first->Next, third);
    delete second;
    EXPECT_EQ(FindTexture(third), third);
    EXPECT_EQ(FindTexture(nullptr), nullptr);

    UnloadAllTextures();
    EXPECT_EQ(TextureList, nullptr);
}

// Unloading gives the texture's name back to GL, on the headless backend's
// real context: a name kept would hold the mipmaps until the program ends.
TEST_F(TextureLibrary, UnloadingDeletesTheGlTexture) {
    platform::RegisterWindowClass(platform::WindowClass{
        .Name = "TextureGlWindow",
        .Proc = [](platform::WindowHandle window, platform::Message message,
                   platform::WParam wParam, platform::LParam lParam) {
            return platform::DefaultWindowProc(window, message, wParam, lParam);
        }});
    platform::WindowCreateInfo info;
    info.ClassName = "TextureGlWindow";
    info.Style = platform::WS_POPUP | platform::WS_VISIBLE;
    info.Width = 16;
    info.Height = 16;
    const platform::WindowHandle window = platform::CreateWindowObject(info);
    ASSERT_TRUE(platform::MakeGlContextCurrent(window, platform::CreateGlContext(window)));

    const DecodedBitmap bitmap = Picture(2, 2);
    std::vector<GLuint> names;
    for (int i = 0; i < 2; ++i) {
        auto* texture = new Texture;
        SetPixelsFromBitmap(*texture, &bitmap);
        ASSERT_TRUE(BindTexture(*texture, false));
        ASSERT_NE(texture->GlTexture, 0u);
        names.push_back(texture->GlTexture);
    }
    ASSERT_TRUE(glIsTexture(names[0]));
    ASSERT_TRUE(glIsTexture(names[1]));

    Texture* first = TextureList;
    UnloadTexture(first);
    delete first;
    EXPECT_FALSE(glIsTexture(names[0]));
    EXPECT_TRUE(glIsTexture(names[1])) << "only the unloaded texture goes";
    // As the program does when its main window closes.
    UnloadAllTextures();
    EXPECT_FALSE(glIsTexture(names[1]));
    platform::DestroyWindowObject(window);
}

TEST_F(TextureLibrary, ClipboardPictureBecomesClipboardData) {
    Texture texture;
    platform::headless::SetClipboardBitmap(std::nullopt);
    EXPECT_FALSE(LoadTextureFromClipboard(texture));
    EXPECT_EQ(texture.Name, "Unnamed");
    EXPECT_EQ(texture.Pixels, nullptr);

    platform::headless::SetClipboardBitmap(Picture(3, 2));
    EXPECT_TRUE(LoadTextureFromClipboard(texture));
    EXPECT_EQ(texture.Name, "Clipboard Data");
    EXPECT_EQ(texture.TextureWidth, 4);
    EXPECT_EQ(texture.Pixels[3 * (4 + 2)], 20 * 2 + 60);
    EXPECT_TRUE(ShownTexts().empty());
}

// A picture too large for a texture says so, as the same picture from a file
// does, and leaves the texture without pixels.
TEST_F(TextureLibrary, ClipboardPictureTooLargeSaysMemoryAllocationFailed) {
    Texture texture;
    platform::headless::SetClipboardBitmap(Picture(3, 2));
    ASSERT_TRUE(LoadTextureFromClipboard(texture));
    platform::headless::SetClipboardBitmap(
        formats::DecodedBitmap{formats::MaxBitmapSide + 1, 1,
                               std::vector<std::uint8_t>(4 * (formats::MaxBitmapSide + 1))});
    EXPECT_FALSE(LoadTextureFromClipboard(texture));
    EXPECT_EQ(ShownTexts(), std::vector<std::string>{"Memory allocation failed"});
    EXPECT_EQ(texture.Pixels, nullptr);
    EXPECT_EQ(texture.Name, "Clipboard Data");
}

class TextureFiles : public TextureLibrary {
  protected:
    void SetUp() override {
        TextureLibrary::SetUp();
        Folder = std::filesystem::temp_directory_path() /
                 ("vondrel-textures-" + std::to_string(::getpid()) + "-" +
                  testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(Folder);
    }
    void TearDown() override {
        std::filesystem::remove_all(Folder);
        TextureLibrary::TearDown();
    }
    std::string Write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        const std::filesystem::path path = Folder / name;
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return path.string();
    }
    static std::vector<std::uint8_t> Bmp24(int width, int height) {
        bmptest::BmpLayout layout;
        layout.Width = width;
        layout.Height = height;
        layout.Pixels = bmptest::PackRows(width, height, 24, false, [](int x, int y) {
            return static_cast<std::uint32_t>((20 * x + 60 * y) << 16 | 0x0101);
        });
        return bmptest::BuildBmp(layout);
    }
    std::filesystem::path Folder;
};

TEST_F(TextureFiles, LoadsTheChosenFileUnderItsTitle) {
    const std::string path = Write("stripes.bmp", Bmp24(5, 2));
    Texture texture;
    platform::QueueFileChoice(path);
    EXPECT_TRUE(LoadTextureFromFile(texture));
    EXPECT_EQ(texture.Name, "stripes.bmp");
    EXPECT_EQ(texture.TextureWidth, 8);
    EXPECT_EQ(texture.TextureHeight, 4);
    EXPECT_EQ(SampleRed(texture, 1.0, 1.0), 20 * 4 + 60);
    EXPECT_TRUE(ShownTexts().empty());
}

TEST_F(TextureFiles, CancellingLeavesTheTextureAsItWas) {
    Texture texture;
    platform::QueueFileCancel();
    EXPECT_FALSE(LoadTextureFromFile(texture));
    EXPECT_EQ(texture.Name, "Unnamed");
    EXPECT_EQ(texture.Pixels, nullptr);
    EXPECT_TRUE(ShownTexts().empty());
}

TEST_F(TextureFiles, ATextureUnloadedWhileItsFileDialogIsOpenIsLeftAlone) {
    const std::string path = Write("stripes.bmp", Bmp24(5, 2));
    // Owned by the library, as the texture page makes it.
    Texture* texture = new Texture;
    // The main window closes while the dialog is open: every texture goes.
    platform::QueueModalStep([path] {
        UnloadAllTextures();
        platform::ChooseFile(path);
    });
    EXPECT_FALSE(LoadTextureFromFile(*texture));
    EXPECT_EQ(TextureList, nullptr);
    EXPECT_TRUE(ShownTexts().empty());
}

TEST_F(TextureFiles, UnreadableAndOversizedFilesAreRefusedWithTheirMessages) {
    std::vector<std::uint8_t> truncated = Bmp24(5, 2);
    truncated.resize(truncated.size() - 3);
    bmptest::BmpLayout huge;
    huge.Width = formats::MaxBitmapSide + 1;
    huge.Height = 1;
    huge.BitsPerPixel = 1;
    huge.Palette = {{0, 0, 0}, {255, 255, 255}};
    huge.Pixels.assign(2052, 0);

    Texture broken;
    platform::QueueFileChoice(Write("broken.bmp", truncated));
    EXPECT_TRUE(LoadTextureFromFile(broken));
    EXPECT_EQ(broken.Name, "broken.bmp");
    EXPECT_EQ(broken.Pixels, nullptr);

    Texture large;
    platform::QueueFileChoice(Write("large.bmp", bmptest::BuildBmp(huge)));
    EXPECT_TRUE(LoadTextureFromFile(large));
    EXPECT_EQ(large.Name, "large.bmp");
    EXPECT_EQ(large.Pixels, nullptr);

    EXPECT_EQ(ShownTexts(),
              (std::vector<std::string>{"Could not load file", "Memory allocation failed"}));
}

using testfolders::PeakResidentKiB;

// An RLE4 header claiming a large picture over a stream of a few hundred
// bytes: deltas of 255 rows each, then the end mark.
std::vector<std::uint8_t> TinyRleClaiming(int width, int height) {
    bmptest::BmpLayout layout;
    layout.Width = width;
    layout.Height = height;
    layout.BitsPerPixel = 4;
    layout.Compression = 2;
    layout.Palette.assign(16, {0, 0, 0});
    for (int row = 0; row < layout.Height; row += 255)
        layout.Pixels.insert(layout.Pixels.end(), {0, 2, 0, 255});
    layout.Pixels.insert(layout.Pixels.end(), {0, 1});
    return bmptest::BuildBmp(layout);
}

// An honest RLE8 picture of 8192 x 8192: runs of 255, each row ended. It fits
// the side limit, but its texture (16384 a side) and its pixels pass the
// budget of one picture.
std::vector<std::uint8_t> RleOverTheBudget() {
    bmptest::BmpLayout layout;
    layout.Width = 8192;
    layout.Height = 8192;
    layout.BitsPerPixel = 8;
    layout.Compression = 1;
    layout.Palette = {{10, 20, 30}};
    std::vector<std::uint8_t> row;
    for (int x = 0; x < layout.Width; x += 255)
        row.insert(row.end(), {static_cast<std::uint8_t>(std::min(255, layout.Width - x)), 0});
    row.insert(row.end(), {0, 0});
    for (int y = 0; y < layout.Height; ++y)
        layout.Pixels.insert(layout.Pixels.end(), row.begin(), row.end());
    layout.Pixels.insert(layout.Pixels.end(), {0, 1});
    return bmptest::BuildBmp(layout);
}

// A small file must never cost a large memory: each is refused before its
// pixels take any, with its message. Measured in a process of its own, whose
// peak resident memory may grow by 64 MiB at most while it loads.
TEST_F(TextureFiles, PicturesBeyondWhatTheirFileOrTheBudgetAllowsTakeNoMemory) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char* Name;
        std::vector<std::uint8_t> (*File)();
        const char* Message;
    };
    const Case cases[] = {
        // 517 bytes claiming 8289 x 14048, as a file found in the field.
        {"tiny.bmp", [] { return TinyRleClaiming(8289, 14048); }, "Could not load file"},
        // Within the budget, yet no more a picture for that.
        {"smaller.bmp", [] { return TinyRleClaiming(6000, 6000); }, "Could not load file"},
        {"budget.bmp", RleOverTheBudget, "Memory allocation failed"},
    };
    for (const Case& c : cases) {
        const std::string path = Write(c.Name, c.File());
        EXPECT_EXIT(
            {
                Texture texture;
                platform::QueueFileChoice(path);
                const long before = PeakResidentKiB();
                LoadTextureFromFile(texture);
                const long grown = PeakResidentKiB() - before;
                const std::vector<std::string> shown = ShownTexts();
                std::fprintf(stderr, "peak grew by %ld KiB; shown: %s\n", grown,
                             shown.empty() ? "nothing" : shown.back().c_str());
                const bool refused =
                    shown == std::vector<std::string>{c.Message} && texture.Pixels == nullptr;
                std::exit(refused && grown < 64 * 1024 ? 0 : 1);
            },
            testing::ExitedWithCode(0), "")
            << c.Name;
    }
}

// The budget of one picture: its decoded pixels and its texture together.
TEST(PictureBudget, CountsThePixelsAndTheTexture) {
    struct Case {
        int Width, Height;
        bool Fits;
    };
    const Case cases[] = {
        {8191, 8191, true},                        // 256 MiB of pixels and 192 MiB of texture
        {8192, 8192, false},                       // 256 MiB and a 16384-square texture of 768 MiB
        {16383, 1, true},                          // the widest texture
        {16384, 1, false},                         // its texture would be 32768 wide
        {1, 16384, false},    {12000, 2000, true}, // 92 MiB and 16384 x 2048 x 3 = 96 MiB
        {12000, 5000, false},                      // 229 MiB and 16384 x 8192 x 3 = 384 MiB
    };
    for (const Case& c : cases)
        EXPECT_EQ(PictureFitsTexture(c.Width, c.Height), c.Fits) << c.Width << " x " << c.Height;
}

} // namespace
