// The clipboard's picture bytes, as the desktop backend hands them over: PNG
// and BMP through stb_image, JPEG through libjpeg-turbo, each checked by its
// size before it is decoded. The pictures are the fuzz target's seeds.
#include "formats/ClipboardPicture.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

using formats::BitmapError;
using formats::ClipboardPicture;
using Bytes = std::vector<std::uint8_t>;

Bytes Seed(const std::string& name) {
    const std::filesystem::path path =
        std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "fuzz" /
        "clipboard-seeds" / name;
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// What the cases write into a picture's header.
void PutBigEndian(Bytes& bytes, std::size_t at, int size, std::uint32_t value) {
    for (int i = 0; i < size; ++i)
        bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * (size - 1 - i)));
}
void PutLittleEndian(Bytes& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

struct PictureCase {
    std::string File;
    int Width = 0;
    int Height = 0;
    // Makes the header claim another width, the pixel data left as it is.
    std::function<void(Bytes&, std::uint32_t width)> SetWidth;
};

const std::vector<PictureCase>& Pictures() {
    static const std::vector<PictureCase> cases = {
        // IHDR's width, after the signature and the chunk's length and type.
        {"picture.png", 8, 6, [](Bytes& b, std::uint32_t w) { PutBigEndian(b, 16, 4, w); }},
        // The info header's width, after the 14-byte file header and its size.
        {"picture.bmp", 5, 3, [](Bytes& b, std::uint32_t w) { PutLittleEndian(b, 18, w); }},
        // The baseline frame header's width, after its marker, length,
        // precision and height.
        {"picture.jpg", 8, 6,
         [](Bytes& b, std::uint32_t w) {
             for (std::size_t i = 0; i + 1 < b.size(); ++i)
                 if (b[i] == 0xFF && b[i + 1] == 0xC0) {
                     PutBigEndian(b, i + 7, 2, w);
                     return;
                 }
             FAIL() << "no frame header";
         }},
    };
    return cases;
}

void ExpectNoPixels(const ClipboardPicture& picture) {
    EXPECT_EQ(picture.Bitmap.Width, 0);
    EXPECT_EQ(picture.Bitmap.Height, 0);
    EXPECT_TRUE(picture.Bitmap.Rgba.empty());
}

TEST(ClipboardPictures, EachKindDecodesWholeOnceItsSizeIsAccepted) {
    for (const PictureCase& c : Pictures()) {
        SCOPED_TRACE(c.File);
        const Bytes bytes = Seed(c.File);
        ASSERT_FALSE(bytes.empty());
        std::vector<std::pair<int, int>> asked;
        const ClipboardPicture picture =
            formats::DecodeClipboardPicture(bytes, [&](int width, int height) {
                asked.emplace_back(width, height);
                return true;
            });
        ASSERT_EQ(picture.Error, BitmapError::None);
        EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{c.Width, c.Height}}));
        EXPECT_EQ(picture.Bitmap.Width, c.Width);
        EXPECT_EQ(picture.Bitmap.Height, c.Height);
        EXPECT_EQ(picture.Bitmap.Rgba.size(), std::size_t(4) * c.Width * c.Height);
    }
}

TEST(ClipboardPictures, ARefusedTooWideOrCutPictureLeavesNoPixels) {
    for (const PictureCase& c : Pictures()) {
        SCOPED_TRACE(c.File);
        const Bytes bytes = Seed(c.File);
        ASSERT_FALSE(bytes.empty());

        const ClipboardPicture refused =
            formats::DecodeClipboardPicture(bytes, [](int, int) { return false; });
        EXPECT_EQ(refused.Error, BitmapError::TooLarge);
        ExpectNoPixels(refused);

        Bytes wide = bytes;
        c.SetWidth(wide, formats::MaxBitmapSide + 1);
        const ClipboardPicture tooWide = formats::DecodeClipboardPicture(wide, {});
        EXPECT_EQ(tooWide.Error, BitmapError::TooLarge);
        ExpectNoPixels(tooWide);

        const Bytes cut(bytes.begin(), bytes.begin() + 20);
        const ClipboardPicture broken = formats::DecodeClipboardPicture(cut, {});
        EXPECT_EQ(broken.Error, BitmapError::CouldNotLoad);
        ExpectNoPixels(broken);
    }
}

} // namespace
